/* calvora/distributions/discrete.h: the discrete probability distributions. */
#ifndef CALVORA_DISTRIBUTIONS_DISCRETE_H
#define CALVORA_DISTRIBUTIONS_DISCRETE_H

#include "calvora/api.h"

CALVORA_BEGIN_DECLS

CALVORA_END_DECLS

#endif
