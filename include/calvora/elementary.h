/* calvora/elementary.h: exponential, logarithms, circular and hyperbolic functions, angle units, degrees-minutes-seconds. */
#ifndef CALVORA_ELEMENTARY_H
#define CALVORA_ELEMENTARY_H

#include "calvora/api.h"

CALVORA_BEGIN_DECLS

CALVORA_END_DECLS

#endif
