// calvora/special/logexp.hpp: the logarithm as the special functions use it
//
// The natural logarithm is formed at full internal precision (binary logarithm
// times the extended ln 2) and handed back as a double, like the value of any
// routine: this is what makes GammaLn(1) exactly 0 and Beta(1, 1) equal to
// 1.0000000000000004.  Kept in one place so that every caller reads it alike.
#ifndef CALVORA_SPECIAL_LOGEXP_HPP
#define CALVORA_SPECIAL_LOGEXP_HPP

#include "frame/numenv.hpp"

namespace calvora::special {

// The extended logarithm env::ln, stored: rounded to double where it returns.
inline double ln_stored(ext x) noexcept { return store(env::ln(x)); }

}  // namespace calvora::special

#endif
