/* calvora/random.h: pseudo-random numbers. */
#ifndef CALVORA_RANDOM_H
#define CALVORA_RANDOM_H

#include "calvora/api.h"

CALVORA_BEGIN_DECLS

/* A double in [0, 1) in steps of 2^-32: the first draw of a Mersenne Twister
 * seeded afresh from the clock at every call.  x = 0 (either sign) returns the
 * previous result instead (0.0 before the first draw).  Calls must not overlap. */
CALVORA_API double Rnd(float x);

CALVORA_END_DECLS

#endif
