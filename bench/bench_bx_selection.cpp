// A selection of 10,000 and 100,000 lines through the toolkit's selection-set field, the whole
// road from the host's selection request to the field's value, against the host's part of it
// alone (the request and a description of every member, what the field reads). Prints the growth
// from the small to the large selection and the field's time against the host's.
// bench-libs: brix
#include "bench_median_reporter.h"
#include "bx_command.h"
#include "bx_entity_type.h"
#include "bx_input.h"
#include "bx_message.h"
#include "bx_selection.h"
#include "bx_selection_set.h"
#include "korvsim.h"
#include "kvdb.h"
#include "kvmbctype.h"
#include "kvwin32.h"
#include "xmf.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kSmall = 10000;
constexpr int kLarge = 100000;

struct Drawing {
    int size = 0;
    std::vector<korvsim::SetMember> members;
};
Drawing gDrawing;

void setUpHost() {
    korvsim::reset();
    kvwin32sim::setUserDefaultLCID(0x0409);
    _setmbcp(1252);
    qo_set_input_mode(2);
    Bx_Command::setRxLispInput(0);
    Bx_Msg::turnOnMessageOutput();
    kdsi_kcabtes(&Bx_SelectionSet::additionalKeyWordCB);
}

void makeDrawing(int size) {
    if (gDrawing.size == size)
        return;
    setUpHost();
    gDrawing = Drawing();
    gDrawing.size = size;
    for (int i = 0; i < size; ++i) {
        const double x = i;
        KvDbObjectId id = korvsim::makeLine({x, 0, 0}, {x, 1, 0});
        korvsim::SetMember m;
        auto name = korvsim::entityName(id);
        m.entity[0] = name[0];
        m.entity[1] = name[1];
        m.method = 2; // in a window
        m.point[0] = x;
        gDrawing.members.push_back(m);
    }
}

// The field's count of selections after one selection of the drawing.
int viaField() {
    Bx_Command cmd("CMD", BX_NO_SERVICES);
    // Room for the large selection, without duplicates: the host keeps each entity once, and a
    // field of more than 32767 looks for duplicates again itself.
    Bx_SelectionSet field(Bx_Str("Objects"), Bx_Str("Objects"), 1, 1000000, BX_LINE,
                          Bx_SelectionSet::BX_NO_CONSTRAINT, Bx_SelectionSet::BX_NO_DUPLICATES);
    cmd.setNext(field);
    Bx_Command::kdsBegin();
    const int r = cmd.getUserInput(0);
    Bx_Command::kdsEnd();
    return r == BX_FIELD_DONE ? field.value().entries() : -1;
}

// The host's part: the request, and every member described.
int viaHost() {
    long ss[2] = {0, 0};
    if (kds_ssget(nullptr, nullptr, nullptr, nullptr, ss) != KV_NORM)
        return -1;
    int32_t n = 0;
    kds_sslength(ss, &n);
    int described = 0;
    for (int32_t i = 0; i < n; ++i) {
        resbuf* d = nullptr;
        if (kds_ssnamex(ss, i, &d) == KV_NORM && d)
            ++described;
        kds_relrb(d);
    }
    kds_ssfree(ss);
    return described;
}

// Each run answers the next selection prompt with the whole drawing; the answer is made and the
// transcript emptied outside the timing.
template <int (*Run)()> void BM_Select(benchmark::State& state) {
    makeDrawing(static_cast<int>(state.range(0)));
    int count = 0;
    for (auto _ : state) {
        state.PauseTiming();
        korvsim::clearTranscript();
        korvsim::pushAnswer(korvsim::Answer::selection(gDrawing.members));
        state.ResumeTiming();
        count = Run();
        benchmark::DoNotOptimize(count);
    }
    if (count != gDrawing.size)
        state.SkipWithError(("the selection holds " + std::to_string(count)).c_str());
    state.counters["selected"] = count;
    state.SetItemsProcessed(state.iterations() * gDrawing.size);
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    setUpHost();
    if (xmf_open(KV_BIN_DIR "/brix.xmx", nullptr) == -1)
        return 1;
    bxRegisterBuiltInEntityTypes(&Bx_Selection::make);
    // Both sides give the whole drawing back before anything is timed.
    makeDrawing(kSmall);
    korvsim::pushAnswer(korvsim::Answer::selection(gDrawing.members));
    const int field = viaField();
    korvsim::pushAnswer(korvsim::Answer::selection(gDrawing.members));
    const int host = viaHost();
    if (field != kSmall || host != kSmall) {
        std::fprintf(stderr, "the field holds %d and the host gives %d of %d entities\n", field,
                     host, kSmall);
        return 1;
    }
    for (int size : {kSmall, kLarge}) {
        benchmark::RegisterBenchmark("BM_Field", BM_Select<viaField>)
            ->Arg(size)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark("BM_Host", BM_Select<viaHost>)
            ->Arg(size)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto time = [&](const char* bench, int size) {
        auto it = reporter.times.find(std::string(bench) + "/" + std::to_string(size));
        return it == reporter.times.end() ? 0.0 : it->second;
    };
    const double fs = time("BM_Field", kSmall), fl = time("BM_Field", kLarge);
    const double hs = time("BM_Host", kSmall), hl = time("BM_Host", kLarge);
    if (fs > 0 && fl > 0 && hs > 0 && hl > 0) {
        std::printf("\n%-8s %12s %12s\n", "", "10k -> 100k", "field/host");
        std::printf("%-8s %11.2fx %11.2fx (10k)\n", "field", fl / fs, fs / hs);
        std::printf("%-8s %11.2fx %11.2fx (100k)\n", "host", hl / hs, fl / hl);
        std::printf("median of the repetitions when asked for; goal: growth at most 11x\n");
    }
    Bx_SelectionSet::clearEntityTypes();
    bxFreeBuiltInFilterLists();
    xmf_close();
    benchmark::Shutdown();
    return 0;
}
