# tools/fastpath/tan_fit.py: the quotient of Tan and Cot below pi/4 (fast_trig.hpp)
#
# tan(x)/x = N(z)/D(z), z = x^2, N = 1 + n1 z + n2 z^2 + n3 z^3, D = 1 + d1 z + ... + d4 z^4,
# near-minimax in relative error on |x| <= pi/4 + 2^-40 (Loeb's linearisation with Lawson weights);
# then n3 and d4 rounded to doubles, the others refitted and rounded to the extended format.
# Prints the largest relative error before and after the rounding (on 4001 points) and the
# coefficients as written in the header.  Needs mpmath:  /usr/bin/python3 tools/fastpath/tan_fit.py
import mpmath as mp
mp.mp.dps = 50
X = mp.pi/4 + mp.mpf(2)**-40
Z = X*X
K = 300
zs = [Z*(1 - mp.cos(mp.pi*(i+0.5)/K))/2 for i in range(K)]
def g(z):
    if z == 0: return mp.mpf(1)
    x = mp.sqrt(z); return mp.tan(x)/x
gs = [g(z) for z in zs]
def fit(fixed):
    # unknown names in order; fixed: dict name->value
    names = [nm for nm in ['n1','n2','n3','d1','d2','d3','d4'] if nm not in fixed]
    pw = {'n1':1,'n2':2,'n3':3,'d1':1,'d2':2,'d3':3,'d4':4}
    Dprev = [mp.mpf(1)]*K; lw = [mp.mpf(1)]*K
    for it in range(40):
        A = mp.matrix(K, len(names)); b = mp.matrix(K, 1)
        for i, z in enumerate(zs):
            s = mp.sqrt(lw[i]) / (gs[i]*Dprev[i])
            # N - g D = 0:  sum n_j z^j - g sum d_j z^j = g - 1 - (fixed terms)
            rhs = gs[i] - 1
            for nm, v in fixed.items():
                rhs -= (v if nm[0]=='n' else -gs[i]*v) * z**pw[nm]
            for j, nm in enumerate(names):
                A[i, j] = s * (z**pw[nm] if nm[0]=='n' else -gs[i]*z**pw[nm])
            b[i] = s * rhs
        sol = mp.qr_solve(A, b)[0]
        c = dict(fixed); c.update({nm: sol[j] for j, nm in enumerate(names)})
        errs = []
        for i, z in enumerate(zs):
            Nz = 1 + c['n1']*z + c['n2']*z**2 + c['n3']*z**3
            Dz = 1 + c['d1']*z + c['d2']*z**2 + c['d3']*z**3 + c['d4']*z**4
            Dprev[i] = Dz; errs.append(abs(Nz/Dz/gs[i] - 1))
        if it >= 5:
            tot = 0
            for i in range(K): lw[i] *= errs[i]; tot += lw[i]
            lw = [w/tot*K for w in lw]
    return c
def rd(v): return mp.mpf(float(v))            # to double
def rx(v):                                     # to the extended format (64 bits)
    m, e = mp.frexp(v); return mp.ldexp(mp.nint(mp.ldexp(m, 64)), e - 64)
def worst(c):
    w = 0
    for i in range(0, 4001):
        z = Z * i / 4000
        Nz = 1 + c['n1']*z + c['n2']*z**2 + c['n3']*z**3
        Dz = 1 + c['d1']*z + c['d2']*z**2 + c['d3']*z**3 + c['d4']*z**4
        w = max(w, abs(Nz/Dz/g(z) - 1))
    return w
c = fit({})
print('free', mp.nstr(mp.log(worst(c), 2), 6))
c = fit({'n3': rd(c['n3']), 'd4': rd(c['d4'])})
c = {k: (v if k in ('n3','d4') else rx(v)) for k, v in c.items()}
print('rounded', mp.nstr(mp.log(worst(c), 2), 6))
def hexx(v):
    m, e = mp.frexp(v); M = int(mp.nint(mp.ldexp(abs(m), 64))); return ('-' if v < 0 else '') + '0x%xp%dL' % (M, e - 64)
for k in ['n1','n2','n3','d1','d2','d3','d4']:
    v = c[k]
    print(k, hexx(v) if k not in ('n3','d4') else float(v).hex(), mp.nstr(v, 22))
