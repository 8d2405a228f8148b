/* calvora/distributions.h: sixteen probability distributions and the Fisher transformation. */
#ifndef CALVORA_DISTRIBUTIONS_H
#define CALVORA_DISTRIBUTIONS_H

#include "calvora/api.h"

CALVORA_BEGIN_DECLS

CALVORA_END_DECLS

#endif
