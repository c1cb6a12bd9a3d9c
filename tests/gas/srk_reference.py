#!/usr/bin/env python3
"""Reference values for the mixture tests, computed apart from the program.

Soave-Redlich-Kwong in double precision from reduced properties (Soave 1972):
  Tr = T/Tc, Pr = P/Pc, alpha = (1 + m (1 - sqrt Tr))^2, m = 0.480 + 1.574 w - 0.176 w^2
  A = 0.42748 alpha Pr / Tr^2, B = 0.08664 Pr / Tr
  Z^3 - Z^2 + (A - B - B^2) Z - A B = 0, largest real root (closed form, trigonometric).
Mixtures: one-fluid rule, sqrt(a) and b mole-fraction averages of the components.
Density: psia * MW / (Z * 10.7316 * degR)  [R in psia ft3 / (lb-mol R)].
"""
import math

GASES = {  # name: (mw, Tc K, Pc atm, omega)
    "Hydrogen": (2.016, 33.2, 12.8, -0.22),
    "Methane": (16.043, 190.6, 45.4, -0.028),
    "Nitrogen": (28.013, 126.2, 33.5, -0.016),
    "Air": (28.9625, 132.7, 37.2, -0.012),
}
OMEGA_A = 0.42748023354  # (1 / (9 (2^(1/3) - 1)))
OMEGA_B = 0.08664034996  # (2^(1/3) - 1) / 3


def largest_root(a2, a1, a0):
    """Largest real root of z^3 + a2 z^2 + a1 z + a0."""
    q = (3 * a1 - a2 * a2) / 9
    r = (9 * a2 * a1 - 27 * a0 - 2 * a2 ** 3) / 54
    disc = q ** 3 + r * r
    if disc > 0:
        s = math.copysign(abs(r + math.sqrt(disc)) ** (1 / 3), r + math.sqrt(disc))
        t = math.copysign(abs(r - math.sqrt(disc)) ** (1 / 3), r - math.sqrt(disc))
        return s + t - a2 / 3
    theta = math.acos(r / math.sqrt(-q ** 3))
    return max(2 * math.sqrt(-q) * math.cos((theta + 2 * math.pi * k) / 3) - a2 / 3 for k in range(3))


def srk(mole_fractions, temp_f, psig):
    t_k = (temp_f + 459.67) / 1.8
    p_atm = (psig + 14.696) / 14.696
    sqrt_a = b = mw = 0.0
    for name, y in mole_fractions.items():
        gmw, tc, pc, w = GASES[name]
        m = 0.480 + 1.574 * w - 0.176 * w * w
        alpha_half = 1 + m * (1 - math.sqrt(t_k / tc))
        sqrt_a += y * tc * alpha_half / math.sqrt(pc)
        b += y * tc / pc
        mw += y * gmw
    big_a = OMEGA_A * p_atm * sqrt_a ** 2 / t_k ** 2
    big_b = OMEGA_B * p_atm * b / t_k
    z = largest_root(-1.0, big_a - big_b - big_b ** 2, -big_a * big_b)
    density = (psig + 14.696) * mw / (z * 10.7316 * (temp_f + 459.67))
    return mw, z, density


if __name__ == "__main__":
    cases = [
        ("methane 60 F 1000 psig", {"Methane": 1.0}, 60.0, 1000.0),
        ("air 60 F 0 psig", {"Air": 1.0}, 60.0, 0.0),
        ("H2 80 / N2 20 vol, 100 F 500 psig", {"Hydrogen": 0.8, "Nitrogen": 0.2}, 100.0, 500.0),
        ("hydrogen 60 F 1000 psig", {"Hydrogen": 1.0}, 60.0, 1000.0),
    ]
    for label, ys, tf, p in cases:
        mw, z, d = srk(ys, tf, p)
        print(f"{label}: MW {mw:.6f}  Z {z:.8f}  density {d:.6f} lb/ft3")
