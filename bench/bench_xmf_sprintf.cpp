// bench-libs: brix
// The positional formatter against the system's vsnprintf on the same numbered formats; prints
// the time ratio of each pair at the end (goal: at most 1.5).
#include "xmf.h"

#include <benchmark/benchmark.h>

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
};

const Case kCases[] = {
    {"reordered_text", "%2$s: %1$d items",
     [](Formatter f, const char* fmt) { benchmark::DoNotOptimize(f(fmt, 42, "Count")); }},
    {"three_strings", "%3$s, %1$s and %2$s",
     [](Formatter f, const char* fmt) {
         benchmark::DoNotOptimize(f(fmt, "first", "second", "third"));
     }},
    {"integers", "%1$d %2$x %3$ld %4$c %5$05u",
     [](Formatter f, const char* fmt) {
         benchmark::DoNotOptimize(f(fmt, -12345, 0xbeefu, 1234567890123L, 'q', 77u));
     }},
    {"star_real", "<%3$*1$.*2$f> mm",
     [](Formatter f, const char* fmt) { benchmark::DoNotOptimize(f(fmt, 10, 3, 3.14159265)); }},
    {"prompt", "Specify %2$s of %1$s <%3$.4f>: ",
     [](Formatter f, const char* fmt) {
         benchmark::DoNotOptimize(f(fmt, "the hole", "the diameter", 12.5));
     }},
    {"literal", "Select objects to include in the named group:",
     [](Formatter f, const char* fmt) { benchmark::DoNotOptimize(f(fmt, 0)); }},
};

// Console output plus, at the end, xmf_snprintf time over vsnprintf time for every case.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // With repetitions, the median (reported after the runs) is the one kept.
        for (const auto& r : runs)
            if (!r.error_occurred &&
                (r.run_type == Run::RT_Iteration || r.aggregate_name == "median"))
                mTimes[r.run_name.str()] = r.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\nxmf_snprintf / vsnprintf (goal <= 1.5):\n");
        for (const auto& c : kCases) {
            auto xmf = mTimes.find(std::string("xmf_snprintf/") + c.name);
            auto sys = mTimes.find(std::string("vsnprintf/") + c.name);
            if (xmf != mTimes.end() && sys != mTimes.end() && sys->second > 0)
                std::printf("  %-16s %6.2f\n", c.name, xmf->second / sys->second);
        }
    }

private:
    std::map<std::string, double> mTimes;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    for (const auto& c : kCases) {
        // Both must give the same text, or the comparison means nothing.
        c.run(viaXmf, c.format);
        std::string mine = gOut;
        c.run(viaSystem, c.format);
        if (mine != gOut) {
            std::fprintf(stderr, "%s: \"%s\" but the system gives \"%s\"\n", c.name, mine.c_str(),
                         gOut);
            return 1;
        }
        const Case* cp = &c;
        benchmark::RegisterBenchmark((std::string("xmf_snprintf/") + c.name).c_str(),
                                     [cp](benchmark::State& state) {
                                         for (auto _ : state)
                                             cp->run(viaXmf, cp->format);
                                     });
        benchmark::RegisterBenchmark((std::string("vsnprintf/") + c.name).c_str(),
                                     [cp](benchmark::State& state) {
                                         for (auto _ : state)
                                             cp->run(viaSystem, cp->format);
                                     });
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
