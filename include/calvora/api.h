/* calvora/api.h: export marking shared by the calvora headers.
 *
 * Every export is declared on one line that begins with CALVORA_API; the
 * build reads these lines to make the library's export table, so a name is
 * written once, here in the headers. */
#ifndef CALVORA_API_H
#define CALVORA_API_H

#include <stdint.h>

#if defined(_WIN32)
#  if defined(CALVORA_BUILDING)
#    define CALVORA_API __declspec(dllexport)
#  else
#    define CALVORA_API __declspec(dllimport)
#  endif
#else
#  define CALVORA_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
#  define CALVORA_BEGIN_DECLS extern "C" {
#  define CALVORA_END_DECLS }
#else
#  define CALVORA_BEGIN_DECLS
#  define CALVORA_END_DECLS
#endif

/* Markers on pointer parameters.  They expand to nothing; they say what a
 * caller must supply, and the header reader (tools/exports/signatures.py)
 * puts it into the tables the hosts are generated from:
 *
 *   CALVORA_OUT(room)    the export writes there and reads nothing
 *   CALVORA_INOUT(room)  the export reads the value there, then writes it
 *   CALVORA_PAIRED       the sample holds 2n doubles, x[0..n-1] then y[0..n-1]
 *
 * room is how many elements the caller supplies (bytes for a char buffer,
 * its NUL included): a number, or PrimeCountBound(n) for the argument n,
 * floor(1.25506 n / ln n) + 1 for n >= 2 and 0 below.  That is more than the
 * count of primes up to n for every n (pi(x) < 1.25506 x / ln x for x > 1;
 * the 1 covers the rounding of the double evaluation).
 *
 * Unmarked pointers: a const record or text is read; a record (Complex,
 * DmsAngle, MachineParams) without const is written; a sample, values with
 * its count n, holds n doubles (2n when paired), sorted in place where the
 * pointer is not const.  The reader refuses any other pointer without a
 * marker. */
#define CALVORA_OUT(room)
#define CALVORA_INOUT(room)
#define CALVORA_PAIRED

#endif
