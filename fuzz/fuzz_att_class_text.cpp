// Arbitrary bytes as an attribute-class text file read into a registry of its own; what reads
// must write back and read again to the same text.
// fuzz-libs: orvoapi
#include "zel_att_class_registry.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

namespace {

std::string written(const ZelAttClassRegistry& reg) {
    int count = 0;
    reg.numClasses(count);
    std::ostringstream out;
    out << count << '\n';
    if (reg.writeClasses(out) != Zel::eOk)
        __builtin_trap();
    return out.str();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string first;
    {
        ZelAttClassRegistry reg;
        std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
        Zel::Status st = reg.readClasses(in);
        if (st != Zel::eOk && st != Zel::eBadFormat)
            __builtin_trap();
        first = written(reg);
    }
    ZelAttClassRegistry again;
    std::istringstream in(first);
    if (again.readClasses(in) != Zel::eOk || written(again) != first)
        __builtin_trap();
    return 0;
}
