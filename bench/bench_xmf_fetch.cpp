// Fetches of messages from a 5,000-message catalog, against catgets on the same texts compiled
// with the system's gencat: warm (every message fetched before), the first fetch after opening
// (the text given, and the text given and read), the first fetch of each block, and opening, one
// fetch and closing together. Prints the time ratios at the end (with repetitions, of the
// medians).
// bench-libs: brix xmfc_lib
#include "xmf.h"
#include "xmfc.h"

#include <benchmark/benchmark.h>

#include <nl_types.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

// Builds one message source, compiles it once with xmfc::compile and once with gencat, and times
// the same fetches through both libraries. main writes the files, draws the random pairs, checks
// that both sides give equal texts and only then registers the catgets half. The xmf calls take no
// handle, so the benchmarks share one open catalog: the warm ones go through ensureWarm, and the
// cold ones clear gWarm and close first. RatioReporter collects the times by benchmark name, and
// main divides them at the end.
constexpr int kFirstModule = 4;
constexpr int kModules = 5;
constexpr int kPerModule = 1000;
// A power of two, so that i & (kPairs - 1) wraps the index without a division inside the timed
// loops: 4095 stays 4095 and 4096 becomes 0.
constexpr size_t kPairs = 4096;

struct Pair {
    int module;
    int number;
};
std::vector<Pair> gPairs;
// Minus one is the value catopen returns on failure, so the handle reads as not open until main
// has opened the catalog.
nl_catd gCat = reinterpret_cast<nl_catd>(-1);

// Writes the sets and the numbers within them in ascending order, as gencat requires. The fixed
// seed gives the same texts on every run, so times from different runs compare like with like.
std::string messageSource() {
    std::string s = "$ benchmark catalog\n$quote \"\n";
    const char* words[] = {"point", "distance", "select", "objects", "angle",  "enter",  "value",
                           "of",    "the",      "base",   "second",  "corner", "radius", "plane"};
    // The standard fixes the sequence mt19937 gives for a seed, and the code uses plain remainders
    // rather than a distribution, whose results may differ between libraries.
    std::mt19937 rng(7);
    for (int m = 0; m < kModules; ++m) {
        s += "$set " + std::to_string(kFirstModule + m) + "\n";
        for (int n = 1; n <= kPerModule; ++n) {
            std::string text = "Message " + std::to_string(n) + ":";
            // From 2 to 11 words follow the number, so the texts differ in length. The 14 in the
            // loop below must stay equal to the number of entries in words.
            int count = 2 + static_cast<int>(rng() % 10);
            for (int w = 0; w < count; ++w)
                text += std::string(" ") + words[rng() % 14];
            s += std::to_string(n) + " \"" + text + "\"\n";
        }
    }
    return s;
}

// Passed to xmf_open as its error handler. It does not return, so a catalog error ends the program
// with status 1.
void errorExit(const char* text) {
    std::fputs(text, stderr);
    std::exit(1);
}

std::string gXmxPath;
std::string gCatPath;
// True only while the shared catalog is open with all its messages fetched. Code that closes the
// catalog before a warm benchmark may run must clear this, or ensureWarm would skip the reopening.
bool gWarm = false;

// The catalog open with every message fetched (and unscrambled) once.
void ensureWarm() {
    // The library may call a benchmark function several times to settle its iteration count, and
    // this return spares the later calls the 5,000 fetches.
    if (gWarm)
        return;
    if (xmf_open(gXmxPath.c_str(), errorExit) == -1)
        std::exit(1);
    for (int m = 0; m < kModules; ++m)
        for (int n = 1; n <= kPerModule; ++n)
            xmf_get_message(kFirstModule + m, n, nullptr);
    gWarm = true;
}

// The first message of every block of 16, each module in turn.
std::vector<Pair> blockFirsts() {
    // With 1,000 messages a module gives 1, 17, 33 and so on up to 993, which is 63 numbers, so
    // the five modules give 315 pairs.
    std::vector<Pair> out;
    for (int m = 0; m < kModules; ++m)
        for (int n = 1; n <= kPerModule; n += 16)
            out.push_back({kFirstModule + m, n});
    return out;
}

// Gives seconds as a double, the unit SetIterationTime expects. The steady clock does not jump
// when the system time is set.
double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Opening untimed, then the first fetch timed.
void BM_xmf_first_fetch(benchmark::State& state) {
    // A warm benchmark may have left the catalog open. Clearing the flag along with closing makes
    // the next warm benchmark open and fetch everything again.
    gWarm = false;
    xmf_close();
    size_t i = 0;
    for (auto _ : state) {
        const Pair& p = gPairs[i++ & (kPairs - 1)];
        if (xmf_open(gXmxPath.c_str(), errorExit) == -1)
            std::exit(1);
        // The clock starts after the opening and is read before the closing, so neither counts.
        // The benchmark must be registered with UseManualTime for this time to be the one
        // reported.
        auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(xmf_get_message(p.module, p.number, nullptr));
        state.SetIterationTime(secondsSince(start));
        xmf_close();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_catgets_first_fetch(benchmark::State& state) {
    size_t i = 0;
    for (auto _ : state) {
        const Pair& p = gPairs[i++ & (kPairs - 1)];
        nl_catd cat = catopen(gCatPath.c_str(), 0);
        auto start = std::chrono::steady_clock::now();
        // DoNotOptimize makes the compiler treat the returned pointer as used, so the call cannot
        // be dropped.
        benchmark::DoNotOptimize(catgets(cat, p.module, p.number, ""));
        state.SetIterationTime(secondsSince(start));
        catclose(cat);
    }
    state.SetItemsProcessed(state.iterations());
}

// Opening untimed, then the first fetch and the reading of its text timed. catgets gives a text
// without reading it: the file it mapped at opening is read where the text is read.
void BM_xmf_first_fetch_read(benchmark::State& state) {
    gWarm = false;
    xmf_close();
    size_t i = 0;
    for (auto _ : state) {
        const Pair& p = gPairs[i++ & (kPairs - 1)];
        if (xmf_open(gXmxPath.c_str(), errorExit) == -1)
            std::exit(1);
        auto start = std::chrono::steady_clock::now();
        // strlen walks the text up to its terminator, so the cost of bringing its bytes into
        // memory falls inside the timed part.
        benchmark::DoNotOptimize(std::strlen(xmf_get_message(p.module, p.number, nullptr)));
        state.SetIterationTime(secondsSince(start));
        xmf_close();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_catgets_first_fetch_read(benchmark::State& state) {
    size_t i = 0;
    for (auto _ : state) {
        const Pair& p = gPairs[i++ & (kPairs - 1)];
        nl_catd cat = catopen(gCatPath.c_str(), 0);
        auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(std::strlen(catgets(cat, p.module, p.number, "")));
        state.SetIterationTime(secondsSince(start));
        catclose(cat);
    }
    state.SetItemsProcessed(state.iterations());
}

// Opening untimed, then the first fetch of every block timed; the time is per fetch.
void BM_xmf_first_fetch_per_block(benchmark::State& state) {
    gWarm = false;
    xmf_close();
    // Made before the loop, so building the vector costs no measured time.
    const std::vector<Pair> firsts = blockFirsts();
    for (auto _ : state) {
        if (xmf_open(gXmxPath.c_str(), errorExit) == -1)
            std::exit(1);
        auto start = std::chrono::steady_clock::now();
        for (const Pair& p : firsts)
            benchmark::DoNotOptimize(xmf_get_message(p.module, p.number, nullptr));
        // Dividing by the 315 fetches gives their mean: 63 microseconds for the whole pass is
        // recorded as 0.2. One item per iteration therefore still yields a rate in fetches per
        // second.
        state.SetIterationTime(secondsSince(start) / static_cast<double>(firsts.size()));
        xmf_close();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_catgets_first_fetch_per_block(benchmark::State& state) {
    const std::vector<Pair> firsts = blockFirsts();
    for (auto _ : state) {
        nl_catd cat = catopen(gCatPath.c_str(), 0);
        auto start = std::chrono::steady_clock::now();
        for (const Pair& p : firsts)
            benchmark::DoNotOptimize(catgets(cat, p.module, p.number, ""));
        state.SetIterationTime(secondsSince(start) / static_cast<double>(firsts.size()));
        catclose(cat);
    }
    state.SetItemsProcessed(state.iterations());
}

// No manual time here: the library's own clock covers the whole loop body, opening and closing
// included. The close before the loop stays outside the measurement.
void BM_xmf_open_fetch_close(benchmark::State& state) {
    gWarm = false;
    xmf_close();
    size_t i = 0;
    for (auto _ : state) {
        const Pair& p = gPairs[i++ & (kPairs - 1)];
        if (xmf_open(gXmxPath.c_str(), errorExit) == -1)
            std::exit(1);
        benchmark::DoNotOptimize(xmf_get_message(p.module, p.number, nullptr));
        xmf_close();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_catopen_catgets_catclose(benchmark::State& state) {
    size_t i = 0;
    for (auto _ : state) {
        const Pair& p = gPairs[i++ & (kPairs - 1)];
        nl_catd cat = catopen(gCatPath.c_str(), 0);
        benchmark::DoNotOptimize(catgets(cat, p.module, p.number, ""));
        catclose(cat);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_xmf_get_message(benchmark::State& state) {
    // Must come before the loop, since the timing starts there and the opening and first fetches
    // would otherwise be counted.
    ensureWarm();
    size_t i = 0;
    for (auto _ : state) {
        const Pair& p = gPairs[i++ & (kPairs - 1)];
        benchmark::DoNotOptimize(xmf_get_message(p.module, p.number, nullptr));
    }
    state.SetItemsProcessed(state.iterations());
}

// With the length, each fetch looks the record up in its block.
void BM_xmf_get_message_with_length(benchmark::State& state) {
    ensureWarm();
    size_t i = 0;
    int length = 0;
    for (auto _ : state) {
        const Pair& p = gPairs[i++ & (kPairs - 1)];
        benchmark::DoNotOptimize(xmf_get_message(p.module, p.number, &length));
    }
    state.SetItemsProcessed(state.iterations());
}

// Needs gCat open, so main registers it only after catopen has succeeded and every text has been
// read once in the comparison.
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
    // Plain runs are stored as they come, and a median reported after them overwrites the value
    // under the same name. The key is the bare function name, without the suffixes that manual
    // time and fixed iterations add to the printed name, so main can look it up by the name it
    // registered.
    void ReportRuns(const std::vector<Run>& runs) override {
        // With repetitions, the median.
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration || r.aggregate_name == "median")
                times[r.run_name.function_name] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

// The shell's command -v exits with 0 when it finds the program, and its output is discarded.
bool onPath(const char* program) {
    std::string cmd = std::string("command -v ") + program + " >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // The process id keeps the files of runs going on at the same time apart.
    std::string base = "/tmp/bench_xmf_fetch_" + std::to_string(getpid());
    std::string source = messageSource();
    // The temporary stream closes at the end of this statement, so the source is complete on disk
    // before gencat reads it.
    std::ofstream(base + ".msg") << source;

    std::vector<uint8_t> bytes;
    std::string error;
    if (!xmfc::compile(source, "bench.msg", xmfc::Options{}, bytes, error)) {
        std::fprintf(stderr, "xmfc: %s\n", error.c_str());
        return 1;
    }
    gXmxPath = base + ".xmx";
    gCatPath = base + ".cat";
    {
        // The inner scope closes the stream, and so flushes it, before ensureWarm opens the file.
        std::ofstream out(gXmxPath, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    // Both libraries walk this one list, so they fetch the same messages in the same order.
    // Modules run from 4 to 8 and numbers from 1 to 1000.
    std::mt19937 rng(42);
    for (size_t i = 0; i < kPairs; ++i)
        gPairs.push_back({kFirstModule + static_cast<int>(rng() % kModules),
                          1 + static_cast<int>(rng() % kPerModule)});
    ensureWarm();
    benchmark::RegisterBenchmark("BM_xmf_get_message", BM_xmf_get_message);
    benchmark::RegisterBenchmark("BM_xmf_get_message_with_length", BM_xmf_get_message_with_length);

    bool withCatgets = false;
    if (!onPath("gencat")) {
        std::printf("gencat is not on PATH: catgets is not measured\n");
    } else if (std::system(("gencat " + gCatPath + " " + base + ".msg").c_str()) != 0) {
        std::printf("gencat failed: catgets is not measured\n");
    } else if ((gCat = catopen(gCatPath.c_str(), 0)) == reinterpret_cast<nl_catd>(-1)) {
        // The path contains a slash, so catopen takes it as it stands and does not search NLSPATH.
        std::printf("catopen failed: catgets is not measured\n");
    } else {
        // Warm, and the same texts on both sides, the first fetch after opening included.
        int differ = 0;
        // The default "?" can never equal a generated text, since those all begin with "Message",
        // so a message catgets cannot find counts as a difference.
        for (int m = 0; m < kModules; ++m)
            for (int n = 1; n <= kPerModule; ++n)
                differ += std::strcmp(catgets(gCat, kFirstModule + m, n, "?"),
                                      xmf_get_message(kFirstModule + m, n, nullptr)) != 0;
        // The check below needs a freshly opened catalog for each pair. The cleared flag makes the
        // warm benchmarks reopen it later.
        xmf_close();
        gWarm = false;
        for (const Pair& p : {gPairs[0], gPairs[1]}) {
            nl_catd cold = catopen(gCatPath.c_str(), 0);
            if (xmf_open(gXmxPath.c_str(), errorExit) == -1)
                return 1;
            differ += std::strcmp(catgets(cold, p.module, p.number, "?"),
                                  xmf_get_message(p.module, p.number, nullptr)) != 0;
            xmf_close();
            catclose(cold);
        }
        if (differ) {
            std::printf("catgets gives %d texts other than the catalog's: not measured\n", differ);
        } else {
            benchmark::RegisterBenchmark("BM_catgets", BM_catgets);
            withCatgets = true;
        }
    }
    // The cold cases, each side against the other. The timed part of the first fetches is short
    // next to the opening around it: a fixed count of runs keeps the whole quick.
    benchmark::RegisterBenchmark("BM_xmf_first_fetch", BM_xmf_first_fetch)
        ->UseManualTime()
        ->Iterations(20000);
    benchmark::RegisterBenchmark("BM_xmf_first_fetch_read", BM_xmf_first_fetch_read)
        ->UseManualTime()
        ->Iterations(20000);
    // Each run makes 315 fetches, so 2,000 runs already come to 630,000 of them.
    benchmark::RegisterBenchmark("BM_xmf_first_fetch_per_block", BM_xmf_first_fetch_per_block)
        ->UseManualTime()
        ->Iterations(2000);
    benchmark::RegisterBenchmark("BM_xmf_open_fetch_close", BM_xmf_open_fetch_close);
    if (withCatgets) {
        benchmark::RegisterBenchmark("BM_catgets_first_fetch", BM_catgets_first_fetch)
            ->UseManualTime()
            ->Iterations(20000);
        benchmark::RegisterBenchmark("BM_catgets_first_fetch_read", BM_catgets_first_fetch_read)
            ->UseManualTime()
            ->Iterations(20000);
        benchmark::RegisterBenchmark("BM_catgets_first_fetch_per_block",
                                     BM_catgets_first_fetch_per_block)
            ->UseManualTime()
            ->Iterations(2000);
        benchmark::RegisterBenchmark("BM_catopen_catgets_catclose", BM_catopen_catgets_catclose);
    }

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (withCatgets) {
        // The names must match the registered ones exactly, as they are the keys into
        // reporter.times.
        const struct {
            const char* what;
            const char* xmf;
            const char* cat;
        } pairs[] = {
            {"warm fetch", "BM_xmf_get_message", "BM_catgets"},
            {"first fetch after opening", "BM_xmf_first_fetch", "BM_catgets_first_fetch"},
            {"  and its text read", "BM_xmf_first_fetch_read", "BM_catgets_first_fetch_read"},
            {"first fetch of each block", "BM_xmf_first_fetch_per_block",
             "BM_catgets_first_fetch_per_block"},
            {"open + fetch + close", "BM_xmf_open_fetch_close", "BM_catopen_catgets_catclose"},
        };
        std::printf("\nxmf / catgets time (below 1 is faster; goal at most 1):\n");
        for (const auto& pair : pairs) {
            auto xmf = reporter.times.find(pair.xmf);
            auto cat = reporter.times.find(pair.cat);
            // A benchmark filter on the command line can leave out either side, and such a pair is
            // skipped. Otherwise 5 ns against 10 ns prints 0.50.
            if (xmf != reporter.times.end() && cat != reporter.times.end() && cat->second > 0)
                std::printf("  %-28s %6.2f\n", pair.what, xmf->second / cat->second);
        }
        catclose(gCat);
    }
    xmf_close();
    // When gencat did not run there is no .cat file. remove then just fails, and its result is
    // ignored.
    for (const char* ext : {".msg", ".xmx", ".cat"})
        std::remove((base + ext).c_str());
    benchmark::Shutdown();
    return 0;
}
