// norvale/info.cpp: Info, the module name with the build's date and time
//
// Method:  the build system fixes the date (MM-DD-YYYY) and time (HH:MM:SS) of
//          the build as NORVALE_BUILD_DATE / NORVALE_BUILD_TIME (UTC, or
//          SOURCE_DATE_EPOCH for reproducible builds); each call writes the
//          whole text afresh into the library's one buffer.
// Guards:  none needed; the text always fits the buffer.
#include <cstring>

#include "norvale.h"

#if !defined(NORVALE_BUILD_DATE) || !defined(NORVALE_BUILD_TIME)
#error "the build supplies NORVALE_BUILD_DATE and NORVALE_BUILD_TIME"
#endif

namespace {

// The module name, the build's date and time, fixed when the library is built.
constexpr char kText[] = "norvale" ".dll wurde erstellt am " NORVALE_BUILD_DATE " um " NORVALE_BUILD_TIME ".";
static_assert(sizeof NORVALE_BUILD_DATE == 11 && sizeof NORVALE_BUILD_TIME == 9,
              "date MM-DD-YYYY, time HH:MM:SS");

char buffer[sizeof kText];   // lives while the library is loaded; calls must not overlap

}  // namespace

extern "C" const char *Info(void) {
    std::memcpy(buffer, kText, sizeof kText);   // rebuilt whole at every call
    return buffer;
}
