// The entry guards of fpu_control.hpp, on a function that runs on the x87 unit alone,
// in the thread states a host may set.
#include <gtest/gtest.h>

#include <cstring>

#include "frame/fpu_control.hpp"

#if defined(__x86_64__) || defined(__i386__)
namespace {

// 1 + (2^-53 + 2^-105): rounded to 64 bits and then to 53 it is 1 (the tie goes to
// even), rounded to 53 bits at once 1 + 2^-52; the other rounding modes move it too.
[[gnu::noinline]] double x87_sum(double x, double y) { return static_cast<double>(static_cast<long double>(x) + y); }
const double kX = 1.0, kY = 0x1.0000000000001p-53;

struct Regs {
    unsigned short cw, flags;   // x87 control word, x87 exception flags
    unsigned mxcsr;
    bool operator==(const Regs &) const = default;
};

Regs regs() {
    Regs r;
    asm volatile("fnstcw %0" : "=m"(r.cw));
    asm volatile("fnstsw %0" : "=m"(r.flags));
    asm volatile("stmxcsr %0" : "=m"(r.mxcsr));
    r.flags &= 0x3F;
    return r;
}

void set_regs(unsigned short cw, unsigned mxcsr) {
    asm volatile("fnclex\n\tfldcw %0" : : "m"(cw));
    asm volatile("ldmxcsr %0" : : "m"(mxcsr));
}

template <bool X87Only>
double call_in(unsigned short cw, unsigned mxcsr, Regs &before, Regs &after) {
    set_regs(cw, mxcsr);
    before = regs();
    volatile double r = fpu::Call<x87_sum, X87Only>(kX, kY);
    after = regs();
    set_regs(fpu::kX87Set, fpu::kMxcsrOurs);
    return r;
}

struct State {
    const char *name;
    unsigned short cw;
    unsigned mxcsr;
};

const State kStates[] = {
    {"ours", 0x037F, 0x1F80},
    {"53-bit precision", 0x027F, 0x1F80},
    {"every x87 exception unmasked", 0x0340, 0x1F80},
    {"rounding upward", 0x0B7F, 0x1F80},
    {"every SSE exception unmasked, SSE rounding toward zero", 0x037F, 0x6000},
    {"flush-to-zero and denormals-are-zero, SSE flags raised", 0x037F, 0x9FFF},
};

// Both guards give our state's bits and the caller's control words, MXCSR flags
// included, back.  The x87-only guard neither reads nor writes MXCSR: where only
// MXCSR differs from ours it does not switch, so the x87 flag the sum raises stays,
// where the full guard drops it.
TEST(EntryGuard, SameBitsAndStateBackInEveryThreadState) {
    Regs b, a;
    const double ours = call_in<false>(0x037F, 0x1F80, b, a);
    ASSERT_EQ(ours, 1.0);
    for (const State &s : kStates) {
        SCOPED_TRACE(s.name);
        const bool x87_ours = (s.cw & fpu::kX87Mask) == fpu::kX87Ours;
        for (const bool x87_only : {false, true}) {
            SCOPED_TRACE(x87_only ? "x87-only guard" : "full guard");
            const double r = x87_only ? call_in<true>(s.cw, s.mxcsr, b, a) : call_in<false>(s.cw, s.mxcsr, b, a);
            EXPECT_EQ(std::memcmp(&r, &ours, sizeof r), 0) << r;
            EXPECT_EQ(a.cw, b.cw);
            EXPECT_EQ(a.mxcsr, b.mxcsr);
            const bool full_switches = !x87_ours || (s.mxcsr & fpu::kMxcsrMask) != fpu::kMxcsrOurs;
            const bool switches = x87_only ? !x87_ours : full_switches;
            // the inexact sum raises the precision flag unless the guard puts the flags back
            EXPECT_EQ(a.flags, switches ? b.flags : (b.flags | 0x20));
        }
    }
}

// The caller's own x87 flags survive a switched call, and none is added.
TEST(EntryGuard, CallersX87FlagsComeBackFromASwitchedCall) {
    for (const bool x87_only : {false, true}) {
        SCOPED_TRACE(x87_only ? "x87-only guard" : "full guard");
        set_regs(0x027F, 0x1F80);
        double pi;
        asm volatile("fldpi\n\tfstpl %0" : "=m"(pi));   // rounding pi raises the precision flag
        const Regs before = regs();
        ASSERT_EQ(before.flags & 0x20, 0x20);
        volatile double r = x87_only ? fpu::Call<x87_sum, true>(0.0, 0.0) : fpu::Call<x87_sum>(0.0, 0.0);
        (void)r;
        EXPECT_EQ(regs(), before);
        set_regs(fpu::kX87Set, fpu::kMxcsrOurs);
    }
}

}  // namespace
#endif
