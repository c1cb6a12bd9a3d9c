#!/usr/bin/env python3
"""Reference values for ProcessMixturesMatchASinglePrecisionReference, computed
apart from the program: the mixture conversion, the mole-fraction averages, the
Soave-Redlich-Kwong coefficients, Newton's method from Z = 1, Z truncated to five
decimals and the rounded gas-law density, step by step in binary32.

Each single-precision step is the exact (double) result of one operation rounded
to binary32, which for + - * / and sqrt of binary32 operands is the correctly
rounded binary32 result. The running sums add in double and round once.
"""
import math
import struct


def f(x):
    return struct.unpack('f', struct.pack('f', x))[0]


# name, mw, tcK, pcAtm, omega (decimal values -> float32)
TABLE = [
    ("Hydrogen", 2.016, 33.2, 12.8, -0.22),
    ("Methane", 16.043, 190.6, 45.4, -0.028),
    ("Ethane", 30.07, 305.4, 48.2, 0.098),
    ("Propane", 44.097, 369.8, 41.9, 0.152),
    ("N-Butane", 58.124, 425.2, 37.5, 0.193),
    ("I-Butane", 58.124, 408.1, 36, 0.176),
    ("N-Pentane", 72.1514, 469.6, 33.3, 0.251),
    ("Carbon Dioxide", 44.01, 304.2, 72.8, 0.225),
    ("N-Hexane", 86.178, 507.4, 29.3, 0.296),
    ("N-Heptane", 100.198, 540.22, 27, 0.263),
    ("Acetylene", 26.038, 308.3, 60.6, 0.184),
    ("Carbon Monoxide", 28.01, 132.9, 34.5, 0.049),
    ("Ethylene", 28.054, 282.4, 49.7, 0.045),
    ("Propylene", 42.081, 365, 45.6, 0.148),
    ("Benzene", 78.114, 562.1, 48.3, 0.212),
    ("Hydrogen Sulfide", 34.08, 373.2, 88.2, 0.1),
    ("Oxygen", 31.999, 154.6, 49.8, 0.021),
    ("Nitrogen", 28.013, 126.2, 33.5, -0.016),
    ("Water", 18.015, 647.3, 217.6, 0.344),
    ("Sulfur Dioxide", 64.063, 430.8, 77.8, 0.251),
    ("HCL Gas", 36.461, 324.6, 82, 0.249),
    ("HF Gas", 20.006, 461, 64, 0.12),
    ("Air", 28.9625, 132.7, 37.2, -0.012),
    ("Chlorine", 70.906, 417, 76, 0.073),
]
GAS = [(n, f(a), f(b), f(c), f(d)) for n, a, b, c, d in TABLE]


def convert(entered, basis):
    """entered: list of 24 float32 percentages."""
    mw = [g[1] for g in GAS]
    if basis == "VOLUME":
        vol = list(entered)
        s = f(0.0)
        for i in range(24):
            s = f(s + f(vol[i] * mw[i]))
        wt = [f(f(f(vol[i] * mw[i]) * f(100.0)) / s) for i in range(24)]
    else:
        wt = list(entered)
        s = f(0.0)
        for i in range(24):
            s = f(s + f(wt[i] / mw[i]))
        vol = [f(f(wt[i] / f(mw[i] * s)) * f(100.0)) for i in range(24)]
    return vol, wt


def round_density(d):
    if d >= f(0.1):
        s = f(10000.0)
    elif d >= f(0.01):
        s = f(100000.0)
    else:
        s = f(1000000.0)
    return f(math.floor(f(f(s * d) + f(0.5))) / s)


def gas_law(mw, z, tF, pPsig):
    a = f(pPsig + f(14.696))
    b = f(f(tF + f(459.67)) * z)
    return f(f(f(a / b) * mw) * f(0.0931835))


def properties(vol, tF, pPsig):
    tF = f(tF)
    pPsig = f(pPsig)
    P = f(f(pPsig * f(0.06804573)) + f(1.0))
    T = f(f(tF * f(0.5555556)) + f(255.3722))
    mwsum = f(0.0)
    asum = f(0.0)
    bsum = f(0.0)
    for i, (name, mw, tc, pc, om) in enumerate(GAS):
        y = vol[i]
        mwsum = f(mwsum + f(mw * y) / 100.0)
        m = f(f(f(0.48) - f(f(om * om) * f(0.176))) + f(om * f(1.574)))
        alpha = f(f(1.0) + f(m * f(f(1.0) - f(math.sqrt(f(T / tc))))))
        sqpc = f(math.sqrt(pc))
        asum = f(asum + (y * tc * alpha) / (sqpc * 100.0))
        bsum = f(bsum + (y * tc) / (pc * 100.0))
    A = f(f(f(f(f(0.4274802) / f(T * T)) * P) * asum) * asum)
    B = f(f(f(f(0.08664035) * P) * bsum) / T)
    base = f(mwsum * f(0.002635185))
    z = f(1.0)
    it = 0
    while True:
        it += 1
        z2 = f(z * z)
        z3 = f(z2 * z)
        fz = f(f(f(z3 - z2) - f(A * B)) + f(f(f(A - f(B * B)) - B) * z))
        fp = f(f(f(f(f(f(3.0) * z2) - f(f(2.0) * z)) - f(B * B)) - B) + A)
        znew = f(z - f(fz / fp))
        if abs(f(z - znew)) > f(0.0001):
            z = znew
            if it > 200:
                raise RuntimeError("no convergence")
            continue
        break
    ztr = f(math.floor(f(znew * f(100000.0))) * f(0.00001))
    dens = round_density(gas_law(mwsum, ztr, tF, pPsig))
    return mwsum, base, ztr, dens


CASES = [  # label, basis, deg F, psig, (table row, percent as typed)
    ("natural gas", "VOLUME", 60, 500, [(2, "90.5"), (3, "4.2"), (4, "1.3"), (5, "0.4"), (6, "0.3"), (7, "0.15"),
                                        (9, "0.05"), (18, "2.1"), (8, "1.0")]),
    ("fuel gas with hydrogen", "WEIGHT", 150, 50, [(1, "10"), (2, "45"), (3, "20"), (13, "10"), (4, "8"), (12, "5"),
                                                   (18, "2")]),
    ("acid gas", "VOLUME", 120, 15, [(16, "65"), (8, "30"), (19, "4"), (2, "1")]),
    ("air", "VOLUME", -40, 0, [(23, "100")]),
    ("refinery stream", "WEIGHT", 600, 250, [(1, "2"), (2, "10"), (3, "8"), (4, "15"), (14, "10"), (5, "12"), (6, "8"),
                                             (7, "10"), (9, "10"), (10, "8"), (15, "5"), (16, "2")]),
    ("synthesis gas", "VOLUME", 300, 3000, [(1, "70"), (12, "25"), (8, "3"), (2, "2")]),
    ("cold dense gas", "WEIGHT", -40, 3000, [(2, "80"), (3, "12"), (4, "5"), (18, "3")]),
    ("ethylene stream", "VOLUME", 100, 1500, [(13, "60"), (3, "25"), (11, "1"), (14, "9"), (2, "5")]),
    ("moist air", "WEIGHT", 100, 0, [(17, "23.14"), (18, "75.53"), (8, "0.05"), (19, "1.28")]),
    ("chlorine", "VOLUME", -40, 80, [(24, "97"), (17, "1"), (18, "1.5"), (8, "0.5")]),
    ("hot butanes and pentane", "VOLUME", 600, 3000, [(3, "16.4"), (5, "18.78"), (6, "11.44"), (7, "24.29"),
                                                      (8, "29.09")]),
]

if __name__ == "__main__":
    for label, basis, temp_f, psig, rows in CASES:
        entered = [f(0.0)] * 24
        for row, text in rows:
            entered[row - 1] = f(float(text))
        mw, base, z, density = properties(convert(entered, basis)[0], temp_f, psig)
        print(f"{label:24} MW {mw:.9g}  Z {z:.9g}  density {density:.9g}")
