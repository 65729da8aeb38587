/*
 * Answers the time from the system clock until a time is set; advancing an unset clock first fixes
 * it at the current system time.
 */
#include "kvtime.h"

namespace {
bool gFixed = false;
time_t gNow = 0;
} // namespace

time_t kvcrt_time(time_t* out) {
    time_t t = gFixed ? gNow : std::time(nullptr);
    if (out)
        *out = t;
    return t;
}

namespace kvcrtsim {
void setClock(time_t t) {
    gFixed = true;
    gNow = t;
}
void advanceClock(long seconds) {
    if (!gFixed)
        setClock(std::time(nullptr));
    gNow += seconds;
}
void useRealClock() { gFixed = false; }
} // namespace kvcrtsim
