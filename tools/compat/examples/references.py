#!/usr/bin/env python3
"""The true values written out in special.cpp and continuous.cpp, from mpmath at
50 digits, at the doubles of each example's call, rounded to 17 significant digits
(the limits at the ends of the argument ranges, 0, 1, +inf, are written out as such).

    /usr/bin/python3 tools/compat/examples/references.py

Where mpmath's series converge too slowly (the incomplete beta function at shapes
of 1e5, the incomplete gamma function at 1e12) the value comes from quadrature of
the density or from an expansion whose remainder lies below 1e-18.
"""
from mpmath import (mp, mpf, erfinv, gammainc, betainc, erfc, sqrt, loggamma, exp, log, pi, findroot,
                    expm1, atanh, beta, quad, inf, gamma, log1p)

mp.dps = 50


def D(x):
    return mpf(float(x))


def ibeta_between(a, b, lo, hi):
    """I between lo and hi by quadrature of the density, broken at the mode's neighbourhood."""
    lb = loggamma(a) + loggamma(b) - loggamma(a + b)
    m = (a - 1) / (a + b - 2)
    sd = sqrt(a * b / (a + b) ** 3)
    pts = [lo] + [m + k * sd for k in range(-40, 41) if lo < m + k * sd < hi] + [hi]
    return quad(lambda t: exp((a - 1) * log(t) + (b - 1) * log(1 - t) - lb), pts)


def t_lower(t, n):
    t, n = mpf(t), mpf(n)
    return betainc(n / 2, mpf(1) / 2, 0, n / (n + t * t), regularized=True) / 2


def f_lower(x, d1, d2):
    x, d1, d2 = mpf(x), mpf(d1), mpf(d2)
    return betainc(d1 / 2, d2 / 2, 0, d1 * x / (d1 * x + d2), regularized=True)


def f_upper(x, d1, d2):
    x, d1, d2 = mpf(x), mpf(d1), mpf(d2)
    return betainc(d2 / 2, d1 / 2, 0, d2 / (d1 * x + d2), regularized=True)


def log_root(f, target, lo, hi):
    """x in (lo, hi) with f(x) = target, solved on ln x."""
    return exp(findroot(lambda u: log(f(exp(u))) - log(target), (log(mpf(lo)), log(mpf(hi))), solver="illinois"))


def main():
    n6, x15 = 10 ** 6, D(1.5)
    rows = [
        ("ErfINV(0.99999999999999989)", erfinv(1 - mpf(2) ** -53)),
        ("GamCDF(1e12, 1e12, 1)", mpf(1) / 2 + 1 / (3 * sqrt(2 * pi * D(1e12)))),
        ("GamCDF(4950, 5000, 1)", 1 - gammainc(D(5000), D(4950), inf, regularized=True)),
        ("BetaInc(0.5, 1e10, 1e10)", mpf(1) / 2),   # symmetry
        ("BetaInc(0.4996837722, 1e5, 1e5)", ibeta_between(D(1e5), D(1e5), mpf(0), D(0.4996837722))),
        ("BetaInc(0.7, 0.01, 1e-300)", betainc(D(0.01), D(1e-300), 0, D(0.7), regularized=True)),
        ("NormINV(1e-20, 0, 1)", -sqrt(2) * erfinv(1 - 2 * D(1e-20))),
        ("NormCDF(-10, 0, 1)", erfc(10 / sqrt(2)) / 2),
        ("TPDF(1.5, 1000000)", exp(loggamma(mpf(n6 + 1) / 2) - loggamma(mpf(n6) / 2)) / sqrt(n6 * pi) *
         (1 + x15 * x15 / n6) ** (-mpf(n6 + 1) / 2)),
        ("TCDF(-1e8, 3)", t_lower(D(-1e8), 3)),
        ("TINV(1e-20, 5)", -log_root(lambda u: t_lower(-u, 5), D(1e-20), 1e3, 1e5)),
        ("FPDF(1, 342, 3)", exp(171 * log(mpf(342)) + mpf(3) / 2 * log(mpf(3)) - mpf(345) / 2 * log(mpf(345)) -
                                log(beta(171, mpf(3) / 2)))),
        ("FCDF(1e15, 20, 0.135)", 1 - f_upper(D(1e15), 20, D(0.135))),
        ("FINV(1e-12, 4, 6)", log_root(lambda x: f_lower(x, 4, 6), D(1e-12), 1e-9, 1e-3)),
        ("GamPDF(1001000, 1e6, 1)", exp((D(1e6) - 1) * log(D(1001000)) - D(1001000) - loggamma(D(1e6)))),
        ("ChiCDF(300, 89)", gammainc(mpf(89) / 2, mpf(150), inf, regularized=True)),
        ("GamINV(1e-20, 3, 1)", log_root(lambda x: gammainc(3, 0, x, regularized=True), D(1e-20), 1e-8, 1e-5)),
        ("ChiINV(1e-9, 10)", 2 * findroot(lambda x: log(gammainc(5, x, inf, regularized=True)) - log(D(1e-9)),
                                          (mpf(10), mpf(60)), solver="illinois")),
        ("BetaINV(0.99999999, 1e5, 1e5)", findroot(
            lambda x: log(ibeta_between(D(1e5), D(1e5), x, mpf(1))) - log(1 - D(0.99999999)),
            (mpf(0.504), mpf(0.508)), solver="illinois")),
        ("BetaPDF(0.5, 2000, 2000)", exp(3998 * log(mpf(0.5)) - log(beta(2000, 2000)))),
        ("ExpCDF(1e-20, 1)", -expm1(-D(1e-20))),
        ("FTrans(1e-10)", atanh(D(1e-10))),
        ("WeiCDF(1e-12, 1, 0.5)", -expm1(-sqrt(D(1e-12)))),
        ("WeiINV(1e-20, 1, 2)", sqrt(-log1p(-D(1e-20)))),
        ("WeiVAR(1, 1, 1e6)", gamma(1 + 2 / D(1e6)) - gamma(1 + 1 / D(1e6)) ** 2),
        ("UniVAR(0, -2e154, 2e154)", (D(2e154) - D(-2e154)) ** 2 / 12),
        ("BetaINV(0.5, 0.5, 0.5)", mpf(1) / 2),   # symmetry
        # closed form of the F(2, d2) quantile: d2 / 2 ((1 - p)^(-2 / d2) - 1)
        ("FINV(0.999, 2, 3)", mpf(3) / 2 * ((1 - D(0.999)) ** (-mpf(2) / 3) - 1)),
        ("GamINV(0.5, 200, 1)", findroot(lambda x: gammainc(200, 0, x, regularized=True) - mpf(1) / 2,
                                         (mpf(190), mpf(210)), solver="illinois")),
        # the falling side at a = c: 1 - (b - x)^2 / ((b - a)(b - c))
        ("TriCDF(4e-20, 3e-20, 1, 3e-20)", 1 - (1 - D(4e-20)) ** 2 / ((1 - D(3e-20)) * (1 - D(3e-20)))),
        # without the difference: 2x - x^2 at a = c = 0, b = 1; x^2 / (b c) on the rising side;
        # c + (b - c)((b - a) p - (c - a)) / ((b - c) + sqrt((b - c)(b - a)(1 - p)))
        ("TriCDF(1e-300, 0, 1, 0)", 2 * D(1e-300) - D(1e-300) ** 2),
        ("TriCDF(1e-301, 0, 1e-300, 1e-300)", D(1e-301) ** 2 / (D(1e-300) * D(1e-300))),
        ("TriINV(1e-20, 0, 1, 0)", D(1e-20) / (1 + sqrt(1 - D(1e-20)))),
    ]
    for call, value in rows:
        print(f"{call:34} {float(value):.17g}")


if __name__ == "__main__":
    main()
