/* calvora/numbertheory.h: primes, factorisation, GCD and LCM, continued fractions, Fibonacci numbers and combinations. */
#ifndef CALVORA_NUMBERTHEORY_H
#define CALVORA_NUMBERTHEORY_H

#include "calvora/api.h"

CALVORA_BEGIN_DECLS

/* Writes every prime p <= n to out in ascending order and returns how many; 0 (nothing written) for n < 2.
   The host supplies room for all of them (fewer than 1.26 n / ln n for n > 1); working storage stays small for any n.
   Cost: a segmented sieve, O(n log log n) time (n = 10^8 in a few hundredths of a second). */
CALVORA_API int64_t Primes(uint64_t n, CALVORA_OUT(PrimeCountBound(n)) int64_t *out);
/* 1 if n is prime, else 0 (exact for every 64-bit n; 0 and 1 are not prime).
   Cost: trial division to 37, then at most 12 strong probable-prime tests: microseconds for any n. */
CALVORA_API int8_t IsPrime(uint64_t n);

/* Prime factorisation of the double nearest n: out[2k] = k-th prime (ascending), out[2k+1] its exponent; returns the
   number of pairs. n = 0 and n = 1 give the single pair (0, 0). Prints "n = <n>" and one line per element to stdout.
   The host supplies room for two elements per distinct prime (30 always suffice).
   Cost: trial division below 1024, then Pollard's rho, about p^(1/2) steps for the second-largest prime p; as the double
   nearest n has an odd part below 2^53, well under a millisecond for any n. */
CALVORA_API int64_t Fctr(uint64_t n, CALVORA_OUT(28) int64_t *out);
/* Euclid with truncated remainders; the sign follows the steps (GCD(4, -6) = -2). GCD(a, 0) = GCD(0, a) = a for a >= 0,
   and a remainder by -1 counts as 0, so GCD(-2147483648, -1) = -1. */
CALVORA_API int32_t GCD(int32_t a, int32_t b);
/* Same as GCD. */
CALVORA_API int32_t ggT(int32_t a, int32_t b);
/* |a * b| (32-bit wrap) / GCD(a, b), rounded to nearest; 0 when a or b is 0; -2147483648 when the quotient leaves 32 bits. */
CALVORA_API int32_t LCM(int32_t a, int32_t b);
/* Same as LCM. */
CALVORA_API int32_t kgV(int32_t a, int32_t b);

/* Partial quotients of x into out (room for 17); returns their number, 0 for x < 0, NaN or x >= about 4.5e5. */
CALVORA_API int32_t CFrac(double x, CALVORA_OUT(17) int64_t *out);
/* Convergent with k (at most 14) partial quotients after a0: out[0] numerator, out[1] denominator; returns the quotients used.
   No quotients, or k < 0: writes 1/0 and returns 0. */
CALVORA_API int32_t Rat(double x, int32_t k, CALVORA_OUT(2) int32_t *out);

/* The n-th Fibonacci number, exact for -92 <= n <= 92 (F(-n) = (-1)^(n+1) F(n)); outside, the out-of-range value INT64_MIN. */
CALVORA_API int64_t Fib(int32_t n);
/* n! / (k! (n-k)!), the low 32 bits of the exact count; 0 when k > n. */
CALVORA_API int32_t nCr(uint32_t n, uint32_t k);
/* (n+k-1)! / ((n-1)! k!), combinations with repetition, low 32 bits of the exact count; 0 when k > n; nCr2(0, 0) = 1. */
CALVORA_API int32_t nCr2(uint32_t n, uint32_t k);
/* n! / (n-k)!, the low 32 bits of the exact count; 0 when k > n. */
CALVORA_API int32_t nPr(uint32_t n, uint32_t k);

CALVORA_END_DECLS

#endif
