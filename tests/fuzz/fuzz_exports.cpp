// tests/fuzz/fuzz_exports.cpp: any export of either library, with any arguments
//
// The first two bytes pick the export by index over the whole export table; the rest
// are its arguments (see call_rig.hpp).  A broken promise prints the call and aborts.
#include <cinttypes>
#include <cstdlib>

#include "call_rig.hpp"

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
    std::abort();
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
    const rig::Case c = rig::decode(exports_table::kExports[index], fn, in, rig::Limits{});
    if (std::getenv("CALVORA_FUZZ_SHOW")) {   // name the call before making it (slow inputs)
        print(c);
        std::fprintf(stderr, "\n");
    }
    const rig::Value r = rig::call(c);
    const std::string broken = rig::check(c, r);
    if (!broken.empty()) report(c, r, broken);
    return 0;
}
