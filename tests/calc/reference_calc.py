#!/usr/bin/env python3
"""Independent reference for the calculation tests: the Spink and Miller sizing
methods written out afresh from their equations, in double precision, with the
stored roundings (flows and differentials to 0.1, Fa/Y1/Fc to 0.0001, beta to
0.00001, the bore's fraction to 0.0001, RD to a whole number).

Run: python3 tests/calc/reference_calc.py
It prints one C++ table row per case; calc_reference_test.cpp records them."""
import math

def rnd(x, n): return math.floor(x * 10**n + 0.5) / 10**n
def rbeta(x): return math.floor(x * 100000 + 0.5) * 0.00001
def rfrac4(x):
    w = math.floor(x); return w + math.floor((x - w) * 10000 + 0.5) / 10000

def mass_flow(c):
    u = c['units']; q = c['maxFlow']
    w = {'GPM': lambda: q * c['rho'] * 8.02083, 'SCFH': lambda: q * c['rhoBase'],
         'SCFD': lambda: q * c['rhoBase'] / 24, '#/HR': lambda: q}[u]()
    return rnd(w, 1), w * c['normalFlow'] / q

def flow_from_mass(c, w):
    u = c['units']
    q = {'GPM': lambda: w * 0.12467537 / c['rho'], 'SCFH': lambda: w / c['rhoBase'],
         'SCFD': lambda: w * 24 / c['rhoBase'], '#/HR': lambda: w}[u]()
    return rnd(q, 1)

def reynolds(wn, c): return math.floor(wn / (c['mu'] * c['D']) * 6.32 + 0.5)

def fa(c):
    t = c['T']; m = c['material']
    if m == 'SS': f = ((-1.15352874e-12 * t + 5.36596031e-9) * t + 1.61431139e-5) * t + 0.998860957
    elif m == 'MONEL': f = 1 + (t - 69) * (1.346e-5 if t < 69 else 1.64e-5) if t < 600 else 1 + (t - 129) * 1.923e-5
    else: f = 1 + (t - 69) * (1.346e-5 if t < 69 else 1.418e-5) if t < 500 else 1 + (t - 143) * 1.727e-5
    return rnd(f, 4)

def y1(c, h, beta):
    if c['fluid'] == 'LIQUID': return 1.0
    x = h / (c['P'] * 27.7 + 407.0792); k = c['k']
    if c['taps'] == 'F': y = 1 - (0.41 + 0.35 * beta**4) * x / k
    else: y = 1 - (0.333 + 1.145 * (beta**2 + 0.7 * beta**5 + 12 * beta**13)) * x / k
    return rnd(y, 4)

# ---- Spink
def sf(b): return 0.598 * b**2 + 0.01 * b**3 + 0.00001947 * (10 * b)**4.425 * b**2
def sp(b): return 0.58925 * b**2 - 0.825 * b**4 + 0.2725 * b**3 + 1.75 * b**5
def ksf(b): return 0.598 + 0.01 * b + 0.00001947 * (10 * b)**4.425
def ksp(b): return 0.58925 - 0.825 * b**2 + 0.2725 * b + 1.75 * b**3

def fc(c, beta, d, rd):
    D = c['D']
    if c['taps'] == 'P':
        poly = 905 - 5000 * beta + 9000 * beta**2 - 4200 * beta**3 + 875 / D
        a = 1.43 * (0.25 - beta)**2.5 / math.sqrt(D) if beta < 0.25 else 0
        ke = 0.5925 + 0.0182 / D + (0.44 - 0.06 / D) * beta**2 + (0.935 + 0.225 / D) * beta**5 + 1.35 * beta**14 + a
        ks = ksp(beta)
    else:
        poly = 830 - 5000 * beta + 9000 * beta**2 - 4200 * beta**3 + 530 / math.sqrt(D)
        a = 0.4 * (1.6 - 1 / D)**5 if D > 1.6 else 0
        b = (0.5 / D - beta + 0.07)**2.5 if 0.5 / D + 0.07 > beta else 0
        cc = (0.5 - beta)**1.5 if beta < 0.5 else 0
        e = (beta - 0.7)**2.5 if beta > 0.7 else 0
        ke = (0.5993 + 0.007 / D + (0.364 + 0.076 / math.sqrt(D)) * beta**4 - (0.009 + 0.034 / D) * cc
              + a * b + (3 + 65 / D**2) * e)
        ks = ksf(beta)
    k0 = ke / (1 + 0.000015 * poly)
    return rnd((1 + d * poly * beta / rd) * k0 / ks, 4)

def spink_beta(c, S):
    f = sp if c['taps'] == 'P' else sf
    b = math.sqrt(S / 0.6)
    while abs(1 - f(b) / S) > 0.00005:
        b = b + 0.8 * (b * math.sqrt(S / f(b)) - b)
    beta = rbeta(b)
    return beta, rfrac4(beta * c['D'])

def spink(c):
    D, rho, opt = c['D'], c['rho'], c['option']
    r = {}
    Y, Fc, Fa = 1.0, 1.0, fa(c)
    if opt == 1:
        h = c['h']; hn = math.floor((c['normalFlow'] / c['maxFlow'])**2 * h * 10) / 10
        W, Wn = mass_flow(c); rd = reynolds(Wn, c)
        for _ in range(2):
            S = W / (math.sqrt(h * rho) * Y * Fc * Fa * D * D * 359)
            beta, d = spink_beta(c, S)
            Y = y1(c, hn, beta); Fc = fc(c, beta, d, rd)
        S = W / (math.sqrt(h * rho) * Y * Fc * Fa * D * D * 359)
        beta, d = spink_beta(c, S)
        r.update(bore=d)
    elif opt == 2:
        h, d = c['h'], c['bore']; b = d / D
        S = sf(b) if c['taps'] == 'F' else sp(b); beta = rbeta(b)
        for _ in range(2):
            Wu = math.sqrt(h * rho) * S * D * D * Fa * Fc * Y * 359
            rd = reynolds(Wu, c); Y = y1(c, h, beta); Fc = fc(c, beta, d, rd)
        Wu = math.sqrt(h * rho) * S * D * D * Fa * Fc * Y * 359
        W = rnd(Wu, 1)
        r.update(maxFlow=flow_from_mass(c, W), bore=d)
    else:
        d = c['bore']; W, Wn = mass_flow(c); b = d / D
        S = sf(b) if c['taps'] == 'F' else sp(b); beta = rbeta(b)
        rd = reynolds(W, c); Fc = fc(c, beta, d, rd)
        def diff(): return rnd((W / (Y * Fc * Fa * D * D * S * 359))**2 / rho, 1)
        h = diff(); Y = y1(c, h, beta); h = diff(); Y = y1(c, h, beta); h = diff()
        r.update(maxDiff=h, bore=d)
    r.update(S=S, beta=beta, rd=rd, fcOrC=Fc, fa=Fa, y1=Y, massFlow=W)
    return r

# ---- Miller
def discharge(c, b, rd):
    D = c['D']
    if c['taps'] == 'P':
        return 0.5959 + 0.461 * b**2.1 + 0.48 * b**8 + 0.039 * b**4 / (1 - b**4) + 91.71 * b**2.5 / rd**0.75
    if D < 2:
        return math.sqrt(1 - b**4) * (0.598 + 0.468 * (b**4 + 10 * b**12) + (0.87 + 8.1 * b**4) * rd**-0.5)
    corner = 0.09 * b**4 / ((1 - b**4) * D) if D > 2.3 else 0.039 * b**4 / (1 - b**4)
    return 0.5959 + 0.0312 * b**2.1 - 0.184 * b**8 - 0.0337 * b**3 / D + corner + 91.71 * b**2.5 / rd**0.75

def miller(c):
    D, rho, opt = c['D'], c['rho'], c['option']
    r = {}
    rd, Y, C, Fa = 100000, 1.0, 0.6, fa(c)
    if opt == 1:
        h = c['h']; hn = math.floor((c['normalFlow'] / c['maxFlow'])**2 * h * 10) / 10
        W, Wn = mass_flow(c); rd = reynolds(Wn, c)
        Sm = W / (math.sqrt(h * rho) * Fa * D * D) * 0.002786082
        tb = ((C * Y / Sm)**2 + 1)**-0.25
        while True:
            Y = y1(c, hn, tb); C = discharge(c, tb, rd)
            nb = ((C * Y / Sm)**2 + 1)**-0.25
            if abs(nb - tb) <= 0.00001: break
            tb = nb
        beta = rbeta(nb); r.update(bore=rfrac4(beta * D))
    elif opt == 2:
        h, d = c['h'], c['bore']
        for _ in range(2):
            tb = d / D; C = discharge(c, tb, rd)
            Sm = C / math.sqrt(1 - tb**4) * Y * tb * tb; beta = rbeta(tb)
            Wu = math.sqrt(h * rho) * Sm * D * D * Fa * 358.927
            rd = reynolds(Wu, c); Y = y1(c, h, beta)
        W = rnd(math.sqrt(h * rho) * Sm * D * D * Fa * 358.927, 1)
        r.update(maxFlow=flow_from_mass(c, W), bore=d)
    else:
        d = c['bore']; W, Wn = mass_flow(c); rd = reynolds(Wn, c)
        tb = d / D; C = discharge(c, tb, rd)
        def sm(): return C / math.sqrt(1 - tb**4) * Y * tb * tb
        def diff(Sm): return rnd(((W / (Fa * D * D * Sm)) * 0.002786082)**2 / rho, 1)
        Sm = sm(); beta = rbeta(tb); h = diff(Sm)
        Y = y1(c, h, beta); Sm = sm(); h = diff(Sm)
        r.update(maxDiff=h, bore=d)
    r.update(S=Sm, beta=beta, rd=rd, fcOrC=C, fa=Fa, y1=Y, massFlow=W)
    return r

# name, method, option, fluid, units, maxFlow, normalFlow, T, P, mu, k, D, material, taps, h, bore, rho, rhoBase
CASES = [
    # Spink
    ('spink gas bore', 1, 1, 'GAS', 'SCFH', 50000, 40000, 60, 100, 0.011, 1.3, 4.026, 'SS', 'F', 100, 0, 0.3637, 0.0458),
    ('spink steam bore', 1, 1, 'STEAM', '#/HR', 10000, 8000, 400, 150, 0.015, 1.3, 6.065, 'CARBON', 'P', 200, 0, 0.3538, 0),
    ('spink liquid bore', 1, 1, 'LIQUID', 'GPM', 200, 150, 100, 50, 0.68, 0, 3.068, 'MONEL', 'F', 150, 0, 62.0, 0),
    ('spink gas flow', 1, 2, 'GAS', 'SCFD', 0, 0, 80, 300, 0.012, 1.27, 7.981, 'SS', 'P', 50, 4.25, 1.098, 0.0465),
    ('spink steam flow', 1, 2, 'STEAM', '#/HR', 0, 0, 600, 600, 0.022, 1.3, 4.026, 'MONEL', 'F', 120, 2.3125, 0.9276, 0),
    ('spink liquid flow', 1, 2, 'LIQUID', 'GPM', 0, 0, 200, 80, 0.3, 0, 2.067, 'CARBON', 'P', 80, 1.125, 60.1, 0),
    ('spink gas diff', 1, 3, 'GAS', 'SCFH', 120000, 120000, 150, 250, 0.013, 1.25, 6.065, 'CARBON', 'F', 0, 3.5, 1.02, 0.0762),
    ('spink steam diff', 1, 3, 'STEAM', '#/HR', 25000, 25000, 500, 300, 0.018, 1.3, 7.981, 'SS', 'P', 0, 4.0, 0.6086, 0),
    ('spink liquid diff', 1, 3, 'LIQUID', '#/HR', 40000, 40000, 40, 20, 1.5, 0, 3.068, 'SS', 'F', 0, 1.5, 52.3, 0),
    # Spink: where the pass count and the branches of the Reynolds correction show
    ('spink viscous oil bore', 1, 1, 'LIQUID', 'GPM', 7, 7, 100, 50, 20, 0, 2.067, 'CARBON', 'P', 50, 0, 56.0, 0),
    ('spink water flow 1 in, beta 0.74', 1, 2, 'LIQUID', 'GPM', 0, 0, 100, 50, 0.68, 0, 1.049, 'SS', 'F', 100, 0.7763, 62.0, 0),
    ('spink gas diff 1.5 in, beta 0.15', 1, 3, 'GAS', 'SCFH', 1500, 1500, 60, 100, 0.011, 1.3, 1.61, 'SS', 'F', 0, 0.2415, 0.3637, 0.0458),
    ('spink steam diff pipe taps, beta 0.22', 1, 3, 'STEAM', '#/HR', 250, 250, 400, 150, 0.015, 1.3, 2.067, 'CARBON', 'P', 0, 0.4547, 0.3538, 0),
    # Miller
    ('miller gas bore', 2, 1, 'GAS', 'SCFH', 50000, 40000, 60, 100, 0.011, 1.3, 4.026, 'SS', 'F', 100, 0, 0.3637, 0.0458),
    ('miller steam bore', 2, 1, 'STEAM', '#/HR', 10000, 8000, 400, 150, 0.015, 1.3, 6.065, 'CARBON', 'P', 200, 0, 0.3538, 0),
    ('miller liquid bore small pipe', 2, 1, 'LIQUID', 'GPM', 30, 20, 100, 50, 0.68, 0, 1.939, 'MONEL', 'F', 150, 0, 62.0, 0),
    ('miller gas flow', 2, 2, 'GAS', 'SCFD', 0, 0, 80, 300, 0.012, 1.27, 7.981, 'SS', 'P', 50, 4.25, 1.098, 0.0465),
    ('miller steam flow', 2, 2, 'STEAM', '#/HR', 0, 0, 600, 600, 0.022, 1.3, 4.026, 'MONEL', 'F', 120, 2.3125, 0.9276, 0),
    ('miller liquid flow mid pipe', 2, 2, 'LIQUID', 'GPM', 0, 0, 200, 80, 0.3, 0, 2.067, 'CARBON', 'F', 80, 1.125, 60.1, 0),
    ('miller gas diff', 2, 3, 'GAS', 'SCFH', 120000, 120000, 150, 250, 0.013, 1.25, 6.065, 'CARBON', 'F', 0, 3.5, 1.02, 0.0762),
    ('miller steam diff', 2, 3, 'STEAM', '#/HR', 25000, 25000, 500, 300, 0.018, 1.3, 7.981, 'SS', 'P', 0, 4.0, 0.6086, 0),
    ('miller liquid diff', 2, 3, 'LIQUID', '#/HR', 40000, 40000, 40, 20, 1.5, 0, 3.068, 'SS', 'F', 0, 1.5, 52.3, 0),
    ('miller water flow 1 in, beta 0.74', 2, 2, 'LIQUID', 'GPM', 0, 0, 100, 50, 0.68, 0, 1.049, 'SS', 'F', 100, 0.7763, 62.0, 0),
    ('miller gas diff 1.5 in, beta 0.15', 2, 3, 'GAS', 'SCFH', 1500, 1500, 60, 100, 0.011, 1.3, 1.61, 'SS', 'F', 0, 0.2415, 0.3637, 0.0458),
]
KEYS = ['name', 'method', 'option', 'fluid', 'units', 'maxFlow', 'normalFlow', 'T', 'P', 'mu', 'k', 'D',
        'material', 'taps', 'h', 'bore', 'rho', 'rhoBase']

if __name__ == '__main__':
    for row in CASES:
        c = dict(zip(KEYS, row))
        r = (spink if c['method'] == 1 else miller)(c)
        result = r.get('bore') if c['option'] == 1 else r.get('maxFlow') if c['option'] == 2 else r['maxDiff']
        print('    {"%s", %.10g, %.10g, %.0f, %.5f, %.4f, %.4f, %.4f, %.1f, %.10g},' % (
            c['name'], r['S'], r['fcOrC'], r['rd'], r['beta'], r['fa'], r['y1'], r['bore'], r['massFlow'], result))
