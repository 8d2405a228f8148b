/* calvora/statistics.h: single-sample and paired-sample statistics over arrays of doubles. */
#ifndef CALVORA_STATISTICS_H
#define CALVORA_STATISTICS_H

#include "calvora/api.h"

CALVORA_BEGIN_DECLS

CALVORA_END_DECLS

#endif
