// tools/accuracy/complex/complex_accuracy.cpp: error of the complex exports against MPFR
//
// Loads libcalvora by name (dlopen).  The reference is the function's value at
// 256 bits from MPFR real operations (principal branches; the powers, roots and
// logarithms from the modulus and argument that CAbs and CArg return, which
// the library rounds to 16 decimals on purpose).  The error of a result w is
// max(|dRe|, |dIm|) / max(|w|, 0.01): relative to the result, with the floor
// at which twice the 16-decimal rounding of each part (2 x 5e-17) is 1e-14 of
// it.  arcosh counts either sign (the logarithmic form takes either root).  On a
// branch cut the nearer of the two one-sided limits counts.  Regions: "literal"
// where the export gives its closed form's parts (restated here through the
// library's own exports), "mended" where it does not.  Usage:
//   complex-accuracy path/to/libcalvora.so [samples] [--csv FILE]
#include <mpfr.h>

#include <complex>
#include <random>

#include "sweep.hpp"

namespace {

using ext = long double;
// Every M is set up with this precision, so copies and assignments between them lose no bits. A
// double has 53 significant bits and enters exactly.
constexpr mpfr_prec_t kPrec = 256;

// Passed by pointer to the exports, so the order and type of the two parts are part of the calling
// contract. Same also compares its raw bytes.
struct Complex { double re, im; };
using F1 = void (*)(const Complex *, Complex *);

// Owns one mpfr_t. The copy operations are written out because a member-wise copy would share the
// digit storage, and both destructors would then clear it.
struct M {
    mpfr_t v;
    // mpfr_init2 leaves a NaN, so the value is set to +0 to give a default C a defined start.
    M() { mpfr_init2(v, kPrec); mpfr_set_zero(v, 1); }
    // Implicit on purpose of use: plain doubles can be passed where an M is expected. The sign of
    // a zero survives, which Root, Asinh and Atan2 need to tell the sides of a cut apart.
    M(double x) { mpfr_init2(v, kPrec); mpfr_set_d(v, x, MPFR_RNDN); }
    M(const M &o) { mpfr_init2(v, kPrec); mpfr_set(v, o.v, MPFR_RNDN); }
    M &operator=(const M &o) { mpfr_set(v, o.v, MPFR_RNDN); return *this; }
    ~M() { mpfr_clear(v); }
    // Rounds to the nearest double. A value beyond the double range comes back infinite, which
    // Error and SweepPowers test for.
    double d() const { return mpfr_get_d(v, MPFR_RNDN); }
};
// The two macros generate functions that round each single operation to kPrec bits, so a formula
// built from them gathers a few roundings near 2^-256, far below a double's 2^-53.
#define OP2(name, fn) M name(const M &a, const M &b) { M r; fn(r.v, a.v, b.v, MPFR_RNDN); return r; }
#define OP1(name, fn) M name(const M &a) { M r; fn(r.v, a.v, MPFR_RNDN); return r; }
OP2(operator+, mpfr_add) OP2(operator-, mpfr_sub) OP2(operator*, mpfr_mul) OP2(operator/, mpfr_div)
OP2(Atan2, mpfr_atan2) OP1(Sqrt, mpfr_sqrt) OP1(Log, mpfr_log) OP1(Sin, mpfr_sin)
OP1(Cos, mpfr_cos) OP1(Sinh, mpfr_sinh) OP1(Cosh, mpfr_cosh)
M operator-(const M &a) { M r; mpfr_neg(r.v, a.v, MPFR_RNDN); return r; }
M Pi() { M r; mpfr_const_pi(r.v, MPFR_RNDN); return r; }

struct C { M re, im; };
C operator+(const C &a, const C &b) { return {a.re + b.re, a.im + b.im}; }
C operator-(const C &a, const C &b) { return {a.re - b.re, a.im - b.im}; }
C operator*(const C &a, const C &b) { return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re}; }
// Multiplies by the conjugate of b. The squared modulus q needs no scaling because MPFR's exponent
// range is far wider than a double's; a zero b makes q zero and the result non-finite.
C operator/(const C &a, const C &b) {
    const M q = b.re * b.re + b.im * b.im;
    return {(a.re * b.re + a.im * b.im) / q, (a.im * b.re - a.re * b.im) / q};
}
// Principal logarithm. Atan2 reads the sign of a zero imaginary part, so a negative real z gives
// +pi for +0 and -pi for -0.
C Ln(const C &z) { return {Log(Sqrt(z.re * z.re + z.im * z.im)), Atan2(z.im, z.re)}; }
C Root(const C &z) {   // principal square root
    const M r = Sqrt(z.re * z.re + z.im * z.im);
    // Half-angle form: r is at least |z.re|, so neither radicand is negative. For z = -4 + 0i, r =
    // 4 gives a = 0 and b = 2, the root 2i.
    M a = Sqrt((r + z.re) / M(2)), b = Sqrt((r - z.re) / M(2));
    // Tests the sign bit and not z.im < 0, so that -0 counts as the lower side of the cut: -4 - 0i
    // gives -2i.
    if (mpfr_signbit(z.im.v)) b = -b;
    return {a, b};
}
// Swapping and negating keeps signed zeros. The general product with 0 + 1i would turn x + 0i with
// x > 0 into +0 + xi, while this gives -0 + xi, and the side of the cut would be lost.
C I(const C &z) { return {-z.im, z.re}; }        // i z
C NegI(const C &z) { return {z.im, -z.re}; }     // -i z
C Num(double a) { return {M(a), M(0)}; }

// arcsin z = -i ln(iz + sqrt(1 - z^2)), with each step on its principal branch.
C Asin(const C &z) { return NegI(Ln(I(z) + Root(Num(1) - z * z))); }
// With Re w >= 0 the root also has a non-negative real part, so the real parts of the sum cannot
// cancel. At x = -1e8 the direct sum would be about 5e-9, the difference of two numbers near 1e8.
// The sign bit test sends x = -0 to the reflected side.
C Asinh(const C &z) {   // odd: taken on the half-plane x >= 0
    const bool neg = mpfr_signbit(z.re.v);
    const C w = neg ? C{-z.re, -z.im} : z;
    C r = Ln(w + Root(w * w + Num(1)));
    return neg ? C{-r.re, -r.im} : r;
}
// The two roots must stay separate. At z = -2 their product is i * i sqrt(3) = -1.732, the sum is
// -3.732 and the real part of the result is 1.317; a single root of z^2 - 1 would give +1.732 and
// the other sign of the logarithm.
C Acosh(const C &z) { return Ln(z + Root(z + Num(1)) * Root(z - Num(1))); }
// Takes the difference of two logarithms and not the logarithm of the quotient, which fixes the
// branch on each side of the cuts. At z = 1 or -1 one logarithm is infinite.
C Atanh(const C &z) {
    const C a = Ln(Num(1) + z), b = Ln(Num(1) - z);
    return {(a.re - b.re) / M(2), (a.im - b.im) / M(2)};
}
C Atan(const C &z) { const C t = Atanh(I(z)); return NegI(t); }   // atan z = -i atanh(iz)

sweep::Table g_table(8);
// Argument ranges for the report, filled in by each sweep under the export's name and handed to
// Print at the end.
std::map<std::string, std::string> g_domains;

// Returns the scaled error, or -1 as a mark that the result cannot be measured, such as a NaN
// against a finite reference. Callers that take a minimum have to keep the -1 out of it.
double Error(const Complex &got, const C &want) {
    const double wr = want.re.d(), wi = want.im.d();
    // A non-finite reference is judged by its real part alone: the same infinity, or a NaN
    // reference, counts as error 0.
    if (!std::isfinite(wr) || !std::isfinite(wi)) return (got.re == wr || std::isnan(wr)) ? 0 : -1;
    if (!std::isfinite(got.re) || !std::isfinite(got.im)) return -1;
    // Subtracts at 256 bits and rounds only the difference; rounding the reference to a double
    // first would hide errors below one unit in the last place.
    const M dr = M(got.re) - want.re, di = M(got.im) - want.im;
    // The floor makes small results count by absolute error: a deviation of 1e-16 at |w| = 1e-8 is
    // reported as 1e-14, not 1e-8.
    const double mag = std::max(std::hypot(wr, wi), 0.01);
    return std::max(std::fabs(dr.d()), std::fabs(di.d())) / mag;
}

void Note(const char *name, bool literal, double param, const Complex &got, const C &want) {
    g_table.Note(name, literal ? "literal" : "mended", "|z|", param, Error(got, want), "rel");
}
// Scores against the nearer of two acceptable references. A -1 from one of them gives way to the
// other, and -1 is recorded only when both fail.
void NoteEither(const char *name, bool literal, double param, const Complex &got, const C &a, const C &b) {
    const double ea = Error(got, a), eb = Error(got, b);
    const double e = (ea < 0) ? eb : (eb < 0 ? ea : std::min(ea, eb));
    g_table.Note(name, literal ? "literal" : "mended", "|z|", param, e, "rel");
}

template <class F> F Sym(const char *name) { return sweep::Sym<F>(name); }

// The closed forms as the library writes them, through its own exports.
struct Lib {
    // These initialisers look up the symbols when a Lib is constructed, so sweep::Open must have
    // run before.
    double (*Round)(double, int32_t) = Sym<double (*)(double, int32_t)>("Round");
    double (*Sgn)(double) = Sym<double (*)(double)>("Sgn");
    double (*ACosh)(double) = Sym<double (*)(double)>("ACosh");
    void (*CPow)(const Complex *, int32_t, Complex *) = Sym<void (*)(const Complex *, int32_t, Complex *)>("CPow");
    void (*CNRt)(const Complex *, int32_t, Complex *) = Sym<void (*)(const Complex *, int32_t, Complex *)>("CNRt");
    void (*CAdd)(const Complex *, const Complex *, Complex *) = Sym<void (*)(const Complex *, const Complex *, Complex *)>("CAdd");
    F1 CLn = Sym<F1>("CLn");
    void (*CDiv)(const Complex *, const Complex *, Complex *) = Sym<void (*)(const Complex *, const Complex *, Complex *)>("CDiv");
    double (*ATanh)(double) = Sym<double (*)(double)>("ATanh");
    // Half the logarithm of p / q, the form behind artanh and arcoth. The exports are called in
    // place, with w as both input and output, and the halving is done in long double before the
    // rounding.
    Complex ClosedHalfLog(const Complex p, const Complex q) const {
        Complex w = {0, 0};
        CDiv(&p, &q, &w);
        CLn(&w, &w);
        return {part(0.5L * w.re), part(0.5L * w.im)};
    }
    // Real part from an arctangent of (x^2 + y^2 - 1) / 2x, imaginary part from half an artanh.
    // For z = 1, t = 0 and the real part is (0 + pi/2) / 2 = pi/4, for the cotangent form (pi -
    // pi/2) / 2 = pi/4.
    Complex ClosedATan(double x, double y, bool cot) const {
        const ext u = x, v = y, h = 1.570796326794897, pi = 3.141592653589793;
        const ext im = static_cast<ext>(ATanh(static_cast<double>(2 * v / (u * u + v * v + 1)))) / 2;
        const ext t = std::atan2((u * u + v * v - 1) / (2 * u), 1.0L);
        ext re;
        // At x = 0 the quotient behind t divides by zero, so t is not used here and the real part
        // is chosen by whether |y| exceeds 1.
        if (x == 0) re = cot ? (std::fabs(y) <= 1 ? h : (1 - static_cast<ext>(Sgn(y))) * h) : (std::fabs(y) <= 1 ? 0 : Sgn(y) * h);
        else re = cot ? ((pi - t) - Sgn(x) * h) / 2 : (t + Sgn(x) * h) / 2;
        // The plain 0.0 fixes the sign of the zero, which matters because Same compares bytes.
        return {x == 0 && !cot && std::fabs(y) <= 1 ? 0.0 : part(re), part(cot ? -im : im)};
    }
    // Narrows to double first and rounds to 16 decimals second. The order can change the last bit
    // and with it the literal or mended label.
    double part(ext v) const { return Round(static_cast<double>(v), 16); }
    // Uses r = sqrt((|z|^2 - 1)^2 + 4y^2), b = r - |z|^2 and s = r + |z|^2. For z = 0.5, r = 0.75
    // and b = 0.5, so half of arccos b is pi/6, the arcsine. The narrowings to double are part of
    // the compared form and must stay where they are.
    Complex ClosedASin(double x, double y, bool cosine) const {
        const ext xx = static_cast<ext>(x) * x, yy = static_cast<ext>(y) * y;
        const double a = static_cast<double>(xx + yy - 1);
        const double r = static_cast<double>(std::sqrt(static_cast<ext>(std::pow(a, 2.0)) + (static_cast<ext>(y) * 4) * y));
        // Near |z| = 1e8, r is about 1e16, where doubles lie 2 apart, so b, which belongs between
        // -1 and 1, is lost in the rounding.
        const double b = static_cast<double>((r - xx) - yy), s = static_cast<double>((r + xx) + yy);
        const ext v = b;
        // arccos v written as an arctangent of sine over cosine, in long double.
        const ext acb = std::atan2(std::sqrt(1 - v * v), v);
        if (!cosine) return {part(static_cast<ext>(Sgn(x)) / 2 * acb), part(static_cast<ext>(Sgn(y)) / 2 * ACosh(s))};
        return {part(1.570796326794897 - static_cast<ext>(Sgn(x)) / 2 * acb), part(-static_cast<ext>(Sgn(y)) / 2 * ACosh(s))};
    }
    // ln(z + sqrt(z^2 + shift)) through the library's own power, root, sum and logarithm; shift is
    // 1 for arsinh and -1 for arcosh. The shift is added in long double and rounded once.
    Complex ClosedLogForm(const Complex z, double shift) const {
        Complex w;
        CPow(&z, 2, &w);
        w.re = static_cast<double>(static_cast<ext>(w.re) + shift);
        CNRt(&w, 2, &w);
        CAdd(&z, &w, &w);
        CLn(&w, &w);
        return {Round(w.re, 16), Round(w.im, 16)};
    }
};

// Compares bytes, so 0.0 and -0.0 differ while NaNs with equal bits match. Two doubles leave no
// padding that could disturb this.
bool Same(const Complex &a, const Complex &b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The double nearest to pi. SweepPowers also uses it for whole turns in its references, in place
// of the 256-bit Pi().
constexpr double pi = 3.141592653589793;

// The samples' source: one generator for every sweep, in order.
// Arguments: |z| log-uniform 1e-8 .. 1e8 at any angle; near the axes; small.
struct Draw {
    int samples;
    const Lib &lib;
    // The fixed seed makes runs repeatable. As the sweeps share this state, adding, dropping or
    // reordering a draw changes the samples of everything that follows.
    std::mt19937_64 rng{3};
    std::uniform_real_distribution<double> u{0, 1};

    // Draws a modulus that gives each decade equal weight: with 1e-8 and 1e8, u = 0.5 lands on 1.
    // Both bounds must be positive because of the logarithm.
    Complex Plane(double lo, double hi) {
        const double r = std::exp(std::log(lo) + u(rng) * (std::log(hi) - std::log(lo)));
        // Kinds 0 and 3 keep the free angle, so about half the points are general; kinds 1 and 2
        // lie within 5e-7 and 5e-13 radians of an axis.
        const int kind = static_cast<int>(rng() % 4);
        double t = (u(rng) * 2 - 1) * pi;
        if (kind == 1) t = (rng() % 4) * pi / 2 + (u(rng) - 0.5) * 1e-6;   // near an axis
        if (kind == 2) t = (rng() % 4) * pi / 2 + (u(rng) - 0.5) * 1e-12;
        return Complex{r * std::cos(t), r * std::sin(t)};
    }
};

// The direct functions over the plane.
void SweepDirect(Draw &g) {
    const int samples = g.samples;
    auto plane = [&g](double lo, double hi) { return g.Plane(lo, hi); };
    const char *direct[] = {"CSin", "CCos", "CTan", "CCot", "CSinh", "CCosh", "CTanh", "CCoth"};
    for (const char *name : direct) {
        // The bound 700 keeps results in range: cosh(700) is about 5e303 and still fits a double.
        g_domains[name] = "|z| 1e-8 .. 700, any angle, near the axes";
        const F1 f = Sym<F1>(name);
        const std::string n = name;
        for (int i = 0; i < samples; ++i) {
            const Complex z = plane(1e-8, 700);
            Complex w;
            f(&z, &w);
            const M x(z.re), y(z.im);
            C want;
            if (n == "CSin") want = {Sin(x) * Cosh(y), Cos(x) * Sinh(y)};
            if (n == "CCos") want = {Cos(x) * Cosh(y), -(Sin(x) * Sinh(y))};
            if (n == "CSinh") want = {Cos(y) * Sinh(x), Sin(y) * Cosh(x)};
            if (n == "CCosh") want = {Cos(y) * Cosh(x), Sin(y) * Sinh(x)};
            // Double-angle arguments for the four quotients below. cosh(1400) is far outside a
            // double but well within MPFR's exponent range.
            const M x2 = x * M(2), y2 = y * M(2);
            if (n == "CTan") { const M d = Cosh(y2) + Cos(x2); want = {Sin(x2) / d, Sinh(y2) / d}; }
            // For |z| = 1e-8 this difference is about 2e-16, so some 52 of the 256 bits cancel and
            // about 200 remain.
            if (n == "CCot") { const M d = Cosh(y2) - Cos(x2); want = {Sin(x2) / d, -(Sinh(y2) / d)}; }
            if (n == "CTanh") { const M d = Cosh(x2) + Cos(y2); want = {Sinh(x2) / d, Sin(y2) / d}; }
            if (n == "CCoth") { const M d = Cosh(x2) - Cos(y2); want = {Sinh(x2) / d, -(Sin(y2) / d)}; }
            Note(name, true, std::hypot(z.re, z.im), w, want);
        }
    }
}

// Inverse functions: the plane, the axes, and the cuts (both signs of zero).
void SweepInverse(Draw &g) {
    const int samples = g.samples;
    // References, not copies: the draws for the cuts must advance the same generator that Plane
    // uses.
    std::mt19937_64 &rng = g.rng;
    std::uniform_real_distribution<double> &u = g.u;
    const Lib &lib = g.lib;
    auto plane = [&g](double lo, double hi) { return g.Plane(lo, hi); };
    const char *inverse[] = {"CASin", "CACos", "CATan", "CACot", "CASinh", "CACosh", "CATanh", "CACoth"};
    for (const char *name : inverse) {
        g_domains[name] = "|z| 1e-8 .. 1e8, near the axes, on the cuts";
        const F1 f = Sym<F1>(name);
        const std::string n = name;
        for (int i = 0; i < samples; ++i) {
            Complex z = plane(1e-8, 1e8);
            // One sample in eight is replaced by a cut point. The plane draw above still happens,
            // so it uses up random numbers either way.
            const bool on_cut = i % 8 == 0;
            if (on_cut) {   // the cut of each function, either zero
                // Log-uniform distance, from 2 up to about 1e8 + 1.
                const double t = 1 + std::exp(u(rng) * std::log(1e8));
                const double s = (rng() & 1) ? 1 : -1, zero = (rng() & 1) ? 0.0 : -0.0;
                const bool real_cut = n == "CASin" || n == "CACos" || n == "CATanh" || n == "CACosh";
                if (n == "CACosh") z = {s < 0 ? -t : (t - 1) * s, zero};   // (-inf, 1]
                else if (real_cut) z = {s * t, zero};
                else if (n == "CACoth") z = {s * (1 - 1 / t), zero};      // [-1, 1]
                else z = {zero, s * t};                                    // asinh, atan, acot: the imaginary axis
            }
            // Folds the real part into (-1, 1), keeping its sign: 2.5 becomes 0.5. The negated
            // comparison also catches exactly 1 and -1.
            if (n == "CATanh" && !(std::fabs(z.re) < 1)) z.re = std::fmod(z.re, 1.0);
            // Moves the real part outside [-1, 1] by one unit away from zero: 0.25 becomes 1.25
            // and -0.25 becomes -1.25.
            if (n == "CACoth" && !(std::fabs(z.re) > 1)) z.re = z.re < 0 ? z.re - 1 : z.re + 1;
            // A tiny real part such as 1e-20 vanishes when 1 is added and leaves exactly 1, so it
            // is pushed to the next double outward.
            if (n == "CACoth" && !(std::fabs(z.re) > 1)) z.re = std::nextafter(z.re, z.re < 0 ? -2.0 : 2.0);
            // Marker values: an export that stores nothing shows up as a large error and not as a
            // leftover from the previous sample.
            Complex w = {1234.5, -1234.5};
            f(&z, &w);
            const C zc = {M(z.re), M(z.im)};
            // Takes the point as a parameter because the cut samples evaluate it slightly off z,
            // on both sides. The last return serves CACoth, by arcoth q = artanh(1/q).
            auto ref = [&](const C &q) {
                if (n == "CASin") return Asin(q);
                if (n == "CACos") { const C a = Asin(q); return C{Pi() / M(2) - a.re, -a.im}; }
                if (n == "CATan") return Atan(q);
                if (n == "CACot") { const C a = Atan(q); return C{Pi() / M(2) - a.re, -a.im}; }
                if (n == "CASinh") return Asinh(q);
                if (n == "CACosh") return Acosh(q);
                if (n == "CATanh") return Atanh(q);
                return Atanh(Num(1) / q);
            };
            // The label only decides the region a sample is filed under; the error is measured
            // against MPFR either way.
            bool literal = true;
            if (n == "CASin" || n == "CACos") literal = Same(w, lib.ClosedASin(z.re, z.im, n == "CACos"));
            if (n == "CASinh") literal = Same(w, lib.ClosedLogForm(z, 1.0));
            if (n == "CACosh") literal = Same(w, lib.ClosedLogForm(z, -1.0));
            // artanh z is half of ln((1 + z) / (1 - z)), hence the negated imaginary part in the
            // divisor. The sums are formed in long double and then narrowed.
            if (n == "CATanh") literal = Same(w, lib.ClosedHalfLog({static_cast<double>(1 + static_cast<ext>(z.re)), z.im},
                                                                  {static_cast<double>(1 - static_cast<ext>(z.re)), -z.im}));
            if (n == "CACoth") literal = Same(w, lib.ClosedHalfLog({static_cast<double>(static_cast<ext>(z.re) + 1), z.im},
                                                                  {static_cast<double>(static_cast<ext>(z.re) - 1), z.im}));
            if (n == "CATan" || n == "CACot") literal = Same(w, lib.ClosedATan(z.re, z.im, n == "CACot"));
            const double mag = std::hypot(z.re, z.im);
            if (on_cut) {
                // the two one-sided limits; on the real cut of asin and acos the library gives im = 0 by design
                C a = ref({zc.re, M(1e-300)}), b = ref({zc.re, M(-1e-300)});
                // These three have their cuts on the imaginary axis, so the small offset goes into
                // the real part.
                if (n == "CATan" || n == "CACot" || n == "CASinh") a = ref({M(1e-300), zc.im}), b = ref({M(-1e-300), zc.im});
                if ((n == "CASin" || n == "CACos") && z.im == 0) a.im = M(0), b.im = M(0);
                if (n == "CACosh") {   // either sign on either side
                    // Two sides of the cut times two signs of the root give four acceptable
                    // values.
                    const double e1 = Error(w, a), e2 = Error(w, b), e3 = Error(w, {-a.re, -a.im}), e4 = Error(w, {-b.re, -b.im});
                    double e = -1;
                    // Picks the smallest measurable error; e stays -1 only if all four comparisons
                    // failed.
                    for (double v : {e1, e2, e3, e4}) if (v >= 0 && (e < 0 || v < e)) e = v;
                    g_table.Note("CACosh on cut", literal ? "literal" : "mended", "|z|", mag, e, "rel");
                } else {
                    NoteEither((std::string(name) + " on cut").c_str(), literal, mag, w, a, b);
                }
            } else if (n == "CACosh") {
                // cosh is even, so the negated value is an equally valid arcosh.
                const C a = ref(zc);
                NoteEither(name, literal, mag, w, a, C{-a.re, -a.im});
            } else {
                Note(name, literal, mag, w, ref(zc));
            }
        }
    }
}

// Arithmetic.
void SweepArithmetic(Draw &g) {
    const int samples = g.samples;
    auto plane = [&g](double lo, double hi) { return g.Plane(lo, hi); };
    using F2 = void (*)(const Complex *, const Complex *, Complex *);
    const char *arith[] = {"CAdd", "CSub", "CMul", "CDiv"};
    for (const char *name : arith) {
        g_domains[name] = "|a|, |b| 1e-8 .. 1e8";
        const F2 f = Sym<F2>(name);
        const std::string n = name;
        for (int i = 0; i < samples; ++i) {
            const Complex a = plane(1e-8, 1e8), b = plane(1e-8, 1e8);
            Complex w;
            f(&a, &b, &w);
            const C ac = {M(a.re), M(a.im)}, bc = {M(b.re), M(b.im)};
            // At 256 bits the rounding here is negligible. Quotients run from about 1e-16 to 1e16,
            // and those below 0.01 are judged by the floor in Error.
            const C want = n == "CAdd" ? ac + bc : n == "CSub" ? ac - bc : n == "CMul" ? ac * bc : ac / bc;
            Note(name, true, std::hypot(a.re, a.im), w, want);
        }
    }
}

// Modulus, argument, polar construction.
void SweepPolar(Draw &g) {
    const int samples = g.samples;
    std::mt19937_64 &rng = g.rng;
    std::uniform_real_distribution<double> &u = g.u;
    auto plane = [&g](double lo, double hi) { return g.Plane(lo, hi); };
    const auto cabs = Sym<double (*)(const Complex *)>("CAbs"), carg = Sym<double (*)(const Complex *)>("CArg");
    const auto pol = Sym<void (*)(double, double, Complex *)>("GetCmplxPol");
    g_domains["CAbs"] = g_domains["CArg"] = "|z| 1e-8 .. 1e8";
    g_domains["GetCmplxPol"] = "r 1e-8 .. 1e8, |phi| to 1e22";
    for (int i = 0; i < samples; ++i) {
        const Complex z = plane(1e-8, 1e8);
        const M x(z.re), y(z.im);
        const double mag = std::hypot(z.re, z.im);
        // The real-valued exports are wrapped with a zero imaginary part on both sides, so Error
        // reduces to the difference of the real parts.
        Note("CAbs", true, mag, {cabs(&z), 0}, {Sqrt(x * x + y * y), M(0)});
        // the angle against pi as the library takes it: the quarter-turn literal decides on the axis
        Note("CArg", true, mag, {carg(&z), 0}, {Atan2(y, x), M(0)});
        const double r = std::exp(std::log(1e-8) + u(rng) * std::log(1e16));
        // Signed angles spread over many decades, up to about 5e21, to exercise the reduction of
        // huge arguments.
        const double phi = (u(rng) - 0.5) * std::exp(u(rng) * std::log(1e22));
        Complex w;
        pol(r, phi, &w);
        // The reference takes phi as the exact double it is and lets MPFR reduce it. Near 1e21
        // neighbouring doubles are 131072 apart, many full turns, so a reduction with a short pi
        // would give an unrelated angle.
        Note("GetCmplxPol", true, std::fabs(phi), w, {Cos(M(phi)) * M(r), Sin(M(phi)) * M(r)});
    }
}

// Powers, roots, logarithms from the modulus and argument CAbs and CArg give.
void SweepPowers(Draw &g) {
    const int samples = g.samples;
    std::mt19937_64 &rng = g.rng;
    auto plane = [&g](double lo, double hi) { return g.Plane(lo, hi); };
    const auto cabs = Sym<double (*)(const Complex *)>("CAbs"), carg = Sym<double (*)(const Complex *)>("CArg");
    const auto cpow = Sym<void (*)(const Complex *, int32_t, Complex *)>("CPow");
    const auto cnrt = Sym<void (*)(const Complex *, int32_t, Complex *)>("CNRt");
    const auto cnrts = Sym<void (*)(const Complex *, int32_t, int32_t, Complex *)>("CNRts");
    const auto cln = Sym<F1>("CLn");
    const auto clns = Sym<void (*)(const Complex *, int32_t, Complex *)>("CLns");
    g_domains["CPow"] = "|z| 1e-3 .. 1e3, k -40 .. 40";
    g_domains["CNRt"] = g_domains["CNRts"] = "|z| 1e-8 .. 1e8, k 1 .. 40, j 0 .. k - 1";
    g_domains["CLn"] = g_domains["CLns"] = "|z| 1e-8 .. 1e8, j -5 .. 5";
    for (int i = 0; i < samples; ++i) {
        // The power gets a narrower range than the roots: 1e3 to the 40th is 1e120, which stays
        // within a double.
        const Complex z = plane(1e-3, 1e3), zw = plane(1e-8, 1e8);
        // The remainder is cast to int before 40 is taken off, since the generator's values are
        // unsigned: 0 becomes -40 and 80 becomes 40. The root degree kr starts at 1 and so is
        // never zero.
        const int k = static_cast<int>(rng() % 81) - 40, kr = 1 + static_cast<int>(rng() % 40);
        const int j = static_cast<int>(rng() % kr), jl = static_cast<int>(rng() % 11) - 5;
        Complex w;
        {
            // Starting from the library's own modulus and argument leaves their rounding out of
            // the score, so only the power step is measured.
            const M rho(cabs(&z)), th(carg(&z));
            M m;
            mpfr_pow_si(m.v, rho.v, k, MPFR_RNDN);
            const M phi = th * M(k);
            cpow(&z, k, &w);
            // A modulus that overflows or underflows a double is left out of the table.
            if (std::isfinite(m.d()) && m.d() != 0) Note("CPow", true, std::hypot(z.re, z.im), w, {Cos(phi) * m, Sin(phi) * m});
        }
        // This matters most for small z: a modulus near 1e-8 rounded to 16 decimals keeps only
        // about eight digits, and an exact one would charge that loss to the root and the
        // logarithm.
        const M rho(cabs(&zw)), th(carg(&zw));
        M m;
        mpfr_rootn_ui(m.v, rho.v, kr, MPFR_RNDN);
        const double mag = std::hypot(zw.re, zw.im);
        cnrt(&zw, kr, &w);
        Note("CNRt", true, mag, w, {Cos(th / M(kr)) * m, Sin(th / M(kr)) * m});
        cnrts(&zw, kr, j, &w);
        // The j-th root adds j full turns before dividing by the degree: for kr = 4 and j = 1 the
        // angle is th/4 + pi/2. The turns use the double pi.
        const M phj = (th + M(2 * j) * M(pi)) / M(kr);
        Note("CNRts", true, mag, w, {Cos(phj) * m, Sin(phj) * m});
        cln(&zw, &w);
        Note("CLn", true, mag, w, {Log(rho), th});
        clns(&zw, jl, &w);
        Note("CLns", true, mag, w, {Log(rho), th + M(2 * jl) * M(pi)});
    }
}

}  // namespace

int main(int argc, char **argv) {
    // Called before the path and sample count are read by position.
    const char *csv = sweep::TakeCsv(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s path/to/libcalvora.so [samples] [--csv FILE]\n", argv[0]);
        return 2;
    }
    // Must come before Lib is built and before any Sym lookup in the sweeps.
    sweep::Open(argv[1]);
    // Count per function. Text that is not a number gives 0, and the sweeps then record nothing.
    const int samples = argc > 2 ? std::atoi(argv[2]) : 5000;
    const Lib lib;
    Draw g{samples, lib};
    // The order of the sweeps is part of what makes the samples repeatable, because they draw from
    // one generator in turn.
    SweepDirect(g);
    SweepInverse(g);
    SweepArithmetic(g);
    SweepPolar(g);
    SweepPowers(g);
    g_table.Print(g_domains);
    g_table.WriteCsv(csv);
    // The status does not depend on the measured errors; those are only in the table and the CSV
    // output.
    return 0;
}
