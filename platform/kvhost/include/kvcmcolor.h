// The host's colour value: by layer, by block or a colour index.
#pragma once

#include "korv.h"

#include <cstdint>

class KvCmColor {
public:
    // By layer.
    KvCmColor() = default;
    // 0 by block, 256 by layer, 1 to 255 a colour; eInvalidInput otherwise (unchanged).
    Korv::ErrorStatus setColorIndex(uint16_t index) {
        if (index > 256)
            return Korv::eInvalidInput;
        mIndex = index;
        return Korv::eOk;
    }
    uint16_t colorIndex() const { return mIndex; }
    void setByLayer() { mIndex = 256; }
    void setByBlock() { mIndex = 0; }
    bool isByLayer() const { return mIndex == 256; }
    bool isByBlock() const { return mIndex == 0; }
    bool operator==(const KvCmColor& o) const { return mIndex == o.mIndex; }
    bool operator!=(const KvCmColor& o) const { return !(*this == o); }

private:
    uint16_t mIndex = 256;
};
