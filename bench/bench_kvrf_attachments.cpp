// Saving and reading the attachments of a drawing on the filer tape: 10,000 and 100,000 lines,
// each carrying an attachment array of two attachments (one attribute of its own, one held
// attribute shared by ten lines), and the drawing's attribute holder. "save" files every array
// and the holder on one tape, "read" reads them back into new arrays and a new holder, "rebuild"
// gives the attributes their use counts and held flags again from what was read, as they are
// rebuilt after a read. The cost is linear: BigO reports it, and items_per_second stays flat
// from 10,000 to 100,000 (the time grows at most 11 times).
// bench-libs: grefkorv kvhost
#include "korvsim.h"
#include "kvdbtrans.h"
#include "kvgref_main.h"
#include "kvmeprotocol.h"
#include "kvmesim.h"
#include "kvrf_att_holder.h"
#include "kvrf_att_protocol.h"
#include "kvrf_attr_attach_array.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

// Named: the class's runtime-class members are not all used here.
namespace bench_attachments {

class BenchAttribute : public KvDbObject {
public:
    KVDB_DECLARE_MEMBERS(BenchAttribute);
    int32_t count = 0;
    int held = 0;
};
KVDB_DEFINE_MEMBERS(
    BenchAttribute, KvDbObject, nullptr, +[]() -> KvRxObject* { return new BenchAttribute; })

} // namespace bench_attachments

namespace {

using bench_attachments::BenchAttribute;

class BenchAttXProtocol : public KvRfORVOAPIAttXProtocol {
public:
    static BenchAttribute* of(const DbRef& ref) { return BenchAttribute::cast(ref.object()); }
    KvMe::Status incRef(const DbRef& a) override {
        ++of(a)->count;
        return KvMe::eOk;
    }
    KvMe::Status decRef(const DbRef& a) override {
        --of(a)->count;
        return KvMe::eOk;
    }
    KvMe::Status setRefCount(const DbRef& a, int32_t count) override {
        of(a)->count = count;
        return KvMe::eOk;
    }
    int32_t refCount(const DbRef& a) override { return of(a)->count; }
    int isHeld(const DbRef& a) override { return of(a)->held; }
    KvMe::Status setHeld(const DbRef& a) override {
        of(a)->held = 1;
        return KvMe::eOk;
    }
};

KvDbObjectId addAttribute(int held) {
    auto* att = new BenchAttribute;
    att->held = held;
    KvDbObjectId id;
    kvdbCurDwg()->addKvDbObject(id, att);
    att->close();
    return id;
}

// The drawing: lines with their attachment arrays, attributes and the holder.
struct Drawing {
    std::vector<AttrAttachKvMeValArray> arrays;
    std::vector<KvDbObjectId> attributes;
    DbRef holder;

    explicit Drawing(int lines) {
        KvRfORVOAPIAttHolder::getActiveHolder(holder);
        auto* h = KvRfORVOAPIAttHolder::cast(holder.object());
        arrays.reserve(static_cast<size_t>(lines));
        KvDbObjectId shared;
        for (int i = 0; i < lines; ++i) {
            korvsim::makeLine({double(i), 0, 0}, {double(i), 1, 0});
            if (i % 10 == 0)
                shared = addAttribute(1);
            const KvDbObjectId own = addAttribute(0);
            attributes.push_back(own);
            AttrAttachKvMeValArray array(AttrAttachKvMeValArray::kInitialCapacity, 0);
            array.append(AttrAttach(DbRef(own)));
            array.append(AttrAttach(DbRef(shared)));
            h->addReference(DbRef(own));
            h->addReference(DbRef(shared));
            arrays.push_back(array);
        }
    }
};

void save(const Drawing& d, KvDbTapeFiler& tape) {
    for (const AttrAttachKvMeValArray& a : d.arrays)
        a.dwgOutFields(&tape);
    KvRfORVOAPIAttHolder::cast(d.holder.object())->dwgOutFields(&tape);
}

void read(KvDbTapeFiler& tape, size_t count, std::vector<AttrAttachKvMeValArray>& arrays,
          KvRfORVOAPIAttHolder& holder) {
    tape.rewind();
    arrays.assign(count, AttrAttachKvMeValArray());
    for (AttrAttachKvMeValArray& a : arrays)
        a.dwgInFields(&tape);
    holder.dwgInFields(&tape);
}

// Counts from the arrays; the held flag for what the holder holds.
void rebuild(const std::vector<AttrAttachKvMeValArray>& arrays,
             const KvRfORVOAPIAttHolder& holder) {
    for (const AttrAttachKvMeValArray& a : arrays)
        for (int i = 0; i < a.length(); ++i) {
            const DbRef& ref = a.at(i).getAttribute();
            KvRfORVOAPIAttXProtocol* protocol = KvRfAttProtocolCache::get(ref);
            if (!protocol)
                continue;
            protocol->incRef(ref);
            if (holder.holds(ref))
                protocol->setHeld(ref);
        }
}

enum class Phase { kSave, kRead, kRebuild };

void run(benchmark::State& state, Phase phase) {
    korvsim::reset();
    kvmesim::reset();
    kvgref::registerClasses();
    initKvMeClasses("KvGrefServices");
    kvrxBuildClassHierarchy();
    KvRfORVOAPIAttHolder::clearHolderCaches();
    KvRfAttProtocolCache::drop();
    BenchAttXProtocol protocol;
    delete BenchAttribute::desc()->addX(KvRfORVOAPIAttXProtocol::desc(), &protocol);
    kvdbTransactionManager()->startTransaction();
    const int lines = static_cast<int>(state.range(0));
    {
        const Drawing drawing(lines);
        KvDbTapeFiler tape;
        save(drawing, tape);
        std::vector<AttrAttachKvMeValArray> arrays;
        auto* holder = new KvRfORVOAPIAttHolder;
        read(tape, drawing.arrays.size(), arrays, *holder);
        for (auto _ : state) {
            switch (phase) {
            case Phase::kSave: {
                KvDbTapeFiler out;
                save(drawing, out);
                benchmark::DoNotOptimize(out.size());
                break;
            }
            case Phase::kRead:
                read(tape, drawing.arrays.size(), arrays, *holder);
                break;
            case Phase::kRebuild:
                rebuild(arrays, *holder);
                break;
            }
            benchmark::ClobberMemory();
        }
        state.SetComplexityN(lines);
        state.SetItemsProcessed(state.iterations() * lines);
        delete holder;
    }
    kvdbTransactionManager()->endTransaction();
    BenchAttribute::desc()->delX(KvRfORVOAPIAttXProtocol::desc());
    KvRfAttProtocolCache::drop();
    KvRfORVOAPIAttHolder::clearHolderCaches();
    removeKvMeClasses("KvGrefServices");
    kvmesim::reset();
}

void BM_SaveAttachments(benchmark::State& state) {
    run(state, Phase::kSave);
}
BENCHMARK(BM_SaveAttachments)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_ReadAttachments(benchmark::State& state) {
    run(state, Phase::kRead);
}
BENCHMARK(BM_ReadAttachments)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_RebuildUseCounts(benchmark::State& state) {
    run(state, Phase::kRebuild);
}
BENCHMARK(BM_RebuildUseCounts)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

} // namespace

BENCHMARK_MAIN();
