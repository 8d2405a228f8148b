/* calvora/machine.h: the machine's floating-point parameters. */
#ifndef CALVORA_MACHINE_H
#define CALVORA_MACHINE_H

#include "calvora/api.h"

CALVORA_BEGIN_DECLS

CALVORA_END_DECLS

#endif
