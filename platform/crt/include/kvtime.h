// Runtime-library stand-in: the clock.
#pragma once

#include <ctime>

// The current time as the runtime's time() gives it; tests can set it.
time_t kvcrt_time(time_t* out);

namespace kvcrtsim {
// From now on the clock gives this time until advanced or set again.
void setClock(time_t t);
void advanceClock(long seconds);
// Back to the system clock.
void useRealClock();
} // namespace kvcrtsim
