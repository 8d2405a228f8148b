/* calvora/frame.h: machine epsilon. */
#ifndef CALVORA_FRAME_H
#define CALVORA_FRAME_H

#include "calvora/api.h"

CALVORA_BEGIN_DECLS

/* 2^-52: the e found by halving from 1 until 1 + e/2, stored as a double, equals 1. */
CALVORA_API double Epsilon(void);

CALVORA_END_DECLS

#endif
