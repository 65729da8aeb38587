// bench-libs: brix
// The positional formatter, bounded (xmf_snprintf) and unbounded (xmf_sprintf), against the
// system's vsnprintf on the same formats, numbered and plain: each timed on its own, and the
// three side by side in turns within one run, whose time ratios (less disturbed by a busy
// machine) are printed at the end (goals: at most 1.0 on numbered formats, 1.2 on plain ones).
// With repetitions, the medians.
#include "xmf.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

char gOut[512];

int viaXmf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    int n = xmf_snprintf(gOut, sizeof gOut, format, args);
    va_end(args);
    return n;
}

int viaXmfUnbounded(const char* format, ...) {
    va_list args;
    va_start(args, format);
    int n = xmf_sprintf(gOut, format, args);
    va_end(args);
    return n;
}

int viaSystem(const char* format, ...) {
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(gOut, sizeof gOut, format, args);
    va_end(args);
    return n;
}

using Formatter = int (*)(const char*, ...);

struct Case {
    const char* name;
    const char* format;
    void (*run)(Formatter f, const char* format);
    bool numbered;
};

const Case kCases[] = {
    {"reordered_text", "%2$s: %1$d items",
     [](Formatter f, const char* fmt) { benchmark::DoNotOptimize(f(fmt, 42, "Count")); }, true},
    {"three_strings", "%3$s, %1$s and %2$s",
     [](Formatter f, const char* fmt) {
         benchmark::DoNotOptimize(f(fmt, "first", "second", "third"));
     },
     true},
    {"integers", "%1$d %2$x %3$ld %4$c %5$05u",
     [](Formatter f, const char* fmt) {
         benchmark::DoNotOptimize(f(fmt, -12345, 0xbeefu, 1234567890123L, 'q', 77u));
     },
     true},
    {"star_real", "<%3$*1$.*2$f> mm",
     [](Formatter f, const char* fmt) { benchmark::DoNotOptimize(f(fmt, 10, 3, 3.14159265)); },
     true},
    {"prompt", "Specify %2$s of %1$s <%3$.4f>: ",
     [](Formatter f, const char* fmt) {
         benchmark::DoNotOptimize(f(fmt, "the hole", "the diameter", 12.5));
     },
     true},
    {"literal", "Select objects to include in the named group:",
     [](Formatter f, const char* fmt) { benchmark::DoNotOptimize(f(fmt, 0)); }, false},
    {"plain_ints", "%d %x %ld %c %05u",
     [](Formatter f, const char* fmt) {
         benchmark::DoNotOptimize(f(fmt, -12345, 0xbeefu, 1234567890123L, 'q', 77u));
     },
     false},
    {"plain_reals", "%.2f x %.2f at %g",
     [](Formatter f, const char* fmt) {
         benchmark::DoNotOptimize(f(fmt, 12.345, -0.5, 1234.5678));
     },
     false},
    {"plain_mixed", "%d %s %f",
     [](Formatter f, const char* fmt) { benchmark::DoNotOptimize(f(fmt, 42, "holes", 2.5)); },
     false},
    {"plain_prompt", "Specify %s of %s <%.4f>: ",
     [](Formatter f, const char* fmt) {
         benchmark::DoNotOptimize(f(fmt, "the diameter", "the hole", 12.5));
     },
     false},
};

// Console output plus, at the end, each formatter's time over vsnprintf's for every case.
// The three formatters in turns, a batch of calls each, timed apart; the ratios to vsnprintf
// as counters.
void sideBySide(benchmark::State& state, const Case* c) {
    constexpr int kBatch = 32;
    const Formatter order[] = {viaXmf, viaXmfUnbounded, viaSystem};
    double spent[3] = {0, 0, 0};
    for (auto _ : state) {
        for (int k = 0; k < 3; ++k) {
            auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < kBatch; ++i)
                c->run(order[k], c->format);
            spent[k] +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
    }
    state.counters["snprintf_ratio"] = spent[2] > 0 ? spent[0] / spent[2] : 0;
    state.counters["sprintf_ratio"] = spent[2] > 0 ? spent[1] / spent[2] : 0;
}

// Console output plus, at the end, the side-by-side ratios of every case.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // With repetitions, the median (reported after the runs) is the one kept.
        for (const auto& r : runs) {
            if (r.error_occurred ||
                !(r.run_type == Run::RT_Iteration || r.aggregate_name == "median"))
                continue;
            for (const char* counter : {"snprintf_ratio", "sprintf_ratio"}) {
                auto it = r.counters.find(counter);
                if (it != r.counters.end())
                    mRatios[r.run_name.function_name + "/" + counter] = it->second.value;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-16s %9s %14s %12s %6s\n", "time / vsnprintf", "kind", "xmf_snprintf",
                    "xmf_sprintf", "goal");
        for (const auto& c : kCases) {
            const std::string name = std::string("side_by_side/") + c.name;
            auto bounded = mRatios.find(name + "/snprintf_ratio");
            auto unbounded = mRatios.find(name + "/sprintf_ratio");
            if (bounded == mRatios.end() || unbounded == mRatios.end())
                continue;
            std::printf("%-16s %9s %14.2f %12.2f %6.1f\n", c.name,
                        c.numbered ? "numbered" : "plain", bounded->second, unbounded->second,
                        c.numbered ? 1.0 : 1.2);
        }
    }

private:
    std::map<std::string, double> mRatios;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    for (const auto& c : kCases) {
        // All three must give the same text, or the comparison means nothing.
        c.run(viaSystem, c.format);
        const std::string want = gOut;
        for (Formatter f : {viaXmf, viaXmfUnbounded}) {
            c.run(f, c.format);
            if (want != gOut) {
                std::fprintf(stderr, "%s: \"%s\" but the system gives \"%s\"\n", c.name, gOut,
                             want.c_str());
                return 1;
            }
        }
        const Case* cp = &c;
        const struct {
            const char* prefix;
            Formatter f;
        } sides[] = {{"xmf_snprintf/", viaXmf},
                     {"xmf_sprintf/", viaXmfUnbounded},
                     {"vsnprintf/", viaSystem}};
        for (const auto& side : sides) {
            Formatter f = side.f;
            benchmark::RegisterBenchmark((std::string(side.prefix) + c.name).c_str(),
                                         [cp, f](benchmark::State& state) {
                                             for (auto _ : state)
                                                 cp->run(f, cp->format);
                                         });
        }
        benchmark::RegisterBenchmark((std::string("side_by_side/") + c.name).c_str(),
                                     [cp](benchmark::State& state) { sideBySide(state, cp); });
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
