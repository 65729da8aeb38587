// Arbitrary bytes as a resource library's text: read it, and read back each dialog template
// from the bytes a resource holds.
// fuzz-libs: kvwin32
#include "kvwin32.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    kvwin32sim::ResourceLibrary lib;
    std::string why;
    if (!kvwin32sim::parseResourceLibrary(text, &lib, &why)) {
        if (why.compare(0, 5, "line ") != 0)
            std::abort();
    } else {
        for (const auto& d : lib.dialogs) {
            std::string bytes = kvwin32sim::dialogTemplateBytes(d);
            kvwin32sim::DialogTemplate again;
            if (!kvwin32sim::parseDialogTemplate(bytes.data(), bytes.size(), &again, &why) ||
                kvwin32sim::dialogTemplateBytes(again) != bytes)
                std::abort();
        }
    }
    // The bytes as a template in memory, bounded by their size.
    kvwin32sim::DialogTemplate d;
    kvwin32sim::parseDialogTemplate(data, size, &d, &why);
    return 0;
}
