// Warm fetch of random messages from a 5,000-message catalog, against catgets on the same texts
// compiled with the system's gencat.
// bench-libs: brix xmfc_lib
#include "xmf.h"
#include "xmfc.h"

#include <benchmark/benchmark.h>

#include <nl_types.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kFirstModule = 4;
constexpr int kModules = 5;
constexpr int kPerModule = 1000;
constexpr size_t kPairs = 4096;

struct Pair {
    int module;
    int number;
};
std::vector<Pair> gPairs;
nl_catd gCat = reinterpret_cast<nl_catd>(-1);

std::string messageSource() {
    std::string s = "$ benchmark catalog\n$quote \"\n";
    const char* words[] = {"point", "distance", "select", "objects", "angle",  "enter",  "value",
                           "of",    "the",      "base",   "second",  "corner", "radius", "plane"};
    std::mt19937 rng(7);
    for (int m = 0; m < kModules; ++m) {
        s += "$set " + std::to_string(kFirstModule + m) + "\n";
        for (int n = 1; n <= kPerModule; ++n) {
            std::string text = "Message " + std::to_string(n) + ":";
            int count = 2 + static_cast<int>(rng() % 10);
            for (int w = 0; w < count; ++w)
                text += std::string(" ") + words[rng() % 14];
            s += std::to_string(n) + " \"" + text + "\"\n";
        }
    }
    return s;
}

void errorExit(const char* text) {
    std::fputs(text, stderr);
    std::exit(1);
}

void BM_xmf_get_message(benchmark::State& state) {
    size_t i = 0;
    for (auto _ : state) {
        const Pair& p = gPairs[i++ & (kPairs - 1)];
        benchmark::DoNotOptimize(xmf_get_message(p.module, p.number, nullptr));
    }
    state.SetItemsProcessed(state.iterations());
}

// With the length, each fetch looks the record up in its block.
void BM_xmf_get_message_with_length(benchmark::State& state) {
    size_t i = 0;
    int length = 0;
    for (auto _ : state) {
        const Pair& p = gPairs[i++ & (kPairs - 1)];
        benchmark::DoNotOptimize(xmf_get_message(p.module, p.number, &length));
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_catgets(benchmark::State& state) {
    size_t i = 0;
    for (auto _ : state) {
        const Pair& p = gPairs[i++ & (kPairs - 1)];
        benchmark::DoNotOptimize(catgets(gCat, p.module, p.number, ""));
    }
    state.SetItemsProcessed(state.iterations());
}

// Console output, and the time per fetch of each benchmark for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // With repetitions, the median.
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration || r.aggregate_name == "median")
                times[r.run_name.function_name] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

bool onPath(const char* program) {
    std::string cmd = std::string("command -v ") + program + " >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::string base = "/tmp/bench_xmf_fetch_" + std::to_string(getpid());
    std::string source = messageSource();
    std::ofstream(base + ".msg") << source;

    std::vector<uint8_t> bytes;
    std::string error;
    if (!xmfc::compile(source, "bench.msg", xmfc::Options{}, bytes, error)) {
        std::fprintf(stderr, "xmfc: %s\n", error.c_str());
        return 1;
    }
    {
        std::ofstream out(base + ".xmx", std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    if (xmf_open((base + ".xmx").c_str(), errorExit) == -1)
        return 1;

    std::mt19937 rng(42);
    for (size_t i = 0; i < kPairs; ++i)
        gPairs.push_back({kFirstModule + static_cast<int>(rng() % kModules),
                          1 + static_cast<int>(rng() % kPerModule)});
    // Warm: every message fetched (and unscrambled) once.
    for (int m = 0; m < kModules; ++m)
        for (int n = 1; n <= kPerModule; ++n)
            xmf_get_message(kFirstModule + m, n, nullptr);
    benchmark::RegisterBenchmark("BM_xmf_get_message", BM_xmf_get_message);
    benchmark::RegisterBenchmark("BM_xmf_get_message_with_length", BM_xmf_get_message_with_length);

    bool withCatgets = false;
    if (!onPath("gencat")) {
        std::printf("gencat is not on PATH: catgets is not measured\n");
    } else if (std::system(("gencat " + base + ".cat " + base + ".msg").c_str()) != 0) {
        std::printf("gencat failed: catgets is not measured\n");
    } else if ((gCat = catopen((base + ".cat").c_str(), 0)) == reinterpret_cast<nl_catd>(-1)) {
        std::printf("catopen failed: catgets is not measured\n");
    } else {
        // Warm, and the same texts on both sides.
        int differ = 0;
        for (int m = 0; m < kModules; ++m)
            for (int n = 1; n <= kPerModule; ++n)
                differ += std::strcmp(catgets(gCat, kFirstModule + m, n, "?"),
                                      xmf_get_message(kFirstModule + m, n, nullptr)) != 0;
        if (differ) {
            std::printf("catgets gives %d texts other than the catalog's: not measured\n", differ);
        } else {
            benchmark::RegisterBenchmark("BM_catgets", BM_catgets);
            withCatgets = true;
        }
    }

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto xmf = reporter.times.find("BM_xmf_get_message");
    auto cat = reporter.times.find("BM_catgets");
    if (withCatgets && xmf != reporter.times.end() && cat != reporter.times.end())
        std::printf("xmf_get_message / catgets time per fetch: %.2f (below 1 is faster)\n",
                    xmf->second / cat->second);
    if (withCatgets)
        catclose(gCat);
    xmf_close();
    for (const char* ext : {".msg", ".xmx", ".cat"})
        std::remove((base + ext).c_str());
    benchmark::Shutdown();
    return 0;
}
