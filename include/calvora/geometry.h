/* calvora/geometry.h: plane and solid figures.
 *
 * Angles are in radians; circles, cylinders and spheres are given by their
 * diameter.  Each result is one formula carried at extended precision and
 * rounded to double once.  Negative lengths enter the formulas as they are,
 * except for _CircA and _CircU, which return 0.0 unless d >= 0. */
#ifndef CALVORA_GEOMETRY_H
#define CALVORA_GEOMETRY_H

#include "calvora/api.h"

CALVORA_BEGIN_DECLS

CALVORA_API double _AngSup(double a);                     /* pi - a; 0.0 when a > pi (a NaN a gives NaN) */
CALVORA_API double _AngVer(double a);                     /* a; 0.0 when a > pi (a NaN a gives NaN) */
/* The third angle pi - a - b; 0.0 when a > pi, b > pi or a + b > pi (NaN angles give NaN). */
CALVORA_API double _TriaSum(double a, double b);
/* Area from three sides (Heron): NaN for sides that form no triangle, 0 for a degenerate one. */
CALVORA_API double _TriaA(double a, double b, double c);
CALVORA_API double _TriaU(double a, double b, double c);  /* perimeter b + a + c */
CALVORA_API double _RectA(double a, double b);            /* area b * a */
CALVORA_API double _RectU(double a, double b);            /* perimeter (b + a) * 2 */
CALVORA_API double _CircA(double d);                      /* area d * pi/4 * d; 0.0 unless d >= 0 (NaN gives 0.0) */
CALVORA_API double _CircU(double d);                      /* circumference d * pi; 0.0 unless d >= 0 (NaN gives 0.0) */
CALVORA_API double _QuadV(double a, double b, double c);  /* cuboid volume b * a * c */
CALVORA_API double _QuadO(double a, double b, double c);  /* cuboid surface (b*a + c*b + a*c) * 2 */
CALVORA_API double _CylV(double d, double h);             /* cylinder volume d * pi/4 * d * h */
CALVORA_API double _CylO(double d, double h);             /* cylinder surface (d/2 + h) * d * pi */
CALVORA_API double _SphV(double d);                       /* sphere volume pow(d, 3) * pi/6 */
CALVORA_API double _SphO(double d);                       /* sphere surface d * pi * d */

CALVORA_END_DECLS

#endif
