// calvora/arith/arith.cpp: arithmetic, parity, extremes, constants, integer parts
#include <cmath>
#include <cstring>

#include "calvora/arith.h"
#include "frame/numenv.hpp"

using calvora::ext;
using calvora::store;

extern "C" {

void Swap(double *a, double *b) {
    unsigned char t[sizeof(double)];
    std::memcpy(t, a, sizeof t);
    std::memmove(a, b, sizeof t);
    std::memcpy(b, t, sizeof t);
}

double Add(double x, double y) { return store(static_cast<ext>(x) + y); }
double Sub(double x, double y) { return store(static_cast<ext>(x) - y); }
double Mul(double x, double y) { return store(static_cast<ext>(x) * y); }
double Div(double x, double y) { return store(static_cast<ext>(x) / y); }

int32_t Mod(double x, double y) {
    const int32_t a = calvora::to_int32_nearest(x);
    const int32_t b = calvora::to_int32_nearest(y);
    // by design: integer division by 0 has no result; 0 is returned instead of trapping.
    // compat Mod.zero: Mod, Quot | y within 0.5 of 0 (converts to 0) | the integer division by 0 traps
    if (b == 0) return 0;
    // note: -2147483648 % -1 is 0 mathematically but traps in hardware.
    // compat Mod.minimum: Mod, Quot | y converts to -1 and x to -2147483648 (x < -2147483647.5, x >= 2147483647.5, or NaN) | -2147483648 / -1 overflows and traps
    if (b == -1) return 0;
    return a % b;
}

int32_t Quot(double x, double y) {
    const int32_t r = Mod(x, y);
    const ext q = (static_cast<ext>(x) - r) / y;
    return calvora::to_int32_nearest(q);
}

double Inv(double x) {
    if (x == 0 || std::isnan(x)) return 0.0;
    return store(1.0L / x);
}

double Pow(double x, double y) { return std::pow(x, y); }

double _NRt(double x, double n) {
    if (n == 0 || std::isnan(n)) return 0.0;
    return std::pow(x, store(1.0L / n));
}

int8_t Odd(int32_t n) { return static_cast<int8_t>(n % 2); }
int8_t Even(int32_t n) { return n % 2 == 0 ? 1 : 0; }

double Max(double x, double y) { return x > y ? x : y; }
double Min(double x, double y) { return x >= y ? y : x; }

double PiConst(void) { return 3.141592653589793; }
double EConst(void) { return 2.718281828459045; }
double E(void) { return 2.718281828459045; }
double Eps(void) { return 2.22044604925031e-16; }   // twelve units in the last place below 2^-52

// Gauss-Legendre, every variable stored as a double after each assignment.
double Pi(void) {
    double a = 1.0;
    double b = 0.7071067811865475;   // sqrt(1/2)
    double t = 0.25;
    double p = 1.0;
    double pi = 0.0;
    for (int k = 1;; ++k) {
        const double pi_old = pi;
        const double a_old = a;
        a = store((static_cast<ext>(b) + a) / 2);
        b = store(calvora::env::sqrt(static_cast<ext>(a_old) * b));
        const double d = store(static_cast<ext>(a) - a_old);
        t = store(static_cast<ext>(t) - static_cast<ext>(p) * std::pow(d, 2.0));
        p = store(2 * static_cast<ext>(p));
        const double s = store(static_cast<ext>(b) + a);
        pi = store(static_cast<ext>(std::pow(s, 2.0)) / (4 * static_cast<ext>(t)));
        if (std::fabs(static_cast<ext>(pi_old) - pi) < 2.22044604925031e-16L || k > 1000) return pi;
    }
}

double Abs(double x) { return std::fabs(x); }
double Fix(double x) { return std::trunc(x); }
double Frac(double x) { return store(static_cast<ext>(x) - std::trunc(x)); }
double Int(double x) { return std::floor(x); }

double Sgn(double x) {
    if (x > 0) return 1.0;
    if (x < 0) return -1.0;
    return x;   // +-0 keeps its sign, NaN passes through
}

double Round(double x, int32_t n) {
    const int32_t digits = calvora::WorkingDigits();
    const int32_t m = (n >= 0 && n <= digits) ? n : 0;
    const double s = Sgn(x);
    const double p = std::pow(10.0, m);
    const double w = store(s * std::floor(std::fabs(static_cast<ext>(x)) * p + 0.5L));
    // by design: an x whose scaled value overflows has no decimals left to round.
    // compat Round.overflow: Round | abs(x) * 10^m beyond the largest double, m the decimals used (abs(x) above about 1.8e292 for m = 16) | the scaled value stored as a double is infinite
    if (std::isinf(w) && std::isfinite(x)) return x;
    return store(static_cast<ext>(w) / std::pow(10.0, m));
}

int32_t Ceil(double x) {
    const ext f = std::floor(static_cast<ext>(x));
    return calvora::int32_from_integral((f < x || std::isnan(x)) ? f + 1 : f);
}

int32_t Floor(double x) { return calvora::to_int32_floor(x); }

}  // extern "C"
