// tools/compat/examples/quiet.hpp: a call whose console lines (Fctr's list, the
// incomplete beta function's "Exit") go to /dev/null instead of mixing with the page.
#ifndef CALVORA_TOOLS_COMPAT_EXAMPLES_QUIET_HPP
#define CALVORA_TOOLS_COMPAT_EXAMPLES_QUIET_HPP

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace compat {

template <class F>
auto Quiet(F &&f) {
    std::fflush(stdout);
    const int saved = dup(1), null = open("/dev/null", O_WRONLY);
    if (null >= 0) dup2(null, 1);
    struct Restore {
        int saved, null;
        ~Restore() {
            std::fflush(stdout);
            if (saved >= 0) dup2(saved, 1);
            if (null >= 0) close(null);
            if (saved >= 0) close(saved);
        }
    } restore{saved, null};
    return f();
}

}  // namespace compat

#endif
