// Arbitrary bytes as a message source: what the compiler takes, the catalog reader gives back
// text for text. The first byte picks the messages per block.
// fuzz-libs: xmfc_lib brix
#include "xmf.h"
#include "xmfc.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

void ignoreError(const char*) {}

// A trap also fires in a build with NDEBUG, where assert would vanish and a mismatch would pass
// unseen.
void check(bool ok) {
    if (!ok)
        __builtin_trap();
}

const std::string& catalogPath() {
    // The process id keeps fuzz processes that run side by side from overwriting each other's
    // catalog.
    static const std::string path = "/tmp/fuzz_xmfc_roundtrip_" + std::to_string(getpid()) + ".xmx";
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    std::string source(reinterpret_cast<const char*>(data + 1), size - 1);
    xmfc::Catalog catalog;
    std::string error;
    if (!xmfc::parseSource(source, "f.msg", catalog, error))
        return 0;
    xmfc::Options options;
    // The remainder plus one stays within 1 to 32, so a block is never asked to hold zero
    // messages; a first byte of 33 gives 2.
    options.perBlock = 1 + data[0] % 32;
    std::vector<uint8_t> bytes;
    if (!xmfc::buildCatalog(catalog, options, bytes, error))
        return 0;
    const std::string& path = catalogPath();
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 0;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    check(xmf_open(path.c_str(), ignoreError) != -1);
    for (const auto& module : catalog) {
        for (const auto& message : module.second) {
            // No text has length -1, so a reader that leaves the length unset fails the check
            // below.
            int length = -1;
            const char* text = xmf_get_message(module.first, message.first, &length);
            // The null test comes first because comparing a std::string with a null pointer is
            // undefined.
            check(text && message.second == text);
            check(length == static_cast<int>(message.second.size()));
        }
    }
    xmf_close();
    std::remove(path.c_str());
    return 0;
}
