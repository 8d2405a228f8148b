/* calvora/machine.h: the machine's floating-point parameters. */
#ifndef CALVORA_MACHINE_H
#define CALVORA_MACHINE_H

#include <stddef.h>

#include "calvora/api.h"

CALVORA_BEGIN_DECLS

/* The floating-point parameters of IEEE doubles as found by experiment.
 * Integer results are held as whole-numbered doubles. */
typedef struct MachineParams {
    double ibeta;   /* radix (2) */
    double it;      /* radix digits in the significand (53) */
    double irnd;    /* rounding class: 0 chop, 1 round, 2 round-half-even; +3 with gradual underflow (5) */
    double ngrd;    /* guard digits when chopping (0) */
    double machep;  /* exponent of the smallest power of the radix with 1 + b^machep != 1 (-52) */
    double negep;   /* exponent of the smallest power of the radix with 1 - b^negep != 1 (-53) */
    double iexp;    /* bits in the exponent (11) */
    double minexp;  /* exponent of the smallest normalised power of the radix (-1022) */
    double maxexp;  /* exponent of the smallest power of the radix that overflows (1024) */
    double eps;     /* radix^machep (2^-52) */
    double epsneg;  /* radix^negep (2^-53) */
    double xmin;    /* smallest positive normalised number (2^-1022) */
    double xmax;    /* largest finite number (1.7976931348623157e308) */
} MachineParams;

#ifdef __cplusplus
static_assert(sizeof(MachineParams) == 104, "MachineParams is 13 doubles");
static_assert(offsetof(MachineParams, ibeta) == 0, "MachineParams.ibeta at 0");
static_assert(offsetof(MachineParams, irnd) == 16, "MachineParams.irnd at 16");
static_assert(offsetof(MachineParams, eps) == 72, "MachineParams.eps at 72");
static_assert(offsetof(MachineParams, xmax) == 96, "MachineParams.xmax at 96");
#else
_Static_assert(sizeof(MachineParams) == 104, "MachineParams is 13 doubles");
_Static_assert(offsetof(MachineParams, ibeta) == 0, "MachineParams.ibeta at 0");
_Static_assert(offsetof(MachineParams, irnd) == 16, "MachineParams.irnd at 16");
_Static_assert(offsetof(MachineParams, eps) == 72, "MachineParams.eps at 72");
_Static_assert(offsetof(MachineParams, xmax) == 96, "MachineParams.xmax at 96");
#endif

/* Fills all 13 fields of *p; the same values at every call. */
CALVORA_API void Diag(MachineParams *p);

CALVORA_END_DECLS

#endif
