// tools/accuracy/elementary/accuracy.cpp: ulps from the correctly rounded value, per elementary export
//
// Loads libcalvora by name (dlopen), evaluates each export over a grid of
// arguments and compares with MPFR at 256 bits rounded once to double.  The
// distance is counted in doubles between the result and the correctly rounded
// value (0 = correctly rounded).  Usage: elementary-accuracy path/to/libcalvora.so [samples]
#include <dlfcn.h>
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

namespace {

constexpr mpfr_prec_t kPrec = 256;

using Unary = double (*)(double);
using RefUnary = std::function<void(mpfr_t r, const mpfr_t x)>;

// Doubles in order as integers, so that a difference counts the doubles between.
int64_t Ordered(double x) {
    int64_t i;
    std::memcpy(&i, &x, sizeof i);
    return i < 0 ? INT64_MIN - i : i;
}

// Distance in doubles between got and want; -1 where infinities or NaNs disagree.
int64_t UlpDistance(double got, double want) {
    if (std::isnan(want) || std::isnan(got)) return (std::isnan(want) && std::isnan(got)) ? 0 : -1;
    if (std::isinf(want) || std::isinf(got)) return got == want ? 0 : -1;
    if (got == want) return 0;   // also +0 against -0
    const int64_t d = Ordered(got) - Ordered(want);
    return d < 0 ? -d : d;
}

struct Range {
    double lo, hi;
    bool log_spaced;   // both ends of one sign
    double offset = 0; // added to every argument
};

std::vector<double> Grid(const std::vector<Range> &ranges, int samples) {
    std::mt19937_64 rng(20261222);
    std::vector<double> xs;
    for (const Range &r : ranges) {
        std::uniform_real_distribution<double> u(0.0, 1.0);
        for (int i = 0; i < samples; ++i) {
            double x;
            if (r.log_spaced) {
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

struct Worst {
    int64_t ulps = 0;
    double at = 0;
    long nonfinite = 0;  // results whose infinity or NaN disagrees with the reference
    long count = 0;
};

void Note(Worst &w, double x, double got, double want) {
    ++w.count;
    const int64_t d = UlpDistance(got, want);
    if (d < 0) {
        ++w.nonfinite;
        return;
    }
    if (d > w.ulps) {
        w.ulps = d;
        w.at = x;
    }
}

void Print(const char *name, const char *domain, const Worst &w) {
    std::printf("%-7s %-34s %8ld %8lld  %-24.17g %ld\n", name, domain, w.count,
                static_cast<long long>(w.ulps), w.at, w.nonfinite);
}

void *g_lib = nullptr;

template <class F>
F Sym(const char *name) {
    void *p = dlsym(g_lib, name);
    if (!p) {
        std::fprintf(stderr, "missing export %s\n", name);
        std::exit(1);
    }
    return reinterpret_cast<F>(p);
}

double RefOf(const RefUnary &f, double x) {
    mpfr_t mx, mr;
    mpfr_inits2(kPrec, mx, mr, static_cast<mpfr_ptr>(nullptr));
    mpfr_set_d(mx, x, MPFR_RNDN);
    f(mr, mx);
    const double r = mpfr_get_d(mr, MPFR_RNDN);
    mpfr_clears(mx, mr, static_cast<mpfr_ptr>(nullptr));
    return r;
}

struct Case {
    const char *name;
    RefUnary ref;
    std::vector<Range> ranges;
    const char *domain;
};

#define REF(expr) [](mpfr_t r, const mpfr_t x) { expr; }

}  // namespace

int main(int argc, char **argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s path/to/libcalvora.so [samples per range]\n", argv[0]);
        return 2;
    }
    g_lib = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!g_lib) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 1;
    }
    const int samples = argc > 2 ? std::atoi(argv[2]) : 20000;

    const double big = 1.7e308, tiny = 1e-300;
    const std::vector<Case> cases = {
        {"Exp", REF(mpfr_exp(r, x, MPFR_RNDN)), {{-745, 709.7, false}, {-1, 1, false}, {1e-300, 1, true}},
         "[-745, 709.7], small"},
        {"Ln", REF(mpfr_log(r, x, MPFR_RNDN)), {{tiny, big, true}, {0.5, 2, false}}, "(0, 1.7e308]"},
        {"Log10", REF(mpfr_log10(r, x, MPFR_RNDN)), {{tiny, big, true}, {0.5, 2, false}}, "(0, 1.7e308]"},
        {"_Exp2", REF(mpfr_log2(r, x, MPFR_RNDN)), {{tiny, big, true}, {0.5, 2, false}}, "(0, 1.7e308]"},
        {"Sqrt", REF(mpfr_sqrt(r, x, MPFR_RNDN)), {{1e-310, big, true}}, "(0, 1.7e308]"},
        {"Rad", REF(mpfr_const_pi(r, MPFR_RNDN); mpfr_mul(r, r, x, MPFR_RNDN); mpfr_div_ui(r, r, 180, MPFR_RNDN)),
         {{-720, 720, false}, {1e-300, 1e300, true}}, "[-720, 720], |x| to 1e300"},
        {"Deg", REF(mpfr_const_pi(r, MPFR_RNDN); mpfr_ui_div(r, 180, r, MPFR_RNDN); mpfr_mul(r, r, x, MPFR_RNDN)),
         {{-7, 7, false}, {1e-300, 1e300, true}}, "[-7, 7], |x| to 1e300"},
        {"Sin", REF(mpfr_sin(r, x, MPFR_RNDN)), {{-10, 10, false}, {1e-300, 1e6, true}, {1e-12, 1e-3, true, 3.141592653589793}},
         "[-10, 10], |x| to 1e6, near pi"},
        {"Cos", REF(mpfr_cos(r, x, MPFR_RNDN)), {{-10, 10, false}, {1e-300, 1e6, true}, {1e-12, 1e-3, true, 1.5707963267948966}},
         "[-10, 10], |x| to 1e6, near pi/2"},
        {"Tan", REF(mpfr_tan(r, x, MPFR_RNDN)), {{-10, 10, false}, {1e-300, 1e6, true}, {1e-12, 1e-3, true, 3.141592653589793}},
         "[-10, 10], |x| to 1e6, near pi"},
        {"Cot", REF(mpfr_cot(r, x, MPFR_RNDN)), {{-10, 10, false}, {1e-300, 1e6, true}, {1e-12, 1e-3, true, 3.141592653589793}},
         "[-10, 10], |x| to 1e6, near pi"},
        {"ASin", REF(mpfr_asin(r, x, MPFR_RNDN)), {{-1, 1, false}, {1e-300, 1, true}}, "[-1, 1]"},
        {"ACos", REF(mpfr_acos(r, x, MPFR_RNDN)), {{-1, 1, false}, {1e-300, 1, true}, {-1, -1e-300, true}},
         "[-1, 1]"},
        {"ATan", REF(mpfr_atan(r, x, MPFR_RNDN)), {{-10, 10, false}, {1e-300, big, true}}, "[-10, 10], |x| to 1.7e308"},
        {"ACot", REF(mpfr_t one; mpfr_init2(one, kPrec); mpfr_set_ui(one, 1, MPFR_RNDN);
                     mpfr_atan2(r, one, x, MPFR_RNDN); mpfr_clear(one)),
         {{-10, 10, false}, {1e-300, big, true}, {-big, -1e-300, true}}, "all finite"},
        {"Sinh", REF(mpfr_sinh(r, x, MPFR_RNDN)), {{-710, 710, false}, {1e-300, 1, true}, {-1, -1e-300, true}},
         "[-710, 710], small"},
        {"Cosh", REF(mpfr_cosh(r, x, MPFR_RNDN)), {{-710, 710, false}, {1e-300, 1, true}}, "[-710, 710], small"},
        {"Tanh", REF(mpfr_tanh(r, x, MPFR_RNDN)), {{-30, 30, false}, {1e-300, 1, true}, {1, big, true}},
         "[-30, 30], small, large"},
        {"Coth", REF(mpfr_coth(r, x, MPFR_RNDN)), {{-30, 30, false}, {1e-300, 1, true}, {1, big, true}},
         "[-30, 30], small, large"},
        {"ASinh", REF(mpfr_asinh(r, x, MPFR_RNDN)), {{-10, 10, false}, {1e-300, big, true}, {-big, -1e-300, true}},
         "all finite"},
        {"ACosh", REF(mpfr_acosh(r, x, MPFR_RNDN)), {{1, 10, false}, {1, big, true}, {1e-16, 1e-2, true, 1}},
         "[1, 1.7e308], 1 + 1e-16.."},
        {"ATanh", REF(mpfr_atanh(r, x, MPFR_RNDN)), {{-1, 1, false}, {1e-300, 1, true}}, "[-1, 1]"},
        {"ACoth", REF(mpfr_ui_div(r, 1, x, MPFR_RNDN); mpfr_atanh(r, r, MPFR_RNDN)),
         {{1, 10, false}, {-10, -1, false}, {1, big, true}}, "|x| > 1"},
    };

    std::printf("%-7s %-34s %8s %8s  %-24s %s\n", "export", "domain", "args", "max ulp", "at x", "inf/NaN off");
    for (const Case &c : cases) {
        const Unary f = Sym<Unary>(c.name);
        Worst w;
        for (double x : Grid(c.ranges, samples)) Note(w, x, f(x), RefOf(c.ref, x));
        Print(c.name, c.domain, w);
    }

    {   // Log(x, base): x over the positive range, a handful of bases.
        using Binary = double (*)(double, double);
        const Binary f = Sym<Binary>("Log");
        Worst w;
        const double bases[] = {2, 3, 10, 0.5, 1.5, 1e10, 1e-10};
        for (double base : bases) {
            for (double x : Grid({{tiny, big, true}}, samples / 4)) {
                mpfr_t mx, mb, mr;
                mpfr_inits2(kPrec, mx, mb, mr, static_cast<mpfr_ptr>(nullptr));
                mpfr_set_d(mx, x, MPFR_RNDN);
                mpfr_set_d(mb, base, MPFR_RNDN);
                mpfr_log(mr, mx, MPFR_RNDN);
                mpfr_log(mb, mb, MPFR_RNDN);
                mpfr_div(mr, mr, mb, MPFR_RNDN);
                Note(w, x, f(x, base), mpfr_get_d(mr, MPFR_RNDN));
                mpfr_clears(mx, mb, mr, static_cast<mpfr_ptr>(nullptr));
            }
        }
        Print("Log", "x in (0, 1.7e308], 7 bases", w);
    }
    {   // _FrExp: the mantissa against the exact split (|m| in [0.5, 1)).
        using FrExp = double (*)(double, int32_t *);
        const FrExp f = Sym<FrExp>("_FrExp");
        Worst w;
        for (double x : Grid({{5e-324, big, true}, {-big, -5e-324, true}}, samples)) {
            int32_t e;
            const double m = f(x, &e);
            int ee;
            const double want = std::frexp(x, &ee);
            // a mantissa a hair below 0.5 with e one larger is the same split: compare the values
            Note(w, x, std::ldexp(m, e - ee), want);
        }
        Print("_FrExp", "all finite, m * 2^(e - exact e)", w);
    }
    {   // _LdExp: the value m * 2^e, normalising the pair as a side effect.
        using LdExp = double (*)(double *, int32_t *);
        const LdExp f = Sym<LdExp>("_LdExp");
        Worst w;
        std::mt19937 rng(7);
        for (double x : Grid({{1e-10, 1e10, true}, {-1e10, -1e-10, true}}, samples)) {
            int32_t e = static_cast<int32_t>(rng() % 2001) - 1000;
            double m = x;
            const int want_e = e;
            const double got = f(&m, &e);
            Note(w, x, got, std::ldexp(x, want_e));
        }
        Print("_LdExp", "m in 1e-10..1e10, e in -1000..1000", w);
    }
    {   // DMS then DMS2: the round trip against the angle.
        struct DmsAngle { int32_t d, m, s, gap; double ms; };
        using Dms = int8_t (*)(double, DmsAngle *);
        using Dms2 = double (*)(const DmsAngle *);
        const Dms to = Sym<Dms>("DMS");
        const Dms2 back = Sym<Dms2>("DMS2");
        Worst w;
        // note: DMS2 rounds to 16 decimals, so angles below 1 keep fewer than 16 digits.
        for (double x : Grid({{1, 360, false}, {-360, -1, false}, {1, 1e6, true}}, samples)) {
            DmsAngle r;
            to(x, &r);
            Note(w, x, back(&r), x);
        }
        Print("DMS2", "DMS2(DMS(x)) vs x, 1 <= |x| <= 1e6", w);
    }
    return 0;
}
