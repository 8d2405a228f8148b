/* calvora/complex.h: complex numbers. */
#ifndef CALVORA_COMPLEX_H
#define CALVORA_COMPLEX_H

#include "calvora/api.h"

CALVORA_BEGIN_DECLS

CALVORA_END_DECLS

#endif
