// The editor's unit conversions: a text the readers take gives a finite number, and what the
// writers write reads back to the same text. The first byte picks the unit and precision, the
// rest is the text (and, as 8 bytes, a number to write).
// fuzz-libs: kvhost
#include "korvsim.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

void check(bool ok) {
    if (!ok)
        __builtin_trap();
}

void angleRoundTrip(double radians, int unit, int prec) {
    char text[KDS_MAX_NUMBER], again[KDS_MAX_NUMBER];
    if (kds_angtos(radians, unit, prec, text) != KV_NORM)
        return;
    double back = 0;
    check(kds_angtof(text, unit, &back) == KV_NORM && std::isfinite(back));
    if (std::fpclassify(back) == FP_SUBNORMAL)
        return;
    check(kds_angtos(back, unit, prec, again) == KV_NORM && std::strcmp(text, again) == 0);
}

void distanceRoundTrip(double value, int unit, int prec) {
    char text[KDS_MAX_NUMBER], again[KDS_MAX_NUMBER];
    if (kds_rtos(value, unit, prec, text) != KV_NORM)
        return;
    double back = 0;
    check(kds_distof(text, unit, &back) == KV_NORM && std::isfinite(back));
    // A subnormal number holds fewer digits than the text shows, so the text is its nearest
    // neighbour, not itself: it reads back, but need not write the same text again.
    if (std::fpclassify(back) == FP_SUBNORMAL)
        return;
    check(kds_rtos(back, unit, prec, again) == KV_NORM && std::strcmp(text, again) == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    int angleUnit = data[0] % 5;
    int linearUnit = 1 + (data[0] >> 3) % 2;
    int prec = (data[0] >> 4) % 9;
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    double v = 0;
    if (kds_angtof(text.c_str(), angleUnit, &v) == KV_NORM) {
        check(std::isfinite(v));
        angleRoundTrip(v, angleUnit, prec);
    }
    if (kds_distof(text.c_str(), linearUnit, &v) == KV_NORM) {
        check(std::isfinite(v));
        distanceRoundTrip(v, linearUnit, prec);
    }
    if (size >= 9) {
        double d;
        std::memcpy(&d, data + 1, sizeof d);
        angleRoundTrip(d, angleUnit, prec);
        distanceRoundTrip(d, linearUnit, prec);
    }
    return 0;
}
