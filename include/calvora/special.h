/* calvora/special.h: gamma, error function and beta families. */
#ifndef CALVORA_SPECIAL_H
#define CALVORA_SPECIAL_H

#include "calvora/api.h"

CALVORA_BEGIN_DECLS

CALVORA_END_DECLS

#endif
