/* calvora.h: the public interface of libcalvora, a numeric library with a plain C ABI.
 *
 * Every export is an entry point of its own: no initialising or closing call,
 * no error codes.  Arguments outside a function's domain give the IEEE value
 * of the formula or the guard value documented beside the export.  Pointers
 * are the caller's and are not checked, except where a declaration says so. */
#ifndef CALVORA_H
#define CALVORA_H

#include "calvora/api.h"
#include "calvora/frame.h"
#include "calvora/arith.h"
#include "calvora/elementary.h"
#include "calvora/random.h"
#include "calvora/machine.h"
#include "calvora/radix.h"
#include "calvora/numbertheory.h"
#include "calvora/geometry.h"
#include "calvora/statistics.h"
#include "calvora/special.h"
#include "calvora/distributions.h"
#include "calvora/complex.h"

#endif
