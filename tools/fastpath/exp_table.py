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
