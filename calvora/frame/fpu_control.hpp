// calvora/frame/fpu_control.hpp: the floating-point state the libraries compute in
//
// Header-only, so that each library compiles its own copy and the two share
// nothing at run time.
//
// Two pieces:
//  - SetExtendedPrecision, the load-time set-up of the loading thread;
//  - Guard, which every export runs under (the generated entry points of
//    cmake/Exports.cmake): whatever state the calling thread's x87 unit and
//    SSE unit are in, the export computes in the libraries' own one, and the
//    caller gets its state back.  GuardX87 is the same for an export whose
//    code executes no instruction that MXCSR governs (tools/exports/fpu_units.py
//    finds them in the library's objects), for builds configured with
//    CALVORA_X87_ONLY_ENTRIES: it looks at the x87 control word alone, since
//    reading MXCSR costs more than the rest of the check.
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

#if defined(__x86_64__) || defined(__i386__)
// The state an export computes in.  x87 control word: 64-bit precision,
// round to nearest, the six exceptions masked (bit 6 reads as 1; bit 12,
// infinity control, means nothing since the 387 and is not looked at).
inline constexpr unsigned kX87Mask = 0x0F3F;   // the bits that matter
inline constexpr unsigned kX87Ours = 0x033F;
inline constexpr unsigned short kX87Set = 0x037F;
// MXCSR: the six exceptions masked, round to nearest, subnormals kept as they
// are (flush-to-zero and denormals-are-zero off); the flags (bits 0-5) are not
// looked at.
inline constexpr unsigned kMxcsrMask = 0xFFC0;
inline constexpr unsigned kMxcsrOurs = 0x1F80;
#endif

// True when the thread's x87 control word is the libraries' own.
inline bool InOurX87State() noexcept {
#if defined(__x86_64__) || defined(__i386__)
    unsigned short cw;
    asm volatile("fnstcw %0" : "=m"(cw));
    return (cw & kX87Mask) == kX87Ours;
#else
    return true;
#endif
}

// True when the thread's x87 control word and MXCSR are the libraries' own.
inline bool InOurState() noexcept {
#if defined(__x86_64__) || defined(__i386__)
    unsigned short cw;
    unsigned mx;
    asm volatile("fnstcw %0" : "=m"(cw));
    asm volatile("stmxcsr %0" : "=m"(mx));
    return ((cw & kX87Mask) == kX87Ours) & ((mx & kMxcsrMask) == kMxcsrOurs);
#else
    return true;
#endif
}

// Put the thread's floating-point state into ours for the lifetime of the
// object.  When it already is ours (every thread of an ordinary host), this is
// two stores of the control registers and a compare.  Otherwise it saves the
// caller's x87 environment and MXCSR, sets ours, and on destruction puts back
// exactly what the caller had, flags included: the exception flags the call
// raised are dropped, so a host with an exception unmasked gets no trap from
// them, neither in the call nor at its next floating-point instruction.
class Guard {
public:
#if defined(__x86_64__) || defined(__i386__)
    Guard() noexcept : Guard(InOurState()) {}
    ~Guard() noexcept {
        if (__builtin_expect(switched_, 0)) Restore();
    }
#else
    Guard() noexcept {}
#endif
    Guard(const Guard &) = delete;
    Guard &operator=(const Guard &) = delete;

protected:
#if defined(__x86_64__) || defined(__i386__)
    explicit Guard(bool ours) noexcept {
        switched_ = false;
        if (__builtin_expect(!ours, 0)) Switch();
    }
#else
    explicit Guard(bool) noexcept {}
#endif

private:
#if defined(__x86_64__) || defined(__i386__)
    [[gnu::noinline, gnu::cold]] void Switch() noexcept {
        switched_ = true;
        asm volatile("stmxcsr %0" : "=m"(mxcsr_));
        // fnstenv also masks every x87 exception, so nothing pending can trap
        // before ours is loaded.
        asm volatile("fnstenv %0" : "=m"(env_));
        asm volatile("fldcw %0" : : "m"(kX87Set));
        const unsigned ours = kMxcsrOurs;
        asm volatile("ldmxcsr %0" : : "m"(ours));
    }
    [[gnu::noinline, gnu::cold]] void Restore() noexcept {
        // The export's x87 stack is empty by now (its result is in a register
        // of the SSE unit or the integer unit), so the tag word can go back too.
#if defined(__x86_64__)
        asm volatile("fnclex\n\tfldenv %0" : : "m"(env_));
#else
        // A double result of a 32-bit export sits in st(0): keep the stack and
        // put back only the control word.
        asm volatile("fnclex\n\tfldcw %0" : : "m"(env_[0]));
#endif
        asm volatile("ldmxcsr %0" : : "m"(mxcsr_));
    }

    // Left uninitialised: the common case never reads them.
    bool switched_;
    unsigned mxcsr_;
    unsigned short env_[14];   // the 28-byte x87 environment, control word first
#endif
};

// Guard for an export that runs on the x87 unit alone: no instruction of its
// code reads MXCSR's rounding mode, flush-to-zero or denormals-are-zero bits,
// raises an SSE exception or sets an SSE flag, so whatever MXCSR holds gives the
// same bits and no trap, and MXCSR is neither read nor written while the x87
// control word is ours.  When it is not, the switch is Guard's, MXCSR included.
// The one difference from Guard: in a thread whose x87 control word is ours and
// whose MXCSR is not, Guard switches and so drops the x87 flags the call raised;
// GuardX87 cannot tell that thread from one in our state and leaves them raised,
// as every export does in our state.  (Keeping them takes two reads of the status
// word, fnstsw, which cost more than the stmxcsr saved: bench/fpu_guard_bench.)
class GuardX87 : public Guard {
public:
    GuardX87() noexcept : Guard(InOurX87State()) {}
};

template <auto Raw, class G = Guard, class... A>
[[gnu::noinline, gnu::cold]] auto CallSwitched(A... a) noexcept {
    G guard;
    return Raw(a...);
}

// An export's entry point: `return fpu::Call<raw, x87_only>(args...);`.  In our
// state the raw function is jumped to directly (nothing is left to do after it);
// in any other the call goes through a Guard (a GuardX87 where x87_only, whose
// state is ours when the x87 control word is).
template <auto Raw, bool X87Only = false, class... A>
[[gnu::always_inline]] inline auto Call(A... a) noexcept {
    if constexpr (X87Only) {
        if (__builtin_expect(InOurX87State(), 1)) return Raw(a...);
        return CallSwitched<Raw, GuardX87>(a...);
    } else {
        if (__builtin_expect(InOurState(), 1)) return Raw(a...);
        return CallSwitched<Raw>(a...);
    }
}

}  // namespace fpu

#endif
