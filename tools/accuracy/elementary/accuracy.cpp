// tools/accuracy/elementary/accuracy.cpp: ulps from the correctly rounded value, per elementary export
//
// Loads libcalvora by name (dlopen), evaluates each export over a grid of
// arguments and compares with MPFR (256 bits, 2200 for the circular functions
// of huge arguments) rounded once to double.  The distance is counted in
// doubles between the result and the correctly rounded value (0 = correctly
// rounded), apart for the literal region (the library's own formula) and the
// mended region beyond it, with the library's switch-over points restated here.
// Usage: elementary-accuracy path/to/libcalvora.so [samples] [--csv FILE]
#include <mpfr.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "sweep.hpp"

namespace {

// Precision of the MPFR references outside the circular functions. It lies far above the 53 bits
// of a double, so the intermediate roundings of a multi-step reference, such as pi * x / 180 for
// Rad, stay well below the one final rounding to double.
constexpr mpfr_prec_t kPrec = 256;

using Unary = double (*)(double);
using RefUnary = std::function<void(mpfr_t r, const mpfr_t x)>;

// One stretch of arguments for Grid. The offset is added after the spacing, so a log-spaced range
// with offset 1 crowds its points around 1 instead of around 0.
struct Range {
    double lo, hi;
    bool log_spaced;   // both ends of one sign
    double offset = 0; // added to every argument
};

// Draws the given number of points from every range, in order. The generator is reseeded on each
// call, so equal ranges and counts give equal points; SweepLog relies on nothing else to test
// every base on the same x values.
std::vector<double> Grid(const std::vector<Range> &ranges, int samples) {
    std::mt19937_64 rng(20261222);
    std::vector<double> xs;
    for (const Range &r : ranges) {
        std::uniform_real_distribution<double> u(0.0, 1.0);
        for (int i = 0; i < samples; ++i) {
            double x;
            if (r.log_spaced) {
                // Log spacing works on the magnitudes and puts the sign back at the end, so
                // neither end may be 0. With {-1e5, -1e3} and a draw of 0.5 the exponent is
                // halfway between 11.51 and 6.91, that is 9.21, and x is about -1e4. A negative
                // range runs from the larger magnitude to the smaller, which the formula takes as
                // it is.
                const double s = r.lo < 0 ? -1.0 : 1.0;
                const double a = std::log(std::fabs(r.lo)), b = std::log(std::fabs(r.hi));
                x = s * std::exp(a + (b - a) * u(rng));
            } else {
                x = r.lo + (r.hi - r.lo) * u(rng);
            }
            xs.push_back(r.offset + x);
        }
    }
    return xs;
}

using Region = bool (*)(double);   // true: the literal region

// The unit's circular instructions and the library's test of their reduction.
long double UnitSin(long double x) { long double r; asm("fsin" : "=t"(r) : "0"(x)); return r; }
long double UnitCos(long double x) { long double r; asm("fcos" : "=t"(r) : "0"(x)); return r; }
// fptan replaces the operand with its tangent and then pushes 1.0; the fstp drops that 1.0 so the
// tangent is on top as the output constraint expects. For a magnitude of 2^63 or more the
// instruction pushes nothing, so callers must test the range first.
long double UnitTan(long double x) { long double r; asm("fptan\n\tfstp %%st(0)" : "=t"(r) : "0"(x)); return r; }
// Accepts the unit's result v when an error proportional to |x| is at most 2^-55 of |v|. The test
// therefore fails near the zeros of the function: at |x| = 3 the left side is 3.9e-21, so |v| must
// be at least about 1.4e-4.
bool UnitHolds(double x, long double v) {
    const long double a = std::fabs(static_cast<long double>(x));
    return a < 0x1p63L && a * 1.30e-21L <= 0x1p-55L * std::fabs(v);
}
// The range test comes first so that fsin is not run from 2^63 on, where it leaves its operand
// unchanged instead of giving a sine.
bool SinLiteral(double x) { return std::fabs(x) < 0x1p63 && UnitHolds(x, UnitSin(x)); }
bool CosLiteral(double x) { return std::fabs(x) < 0x1p63 && UnitHolds(x, UnitCos(x)); }
// Like UnitHolds, but the argument error is scaled by 1 + t * t, the derivative of the tangent, so
// the test fails near the poles as well as near the zeros. Close to pi/2 it gives up once |t|
// passes about 13600. Cot shares this test, because the relative error an argument error causes,
// (1 + t * t) / |t|, is the same for both functions.
bool TanLiteral(double x) {
    if (!(std::fabs(x) < 0x1p63)) return false;
    const long double t = UnitTan(x);
    return std::fabs(static_cast<long double>(x)) * 1.30e-21L * (1 + t * t) <= 0x1p-55L * std::fabs(t);
}
// Mended only for 1 - |x| strictly between 2^-38 and 2^-23. Closer to the ends, and at |x| = 1
// itself, the literal formula applies again.
bool ASinLiteral(double x) { const double d = 1 - std::fabs(x); return d >= 0x1p-23 || d <= 0x1p-38; }
// Negative arguments follow the ASin band; from 0 up there is a single switch, and 1 - 2^-11
// itself still counts as literal.
bool ACosLiteral(double x) { return x < 0 ? ASinLiteral(x) : !(x > 1 - 0x1p-11); }
bool ACotLiteral(double x) { return !(x > 32 || x < -4096); }
bool SinhLiteral(double x) { return !(std::fabs(x) < 0x1p-12 && x != 0); }
// Zero is excluded from the small-argument band on purpose and counts as literal. ATanh uses this
// test alone; Tanh, Coth and ASinh add a bound for large arguments.
bool SmallLiteral(double x) { return !(std::fabs(x) < 0x1p-11 && x != 0); }
bool TanhLiteral(double x) { return SmallLiteral(x) && std::fabs(x) < 11356; }
bool ASinhLiteral(double x) { return SmallLiteral(x) && !(x < -64); }
bool ACoshLiteral(double x) { const long double d = static_cast<long double>(x) - 1; return !(d > 0 && d < 0x1p-11); }
bool ACothLiteral(double x) { return !(x > 0x1p13 || x < -0x1p14); }

sweep::Table g_table;
// A null test means the export has no mended region, so all of its points are filed as literal.
const char *RegionOf(Region f, double x) { return (!f || f(x)) ? "literal" : "mended"; }

// Evaluates one reference. The argument converts exactly, since prec exceeds 53 bits, and
// mpfr_get_d makes the only rounding to double. mx and mr must stay separate variables: the Rad
// and Deg references overwrite r with pi before they read x.
double RefOf(const RefUnary &f, double x, mpfr_prec_t prec = kPrec) {
    mpfr_t mx, mr;
    // The variadic MPFR calls need a null of pointer type as their end marker, hence the cast.
    mpfr_inits2(prec, mx, mr, static_cast<mpfr_ptr>(nullptr));
    mpfr_set_d(mx, x, MPFR_RNDN);
    f(mr, mx);
    const double r = mpfr_get_d(mr, MPFR_RNDN);
    mpfr_clears(mx, mr, static_cast<mpfr_ptr>(nullptr));
    return r;
}

// One row of the unary sweep. The name is both the symbol looked up in the library and the key in
// the result table, so it must match the export exactly. Rows may leave out the last two fields,
// which then mean no mended region and 256 bits.
struct Case {
    const char *name;
    RefUnary ref;
    std::vector<Range> ranges;
    const char *domain;
    Region literal = nullptr;
    mpfr_prec_t prec = kPrec;
};

// Doubles at and next to multiples of pi/2 (k up to kmax), both signs.
std::vector<double> NearHalfPi(int n, double kmax, unsigned seed) {
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> u(0, std::log(kmax));
    std::vector<double> xs;
    for (int i = 0; i < n; ++i) {
        // Spreads k evenly in its logarithm, so small and huge multiples are both covered. A draw
        // of 0 gives exp(0) = 1 and k = 2, the smallest multiple produced.
        const double k = std::floor(std::exp(u(rng))) + 1;
        double x = k * 1.5707963267948966;
        // Moves x by at most three neighbouring doubles, up or down, since rng() % 4 never exceeds
        // 3. x is still positive here, so 0.0 and 1e308 work as the downward and upward
        // directions; the sign is applied only when the value is stored.
        for (int s = 0; s < static_cast<int>(rng() % 4); ++s) x = std::nextafter(x, (rng() & 1) ? 0.0 : 1e308);
        xs.push_back((rng() & 1) ? -x : x);
    }
    return xs;
}

// Wraps statements in a captureless lambda that writes the reference to r. Several statements may
// be joined with semicolons, but a comma outside parentheses would split the macro argument.
#define REF(expr) [](mpfr_t r, const mpfr_t x) { expr; }

constexpr double big = 1.7976931348623157e308, tiny = 1e-300;

void note(const char *name, const char *region, double x, double got, double want) {
    g_table.Note(name, region, "x", x, sweep::UlpDistance(got, want), "ulp");
}

// The one-argument exports, each with its reference and ranges.
std::vector<Case> UnaryCases() {
    // every finite double, by size, near the zeros, across the unit's boundary
    const std::vector<Range> circular = {{-10, 10, false}, {tiny, big, true}, {-big, -tiny, true},
                                         {1e3, 1e5, true}, {-1e5, -1e3, true}, {1e-12, 1e-3, true, 3.141592653589793},
                                         {-1e-3, -1e-12, false, 3.141592653589793}};
    // The last two ranges approach 1 and -1 through the offset: -1e-6 becomes 0.999999. Distances
    // below about 5.5e-17 round to the end itself, so that value is tested too.
    const std::vector<Range> near_one = {{-1, 1, false}, {1e-300, 1, true}, {-1, -1e-300, true},
                                         {-1, -1e-17, true, 1}, {1e-17, 1, true, -1}};
    const std::vector<Range> log_ranges = {{5e-324, big, true}, {0.5, 2, false}, {1e-16, 0.5, true, 1},
                                           {-0.5, -1e-16, true, 1}};
    return {
        {"Exp", REF(mpfr_exp(r, x, MPFR_RNDN)), {{-745, 709.7, false}, {-1, 1, false}, {1e-300, 1, true}},
         "[-745, 709.7], small"},
        {"Ln", REF(mpfr_log(r, x, MPFR_RNDN)), log_ranges, "(0, max], 1 +- 1e-16.."},
        {"Log10", REF(mpfr_log10(r, x, MPFR_RNDN)), log_ranges, "(0, max], 1 +- 1e-16.."},
        {"_Exp2", REF(mpfr_log2(r, x, MPFR_RNDN)), log_ranges, "(0, max], 1 +- 1e-16.."},
        {"Sqrt", REF(mpfr_sqrt(r, x, MPFR_RNDN)), {{5e-324, big, true}}, "(0, max]"},
        {"Rad", REF(mpfr_const_pi(r, MPFR_RNDN); mpfr_mul(r, r, x, MPFR_RNDN); mpfr_div_ui(r, r, 180, MPFR_RNDN)),
         {{-720, 720, false}, {1e-300, 1e300, true}}, "[-720, 720], |x| to 1e300"},
        {"Deg", REF(mpfr_const_pi(r, MPFR_RNDN); mpfr_ui_div(r, 180, r, MPFR_RNDN); mpfr_mul(r, r, x, MPFR_RNDN)),
         {{-7, 7, false}, {1e-300, 1e300, true}}, "[-7, 7], |x| to 1e300"},
        {"Sin", REF(mpfr_sin(r, x, MPFR_RNDN)), circular, "all finite, near pi", SinLiteral, 2200},
        {"Cos", REF(mpfr_cos(r, x, MPFR_RNDN)), circular, "all finite, near pi", CosLiteral, 2200},
        {"Tan", REF(mpfr_tan(r, x, MPFR_RNDN)), circular, "all finite, near pi", TanLiteral, 2200},
        {"Cot", REF(mpfr_cot(r, x, MPFR_RNDN)), circular, "all finite, near pi", TanLiteral, 2200},
        {"ASin", REF(mpfr_asin(r, x, MPFR_RNDN)), near_one, "[-1, 1], 1 - |x| to 1e-17", ASinLiteral},
        {"ACos", REF(mpfr_acos(r, x, MPFR_RNDN)), near_one, "[-1, 1], 1 - |x| to 1e-17", ACosLiteral},
        {"ATan", REF(mpfr_atan(r, x, MPFR_RNDN)), {{-10, 10, false}, {5e-324, big, true}, {-big, -5e-324, true}},
         "all finite"},
        {"ACot", REF(mpfr_t one; mpfr_init2(one, kPrec); mpfr_set_ui(one, 1, MPFR_RNDN);
                     mpfr_atan2(r, one, x, MPFR_RNDN); mpfr_clear(one)),
         {{-10, 10, false}, {1e-300, big, true}, {-big, -1e-300, true}}, "all finite", ACotLiteral},
        {"Sinh", REF(mpfr_sinh(r, x, MPFR_RNDN)), {{-710.4, 710.4, false}, {1e-300, 1, true}, {-1, -1e-300, true}},
         "[-710.4, 710.4], small", SinhLiteral},
        {"Cosh", REF(mpfr_cosh(r, x, MPFR_RNDN)), {{-710.4, 710.4, false}, {1e-300, 1, true}}, "[-710.4, 710.4], small"},
        {"Tanh", REF(mpfr_tanh(r, x, MPFR_RNDN)), {{-30, 30, false}, {1e-300, 1, true}, {-1, -1e-300, true},
                                                   {1, big, true}, {-big, -1, true}},
         "all finite", TanhLiteral},
        {"Coth", REF(mpfr_coth(r, x, MPFR_RNDN)), {{-30, 30, false}, {1e-300, 1, true}, {-1, -1e-300, true},
                                                   {1, big, true}, {-big, -1, true}},
         "all finite but 0", TanhLiteral},
        {"ASinh", REF(mpfr_asinh(r, x, MPFR_RNDN)), {{-10, 10, false}, {5e-324, big, true}, {-big, -5e-324, true}},
         "all finite", ASinhLiteral},
        {"ACosh", REF(mpfr_acosh(r, x, MPFR_RNDN)), {{1, 10, false}, {1, big, true}, {1e-16, 1e-2, true, 1}},
         "[1, max], 1 + 1e-16..", ACoshLiteral},
        {"ATanh", REF(mpfr_atanh(r, x, MPFR_RNDN)), near_one, "(-1, 1), 1 - |x| to 1e-17", SmallLiteral},
        {"ACoth", REF(mpfr_ui_div(r, 1, x, MPFR_RNDN); mpfr_atanh(r, r, MPFR_RNDN)),
         {{1, 10, false}, {-10, -1, false}, {1, big, true}, {-big, -1, true}, {1e-16, 1e-2, true, 1}},
         "|x| > 1, 1 + 1e-16..", ACothLiteral},
    };
}

// Runs every row of UnaryCases through the library and MPFR and files each distance in g_table,
// which all sweeps share. At the default 20000 samples, Sin draws 7 * 20000 grid points, 2 * 20000
// near multiples of pi/2 and one fixed point, 180001 in all.
void SweepUnary(int samples, std::map<std::string, std::string> &domains) {
    using sweep::Sym;
    const std::vector<Case> cases = UnaryCases();
    for (const Case &c : cases) {
        const Unary f = Sym<Unary>(c.name);
        domains[c.name] = c.domain;
        std::vector<double> xs = Grid(c.ranges, samples);
        // The raised precision doubles as the mark of a circular function. Raising prec on another
        // row would also feed it the points near pi/2.
        if (c.prec > kPrec) {   // the circular functions: multiples of pi/2, small and huge
            for (double x : NearHalfPi(samples, 1e6, 5)) xs.push_back(x);
            for (double x : NearHalfPi(samples, 1e300, 6)) xs.push_back(x);
            xs.push_back(6381956970095103.0 * 0x1p797);   // the double nearest a multiple of pi/2
        }
        for (double x : xs) {
            // Log spacing up to the largest double can round past it to infinity in std::exp.
            if (!std::isfinite(x)) continue;
            // The ranges do reach 1: the draw can land on the end, and 1 + 1e-16 rounds to 1.
            if (std::strcmp(c.name, "ACoth") == 0 && !(std::fabs(x) > 1)) continue;   // 0 by design there
            note(c.name, RegionOf(c.literal, x), x, f(x), RefOf(c.ref, x, c.prec));
        }
    }
}

// Log(x, base): x over the positive range, a handful of bases.
void SweepLog(int samples, std::map<std::string, std::string> &domains) {
    using sweep::Sym;
    using Binary = double (*)(double, double);
    // The reference is ln x / ln base, each logarithm taken at 256 bits, so bases as close to 1 as
    // 1 + 2^-40 still have an accurate divisor. Each base gets a quarter of the samples: 5000 by
    // default, 50000 over the ten bases.
    const Binary f = Sym<Binary>("Log");
    const double bases[] = {2, 3, 10, 0.5, 1.5, 1e10, 1e-10, 1 + 0x1p-40, 1 - 0x1p-30, 1e300};
    for (double base : bases) {
        for (double x : Grid({{tiny, big, true}}, samples / 4)) {
            mpfr_t mx, mb, mr;
            mpfr_inits2(kPrec, mx, mb, mr, static_cast<mpfr_ptr>(nullptr));
            mpfr_set_d(mx, x, MPFR_RNDN);
            mpfr_set_d(mb, base, MPFR_RNDN);
            mpfr_log(mr, mx, MPFR_RNDN);
            mpfr_log(mb, mb, MPFR_RNDN);
            mpfr_div(mr, mr, mb, MPFR_RNDN);
            note("Log", "literal", x, f(x, base), mpfr_get_d(mr, MPFR_RNDN));
            mpfr_clears(mx, mb, mr, static_cast<mpfr_ptr>(nullptr));
        }
    }
    domains["Log"] = "x in (0, max], 10 bases (1 +- 2^-40.., 1e300)";
}

// _FrExp: the mantissa against the exact split (|m| in [0.5, 1)).
void SweepFrExp(int samples, std::map<std::string, std::string> &domains) {
    using sweep::Sym;
    using FrExp = double (*)(double, int32_t *);
    const FrExp f = Sym<FrExp>("_FrExp");
    for (double x : Grid({{5e-324, big, true}, {-big, -5e-324, true}}, samples)) {
        // Left unset, so the export has to store the exponent before ldexp reads it below.
        int32_t e;
        const double m = f(x, &e);
        int ee;
        // std::frexp is exact, so no MPFR value is needed. If the exact split is 0.9 with exponent
        // 3 and the export returns 0.45 with 4, ldexp(0.45, 1) gives 0.9 and the two agree.
        const double want = std::frexp(x, &ee);
        // a mantissa a hair below 0.5 with e one larger is the same split: compare the values
        note("_FrExp", "literal", x, std::ldexp(m, e - ee), want);
    }
    domains["_FrExp"] = "all finite, m * 2^(e - exact e)";
}

// _LdExp: the value m * 2^e, normalising the pair as a side effect.
void SweepLdExp(int samples, std::map<std::string, std::string> &domains) {
    using sweep::Sym;
    using LdExp = double (*)(double *, int32_t *);
    const LdExp f = Sym<LdExp>("_LdExp");
    std::mt19937 rng(7);
    for (double x : Grid({{1e-10, 1e10, true}, {-1e10, -1e-10, true}}, samples)) {
        // The cast comes before the subtraction; in unsigned arithmetic a remainder below 1000
        // would wrap around.
        int32_t e = static_cast<int32_t>(rng() % 2001) - 1000;
        double m = x;
        // The call may rewrite both m and e, so the expected value is built from x and this copy.
        // The extremes leave the normal range: 1e10 * 2^1000 overflows to infinity, and 1e-10 *
        // 2^-1000, about 9e-312, is subnormal.
        const int want_e = e;
        const double got = f(&m, &e);
        note("_LdExp", "literal", x, got, std::ldexp(x, want_e));
    }
    domains["_LdExp"] = "m in 1e-10..1e10, e in -1000..1000";
}

// DMS then DMS2: the round trip against the angle.
void SweepDms(int samples, std::map<std::string, std::string> &domains) {
    using sweep::Sym;
    // The library fills and reads this record through a pointer, so field order and sizes must
    // match its own. The four 32-bit fields put ms at byte 16.
    struct DmsAngle { int32_t d, m, s, gap; double ms; };
    using Dms = int8_t (*)(double, DmsAngle *);
    using Dms2 = double (*)(const DmsAngle *);
    const Dms to = Sym<Dms>("DMS");
    const Dms2 back = Sym<Dms2>("DMS2");
    // DMS2 against the exact angle its record holds; DMS against the
    // angle it split (the 15-decimal rounding of its remainders shows here).
    // note: DMS2 rounds to 16 decimals, so angles below 1 keep fewer than 16 digits.
    for (double x : Grid({{1, 360, false}, {-360, -1, false}, {1, 1e6, true}}, samples)) {
        DmsAngle r;
        to(x, &r);
        // This row carries the error of both conversions; the DMS2 row below isolates the second
        // one by starting from the record as stored.
        note("DMS", "literal", x, back(&r), x);
        mpfr_t s, t;
        mpfr_inits2(kPrec, s, t, static_cast<mpfr_ptr>(nullptr));
        // Sums d + m / 60 + s / 3600 + ms / 3600000 at 256 bits, taking each field with its own
        // sign. A record of 1, 30, 36 and 0 ms gives 1 + 0.5 + 0.01 = 1.51.
        mpfr_set_si(s, r.d, MPFR_RNDN);
        mpfr_set_si(t, r.m, MPFR_RNDN);
        mpfr_div_ui(t, t, 60, MPFR_RNDN);
        mpfr_add(s, s, t, MPFR_RNDN);
        mpfr_set_si(t, r.s, MPFR_RNDN);
        mpfr_div_ui(t, t, 3600, MPFR_RNDN);
        mpfr_add(s, s, t, MPFR_RNDN);
        mpfr_set_d(t, r.ms, MPFR_RNDN);
        mpfr_div_ui(t, t, 3600000, MPFR_RNDN);
        mpfr_add(s, s, t, MPFR_RNDN);
        note("DMS2", "literal", x, back(&r), mpfr_get_d(s, MPFR_RNDN));
        mpfr_clears(s, t, static_cast<mpfr_ptr>(nullptr));
    }
    domains["DMS"] = "DMS2(DMS(x)) vs x, 1 <= |x| <= 1e6";
    domains["DMS2"] = "vs the record's exact angle";
}

}  // namespace

// Opens the library before the sweeps, since each of them resolves its exports by name. The sweeps
// then fill g_table and the domain texts, and both must be complete before the table is printed.
int main(int argc, char **argv) {
    const char *csv = sweep::TakeCsv(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s path/to/libcalvora.so [samples per range] [--csv FILE]\n", argv[0]);
        return 2;
    }
    sweep::Open(argv[1]);
    // Text that is not a number makes atoi return 0; the grids are then empty and only the fixed
    // point of the circular functions is measured.
    const int samples = argc > 2 ? std::atoi(argv[2]) : 20000;
    std::map<std::string, std::string> domains;

    SweepUnary(samples, domains);
    SweepLog(samples, domains);
    SweepFrExp(samples, domains);
    SweepLdExp(samples, domains);
    SweepDms(samples, domains);
    g_table.Print(domains);
    g_table.WriteCsv(csv);
    return 0;
}
