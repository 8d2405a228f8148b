/* tests/fpu_units/fixtures.c: small functions whose floating-point units are known.
 *
 * Each name says what the analysis must find: x87_* run on the x87 unit alone,
 * sse_* execute (or may reach) an instruction that MXCSR governs. */
#include <math.h>

double other_x87(double a);
double other_sse(double a);

double sse_add(double a, double b) { return a + b; }
double x87_add(double a, double b) { return (double)((long double)a + b); }
double x87_abs(double a) { return __builtin_fabs(a); } /* a bitwise and: no MXCSR */
double sse_libm(double a) { return exp(a); }
int sse_compare(double a, double b) { return a < b; }
long sse_convert(double a) { return (long)a; }
double sse_indirect(double (*f)(double), double a) { return f(a); }

__attribute__((noinline)) double x87_square(double a) {
    const long double t = a;
    return (double)(t * t);
}
double x87_calls_x87(double a) { return x87_square(a) + 0.0L; }

__attribute__((noinline)) static double sse_square(double a) { return a * a; }
double sse_calls_sse(double a) { return (double)((long double)sse_square(a) * 3); }

/* A dense switch: a jump table, every case on the x87 unit. */
double x87_switch(int k, double a) {
    const long double t = a;
    switch (k) {
    case 0: return (double)(t + 1);
    case 1: return (double)(t * 3);
    case 2: return (double)(t - 7);
    case 3: return (double)(t / 5);
    case 4: return (double)(t * t);
    case 5: return (double)(t + t * 2);
    case 6: return (double)(11 - t);
    default: return a;
    }
}

/* The same with a way out through a function pointer: its jump is not the table's. */
double sse_switch_or_pointer(int k, double (*f)(double), double a) {
    const long double t = a;
    switch (k) {
    case 0: return (double)(t + 1);
    case 1: return (double)(t * 3);
    case 2: return (double)(t - 7);
    case 3: return (double)(t / 5);
    case 4: return (double)(t * t);
    case 5: return (double)(t + t * 2);
    case 6: return (double)(11 - t);
    default: return f(a);
    }
}

double x87_calls_other(double a) { return other_x87(a); }
double sse_calls_other(double a) { return other_sse(a); }
