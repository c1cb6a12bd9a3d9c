#!/usr/bin/python3
"""IAPWS-IF97 and IAPWS 2008 values from python3-iapws, one query a line on standard input.

The program's IF97 tests (tests/properties/if97_test.cpp) write the queries and
compare each answer; a query and its answer:

  pt P T      IAPWS97(P=P, T=T): "region rho w"        (P in MPa, T in K; rho kg/m3, w m/s)
  p3 rho T    _Region3(rho, T)["P"]: the region 3 pressure, MPa, at a density
  ps T        _PSat_T(T), MPa
  ts P        _TSat_P(P), K
  visc rho T  _Viscosity(rho, T) without the critical enhancement, Pa s

Each answer is printed with repr, or "error TEXT".
"""
import sys

from iapws import IAPWS97
from iapws._iapws import _Viscosity
from iapws.iapws97 import _PSat_T, _Region3, _TSat_P


def answer(words):
    kind, args = words[0], [float(w) for w in words[1:]]
    if kind == "pt":
        water = IAPWS97(P=args[0], T=args[1])
        return "%d %r %r" % (water.region, water.rho, water.w)
    if kind == "p3":
        return repr(_Region3(args[0], args[1])["P"])
    if kind == "ps":
        return repr(_PSat_T(args[0]))
    if kind == "ts":
        return repr(_TSat_P(args[0]))
    if kind == "visc":
        return repr(_Viscosity(args[0], args[1]))
    raise ValueError("unknown query " + kind)


for line in sys.stdin:
    words = line.split()
    if not words:
        continue
    try:
        print(answer(words))
    except Exception as error:  # every answer is a line, the fault named
        print("error " + str(error).replace("\n", " "))
    sys.stdout.flush()
