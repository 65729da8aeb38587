// Arbitrary bytes as a slide library: its directory, then every slide it names drawn from the
// library served from memory.
// fuzz-libs: brix
#include "bx_slide_library.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace {

void check(bool ok) {
    if (!ok)
        __builtin_trap();
}

// Serves the input under a single name. Each read hands out a fresh copy, so the same library can
// be loaded again.
class OneFile : public bxslide::Files {
public:
    OneFile(const std::uint8_t* data, std::size_t size) : mBytes(data, data + size) {}
    bool read(const std::string& path, std::vector<std::uint8_t>& bytes) override {
        if (path != "fuzz.slb")
            return false;
        bytes = mBytes;
        return true;
    }

private:
    std::vector<std::uint8_t> mBytes;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto directory = bxslide::readLibrary(data, size);
    // The smallest library with a directory is 68 bytes: 32, plus one entry of 36.
    check(size > 67 || !directory);
    if (directory) {
        check(!directory->empty());
        for (std::size_t i = 0; i < directory->size(); ++i) {
            const bxslide::Entry& e = (*directory)[i];
            check(e.name.size() <= 32 && e.name.find('\0') == std::string::npos);
            // Entry i must lie wholly inside the input: the third one (i = 2) ends at 32 + 36 * 3
            // = 140.
            check(32 + 36 * (i + 1) <= size);
            // A nameless entry is accepted only in last place, with its offset at the very end of
            // the data.
            check(!e.name.empty() || (i + 1 == directory->size() && e.offset == size));
        }
    }

    OneFile files(data, size);
    bxslide::LibraryCache cache;
    const int loaded = cache.load(files, "fuzz.slb");
    // The cache must agree with the direct read above on whether these bytes are a library.
    check(loaded == (directory ? 1 : 0));
    if (!loaded)
        return 0;
    // A failed load must also forget the earlier path. The library is then loaded again, since the
    // loop below walks the cache's directory.
    check(cache.load(files, "other.slb") == 0 && cache.path().empty());
    check(cache.load(files, "fuzz.slb") == 1);

    const bxslide::Canvas canvas{
        {0, 0, 64, 48}, 0, [](int c) { return static_cast<bxslide::Colour>(c); }};
    std::size_t drawn = 0;
    for (const bxslide::Entry& e : cache.directory()) {
        // At most 64 slides are drawn, which bounds the time spent on an input with a long
        // directory.
        if (++drawn > 64)
            break;
        std::vector<bxslide::Op> ops;
        const int result = bxslide::loadSlide(files, cache, e.name, canvas, ops);
        // A slide may fail to load, but one that loads must start with the clear.
        check(result == 0 || (!ops.empty() && std::holds_alternative<bxslide::ClearOp>(ops[0])));
    }
    return 0;
}
