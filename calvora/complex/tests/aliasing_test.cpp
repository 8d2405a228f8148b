// Every export with a result record gives the same bits whether the result
// goes to a separate record or to one of its argument records.
#include <string>
#include <vector>

#include "complex_testing.hpp"

using namespace cplx_test;

namespace {

// An export with up to two complex arguments; b is ignored by unary exports.
struct Export {
    const char *name;
    // Selects the checks: 1 runs the export once per argument with b equal to a, 2 runs it over
    // all pairs and adds the two checks that involve the second record.
    int arity;
    void (*call)(const Complex *a, const Complex *b, Complex *result);
};

// GetCmplx takes the parts swapped so that its result differs from the record it overwrites: {1,
// 2} becomes {2, 1}.
const Export kExports[] = {
    {"GetCmplx", 1, [](const Complex *a, const Complex *, Complex *r) { GetCmplx(a->im, a->re, r); }},
    {"GetCmplxPol", 1, [](const Complex *a, const Complex *, Complex *r) { GetCmplxPol(a->re, a->im, r); }},
    {"CCon", 1, [](const Complex *a, const Complex *, Complex *r) { CCon(a, r); }},
    {"CAdd", 2, CAdd},
    {"CSub", 2, CSub},
    {"CMul", 2, CMul},
    {"CDiv", 2, CDiv},
    {"CPow 3", 1, [](const Complex *a, const Complex *, Complex *r) { CPow(a, 3, r); }},
    {"CPow -2", 1, [](const Complex *a, const Complex *, Complex *r) { CPow(a, -2, r); }},
    {"CNRt 3", 1, [](const Complex *a, const Complex *, Complex *r) { CNRt(a, 3, r); }},
    {"CNRt 0", 1, [](const Complex *a, const Complex *, Complex *r) { CNRt(a, 0, r); }},
    {"CNRts 4 3", 1, [](const Complex *a, const Complex *, Complex *r) { CNRts(a, 4, 3, r); }},
    {"CLn", 1, [](const Complex *a, const Complex *, Complex *r) { CLn(a, r); }},
    {"CLns -2", 1, [](const Complex *a, const Complex *, Complex *r) { CLns(a, -2, r); }},
#define UNARY(F) {#F, 1, [](const Complex *a, const Complex *, Complex *r) { F(a, r); }}
    UNARY(CSin),  UNARY(CCos),   UNARY(CTan),   UNARY(CCot),   UNARY(CSinh),  UNARY(CCosh),
    UNARY(CTanh), UNARY(CCoth),  UNARY(CASin),  UNARY(CACos),  UNARY(CATan),  UNARY(CACot),
    UNARY(CASinh), UNARY(CACosh), UNARY(CATanh), UNARY(CACoth),
#undef UNARY
};

const std::vector<Complex> &arguments() {
    // Some values trip the guards: {0.5, 0.5} makes CACoth return early, {2, 0} does so for
    // CATanh, and {0, 0} as divisor for CDiv.
    static const std::vector<Complex> v = {
        {1, 2},       {-3, 4},      {0.5, 0.5},  {0.5, -0.25}, {-0.75, 0.1}, {2, 0},
        {-2, -0.0},   {0, 1},       {0, -3},     {1, 0},       {0, 0},       {-0.0, -0.0},
        {400, 0.5},   {0.5, -400},  {1e300, -7}, {1e-310, 1},  {kNaN, 1},    {0, kNaN},
        {kInf, 1},    {-kInf, kInf}, {1.5, 2.5}, {-1.5, 0.8},
    };
    return v;
}

// std::to_string prints six decimals, so 1e-310 appears as 0.000000 in a failure message.
std::string show(const Complex &z) { return "(" + std::to_string(z.re) + ", " + std::to_string(z.im) + ")"; }

TEST(ComplexAliasing, InPlaceMatchesSeparateRecord) {
    const std::vector<Complex> &args = arguments();
    for (const Export &e : kExports) {
        for (const Complex &a : args) {
            // The conditional yields a temporary vector, which the range-for keeps alive until the
            // loop ends.
            for (const Complex &b : e.arity == 2 ? args : std::vector<Complex>{a}) {
                // Result into the first argument's record.
                Complex separate = a;   // a guard that writes nothing leaves the copy as it was
                e.call(&a, &b, &separate);
                // Fresh copies, because the call overwrites w while a and b are still needed by
                // the checks below.
                Complex w = a, bcopy = b;
                e.call(&w, &bcopy, &w);
                EXPECT_TRUE(SameBits(w, separate)) << e.name << " a=" << show(a) << " b=" << show(b);
                if (e.arity != 2) continue;
                // Result into the second argument's record, and both arguments one record.
                Complex sep_b = b;
                // The reference starts from b here: when CDiv rejects a zero divisor, v keeps b,
                // not a.
                e.call(&a, &b, &sep_b);
                Complex acopy = a, v = b;
                e.call(&acopy, &v, &v);
                EXPECT_TRUE(SameBits(v, sep_b)) << e.name << " a=" << show(a) << " b=" << show(b);
                Complex self_sep = a, u = a;
                e.call(&a, &a, &self_sep);
                // All three pointers name one record, so an export must read both parts before it
                // stores either.
                e.call(&u, &u, &u);
                EXPECT_TRUE(SameBits(u, self_sep)) << e.name << " a=b=" << show(a);
            }
        }
    }
}

TEST(ComplexAliasing, StatedInPlaceCases) {
    Complex w = {1, 2};
    CMul(&w, &w, &w);
    // Storing the real part -3 too early would turn the imaginary part into -3 * 2 + 2 * -3 = -12.
    EXPECT_TRUE(SameBits(w, {-3, 4}));
    Complex l = {-1, 0};
    CLn(&l, &l);
    // ln 1 = 0 and the angle is pi; had the 0 been stored before the angle was taken, the angle of
    // (0, 0) would give 0.
    EXPECT_TRUE(SameBits(l, {0, kPi}));
    Complex s = {0.5, 0.5}, t;
    // The separate result must come first, since the next call overwrites s.
    CASinh(&s, &t);
    CASinh(&s, &s);
    EXPECT_TRUE(SameBits(s, t));
}

}  // namespace
