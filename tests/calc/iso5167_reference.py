#!/usr/bin/python3
"""ISO 5167-2 orifice values from python3-fluids, one query a line on standard input.

The program's ISO 5167-2 tests (tests/calc/iso5167_test.cpp and
iso5167_method_test.cpp) write the queries and compare each answer; a query
and its answer:

  C TAPS D Do rho mu m          C_Reader_Harris_Gallagher(D, Do, rho, mu, m, taps)
  eps D Do P1 P2 k              orifice_expansibility(D, Do, P1, P2, k)
  flow TAPS D Do rho mu k P1 dp the mass flow through Do at dp, C at its own ReD
  bore TAPS D rho mu k P1 dp m  the bore passing m at dp, C at the ReD of m
  diff TAPS D Do rho mu k P1 m  the differential of m through Do, C at the ReD of m

TAPS is corner, flange or D (D and D/2); k = 0 means a liquid (epsilon 1).
SI units: m, kg/m3, Pa s, kg/s, Pa. Each solve is closed by scipy's brentq
(xtol 1e-300, rtol 4 machine epsilons) on fluids' own C, expansibility and
flow_meter_discharge. Each answer is printed with repr, or "error TEXT".
"""
import sys

from fluids.flow_meter import (C_Reader_Harris_Gallagher, flow_meter_discharge,
                               orifice_expansibility)
from scipy.optimize import brentq

RTOL = 4 * sys.float_info.epsilon
TAPS = {"corner": "corner", "flange": "flange", "D": "D"}


def first_root(excess, low, high, steps=20000):
    """The root of the first change of sign from below 0 on a grid of [low, high]."""
    previous = low
    for i in range(1, steps + 1):
        x = low + (high - low) * i / steps
        if excess(x) >= 0:
            return brentq(excess, previous, x, xtol=1e-300, rtol=RTOL)
        previous = x
    raise ValueError("no root")


def epsilon(D, Do, P1, dp, k):
    return 1.0 if k == 0 else orifice_expansibility(D, Do, P1, P1 - dp, k)


def mass_flow(taps, D, Do, rho, mu, k, P1, dp):
    eps = epsilon(D, Do, P1, dp, k)

    def excess(m):
        C = C_Reader_Harris_Gallagher(D, Do, rho, mu, m, TAPS[taps])
        return flow_meter_discharge(D, Do, P1, P1 - dp, rho, C, eps) - m

    guess = flow_meter_discharge(D, Do, P1, P1 - dp, rho, 0.6, eps)
    return brentq(excess, guess * 0.5, guess * 2.0, xtol=1e-300, rtol=RTOL)


def bore(taps, D, rho, mu, k, P1, dp, m):
    def excess(Do):
        C = C_Reader_Harris_Gallagher(D, Do, rho, mu, m, TAPS[taps])
        return flow_meter_discharge(D, Do, P1, P1 - dp, rho, C, epsilon(D, Do, P1, dp, k)) - m

    return first_root(excess, 1e-6 * D, (1 - 1e-9) * D)


def diff(taps, D, Do, rho, mu, k, P1, m):
    C = C_Reader_Harris_Gallagher(D, Do, rho, mu, m, TAPS[taps])

    def excess(dp):
        return flow_meter_discharge(D, Do, P1, P1 - dp, rho, C, epsilon(D, Do, P1, dp, k)) - m

    # The liquid's differential is a lower bound (epsilon <= 1).
    low = (m / flow_meter_discharge(D, Do, P1, P1 - 1.0, rho, C, 1.0)) ** 2 * (1 - 1e-9)
    if k == 0:
        return brentq(excess, low, low * 2.0, xtol=1e-300, rtol=RTOL)
    return first_root(excess, low, P1 * (1 - 1e-12))


def answer(words):
    kind, args = words[0], words[1:]
    if kind == "C":
        taps, nums = args[0], [float(x) for x in args[1:]]
        return C_Reader_Harris_Gallagher(*nums, taps=TAPS[taps])
    if kind == "eps":
        return orifice_expansibility(*[float(x) for x in args])
    solve = {"flow": mass_flow, "bore": bore, "diff": diff}[kind]
    return solve(args[0], *[float(x) for x in args[1:]])


for line in sys.stdin:
    words = line.split()
    if not words:
        continue
    try:
        print(repr(answer(words)))
    except Exception as failure:  # the test shows the failure with its query
        print("error", str(failure).replace("\n", " "))
    sys.stdout.flush()
