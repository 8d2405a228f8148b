// tools/compat/entries_check/num.cpp: the page's text of a double, for the check
// program alone (the page generator brings its own).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "../compat.hpp"

namespace compat {

std::string Num(double v) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
    char buf[40];
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, v);
        if (std::strtod(buf, nullptr) == v) break;
    }
    return buf;
}

}  // namespace compat
