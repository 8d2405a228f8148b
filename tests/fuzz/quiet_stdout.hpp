// tests/fuzz/quiet_stdout.hpp: the console sent nowhere for a stretch of a test
//
// Fctr and the incomplete beta function write to stdout; a test program's own report
// goes there too, so it is silenced only while the library is being called.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace rig {

class QuietStdout {
public:
    QuietStdout() {
        std::fflush(stdout);
        saved_ = dup(1);
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, 1);
            close(null);
        }
    }
    ~QuietStdout() {
        std::fflush(stdout);
        if (saved_ >= 0) {
            dup2(saved_, 1);
            close(saved_);
        }
    }
    QuietStdout(const QuietStdout &) = delete;
    QuietStdout &operator=(const QuietStdout &) = delete;

private:
    int saved_ = -1;
};

}  // namespace rig
