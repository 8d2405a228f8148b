#!/usr/bin/env python3
"""Print the table of calvora/elementary/fast_exp.cpp: 2^(j/256) for
j = 0 ... 255 as a pair of doubles, hi rounded to nearest and lo the rest
rounded to nearest, from a 300-bit evaluation (mpmath).

    /usr/bin/python3 tools/fastpath/exp_table.py
"""
import mpmath

mpmath.mp.prec = 300
N = 256
rows = []
for j in range(N):
    v = mpmath.mpf(2) ** (mpmath.mpf(j) / N)
    hi = float(v)
    lo = float(v - mpmath.mpf(hi))
    rows.append("    {%s, %s}," % (hi.hex(), lo.hex()))
print("\n".join(rows))
