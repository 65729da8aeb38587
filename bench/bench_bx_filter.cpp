// The entity filter evaluator over drawings of 10,000 and 100,000 entities, against a direct
// loop that opens the same entities and tests the same conditions by hand, and a loop that tests
// them by hand on the host's data lists (what the evaluator reads: its true peer). All three must
// pass the same entities before anything is timed. Prints the growth from the small to the large
// drawing and the evaluator's time against both loops; with --benchmark_repetitions, of the
// medians.
// bench-libs: brix
#include "bench_median_reporter.h"
#include "bx_entity_filter.h"
#include "korvsim.h"
#include "kvdb.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kSmall = 10000;
constexpr int kLarge = 100000;

// The drawing: lines, arcs and circles in turn, on layers L0 to L9 and in colours 1 to 7.
struct Drawing {
    // The size gDrawing was built for. Zero means nothing is built yet, so the first makeDrawing
    // always builds.
    int size = 0;
    std::vector<KvDbObjectId> ids;
    std::vector<std::array<long, 2>> names;
};
Drawing gDrawing;

// Builds the drawing only when another size is asked for. The benchmark library may call a
// benchmark function several times to settle its iteration count, and those calls reuse the
// drawing. A rebuild resets the host, so ids and names taken from an earlier drawing must not be
// kept across it.
void makeDrawing(int size) {
    if (gDrawing.size == size)
        return;
    korvsim::reset();
    gDrawing = Drawing();
    gDrawing.size = size;
    for (int i = 0; i < 10; ++i)
        korvsim::makeLayer(("L" + std::to_string(i)).c_str());
    for (int i = 0; i < size; ++i) {
        const double x = i;
        KvDbObjectId id;
        // Type, radius, layer and colour all follow from i with the periods 3, 4, 10 and 7, so the
        // number passing can be worked out. Of 10,000 entities, type-only passes 6,667.
        // Layer-and-colour needs i % 10 == 3 and i % 7 == 0, so it passes 63, 133, 203 and so on,
        // 142 in all. Grouped passes positions 2 and 11 of every twelve, 1,667 in all.
        switch (i % 3) {
        case 0:
            id = korvsim::makeLine({x, 0, 0}, {x, 1, 0});
            break;
        case 1:
            id = korvsim::makeArc({x, 0, 0}, 1.0 + i % 4, 0.0, 1.0);
            break;
        default:
            id = korvsim::makeCircle({x, 0, 0}, 1.0 + i % 4);
            break;
        }
        KvDbEntity* ent = nullptr;
        kvdbOpenObject(ent, id, KvDb::kForWrite);
        ent->setLayer(("L" + std::to_string(i % 10)).c_str());
        ent->setColorIndex(static_cast<uint16_t>(1 + i % 7));
        // Closed here because the loops open the same entity again for reading.
        ent->close();
        gDrawing.ids.push_back(id);
        gDrawing.names.push_back(korvsim::entityName(id));
    }
}

// The values travel as the first benchmark argument and so become part of the run names: changing
// the order changes which filter "/0/" stands for.
enum Kind { TypeOnly, LayerAndColour, Grouped };

const char* kindName(int kind) {
    switch (kind) {
    case TypeOnly:
        return "type-only";
    case LayerAndColour:
        return "layer-and-colour";
    default:
        return "grouped";
    }
}

// Lines and arcs; lines and the rest on layer L3 in colour 1; circles of radius above 2, and
// entities on the layer named "L*" (texts compare exactly: no entity) or not in colour 3.
resbuf* filterOf(int kind) {
    // The caller owns the list and releases it with kds_relrb. A plain 0 ends the arguments, which
    // is why the entity type's code is written KV_T_DXF0 here, though the data lists carry it as
    // 0.
    switch (kind) {
    case TypeOnly:
        return kds_buildlist(KV_T_DXF0, "LINE", KV_T_DXF0, "ARC", 0);
    case LayerAndColour:
        return kds_buildlist(-4, "<AND", 8, "L3", 62, 1, -4, "AND>", 0);
    default:
        // The ">" applies to the item right after it, so 40 with 2.0 means a radius strictly above
        // 2: of the radii 1 to 4 only 3 and 4 pass.
        return kds_buildlist(-4, "<OR", -4, "<AND", KV_T_DXF0, "CIRCLE", -4, ">", 40, 2.0, -4,
                             "AND>", -4, "<and", 8, "L*", -4, "<not", 62, 3, -4, "not>", -4, "and>",
                             -4, "OR>", 0);
    }
}

// The same conditions on the entity itself.
bool byHand(int kind, const KvDbEntity* ent) {
    const char* type = ent->isA()->dxfName();
    switch (kind) {
    case TypeOnly:
        return std::strcmp(type, "LINE") == 0 || std::strcmp(type, "ARC") == 0;
    case LayerAndColour:
        return ent->layer() == "L3" && ent->colorIndex() == 1;
    default: {
        // The cast gives null for lines and arcs. Arcs are made with the same radii as circles, so
        // the radius alone would not tell them apart.
        const auto* circle = KvDbCircle::cast(ent);
        if (circle && circle->radius() > 2.0)
            return true;
        return ent->layer() == "L*" && ent->colorIndex() != 3;
    }
    }
}

// The first item with that code, or null when there is none or the list is empty. The result
// points into the list and is valid only until the list is released.
const resbuf* item(const resbuf* data, int code) {
    for (; data; data = data->rbnext)
        if (data->restype == code)
            return data;
    return nullptr;
}

// The same conditions on the host's data list.
bool byHandOnData(int kind, const resbuf* data) {
    const resbuf* type = item(data, 0);
    const resbuf* layer = item(data, 8);
    const resbuf* colour = item(data, 62);
    switch (kind) {
    case TypeOnly:
        return std::strcmp(type->resval.rstring, "LINE") == 0 ||
               std::strcmp(type->resval.rstring, "ARC") == 0;
    case LayerAndColour:
        return layer && std::strcmp(layer->resval.rstring, "L3") == 0 && colour &&
               colour->resval.rint == 1;
    default: {
        const resbuf* radius = item(data, 40);
        if (std::strcmp(type->resval.rstring, "CIRCLE") == 0 && radius &&
            radius->resval.rreal > 2.0)
            return true;
        // An entity without a colour item counts as not being in colour 3, so the missing item
        // must not fail the test.
        return layer && std::strcmp(layer->resval.rstring, "L*") == 0 &&
               !(colour && colour->resval.rint == 3);
    }
    }
}

void BM_Evaluator(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    makeDrawing(static_cast<int>(state.range(1)));
    // Built once outside the timed loop, so the figures hold the matching alone and not the making
    // of the filter.
    resbuf* filter = filterOf(kind);
    long passed = 0;
    for (auto _ : state) {
        // Starts again in each iteration, so the counter reports the entities of one pass over the
        // drawing and not a sum over all iterations.
        passed = 0;
        for (const auto& name : gDrawing.names)
            passed += matchFilterOnEntity(name.data(), filter, nullptr);
        benchmark::DoNotOptimize(passed);
    }
    kds_relrb(filter);
    state.counters["passed"] = static_cast<double>(passed);
    state.SetItemsProcessed(state.iterations() * gDrawing.size);
    state.SetLabel(kindName(kind));
}

void BM_Direct(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    makeDrawing(static_cast<int>(state.range(1)));
    long passed = 0;
    for (auto _ : state) {
        passed = 0;
        for (const auto& name : gDrawing.names) {
            KvDbObjectId id;
            KvDbEntity* ent = nullptr;
            // Goes from name to id to open entity, the name being what the evaluator is given too.
            // An entity that does not open counts as not passed.
            if (kvdbGetObjectId(id, name.data()) != Korv::eOk ||
                kvdbOpenObject(ent, id, KvDb::kForRead) != Korv::eOk)
                continue;
            passed += byHand(kind, ent) ? 1 : 0;
            ent->close();
        }
        benchmark::DoNotOptimize(passed);
    }
    state.counters["passed"] = static_cast<double>(passed);
    state.SetItemsProcessed(state.iterations() * gDrawing.size);
    state.SetLabel(kindName(kind));
}

void BM_DataList(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    makeDrawing(static_cast<int>(state.range(1)));
    long passed = 0;
    for (auto _ : state) {
        passed = 0;
        for (const auto& name : gDrawing.names) {
            // Fetching and releasing the list are timed on purpose: they are part of the cost of
            // reading an entity this way.
            resbuf* data = kds_entget(name.data());
            passed += byHandOnData(kind, data) ? 1 : 0;
            kds_relrb(data);
        }
        benchmark::DoNotOptimize(passed);
    }
    state.counters["passed"] = static_cast<double>(passed);
    state.SetItemsProcessed(state.iterations() * gDrawing.size);
    state.SetLabel(kindName(kind));
}

// The entities each way passes, by position in the drawing.
std::vector<bool> passedBy(int way, int kind, resbuf* filter) {
    std::vector<bool> out;
    for (const auto& name : gDrawing.names) {
        bool pass = false;
        if (way == 0) {
            pass = matchFilterOnEntity(name.data(), filter, nullptr) == 1;
        } else if (way == 1) {
            KvDbObjectId id;
            KvDbEntity* ent = nullptr;
            if (kvdbGetObjectId(id, name.data()) == Korv::eOk &&
                kvdbOpenObject(ent, id, KvDb::kForRead) == Korv::eOk) {
                pass = byHand(kind, ent);
                ent->close();
            }
        } else {
            resbuf* data = kds_entget(name.data());
            pass = byHandOnData(kind, data);
            kds_relrb(data);
        }
        out.push_back(pass);
    }
    return out;
}

// The three ways agree on every entity of the small drawing.
bool sameAnswers() {
    makeDrawing(kSmall);
    bool same = true;
    for (int kind : {TypeOnly, LayerAndColour, Grouped}) {
        resbuf* filter = filterOf(kind);
        const std::vector<bool> eval = passedBy(0, kind, filter);
        if (passedBy(1, kind, filter) != eval || passedBy(2, kind, filter) != eval) {
            std::fprintf(stderr, "%s: the loops pass other entities than the evaluator\n",
                         kindName(kind));
            // Goes on to the remaining filters, so one run reports every filter that disagrees.
            same = false;
        }
        kds_relrb(filter);
    }
    return same;
}

void registerAll() {
    // Size is the outer loop so that, in registration order, all small runs share the drawing left
    // by sameAnswers and the large one is built once.
    for (int size : {kSmall, kLarge})
        for (int kind : {TypeOnly, LayerAndColour, Grouped}) {
            benchmark::RegisterBenchmark("BM_Evaluator", BM_Evaluator)->Args({kind, size});
            benchmark::RegisterBenchmark("BM_Direct", BM_Direct)->Args({kind, size});
            benchmark::RegisterBenchmark("BM_DataList", BM_DataList)->Args({kind, size});
        }
}

// Must match the name the library makes from the registered name and its Args: layer-and-colour on
// the large drawing is "BM_Direct/1/100000".
std::string runName(const char* bench, int kind, int size) {
    return std::string(bench) + "/" + std::to_string(kind) + "/" + std::to_string(size);
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (!sameAnswers())
        return 1;
    registerAll();
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n%-18s %12s %14s %16s %17s %15s %16s\n", "filter", "growth eval", "growth direct",
                "eval/direct 10k", "eval/direct 100k", "eval/data 10k", "eval/data 100k");
    for (int kind : {TypeOnly, LayerAndColour, Grouped}) {
        auto time = [&](const char* bench, int size) {
            auto it = reporter.times.find(runName(bench, kind, size));
            // Zero stands for a run without a time, for instance one left out by
            // --benchmark_filter.
            return it == reporter.times.end() ? 0.0 : it->second;
        };
        const double es = time("BM_Evaluator", kSmall), el = time("BM_Evaluator", kLarge);
        const double ds = time("BM_Direct", kSmall), dl = time("BM_Direct", kLarge);
        const double ls = time("BM_DataList", kSmall), ll = time("BM_DataList", kLarge);
        // A row needs all six times; this also keeps zero out of the divisions below.
        if (es <= 0 || el <= 0 || ds <= 0 || dl <= 0 || ls <= 0 || ll <= 0)
            continue;
        // Ratios only: 2 ms on the small drawing and 21 ms on the large print a growth of 10.50x.
        // Each width is one less than its heading's, leaving room for the "x".
        std::printf("%-18s %11.2fx %13.2fx %15.2fx %16.2fx %14.2fx %15.2fx\n", kindName(kind),
                    el / es, dl / ds, es / ds, el / dl, es / ls, el / ll);
    }
    // The targets are printed for the reader and not tested; the exit code does not depend on
    // them.
    std::printf("targets: growth at most 11x, evaluator within 3x of the direct loop\n");
    benchmark::Shutdown();
    return 0;
}
