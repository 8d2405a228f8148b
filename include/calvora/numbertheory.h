/* calvora/numbertheory.h: primes, factorisation, GCD and LCM, continued fractions, Fibonacci numbers and combinations. */
#ifndef CALVORA_NUMBERTHEORY_H
#define CALVORA_NUMBERTHEORY_H

#include "calvora/api.h"

CALVORA_BEGIN_DECLS

CALVORA_END_DECLS

#endif
