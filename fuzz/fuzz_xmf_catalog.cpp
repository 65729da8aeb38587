// Arbitrary bytes as a compiled message catalog: open it and fetch a few messages.
// fuzz-libs: brix
#include "xmf.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

int gErrors = 0;
void recordError(const char* text) {
    gErrors += text[0] != '\0';
}

const std::string& catalogPath() {
    static const std::string path = "/tmp/fuzz_xmf_catalog_" + std::to_string(getpid()) + ".xmx";
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = catalogPath();
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    if (xmf_open(path.c_str(), recordError) != -1) {
        static const int kPairs[][2] = {{4, 1}, {4, 2},  {4, 10}, {4, 11}, {4, 1},  {5, 1},
                                        {6, 3}, {0, 1},  {4, 0},  {4, -1}, {9, 99}, {4, 45},
                                        {1, 1}, {2, 30}, {3, 7},  {4, 2},  {-1, 1}, {4, 32767}};
        // Twice, with and without the length: the second round takes the quick path.
        for (int round = 0; round < 2; ++round) {
            int i = 0;
            for (const auto& p : kPairs) {
                int length = 0;
                int* lengthOut = (i++ + round) % 2 ? &length : nullptr;
                const char* text = xmf_get_message(p[0], p[1], lengthOut);
                if (text) {
                    volatile size_t n = std::strlen(text); // the text ends inside the block
                    (void)n;
                }
            }
        }
    }
    xmf_close();
    std::remove(path.c_str());
    // Not open any more: a returning handler gets "" back.
    const char* after = xmf_get_message(4, 1, nullptr);
    if (!after || after[0] != '\0')
        __builtin_trap();
    return 0;
}
