// Data versions of the engine's modules: three 8-bit numbers and a 16-bit build, a.b.c/build.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// A plain value of four numbers, all 0 by default, so an unset version is equal to 0.0.0/0. Only
// equality is defined: versions have no order here, and a difference in the build alone already
// makes two of them unequal.
class KvMeVersion {
public:
    constexpr KvMeVersion() = default;
    constexpr KvMeVersion(uint8_t a, uint8_t b, uint8_t c, uint16_t build)
        : mA(a), mB(b), mC(c), mBuild(build) {}

    constexpr uint8_t a() const { return mA; }
    constexpr uint8_t b() const { return mB; }
    constexpr uint8_t c() const { return mC; }
    constexpr uint16_t build() const { return mBuild; }
    void set(uint8_t a, uint8_t b, uint8_t c, uint16_t build) {
        mA = a;
        mB = b;
        mC = c;
        mBuild = build;
    }

    // All four numbers.
    constexpr bool operator==(const KvMeVersion& v) const {
        return mA == v.mA && mB == v.mB && mC == v.mC && mBuild == v.mBuild;
    }
    constexpr bool operator!=(const KvMeVersion& v) const { return !(*this == v); }

    // "2.0.0/6"
    std::string text() const {
        // The longest text, "255.255.255/65535", takes 17 characters and the closing null, so 32
        // bytes cannot be overrun or cut it short.
        char buf[32];
        std::snprintf(buf, sizeof buf, "%u.%u.%u/%u", unsigned(mA), unsigned(mB), unsigned(mC),
                      unsigned(mBuild));
        return buf;
    }

private:
    uint8_t mA = 0, mB = 0, mC = 0;
    uint16_t mBuild = 0;
};
