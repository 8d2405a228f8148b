/* calvora/radix.h: 32-bit integers to and from binary, octal and hexadecimal text.
 *
 * Bin, Oct and Hex write the 32 bits of n read as unsigned, without leading
 * zeros, prefix or sign (0 as the digit 0), then a NUL; the buffer must hold
 * 33, 12 or 9 bytes and is not checked, except that a null buffer gets
 * nothing and the result is 0. */
#ifndef CALVORA_RADIX_H
#define CALVORA_RADIX_H

#include "calvora/api.h"

CALVORA_BEGIN_DECLS

CALVORA_API int32_t Bin(int32_t n, CALVORA_OUT(33) char *buf);  /* binary digits written (1 to 32), 0 for a null buf */
CALVORA_API int32_t Oct(int32_t n, CALVORA_OUT(12) char *buf);  /* octal digits written (1 to 11), 0 for a null buf */
CALVORA_API int32_t Hex(int32_t n, CALVORA_OUT(9) char *buf);  /* upper-case hex digits written (1 to 8), 0 for a null buf */
/* Value of "&B...", "&O..." or "&H..." (prefix letter in either case), digits read
 * until the first non-digit of the base, wrapping modulo 2^32; 0 for any other
 * text, for no digits and for a null text. */
CALVORA_API int32_t Dec(const char *text);

CALVORA_END_DECLS

#endif
