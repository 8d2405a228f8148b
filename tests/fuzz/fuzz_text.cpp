// tests/fuzz/fuzz_text.cpp: the exports that read texts, with arbitrary bytes
//
// Byte 0 picks Dec, Tolerance, EI or ES.  Dec reads all the rest as its text; the
// limits functions take a size (8 bytes), a length byte for the letter, the letter's
// bytes and, as the grade, whatever remains.  Each text is copied into a heap block of
// exactly its length plus the closing NUL, so it may hold any byte, NULs included,
// and a read past its end is caught.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "calvora/radix.h"
#include "norvale.h"

namespace {

std::vector<char> text(const uint8_t *p, size_t n) {
    std::vector<char> t(p, p + n);
    t.push_back('\0');
    t.shrink_to_fit();
    return t;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0) return 0;
    const uint8_t which = data[0] % 4;
    ++data;
    --size;
    if (which == 0) {
        const std::vector<char> t = text(data, size);
        const std::vector<char> before = t;
        (void)Dec(t.data());
        if (t != before) std::abort();
        return 0;
    }
    double mm = 0;
    const size_t ns = size < 8 ? size : 8;
    std::memcpy(&mm, data, ns);
    data += ns;
    size -= ns;
    size_t nl = size ? data[0] : 0;
    if (size) ++data, --size;
    if (nl > size) nl = size;
    const std::vector<char> letter = text(data, nl);
    const std::vector<char> grade = text(data + nl, size - nl);
    const std::vector<char> letter0 = letter, grade0 = grade;
    double r = 0;
    switch (which) {
    case 1: r = Tolerance(mm, grade.data()); break;
    case 2: r = EI(mm, letter.data(), grade.data()); break;
    default: r = ES(mm, letter.data(), grade.data()); break;
    }
    // The texts are only read; every answer comes from the tables (or is the guard 0),
    // so it is finite, and a tolerance is never negative.
    if (letter != letter0 || grade != grade0) std::abort();
    if (!std::isfinite(r) || (which == 1 && r < 0)) {
        std::fprintf(stderr, "%s(%.17g, ...) = %.17g\n", which == 1 ? "Tolerance" : which == 2 ? "EI" : "ES", mm, r);
        std::abort();
    }
    return 0;
}
