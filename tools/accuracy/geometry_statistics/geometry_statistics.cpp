// tools/accuracy/geometry_statistics/geometry_statistics.cpp: relative error of the
// geometry and statistics exports against MPFR
//
// Loads libcalvora by name (dlopen).  References: the figures' formulas with
// their own constants (pi as 3.141592653589793, ...) evaluated exactly, the
// triangle's area from its sides, and the sample statistics from exact sums
// (2300-bit MPFR holds any sum of doubles) with deviations about the exact
// mean.  Regions: "literal" where the export gives the bits of its formula as
// written (restated here, running sums stored after every step), "mended"
// where it does not.  Usage:
//   geometry-statistics-accuracy path/to/libcalvora.so [samples] [--csv FILE]
#include <mpfr.h>

#include <cfloat>
#include <random>

#include "sweep.hpp"

namespace {

using ext = long double;
// Finite doubles reach from 2^-1074 up to below 2^1024, a span of 2098 bits, which leaves about
// 200 bits for carries in a long sum.
constexpr mpfr_prec_t kPrec = 2300;

// A small MPFR value with value semantics enough for the formulas here.
struct M {
    // mpfr_t points at digits on the heap, so each M owns its own, and a memberwise copy would
    // free them twice.
    mpfr_t v;
    // mpfr_init2 leaves the value NaN. Setting zero is what lets a default M start a running sum.
    M() { mpfr_init2(v, kPrec); mpfr_set_zero(v, 1); }
    explicit M(double x) { mpfr_init2(v, kPrec); mpfr_set_d(v, x, MPFR_RNDN); }
    M(const M &o) { mpfr_init2(v, kPrec); mpfr_set(v, o.v, MPFR_RNDN); }
    // The target keeps its own precision, and the value is rounded to that.
    M &operator=(const M &o) { mpfr_set(v, o.v, MPFR_RNDN); return *this; }
    ~M() { mpfr_clear(v); }
    // This is the one rounding to double that a reference gets before it is compared.
    double d() const { return mpfr_get_d(v, MPFR_RNDN); }
};
M operator+(const M &a, const M &b) { M r; mpfr_add(r.v, a.v, b.v, MPFR_RNDN); return r; }
M operator-(const M &a, const M &b) { M r; mpfr_sub(r.v, a.v, b.v, MPFR_RNDN); return r; }
M operator*(const M &a, const M &b) { M r; mpfr_mul(r.v, a.v, b.v, MPFR_RNDN); return r; }
M operator/(const M &a, const M &b) { M r; mpfr_div(r.v, a.v, b.v, MPFR_RNDN); return r; }
M Sqrt(const M &a) { M r; mpfr_sqrt(r.v, a.v, MPFR_RNDN); return r; }
// The count goes in as an integer, with no detour through double.
M N(std::uint64_t n) { M r; mpfr_set_ui(r.v, n, MPFR_RNDN); return r; }

sweep::Table g_table(4);
// Keyed by export name and read when the table is printed. A name without an entry prints an empty
// domain.
std::map<std::string, std::string> g_domains;

// want is rounded to double first, so a result that is the correctly rounded reference counts as
// error 0.
void NoteRel(const char *name, bool literal, const char *param, double x, double got, const M &want) {
    g_table.Note(name, literal ? "literal" : "mended", param, x, sweep::RelDistance(got, want.d()), "rel");
}
// Compares bits, so +0 and -0 differ, while two NaNs agree whatever their payload.
bool Same(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b)); }

// ---- geometry ---------------------------------------------------------------
using D1 = double (*)(double);
using D2 = double (*)(double, double);
using D3 = double (*)(double, double, double);

// With s the sum of squares and q the sum of fourth powers, s^2 - 2q is 16 A^2, so a quarter of
// its root is the area. For sides 1, 1, 1: s = 3, q = 3, r = 3, rho = 1/3 and the area is 0.433.
// The casts to double restate where the formula stores a value; moving one changes the bits
// compared.
double HeronLiteral(double a, double b, double c, ext *rho) {
    const double s = static_cast<double>(static_cast<ext>(a) * a + static_cast<ext>(b) * b + static_cast<ext>(c) * c);
    double q = static_cast<double>(static_cast<ext>(std::pow(a, 4.0)) + std::pow(b, 4.0));
    q = static_cast<double>(static_cast<ext>(std::pow(c, 4.0)) + q);
    // For thin triangles the two terms nearly cancel. Should rounding leave r negative, the root
    // is NaN and matches only another NaN.
    const ext r = static_cast<ext>(s) * s - 2 * static_cast<ext>(q);
    *rho = r / (static_cast<ext>(s) * s);
    return static_cast<double>(std::sqrt(r) * 0.25L);
}

// One generator with a fixed seed feeds both the formula table and the triangles, so adding a
// table entry or another draw shifts every later point.
void Geometry(int samples) {
    using sweep::Sym;
    std::mt19937_64 rng(1);
    std::uniform_real_distribution<double> u(0, 1);
    // Uniform in the logarithm: u = 0.75 gives 1e50. Lengths stay within 1e-100 to 1e100 so that a
    // product of three, at most 1e300, still fits a double.
    auto size = [&]() { return std::exp((u(rng) - 0.5) * 2 * std::log(1e100)); };
    const M pi(3.141592653589793), quarter(0.7853981633974483), sixth(0.5235987755982988), half(0.5), two(2);
    struct One { const char *name; M (*ref)(const M &, const M &, const M &); int args; bool angle; };
    // Static, because the lambdas below must become plain function pointers and so cannot capture
    // anything.
    static const M kPi(3.141592653589793), kQ(0.7853981633974483), kS(0.5235987755982988);
    // Each reference is exact before its final rounding: lengths 200 decades apart need some 720
    // bits for their sum, and the products add only a few hundred more.
    const One ones[] = {
        {"_AngSup", [](const M &a, const M &, const M &) { return kPi - a; }, 1, true},
        {"_AngVer", [](const M &a, const M &, const M &) { return a; }, 1, true},
        {"_TriaSum", [](const M &a, const M &b, const M &) { return kPi - a - b; }, 2, true},
        {"_TriaU", [](const M &a, const M &b, const M &c) { return b + a + c; }, 3, false},
        {"_RectA", [](const M &a, const M &b, const M &) { return b * a; }, 2, false},
        {"_RectU", [](const M &a, const M &b, const M &) { return (b + a) * M(2); }, 2, false},
        {"_CircA", [](const M &d, const M &, const M &) { return d * kQ * d; }, 1, false},
        {"_CircU", [](const M &d, const M &, const M &) { return d * kPi; }, 1, false},
        {"_QuadV", [](const M &a, const M &b, const M &c) { return b * a * c; }, 3, false},
        {"_QuadO", [](const M &a, const M &b, const M &c) { return (b * a + c * b + a * c) * M(2); }, 3, false},
        {"_CylV", [](const M &d, const M &h, const M &) { return d * kQ * d * h; }, 2, false},
        {"_CylO", [](const M &d, const M &h, const M &) { return (d * M(0.5) + h) * d * kPi; }, 2, false},
        {"_SphV", [](const M &d, const M &, const M &) { return d * d * d * kS; }, 1, false},
        {"_SphO", [](const M &d, const M &, const M &) { return d * kPi * d; }, 1, false},
    };
    for (const One &o : ones) {
        void *f = dlsym(sweep::g_lib, o.name);
        g_domains[o.name] = o.angle ? "angles in [0, pi] (the third: [0, pi - a])" : "lengths 1e-100 .. 1e100";
        for (int i = 0; i < samples; ++i) {
            double a, b, c;
            if (o.angle) {
                a = u(rng) * 3.141592653589793;
                // b is drawn from what a leaves of pi, so the third angle cannot fall noticeably
                // below zero.
                b = u(rng) * (3.141592653589793 - a);
                c = 0;
            } else {
                // All three lengths are drawn even for a formula of one argument, which keeps the
                // number of draws the same for each length entry.
                a = size(), b = size(), c = size();
            }
            double got = 0;
            // args picks the signature to call through. It must match the export's real parameter
            // list, as the cast checks nothing.
            if (o.args == 1) got = reinterpret_cast<D1>(f)(a);
            if (o.args == 2) got = reinterpret_cast<D2>(f)(a, b);
            if (o.args == 3) got = reinterpret_cast<D3>(f)(a, b, c);
            // These rows are filed as literal without a comparison of bits; only the relative
            // error is measured.
            NoteRel(o.name, true, o.angle ? "a" : "a", a, got, o.ref(M(a), M(b), M(c)));
        }
    }
    // Triangles by thinness: rho = 16 A^2 / S^2 from 1/3 (equilateral) down to 1e-30.
    const D3 tria = Sym<D3>("_TriaA");
    g_domains["_TriaA"] = "valid triangles, 16 A^2 / S^2 down to 1e-30, sides 1e-100..1e100";
    for (int i = 0; i < 4 * samples; ++i) {
        // One side is fixed at 1 and b runs from 0.001 to 1.001; the scale further down covers
        // other sizes.
        const double a = 1, b = u(rng) + 1e-3;
        // A third side has to lie strictly between lo and hi. f runs from 1 down to about 4e-31,
        // so c crowds towards one of the two ends, where the triangle is flat.
        const double lo = std::fabs(a - b), hi = a + b, f = std::exp(-u(rng) * 70);
        double c = (rng() & 1) ? lo + (hi - lo) * f : hi - (hi - lo) * f;
        // A tiny f can round away: with b = 0.5 and f = 1e-20, lo + f is 0.5 again. Such
        // degenerate triangles are dropped, so fewer than 4 * samples points may be noted.
        if (!(c > lo && c < hi)) continue;
        // Every fourth triangle is scaled by a power of two from 2^-300 to 2^299. That is exact
        // for these sides, so the shape and its validity survive.
        const double scale = (i % 4 == 0) ? std::ldexp(1.0, static_cast<int>(rng() % 600) - 300) : 1.0;
        const double sa = a * scale, sb = b * scale, sc = c * scale;
        ext rho;
        const double lit = HeronLiteral(sa, sb, sc, &rho);
        const double got = tria(sa, sb, sc);
        const M A(sa), B(sb), C(sc);
        // Heron's product in factored form gives 16 A^2 without the cancellation of s^2 - 2q.
        const M p16 = (A + B + C) * (A + B - C) * (A - B + C) * (B + C - A), S = A * A + B * B + C * C;
        const M want = Sqrt(p16) / M(4);
        (void)rho;
        // The position in the table is the exact thinness, not a length, so the worst point shows
        // how flat the triangle was.
        NoteRel("_TriaA", Same(got, lit), "rho", (p16 / (S * S)).d(), got, want);
    }
}

// ---- statistics ---------------------------------------------------------------
using S1 = double (*)(const double *, std::uint64_t);

namespace literal {
// The sum is rounded to double after every step, and that is part of the bits compared: 1, 2^-53,
// 2^-53 gives 1 here, where a wide accumulator would give 1 + 2^-52.
double Sum(const double *v, std::uint64_t n) {
    double s = 0;
    for (std::uint64_t i = 0; i < n; ++i) s = static_cast<double>(static_cast<ext>(v[i]) + s);
    return s;
}
double Mean(const double *v, std::uint64_t n) { return static_cast<double>(static_cast<ext>(Sum(v, n)) / n); }
// Each deviation is rounded to double before it is squared. The divisor is n - 1, so n must be at
// least 2: 1, 2, 3 gives 2 / 2 = 1.
double Var(const double *v, std::uint64_t n) {
    const double m = Mean(v, n);
    double d = 0;
    for (std::uint64_t i = 0; i < n; ++i)
        d = static_cast<double>(static_cast<ext>(std::pow(static_cast<double>(v[i] - static_cast<ext>(m)), 2.0)) + d);
    return static_cast<double>(static_cast<ext>(d) / (n - 1));
}
// Takes the root of the variance already rounded to double, so two roundings are built in.
double Std(const double *v, std::uint64_t n) { return static_cast<double>(std::sqrt(static_cast<ext>(Var(v, n)))); }
// Fourth moment over the squared second moment, less 3, both moments divided by n and not n - 1.
// For 1, 2, 3 both are 2/3, giving 1.5 - 3 = -1.5. If all deviations are zero this is 0/0, a NaN.
double Kurt(const double *v, std::uint64_t n) {
    const double m = Mean(v, n);
    double s4 = 0, s2 = 0;
    for (std::uint64_t i = 0; i < n; ++i) {
        const double d = static_cast<double>(v[i] - static_cast<ext>(m));
        s4 = static_cast<double>(static_cast<ext>(std::pow(d, 4.0)) + s4);
        s2 = static_cast<double>(static_cast<ext>(std::pow(d, 2.0)) + s2);
    }
    const double m4 = static_cast<double>(s4 / static_cast<ext>(n)), m2 = static_cast<double>(s2 / static_cast<ext>(n));
    return static_cast<double>(static_cast<ext>(m4) / std::pow(m2, 2.0) - 3);
}
// The product is stored as a double before the root, so it can overflow or vanish although the
// mean is ordinary: three values of 1e150 give infinity. For 2 and 8 the result is 16^0.5 = 4.
double GeoMean(const double *v, std::uint64_t n) {
    double q = 1;
    for (std::uint64_t i = 0; i < n; ++i) q = static_cast<double>(static_cast<ext>(v[i]) * q);
    return std::pow(q, static_cast<double>(1.0L / n));
}
// n over the sum of reciprocals: 2 and 6 give 2 / 0.6667 = 3.
double HarMean(const double *v, std::uint64_t n) {
    double h = 0;
    for (std::uint64_t i = 0; i < n; ++i) h = static_cast<double>(static_cast<ext>(h) + 1.0L / v[i]);
    return static_cast<double>(static_cast<ext>(n) / h);
}
struct Sums { double s = 0, sq = 0; };
Sums SumSq(const double *q, std::uint64_t n) {
    Sums r;
    for (std::uint64_t i = 0; i < n; ++i) {
        r.sq = static_cast<double>(static_cast<ext>(q[i]) * q[i] + r.sq);
        r.s = static_cast<double>(static_cast<ext>(q[i]) + r.s);
    }
    return r;
}
// Expects x in b[0..n) and y in b[n..2n), and returns sum(xy) - sum(y) * mean(x), not yet divided
// by n. For x = 1, 2, 3 and y = 2, 4, 6: 28 - 12 * 2 = 4. Values far from zero make the two terms
// nearly cancel.
double Covarn(const double *b, std::uint64_t n) {
    const double xbar = Mean(b, n);
    double sxy = 0, sy = 0;
    for (std::uint64_t i = 0; i < n; ++i) {
        sxy = static_cast<double>(static_cast<ext>(b[n + i]) * b[i] + sxy);
        sy = static_cast<double>(static_cast<ext>(b[n + i]) + sy);
    }
    return static_cast<double>(sxy - static_cast<ext>(sy) * xbar);
}
// Reads only the x half: 1, 2, 3 gives 14 - 6 * 2 = 2.
double SumSqrDev(const double *b, std::uint64_t n) {
    const double xbar = Mean(b, n);
    const Sums x = SumSq(b, n);
    return static_cast<double>(x.sq - static_cast<ext>(x.s) * xbar);
}
double Covar(const double *b, std::uint64_t n) { return static_cast<double>(static_cast<ext>(Covarn(b, n)) / n); }
// Equal in algebra to SumSqrDev but rounded along another path, through s^2 / n instead of the
// stored mean. Korrel and StdErr use this one, Slope and IntSec the other; swapping them would
// change bits.
double P(const double *q, std::uint64_t n) {
    const Sums t = SumSq(q, n);
    return static_cast<double>(t.sq - static_cast<ext>(t.s) * t.s / static_cast<ext>(n));
}
// The two roots are taken separately and multiplied in long double; a single root of the product
// could round differently.
double Korrel(const double *b, std::uint64_t n) {
    const double py = P(b + n, n), px = P(b, n);
    return static_cast<double>(Covarn(b, n) / (std::sqrt(static_cast<ext>(px)) * std::sqrt(static_cast<ext>(py))));
}
double Korrel2(const double *b, std::uint64_t n) { return std::pow(Korrel(b, n), 2.0); }
// Root of (Syy - Sxy^2 / Sxx) / (n - 2). It needs n > 2, since n = 2 divides by zero and a smaller
// unsigned n wraps; NotePaired keeps to that.
double StdErr(const double *b, std::uint64_t n) {
    const double py = P(b + n, n), px = P(b, n);
    const double f = static_cast<double>(1.0L / (n - 2));
    const double c2 = std::pow(Covarn(b, n), 2.0);
    return static_cast<double>(std::sqrt((py - static_cast<ext>(c2) / px) * f));
}
double Slope(const double *b, std::uint64_t n) { return static_cast<double>(static_cast<ext>(Covarn(b, n)) / SumSqrDev(b, n)); }
// Mean of y less mean of x times the stored slope. For x = 1, 2, 3 and y = 2, 4, 6: 4 - 2 * 2 = 0.
double IntSec(const double *b, std::uint64_t n) {
    const double ybar = static_cast<double>(static_cast<ext>(Sum(b + n, n)) / n);
    const double s = static_cast<double>(static_cast<ext>(Covarn(b, n)) / SumSqrDev(b, n));
    return static_cast<double>(ybar - static_cast<ext>(Mean(b, n)) * s);
}
}  // namespace literal

struct Exact {   // exact sums, deviations about the exact mean
    M sum, mean, d2, d4, harm, logsum;
};
// Two passes, because the deviations need the finished mean. harm and logsum are filled for any
// sample, but they are meaningful only when all values are positive, which NoteSingle checks
// before using them.
Exact ExactOf(const double *v, std::uint64_t n) {
    Exact e;
    for (std::uint64_t i = 0; i < n; ++i) e.sum = e.sum + M(v[i]);
    e.mean = e.sum / N(n);
    for (std::uint64_t i = 0; i < n; ++i) {
        const M d = M(v[i]) - e.mean, d2 = d * d;
        e.d2 = e.d2 + d2;
        e.d4 = e.d4 + d2 * d2;
        e.harm = e.harm + M(1) / M(v[i]);
        M l;
        // Logarithms at full precision would be slow, and 256 bits are far more than a double
        // needs. Changing the precision discards the value, so it has to come before the set.
        mpfr_set_prec(l.v, 256);
        mpfr_set_d(l.v, std::fabs(v[i]), MPFR_RNDN);
        mpfr_log(l.v, l.v, MPFR_RNDN);
        e.logsum = e.logsum + l;
    }
    return e;
}

// The samples' source, shared by every step in order.
struct Gen {
    // A distribution may hold state between calls as well as the engine, so Gen is passed by
    // reference. A copy, or a draw moved elsewhere, would change the samples that follow.
    std::mt19937_64 rng{2};
    std::uniform_real_distribution<double> u{0, 1};
    std::normal_distribution<double> g{0, 1};
};

// One sample of each kind in turn: v for the single-sample exports, b = x then y
// for the paired ones.
struct Sample {
    int kind;
    std::uint64_t n;
    std::vector<double> v, b;
};

// Kinds repeat every 5 steps and long samples every 3, so over 15 steps each kind gets one long
// sample.
Sample DrawSample(int t, Gen &gen) {
    std::mt19937_64 &rng = gen.rng;
    std::uniform_real_distribution<double> &u = gen.u;
    std::normal_distribution<double> &g = gen.g;
    const int kind = t % 5;
    // n is 2 to 1001 when t is a multiple of 3, else 2 to 31. The minimum of 2 keeps the divisor n
    // - 1 from being zero.
    const std::uint64_t n = 2 + rng() % (t % 3 == 0 ? 1000 : 30);
    std::vector<double> v(n), b(2 * n);
    // Uniform in the logarithm from 1e8 to 1e15.
    const double offset = std::exp(std::log(1e8) + u(rng) * std::log(1e7));
    for (std::uint64_t i = 0; i < n; ++i) {
        double x = 0, y = 0;
        switch (kind) {
            case 0: x = u(rng) + 0.5; break;
            case 1: x = g(rng) + 3; break;
            // Values in steps of 1/8 on a large offset, so the mean swamps the spread. Near 1e15
            // doubles lie exactly 1/8 apart, so the steps are still kept there.
            case 2: x = offset + std::floor(u(rng) * 64) / 8; break;
            case 3: x = (rng() & 1 ? -1 : 1) * std::exp(u(rng) * 40); break;
            default: x = std::exp((u(rng) - 0.5) * 2 * std::log(1e300)); break;
        }
        v[i] = x;
        b[i] = x;
        // a line with noise of unit or tiny size (kinds 0 to 2), unrelated samples (3, 4)
        y = (kind == 2 ? 2 * offset : 0) + 3 * (b[i] - (kind == 2 ? offset : 0)) + g(rng) * (u(rng) < 0.5 ? 1 : 1e-6);
        // note: for unrelated samples over many decades the intercept and the
        // residuals can be far smaller than the terms they come from; the
        // mended forms carry 64 bits, so their error there is that ratio
        // times 2^-64 (reported apart as "wide, ill-conditioned" below).
        if (kind >= 3) y = (kind == 4 ? std::exp((u(rng) - 0.5) * 2 * std::log(1e100)) : g(rng) * 1e3);
        // The paired x gets a narrower range than v: squares up to 1e200 fit a double, while those
        // of 1e300 would not.
        if (kind == 4) b[i] = std::exp((u(rng) - 0.5) * 2 * std::log(1e100));
        b[n + i] = y;
    }
    return {kind, n, v, b};
}

// The confidence half-width: s z / sqrt(n), z = sqrt 2 erf^-1(1 - alpha).
void NoteConfidence(const std::vector<double> &v, std::uint64_t n, const Exact &e, double alpha) {
    using sweep::Sym;
    const double param = static_cast<double>(n);
    const double got = Sym<double (*)(const double *, double, std::uint64_t)>("_ArrayConfidence")(v.data(), alpha, n);
    mpfr_t lo, hi, mid, ef, t;
    // The argument list is variadic, so its end marker must really have pointer type.
    mpfr_inits2(160, lo, hi, mid, ef, t, static_cast<mpfr_ptr>(nullptr));
    mpfr_set_d(t, alpha, MPFR_RNDN);
    mpfr_ui_sub(t, 1, t, MPFR_RNDN);
    mpfr_set_ui(lo, 0, MPFR_RNDN);
    mpfr_set_ui(hi, 10, MPFR_RNDN);
    // Bisection for erf(x) = 1 - alpha. erf(lo) stays below the target and erf(hi) at or above it;
    // for the alphas used, 1e-6 to 0.5, the root lies well inside 0 to 10. After 150 halvings the
    // bracket is about 7e-45 wide.
    for (int k = 0; k < 150; ++k) {
        mpfr_add(mid, lo, hi, MPFR_RNDN);
        mpfr_div_2ui(mid, mid, 1, MPFR_RNDN);
        mpfr_erf(ef, mid, MPFR_RNDN);
        if (mpfr_cmp(ef, t) < 0) mpfr_set(lo, mid, MPFR_RNDN); else mpfr_set(hi, mid, MPFR_RNDN);
    }
    M z;
    mpfr_set(z.v, lo, MPFR_RNDN);
    // For alpha = 0.05 the root 1.3859 becomes the familiar 1.96.
    z = z * Sqrt(M(2));
    mpfr_clears(lo, hi, mid, ef, t, static_cast<mpfr_ptr>(nullptr));
    // the formula: t = (1 - alpha/2) 2 - 1 stored, z = ErfINV(t) sqrt 2 stored
    const double tt = static_cast<double>((1 - static_cast<ext>(alpha) / 2) * 2 - 1);
    // The inverse error function and the deviation come from the library itself, so literal here
    // judges only how the export combines them. The error is still measured against the
    // independent z.
    const double zl = static_cast<double>(static_cast<ext>(Sym<double (*)(double)>("ErfINV")(tt)) * 1.414213562373095);
    const double hl = static_cast<double>(static_cast<ext>(Sym<S1>("ArrStd")(v.data(), n)) * zl / std::sqrt(static_cast<ext>(n)));
    const bool literal = Same(got, hl);
    NoteRel("_ArrayConfidence", literal, "n", param, got, Sqrt(e.d2 / N(n - 1)) * z / Sqrt(N(n)));
}

void NoteSingle(const std::vector<double> &v, std::uint64_t n, const Exact &e) {
    using sweep::Sym;
    const double param = static_cast<double>(n);
    // The geometric and harmonic means are compared only for samples without zeros or negative
    // values.
    const bool positive = std::all_of(v.begin(), v.end(), [](double x) { return x > 0; });
    // Calls the export and its restated formula on the same data: equal bits choose the region,
    // and the MPFR value gives the error.
    auto one = [&](const char *name, double (*lit)(const double *, std::uint64_t), const M &want) {
        const double got = Sym<S1>(name)(v.data(), n);
        NoteRel(name, Same(got, lit(v.data(), n)), "n", param, got, want);
    };
    one("ArrSum", literal::Sum, e.sum);
    one("ArrMean", literal::Mean, e.mean);
    one("ArrVar", literal::Var, e.d2 / N(n - 1));
    one("ArrStd", literal::Std, Sqrt(e.d2 / N(n - 1)));
    {
        const M m2 = e.d2 / N(n);
        one("_ArrayKurt", literal::Kurt, e.d4 / N(n) / (m2 * m2) - M(3));
    }
    if (positive) {
        M gm;
        // The mean logarithm is at most about 691, under 2^10, so 256 bits leave some 246 after
        // the point, and exp turns that absolute error into an equally small relative one.
        mpfr_set_prec(gm.v, 256);
        mpfr_div_ui(gm.v, e.logsum.v, n, MPFR_RNDN);
        mpfr_exp(gm.v, gm.v, MPFR_RNDN);
        one("_ArrayGeoMean", literal::GeoMean, gm);
        one("_ArrayHarMean", literal::HarMean, N(n) / e.harm);
    }
}

void NotePaired(const std::vector<double> &b, std::uint64_t n) {
    using sweep::Sym;
    const double param = static_cast<double>(n);
    // paired: x = b[0..n), y = b[n..2n)
    M mx, my;
    for (std::uint64_t i = 0; i < n; ++i) mx = mx + M(b[i]), my = my + M(b[n + i]);
    mx = mx / N(n);
    my = my / N(n);
    M qx, qy, cxy;
    for (std::uint64_t i = 0; i < n; ++i) {
        const M dx = M(b[i]) - mx, dy = M(b[n + i]) - my;
        qx = qx + dx * dx;
        qy = qy + dy * dy;
        cxy = cxy + dx * dy;
    }
    // Leaving here also avoids dividing by zero in the slope and the correlation.
    if (mpfr_zero_p(qx.v) || mpfr_zero_p(qy.v)) return;   // a constant sample: no line
    const M slope = cxy / qx, r = cxy / Sqrt(qx * qy);
    // condition of the intercept and the residual: the terms against the result
    const double cond_a = std::fabs((mx * slope).d()) / std::fabs((my - mx * slope).d());
    // Syy over the residual sum of squares: large when the points lie almost on the line.
    const double cond_e = qy.d() / std::fabs((qy - cxy * cxy / qx).d());
    // name finds the export, while shown is just the label in the table, so ill-conditioned cases
    // get a row of their own and don't hide the worst ordinary error.
    auto two = [&](const char *name, double (*lit)(const double *, std::uint64_t), const M &want) {
        const double got = Sym<S1>(name)(b.data(), n);
        std::string shown = name;
        const bool intercept = shown == "_ArrayIntSec", residual = shown == "_ArrayStdErr";
        // The residual's ratio is one of squares and the export returns a root, so 1e8 there
        // corresponds to 1e4 in the result.
        if ((intercept && cond_a > 1e4) || (residual && cond_e > 1e8)) shown += " (cond > 1e4)";
        const bool literal = Same(got, lit(b.data(), n));
        g_table.Note(shown, literal ? "literal" : "mended", "n", param, sweep::RelDistance(got, want.d()), "rel");
    };
    two("_ArraySumSqrDev", literal::SumSqrDev, qx);
    two("_ArrayCovarn", literal::Covarn, cxy);
    two("_ArrayCovar", literal::Covar, cxy / N(n));
    two("_ArrayKorrel", literal::Korrel, r);
    two("_ArrayKorrel2", literal::Korrel2, r * r);
    // With two points the line passes through both and n - 2 is zero.
    if (n > 2) two("_ArrayStdErr", literal::StdErr, Sqrt((qy - cxy * cxy / qx) / N(n - 2)));
    two("_ArraySlope", literal::Slope, slope);
    two("_ArrayIntSec", literal::IntSec, my - mx * slope);
}

// Selections: exact elements or the mean of two; no rounding beyond one.
void NoteSelections(int t, Gen &gen) {
    using sweep::Sym;
    std::mt19937_64 &rng = gen.rng;
    std::uniform_real_distribution<double> &u = gen.u;
    std::normal_distribution<double> &g = gen.g;
    const std::uint64_t n = 1 + rng() % 200;
    std::vector<double> v(n);
    // Quarters make ties common, which the mode needs, and the mean of two such values is exact: g
    // = 0.3 gives floor(2.4) / 4 = 0.5.
    for (double &x : v) x = std::floor(g(rng) * 8) / 4;
    std::vector<double> sorted = v;
    std::sort(sorted.begin(), sorted.end());
    auto sel = [&](const char *name, double got, const M &want) { NoteRel(name, true, "n", static_cast<double>(n), got, want); };
    sel("ArrMax", Sym<S1>("ArrMax")(v.data(), n), M(sorted.back()));
    sel("ArrMin", Sym<S1>("ArrMin")(v.data(), n), M(sorted.front()));
    // These exports take a non-const array and may reorder it, so w is refilled from v before each
    // of them.
    std::vector<double> w = v;
    // For n = 5 this is sorted[2], for n = 4 the mean of sorted[1] and sorted[2].
    const M med = n % 2 ? M(sorted[n / 2]) : (M(sorted[n / 2]) + M(sorted[n / 2 - 1])) / M(2);
    sel("ArrMed", Sym<double (*)(double *, std::uint64_t)>("ArrMed")(w.data(), n), med);
    w = v;
    const double p = u(rng);
    const double r = static_cast<double>(static_cast<ext>(p) * n);
    // r >= 1 keeps the index k - 1 valid. With n = 10, p = 0.25 gives r = 2.5 and picks sorted[2],
    // while p = 0.5 gives r = 5 and averages sorted[4] and sorted[5].
    if (p > 0 && r >= 1) {
        const std::uint64_t k = static_cast<std::uint64_t>(std::floor(r));
        const M want = std::floor(r) == r ? (M(sorted[k]) + M(sorted[k - 1])) / M(2) : M(sorted[std::min<std::uint64_t>(k, n - 1)]);
        sel("_ArrayQuantile", Sym<double (*)(double *, double, std::uint64_t)>("_ArrayQuantile")(w.data(), p, n), want);
    }
    w = v;
    std::size_t best = 0, len = 1, best_len = 1;
    for (std::size_t i = 1; i < n; ++i) {
        len = sorted[i] == sorted[i - 1] ? len + 1 : 1;
        // The strict comparison keeps the first of equally long runs, so the smallest value wins a
        // tie: 1, 2, 2, 3, 3 gives 2. Without repeats best stays 0, the minimum.
        if (len > best_len) best_len = len, best = i;
    }
    sel("_ArrayModus", Sym<double (*)(double *, std::uint64_t)>("_ArrayModus")(w.data(), n), M(sorted[best]));
    // products: small quarters, and factors from 1e-300 to 1e300 that leave the range on the way
    std::vector<double> f = v;
    if (t % 2) for (double &x : f) x = std::exp((u(rng) - 0.5) * 2 * std::log(1e300));
    // 40 factors of 53 bits need at most 2120 bits, so the reference product is exact within
    // kPrec.
    const std::uint64_t k = n > 40 ? 40 : n;
    M prod(1);
    for (std::uint64_t i = 0; i < k; ++i) prod = prod * M(f[i]);
    double lit = 1;
    for (std::uint64_t i = 0; i < k; ++i) lit = static_cast<double>(static_cast<ext>(f[i]) * lit);
    const double got = Sym<S1>("ArrProd")(f.data(), k);
    NoteRel("ArrProd", Same(got, lit), "n", static_cast<double>(k), got, prod);
}

void Statistics(int samples) {
    g_domains["ArrSum"] = "n 2..1000: uniform, normal, 1e8..1e15 + small, mixed signs, 1e-300..1e300";
    g_domains["_ArrayConfidence"] = "as ArrSum, alpha 1e-6 .. 0.5 (its z from the inverse error function)";
    Gen gen;
    for (int t = 0; t < samples; ++t) {
        const Sample s = DrawSample(t, gen);
        const Exact e = ExactOf(s.v.data(), s.n);
        NoteSingle(s.v, s.n, e);
        // alpha is uniform in the logarithm from 1e-6 to 0.5. The draw sits between samples in the
        // shared stream, so removing it would change every later sample.
        NoteConfidence(s.v, s.n, e, std::exp(std::log(1e-6) + gen.u(gen.rng) * std::log(0.5e6)));
        NotePaired(s.b, s.n);
    }
    // Runs after the main loop on the same generator; fewer than 10 samples give no selections at
    // all.
    for (int t = 0; t < samples / 10; ++t) NoteSelections(t, gen);
    for (const char *name : {"ArrMax", "ArrMin", "ArrMed", "_ArrayQuantile", "_ArrayModus"})
        g_domains[name] = "n 1..200, quarters of N(0, 8^2)";
    g_domains["ArrProd"] = "n 1..40, quarters of N(0, 8^2) and factors 1e-300..1e300";
}

}  // namespace

int main(int argc, char **argv) {
    // Must come before argc is tested and the positions are read, because it takes the option and
    // its file name out of argv.
    const char *csv = sweep::TakeCsv(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s path/to/libcalvora.so [samples] [--csv FILE]\n", argv[0]);
        return 2;
    }
    sweep::Open(argv[1]);
    // Text that is not a number becomes 0, which leaves the sweeps empty and prints just the
    // header.
    const int samples = argc > 2 ? std::atoi(argv[2]) : 5000;
    // Rows print in the order they were first noted, so geometry comes before statistics.
    Geometry(samples);
    Statistics(samples);
    g_table.Print(g_domains);
    g_table.WriteCsv(csv);
    return 0;
}
