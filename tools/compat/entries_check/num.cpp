// tools/compat/entries_check/num.cpp: the page's text of a double, for the check
// program alone (the page generator brings its own).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "../compat.hpp"

namespace compat {

// The fewest significant digits that read back as v; positional where the decimal
// exponent lies in -4 ... 15, as 1e+300 or 9.999999999999924e-35 otherwise.
std::string Num(double v) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
    char buf[400];
    int digits = 1;
    for (; digits < 17; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*e", digits - 1, v);
        if (std::strtod(buf, nullptr) == v) break;
    }
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, v);
    const int exponent = std::atoi(std::strchr(buf, 'e') + 1);
    if (exponent < -4 || exponent > 15) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, v);
        return buf;
    }
    const int decimals = digits - 1 - exponent;
    std::snprintf(buf, sizeof buf, "%.*f", decimals > 0 ? decimals : 0, v);
    return buf;
}

}  // namespace compat
