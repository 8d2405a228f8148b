/* calvora/distributions/continuous.h: the continuous probability distributions. */
#ifndef CALVORA_DISTRIBUTIONS_CONTINUOUS_H
#define CALVORA_DISTRIBUTIONS_CONTINUOUS_H

#include "calvora/api.h"

CALVORA_BEGIN_DECLS

CALVORA_END_DECLS

#endif
