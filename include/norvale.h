/* norvale.h: the public interface of libnorvale, ISO 286 limits and fits.
 *
 * Sizes in millimetres, results in micrometres; texts are NUL-terminated. */
#ifndef NORVALE_H
#define NORVALE_H

#include <stdint.h>

#if defined(_WIN32)
#  if defined(NORVALE_BUILDING)
#    define NORVALE_API __declspec(dllexport)
#  else
#    define NORVALE_API __declspec(dllimport)
#  endif
#else
#  define NORVALE_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Size placing: a size belongs to the range "over a up to b" that holds it; 3 mm
 * and below, zero, negative sizes and NaN belong to the first range; above
 * 3150 mm every result is 0.
 *
 * Grade texts: "IT01", "IT0", "IT1" ... "IT11" exactly (capitals, no blanks).
 * Above 11 only the number after the first two characters counts (leading
 * blanks and a sign allowed): IT12 ... IT16 are 10 x IT7 ... IT11, IT17 ...
 * IT21 100 x, and so on.  Any other text, a null pointer included, reads as
 * IT01.
 *
 * Letter texts: "A" "B" "C" "CD" "D" "E" "EF" "F" "FG" "G" "H" "JS" "J" "K" "M"
 * "N" "P" "R" "S" "T" "U" "V" "X" "Y" "Z" "ZA" "ZB" "ZC".  EI compares them
 * exactly; ES turns small ASCII letters into capitals first.  Any other text,
 * a null pointer included, reads as A.
 *
 * The four limits of a class: hole lower = EI, hole upper = EI + Tolerance;
 * shaft upper = ES, shaft lower = ES - Tolerance.
 *
 * Grades coarser than IT11 in J to ZC: the fundamental deviation follows the
 * rules of a coarse grade, not those of the IT7 ... IT11 it reduces to, while
 * the tolerance term is that of the grade itself.  So no delta is added and no
 * J/j column applies: J, j, K, k, M, m have no fundamental deviation (0), N
 * holes have -4 up to 3 mm and 0 above (as IT9 ... IT11), n and P ... ZC
 * holes and shafts take their table value unchanged.
 * E.g. EI(40, "P", "IT12") = -26 - 250 = -276, EI(40, "K", "IT12") = -250.
 *
 * Grades from IT57 on (their factor 10^10 and beyond does not fit 32 bits)
 * have no standard tolerance: Tolerance gives 0, and EI and ES give the
 * fundamental deviation alone (0 for JS).
 *
 * Zero results are +0, never -0.  Nothing is read past a text's NUL.
 * Tolerance, EI and ES keep no state and may be called from several threads at once. */

/* Standard tolerance of the size (mm) and grade, in um; 0 where the standard
 * gives none (IT01/IT0 above 500 mm, sizes above 3150 mm, IT57 and coarser). */
NORVALE_API double Tolerance(double size, const char *grade);
/* Lower deviation of the hole with that letter (capitals) and grade, um. */
NORVALE_API double EI(double size, const char *letter, const char *grade);
/* Upper deviation of the shaft with that letter (either case) and grade, um. */
NORVALE_API double ES(double size, const char *letter, const char *grade);
/* "norvale.dll wurde erstellt am MM-DD-YYYY um HH:MM:SS." with the build's date
 * and time (UTC, or SOURCE_DATE_EPOCH); library-owned, valid until the next
 * call; calls must not overlap. */
NORVALE_API const char *Info(void);

#ifdef __cplusplus
}
#endif

#endif
