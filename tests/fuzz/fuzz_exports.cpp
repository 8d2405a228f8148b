// tests/fuzz/fuzz_exports.cpp: any export of either library, with any arguments
//
// The first two bytes pick the export by index over the whole export table; the rest
// are its arguments (see call_rig.hpp).  After the rig's own checks come the relations
// of metamorphic.hpp.  A broken promise prints the call and aborts.
//
// CALVORA_FUZZ_UNCAPPED=1 lifts the caps on the shapes and degrees of the costly
// distributions (the uncapped configuration, run with a per-call time limit).
#include <cinttypes>
#include <cstdlib>
#include <map>
#include <string>

#include "call_rig.hpp"
#include "metamorphic.hpp"

namespace {

const rig::Library &library() {
    static const rig::Library lib(CALVORA_LIB, NORVALE_LIB);
    return lib;
}

void print(const rig::Case &c) {
    std::fprintf(stderr, "%s:", c.e->name);
    for (int i = 0; i < c.e->nparams; ++i) {
        const rig::Value v = c.args[i];
        switch (c.e->params[i]) {
        case rig::Kind::Double: std::fprintf(stderr, " %s=%.17g", c.e->param_names[i], v.d); break;
        case rig::Kind::Float: std::fprintf(stderr, " %s=%.9g", c.e->param_names[i], double{v.f}); break;
        case rig::Kind::UInt64: std::fprintf(stderr, " %s=%" PRIu64, c.e->param_names[i], v.u); break;
        case rig::Kind::Int8:
        case rig::Kind::Int32:
        case rig::Kind::Int64: std::fprintf(stderr, " %s=%" PRId64, c.e->param_names[i], v.i); break;
        default: std::fprintf(stderr, " %s=<%zu bytes>", c.e->param_names[i], c.blocks[i] ? c.blocks[i]->size : 0);
        }
    }
}

void report(const rig::Case &c, rig::Value r, const std::string &what) {
    print(c);
    std::fprintf(stderr, " -> %.17g / %" PRId64 ": %s\n", r.d, r.i, what.c_str());
}

// CALVORA_FUZZ_SURVEY=DIR: a broken relation of metamorphic.hpp is printed and its input
// kept as DIR/<check>.<export>.<n> (the first 40 of each pair), and the run goes on, so
// that one run lists what every check finds.  Broken promises of the rig still abort.
bool survey(const std::string &what, const char *name, const uint8_t *data, size_t size) {
    static const char *dir = std::getenv("CALVORA_FUZZ_SURVEY");
    if (!dir || !*dir) return false;
    const std::string check = what.substr(0, what.find(':'));
    bool relation = false;
    for (const meta::Check &k : meta::checks()) relation |= check == k.name;
    if (!relation) return false;
    static std::map<std::string, int> seen;
    const std::string key = check + "." + name;
    const int n = seen[key]++;
    if (n < 40) {
        const std::string path = std::string(dir) + "/" + key + "." + std::to_string(n);
        if (FILE *f = std::fopen(path.c_str(), "wb")) {
            std::fwrite(data, 1, size, f);
            std::fclose(f);
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    rig::silence_stdout();
    library();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const rig::Library &lib = library();
    rig::Bytes in(data, size);
    const size_t index = in.bits(2) % exports_table::kExportCount;
    void *fn = lib.fns[index];
    if (!fn) return 0;
    static const rig::Limits limits = [] {
        rig::Limits l;
        const char *u = std::getenv("CALVORA_FUZZ_UNCAPPED");
        l.cap_shapes = !(u && *u && *u != '0');
        return l;
    }();
    static const meta::Env env(lib);
    const rig::Case c = rig::decode(exports_table::kExports[index], fn, in, limits);
    if (std::getenv("CALVORA_FUZZ_SHOW")) {   // name the call before making it (slow inputs)
        print(c);
        std::fprintf(stderr, "\n");
    }
    const rig::Value r = rig::call(c);
    std::string broken = rig::check(c, r);
    if (broken.empty()) broken = meta::run_all(env, c, r);
    if (!broken.empty()) {
        report(c, r, broken);
        if (!survey(broken, c.e->name, data, size)) std::abort();
    }
    return 0;
}
