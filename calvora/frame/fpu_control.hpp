// calvora/frame/fpu_control.hpp: load-time set-up of the x87 unit
//
// Header-only, so that each library compiles its own copy and the two share
// nothing at run time.
#ifndef CALVORA_FRAME_FPU_CONTROL_HPP
#define CALVORA_FRAME_FPU_CONTROL_HPP

namespace fpu {

// Precision control (bits 8-9) to 64-bit significand, rounding control
// (bits 10-11) to nearest; the exception masks (bits 0-5) stay as they are.
// Elsewhere the long double type carries its precision itself: nothing to set.
inline void SetExtendedPrecision() noexcept {
#if defined(__x86_64__) || defined(__i386__)
    unsigned short cw;
    asm volatile("fnstcw %0" : "=m"(cw));
    cw = static_cast<unsigned short>((cw & ~0x0F00u) | 0x0300u);
    asm volatile("fldcw %0" : : "m"(cw));
#endif
}

}  // namespace fpu

#endif
