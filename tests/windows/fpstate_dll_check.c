/* tests/windows/fpstate_dll_check.c: the guard of every export, seen from a Windows thread
 *
 * New Windows threads start with 53-bit x87 precision.  The program loads calvora.dll,
 * calls Round(2.675, 2) on the loading thread, then on a new thread: as it starts,
 * with 53-bit precision set explicitly, and with divide-by-zero unmasked (x87 and
 * SSE), where Div(1, 0) must give inf without a trap.  Every call must leave the
 * thread's control word and MXCSR as they were.  Exit status 0 when all hold.
 *
 *   x86_64-w64-mingw32-gcc -O2 tests/windows/fpstate_dll_check.c -o fpstate_dll_check.exe
 *   cp build-windows/calvora/calvora.dll . && wine64 fpstate_dll_check.exe [path\to\calvora.dll]
 */
#include <windows.h>
#include <math.h>
#include <stdio.h>

typedef double (*D2)(double, double);
typedef double (*DI)(double, int);
static D2 Div;
static DI Round;
static int failures;

static void set_state(unsigned short cw, unsigned mx) {
    __asm__ volatile("fnclex\n\tfldcw %0" : : "m"(cw));
    __asm__ volatile("ldmxcsr %0" : : "m"(mx));
}
static void get_state(unsigned short *cw, unsigned *mx) {
    __asm__ volatile("fnstcw %0" : "=m"(*cw));
    __asm__ volatile("stmxcsr %0" : "=m"(*mx));
}

static void expect(const char *what, double got, double want, unsigned short cw0, unsigned mx0) {
    unsigned short cw;
    unsigned mx;
    get_state(&cw, &mx);
    const int ok = got == want && cw == cw0 && mx == mx0;
    printf("%s %s = %.17g, control word 0x%04X, MXCSR 0x%04X\n", ok ? "ok  " : "FAIL", what, got, cw, mx);
    failures += !ok;
}

static DWORD WINAPI thread_main(LPVOID unused) {
    unsigned short cw;
    unsigned mx;
    (void)unused;
    get_state(&cw, &mx);
    printf("a new thread starts with control word 0x%04X, MXCSR 0x%04X\n", cw, mx);
    expect("Round(2.675, 2) as the thread starts", Round(2.675, 2), 2.67, cw, mx);
    set_state(0x027F, 0x1F80);
    expect("Round(2.675, 2) at 53 bits", Round(2.675, 2), 2.67, 0x027F, 0x1F80);
    set_state(0x037B, 0x1D80);
    const double d = Div(1, 0);
    expect("Div(1, 0) with divide-by-zero unmasked", d, HUGE_VAL, 0x037B, 0x1D80);
    set_state(0x027F, 0x1F80);
    return 0;
}

int main(int argc, char **argv) {
    HMODULE h = LoadLibraryA(argc > 1 ? argv[1] : "calvora.dll");
    if (!h) {
        printf("cannot load %s\n", argc > 1 ? argv[1] : "calvora.dll");
        return 2;
    }
    Div = (D2)GetProcAddress(h, "Div");
    Round = (DI)GetProcAddress(h, "Round");
    if (!Div || !Round) return 2;
    printf("loading thread: Round(2.675, 2) = %.17g\n", Round(2.675, 2));
    HANDLE t = CreateThread(NULL, 0, thread_main, NULL, 0, NULL);
    WaitForSingleObject(t, INFINITE);
    return failures ? 1 : 0;
}
