// External bounded surfaces of the solid-reference library from arbitrary bytes, as a snapshot
// read back from a drawing holds them: comparing them must refuse or compare without fault.
// fuzz-libs: grefsolid
#define KV_GREFSOLID_BUILD
#include "grefsolid.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {
volatile int gSink;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    KvGeExternalBoundedSurface a(bytes);
    // The same face written again differs in its last byte only.
    KvGeExternalBoundedSurface b(bytes + "\n");
    gSink = areXBndSurfacesEqual(a, b) + areXBndSurfacesEqual(b, a);
    KvGeExternalBoundedSurface* c = getNewDefaultXBndSurface();
    assignXBndSurface(a, *c);
    gSink = areXBndSurfacesEqual(*c, a);
    deleteXBndSurface(c);
    return 0;
}
