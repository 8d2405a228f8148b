// calvora/radix/radix.cpp: Bin, Oct, Hex, Dec, 32-bit integers to and from base-2, 8, 16 text
// Method: digits of the unsigned bit pattern, most significant first; Dec reads a
//         "&B", "&O" or "&H" prefix and accumulates modulo 2^32.
// Guards: a null buffer gets nothing and the count is 0; a null text, a text
//         without a valid prefix and a prefix without digits give 0.
#include <cstdint>

#include "calvora/radix.h"

namespace {

constexpr char kDigits[] = "0123456789ABCDEF";

// Writes the digits of u in base 2^shift into buf; returns their count.
int32_t WriteDigits(std::uint32_t u, unsigned shift, char *buf) {
    char text[33];
    int32_t n = 0;
    const std::uint32_t mask = (1u << shift) - 1;
    do {
        text[n++] = kDigits[u & mask];
        u >>= shift;
    } while (u != 0);
    if (buf == nullptr) return 0;
    for (int32_t i = 0; i < n; ++i) buf[i] = text[n - 1 - i];
    buf[n] = '\0';
    return n;
}

// Value of the digit c in base b, or -1 when c is not one.
int DigitValue(unsigned char c, unsigned b) {
    int v = -1;
    if (c >= '0' && c <= '9') v = c - '0';
    else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
    return (v >= 0 && static_cast<unsigned>(v) < b) ? v : -1;
}

}  // namespace

extern "C" {

int32_t Bin(int32_t n, char *buf) { return WriteDigits(static_cast<std::uint32_t>(n), 1, buf); }

int32_t Oct(int32_t n, char *buf) { return WriteDigits(static_cast<std::uint32_t>(n), 3, buf); }

int32_t Hex(int32_t n, char *buf) { return WriteDigits(static_cast<std::uint32_t>(n), 4, buf); }

int32_t Dec(const char *text) {
    if (text == nullptr || text[0] != '&') return 0;
    unsigned base;
    switch (text[1]) {
        case 'b': case 'B': base = 2; break;
        case 'o': case 'O': base = 8; break;
        case 'h': case 'H': base = 16; break;
        default: return 0;   // also the NUL of a lone "&"
    }
    std::uint32_t v = 0;
    for (const char *p = text + 2;; ++p) {
        const int d = DigitValue(static_cast<unsigned char>(*p), base);
        if (d < 0) break;   // the NUL is no digit
        v = v * base + static_cast<std::uint32_t>(d);
    }
    return static_cast<int32_t>(v);
}

}  // extern "C"
