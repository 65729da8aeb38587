// Arbitrary bytes as a LISP call line: it parses or is refused with a reason, and what parses
// prints.
// fuzz-libs: kvhost
#include "korvsim.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string name, why;
    resbuf* args = nullptr;
    if (korvsim::parseLispCall(text, &name, &args, &why)) {
        if (name.empty())
            __builtin_trap();
        volatile size_t n = korvsim::printLisp(args).size();
        (void)n;
        kds_relrb(args);
    } else if (why.empty() || args) {
        __builtin_trap();
    }
    return 0;
}
