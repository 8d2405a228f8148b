/* calvora-demo: load libcalvora by name and call a few exports.
 *
 *   calvora-demo [PATH-TO-libcalvora.so]
 *
 * Without a path the library is looked for next to the program, then by the
 * system's loader path. */
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* An explicit path is tried alone, with no fallback. A program name without a slash, as when the
   shell found it through PATH, goes straight to the loader's own search. */
static void *open_library(const char *argv0, const char *explicit_path) {
    if (explicit_path) return dlopen(explicit_path, RTLD_NOW | RTLD_LOCAL);
    char path[4096];
    const char *slash = strrchr(argv0, '/');
    /* The 32 spare bytes cover the slash, the 13 letters of the library name and its final null,
       so neither copy can run past path. */
    if (slash && (size_t)(slash - argv0) + 32 < sizeof path) {
        memcpy(path, argv0, (size_t)(slash - argv0) + 1);
        strcpy(path + (slash - argv0) + 1, "libcalvora.so");
        void *h = dlopen(path, RTLD_NOW | RTLD_LOCAL);
        if (h) return h;
    }
    return dlopen("libcalvora.so", RTLD_NOW | RTLD_LOCAL);
}

/* Exits with status 1 on a missing export, so main can cast and call each result without a null
   check. */
static void *need(void *lib, const char *name) {
    void *f = dlsym(lib, name);
    if (!f) {
        fprintf(stderr, "calvora-demo: the library has no export %s\n", name);
        exit(1);
    }
    return f;
}

int main(int argc, char **argv) {
    void *lib = open_library(argv[0], argc > 1 ? argv[1] : NULL);
    if (!lib) {
        fprintf(stderr, "calvora-demo: cannot load libcalvora: %s\n", dlerror());
        return 1;
    }
    /* dlsym returns an untyped pointer, so these casts are the only statement of each signature. A
       wrong type here would compile and then misbehave at the call. */
    double (*eps)(void) = (double (*)(void))need(lib, "Epsilon");
    double (*round_)(double, int32_t) = (double (*)(double, int32_t))need(lib, "Round");
    double (*pi)(void) = (double (*)(void))need(lib, "Pi");
    int32_t (*mod)(double, double) = (int32_t (*)(double, double))need(lib, "Mod");
    int32_t (*quot)(double, double) = (int32_t (*)(double, double))need(lib, "Quot");

    printf("Epsilon()          = %.17g\n", eps());
    printf("Pi()               = %.17g\n", pi());
    printf("Round(2.675, 2)    = %.17g\n", round_(2.675, 2));
    printf("Round(-2.5, 0)     = %.17g\n", round_(-2.5, 0));
    printf("Mod(-7, 3)         = %d\n", (int)mod(-7, 3));
    printf("Quot(7.6, 2)       = %d\n", (int)quot(7.6, 2));
    /* The function pointers must not be called after this. */
    dlclose(lib);
    return 0;
}
