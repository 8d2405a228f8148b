/* calvora/distributions.h: sixteen probability distributions and the Fisher transformation.
 *
 * Each distribution has a density or mass function (PDF), a cumulative
 * distribution (CDF), an inverse (INV), a mean (MEAN) and a variance (VAR). */
#ifndef CALVORA_DISTRIBUTIONS_H
#define CALVORA_DISTRIBUTIONS_H

#include "calvora/distributions/continuous.h"
#include "calvora/distributions/discrete.h"

#endif
