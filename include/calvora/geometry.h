/* calvora/geometry.h: plane and solid figures.
 *
 * Angles are in radians; circles, cylinders and spheres are given by their
 * diameter.  Each result is one formula carried at extended precision and
 * rounded to double once.  Negative lengths enter the formulas as they are,
 * except for _CircA and _CircU, which return 0.0 unless d >= 0.
 *
 * Accuracy (against MPFR, tools/accuracy/geometry_statistics): each result is
 * within 1e-14 relative of its formula with the constants as written (pi as
 * 3.141592653589793, pi/4 as 0.7853981633974483, pi/6 as 0.5235987755982988),
 * and _TriaA of the true area of its sides, thin triangles included, wherever
 * the value is a finite double. */
#ifndef CALVORA_GEOMETRY_H
#define CALVORA_GEOMETRY_H

#include "calvora/api.h"

CALVORA_BEGIN_DECLS

CALVORA_API double _AngSup(double a);                     /* pi - a; 0.0 when a > pi (a NaN a gives NaN); 1e-14 */
CALVORA_API double _AngVer(double a);                     /* a; 0.0 when a > pi (a NaN a gives NaN); 1e-14 */
/* The third angle pi - a - b; 0.0 when a > pi, b > pi or a + b > pi (NaN angles give NaN); 1e-14. */
CALVORA_API double _TriaSum(double a, double b);
/* Area from three sides (Heron): NaN for sides that form no triangle, 0 for a degenerate one;
 * within 1e-14 of the area for every valid triangle (the sorted-sides form where the
 * sum-of-squares form cancels). */
CALVORA_API double _TriaA(double a, double b, double c);
CALVORA_API double _TriaU(double a, double b, double c);  /* perimeter b + a + c; 1e-14 */
CALVORA_API double _RectA(double a, double b);            /* area b * a; 1e-14 */
CALVORA_API double _RectU(double a, double b);            /* perimeter (b + a) * 2; 1e-14 */
CALVORA_API double _CircA(double d);                      /* area d * pi/4 * d; 0.0 unless d >= 0 (NaN gives 0.0); 1e-14 */
CALVORA_API double _CircU(double d);                      /* circumference d * pi; 0.0 unless d >= 0 (NaN gives 0.0); 1e-14 */
CALVORA_API double _QuadV(double a, double b, double c);  /* cuboid volume b * a * c; 1e-14 */
CALVORA_API double _QuadO(double a, double b, double c);  /* cuboid surface (b*a + c*b + a*c) * 2; 1e-14 */
CALVORA_API double _CylV(double d, double h);             /* cylinder volume d * pi/4 * d * h; 1e-14 */
CALVORA_API double _CylO(double d, double h);             /* cylinder surface (d/2 + h) * d * pi; 1e-14 */
CALVORA_API double _SphV(double d);                       /* sphere volume pow(d, 3) * pi/6; 1e-14 */
CALVORA_API double _SphO(double d);                       /* sphere surface d * pi * d; 1e-14 */

CALVORA_END_DECLS

#endif
