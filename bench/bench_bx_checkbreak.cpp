// The break check as a long loop calls it: once per item, with no break asked for.
// bench-libs: brix
#include "bx_util.h"
#include "korvsim.h"
#include "kvtime.h"

#include <benchmark/benchmark.h>

namespace {

// Before the spinner starts: the clock is read and the host asked for a break on every call.
void BM_CheckBreak(benchmark::State& state) {
    korvsim::reset();
    kvcrtsim::setClock(1000);
    Bx_Util::SetProcessTimerOn();
    Bx_Util::ResetBreakFlag();
    for (auto _ : state)
        benchmark::DoNotOptimize(Bx_Util::CheckBreak());
    kvcrtsim::useRealClock();
}
BENCHMARK(BM_CheckBreak);

// With the timer off only the host is asked.
void BM_CheckBreakTimerOff(benchmark::State& state) {
    korvsim::reset();
    Bx_Util::SetProcessTimerOff();
    Bx_Util::ResetBreakFlag();
    for (auto _ : state)
        benchmark::DoNotOptimize(Bx_Util::CheckBreak());
    Bx_Util::SetProcessTimerOn();
}
BENCHMARK(BM_CheckBreakTimerOff);

} // namespace

BENCHMARK_MAIN();
