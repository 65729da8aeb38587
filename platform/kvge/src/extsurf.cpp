// External bounded surfaces and their file form.
#include "kvge.h"

#include <cstdint>

bool KvGeExternalBoundedSurface::isEqualTo(const KvGeEntity3d& other, const KvGeTol&) const {
    const auto* o = dynamic_cast<const KvGeExternalBoundedSurface*>(&other);
    return o && o->mData == mData;
}

namespace {

const int kInvalid = 3;
// Larger counts are bad data, not a surface.
const uint32_t kMaxBytes = 1u << 26;

} // namespace

// The count of bytes, then the bytes four to an unsigned long, the first in the lowest byte.
int KvGeFileIO::outFields(KvGeFiler* f, const KvGeExternalBoundedSurface& s,
                          const KvGeLibVersion&) {
    if (!f)
        return kInvalid;
    const std::string& data = s.externalData();
    if (data.size() > kMaxBytes)
        return kInvalid;
    if (int es = f->writeULong(static_cast<uint32_t>(data.size())))
        return es;
    for (size_t i = 0; i < data.size(); i += 4) {
        uint32_t word = 0;
        for (size_t k = 0; k < 4 && i + k < data.size(); ++k)
            word |= static_cast<uint32_t>(static_cast<unsigned char>(data[i + k])) << (8 * k);
        if (int es = f->writeULong(word))
            return es;
    }
    return 0;
}

int KvGeFileIO::inFields(KvGeFiler* f, KvGeExternalBoundedSurface& s, const KvGeLibVersion&) {
    if (!f)
        return kInvalid;
    uint32_t n = 0;
    if (int es = f->readULong(&n))
        return es;
    if (n > kMaxBytes)
        return kInvalid;
    std::string data;
    data.reserve(n);
    for (uint32_t i = 0; i < n; i += 4) {
        uint32_t word = 0;
        if (int es = f->readULong(&word))
            return es;
        for (uint32_t k = 0; k < 4 && i + k < n; ++k)
            data.push_back(static_cast<char>((word >> (8 * k)) & 0xff));
    }
    s.setExternalData(std::move(data));
    return 0;
}
