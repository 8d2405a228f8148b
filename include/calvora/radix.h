/* calvora/radix.h: 32-bit integers to and from binary, octal and hexadecimal text. */
#ifndef CALVORA_RADIX_H
#define CALVORA_RADIX_H

#include "calvora/api.h"

CALVORA_BEGIN_DECLS

CALVORA_END_DECLS

#endif
