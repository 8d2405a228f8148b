/* calvora/geometry.h: plane and solid figures. */
#ifndef CALVORA_GEOMETRY_H
#define CALVORA_GEOMETRY_H

#include "calvora/api.h"

CALVORA_BEGIN_DECLS

CALVORA_END_DECLS

#endif
