// A routed API call through the whole road (transaction bracket, application lookup,
// implementation call) against a direct virtual call of the same implementation, with 1, 10 and
// 100 applications registered; "vs_direct" is the routed call's time over the direct call's.
// Inside a transaction the road opens none: what is left is the road's own cost; the lookup
// alone is measured as well.
// bench-libs: orvoapi
#include "korvsim.h"
#include "kvmesim.h"
#include "zel_appmgr.h"
#include "zel_functable.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

// The implementation both ways reach: it reads the key and writes the answer.
struct Answer {
    virtual ~Answer() = default;
    virtual Zel::Status isKeyNull(ZelObjectKey* key, int& isNull) = 0;
};
struct KeyAnswer : Answer {
    Zel::Status isKeyNull(ZelObjectKey* key, int& isNull) override {
        isNull = key->imp() == nullptr;
        return Zel::eOk;
    }
};
KeyAnswer gAnswer;
// Read anew on every call, so the call stays virtual.
Answer* volatile gTarget = &gAnswer;

Zel::Status routedImpl(ZelObjectKey* key, int& isNull) {
    return gTarget->isKeyNull(key, isNull);
}

double directNanos(ZelObjectKey* key) {
    constexpr int kCalls = 1 << 20;
    int isNull = 0;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kCalls; ++i) {
        benchmark::DoNotOptimize(gTarget->isKeyNull(key, isNull));
        benchmark::ClobberMemory();
    }
    std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
    return took.count() / kCalls;
}

void BM_DirectVirtualCall(benchmark::State& state) {
    ZelPointKey key;
    int isNull = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(gTarget->isKeyNull(&key, isNull));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DirectVirtualCall);

// The key belongs to the last of the registered applications.
void routed(benchmark::State& state, bool inTransaction) {
    korvsim::reset();
    kvmesim::reset();
    ZelAppMgr::initialize();
    long app = 0;
    for (int64_t i = 1; i < state.range(0); ++i)
        ZelAppMgr::getAppId(("App" + std::to_string(i)).c_str(), app);
    registerImp_zelIsKeyNull(&routedImpl, app);
    if (inTransaction)
        kvmesim::forceTransactionState(0);
    ZelPointKey key;
    key.setAppId(app);
    const double direct = directNanos(&key);
    int isNull = 0;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        benchmark::DoNotOptimize(zelIsKeyNull(&key, isNull));
        benchmark::ClobberMemory();
    }
    std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
    state.counters["vs_direct"] = took.count() / static_cast<double>(state.iterations()) / direct;
    state.counters["applications"] = static_cast<double>(state.range(0));
    ZelAppMgr::destroy();
    kvmesim::reset();
}

void BM_RoutedCall(benchmark::State& state) {
    routed(state, false);
}
BENCHMARK(BM_RoutedCall)->Arg(1)->Arg(10)->Arg(100);

void BM_RoutedCallInsideTransaction(benchmark::State& state) {
    routed(state, true);
}
BENCHMARK(BM_RoutedCallInsideTransaction)->Arg(1)->Arg(10)->Arg(100);

// The lookup of (function, application) alone, for the last of the applications.
void BM_Lookup(benchmark::State& state) {
    ZelAppMgr::initialize();
    long app = 0;
    for (int64_t i = 1; i < state.range(0); ++i)
        ZelAppMgr::getAppId(("App" + std::to_string(i)).c_str(), app);
    long funcId = -1;
    for (int64_t f = 0; f < 50; ++f) {
        funcId = ZelAppMgr::getNextFuncId();
        ZelAppMgr::registerImpFunc(funcId, app, reinterpret_cast<ZelAppMgr::ImpFunc>(&routedImpl));
    }
    ZelAppMgr::ImpFunc found = nullptr;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ZelAppMgr::getImpFunc(funcId, app, found));
        benchmark::DoNotOptimize(found);
    }
    state.counters["applications"] = static_cast<double>(state.range(0));
    ZelAppMgr::destroy();
}
BENCHMARK(BM_Lookup)->Arg(1)->Arg(10)->Arg(100);

} // namespace

BENCHMARK_MAIN();
