// tests/fuzz/replay_main.cpp: runs a fuzz target over the files of the given folders
//
// Without libFuzzer: the ordinary test suite replays the seed corpus and the cases
// that once failed, under whatever sanitizers the build uses.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

int main(int argc, char **argv) {
    LLVMFuzzerInitialize(&argc, &argv);
    size_t runs = 0;
    for (int i = 1; i < argc; ++i) {
        if (!std::filesystem::is_directory(argv[i])) continue;
        for (const auto &f : std::filesystem::directory_iterator(argv[i])) {
            if (!f.is_regular_file()) continue;
            std::ifstream in(f.path(), std::ios::binary);
            std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // An exact-size copy, so that reads past the input are caught.
            std::vector<uint8_t> data(bytes.begin(), bytes.end());
            data.shrink_to_fit();
            LLVMFuzzerTestOneInput(data.data(), data.size());
            ++runs;
        }
    }
    std::fprintf(stderr, "%zu inputs replayed\n", runs);
    return runs ? 0 : 1;
}
