/* calvora/random.h: pseudo-random numbers. */
#ifndef CALVORA_RANDOM_H
#define CALVORA_RANDOM_H

#include "calvora/api.h"

CALVORA_BEGIN_DECLS

CALVORA_END_DECLS

#endif
