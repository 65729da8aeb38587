// A drawing of 10,000 and 100,000 lines, each with a line reference made by the reference server
// and carrying attribute instances through the attribute managers: one of its own and one shared
// by ten lines, both held by the drawing's attribute holder. "save" is the save-time sweep of the
// general manager and the holder, then every live object of the drawing filed on one tape in
// handle order; "read" reads the tape back into the drawing's objects; "rebuild" is the general
// manager's work after a read (references told their managers, reactors, use counts and held
// flags), from the state a read leaves (no transient reactors, no use counts). Before anything is
// timed each size is checked: the read gives the use counts back and files what was read. Prints
// the growth of each phase from 10,000 to 100,000 lines; the goal is linear growth (at most 11x).
// bench-libs: grefkorv orvoapi kvhost
#include "bench_median_reporter.h"
#include "korvsim.h"
#include "korvsim_db.h"
#include "kvdb.h"
#include "kvgref_master.h"
#include "kvmegeom.h"
#include "kvmegeomkinds.h"
#include "kvmeobject.h"
#include "kvmepick.h"
#include "kvmeprotocol.h"
#include "kvmerfutil.h"
#include "kvmeservice.h"
#include "kvmesim.h"
#include "kvrf_att_general_mgr.h"
#include "kvrf_att_grp_manager.h"
#include "kvrf_att_holder.h"
#include "kvrf_att_protocol.h"
#include "kvrf_attr_reactor.h"
#include "kvrx.h"
#include "zel_att_class_registry.h"
#include "zel_attribute.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kSmall = 10000;
constexpr int kLarge = 100000;
constexpr int kShared = 10; // lines sharing one instance

KvDbTransactionManager* host() {
    return kvdbTransactionManager();
}

// An open host transaction for the life of the scope.
class Transaction {
public:
    Transaction() { host()->startTransaction(); }
    ~Transaction() { host()->endTransaction(); }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
};

template <typename T> T* opened(KvDbObjectId id, KvDb::OpenMode mode = KvDb::kForRead) {
    KvDbObject* obj = nullptr;
    if (host()->getObject(obj, id, mode, true) != Korv::eOk)
        return nullptr;
    return T::cast(obj);
}

KvRfAttGeneralMgr* generalManager() {
    DbRef__KvRfAttGeneralMgr ref;
    return KvRfAttGeneralMgr::getActiveManager(ref) == KvMe::eOk ? ref.object() : nullptr;
}

KvRfORVOAPIAttHolder* attributeHolder() {
    DbRef ref;
    return KvRfORVOAPIAttHolder::getActiveHolder(ref) == KvMe::eOk
               ? KvRfORVOAPIAttHolder::cast(ref.object())
               : nullptr;
}

struct Drawing {
    int size = 0;
    std::vector<KvDbObjectId> attributes; // every instance, own and shared
    std::vector<KvDbObjectId> managers;   // the geometry managers, by line
    std::vector<int32_t> counts;          // the use counts of the attributes as attached
};
Drawing gDrawing;

bool loadModules() {
    korvsim::fullReset();
    kvmesim::reset();
    kvrxDynamicLinker()->addModuleFolder(KV_BIN_DIR);
    for (const char* module : {"grefkorv", "orvoapi"}) {
        std::string why;
        if (!kvrxDynamicLinker()->loadModule(module, &why)) {
            std::fprintf(stderr, "%s: %s\n", module, why.c_str());
            return false;
        }
    }
    attClassRegistry().clear(); // the library stays loaded, and its list with it
    const ZelAttFieldDesc field = {const_cast<char*>("Tag"), const_cast<char*>(""), 1, 0};
    return attClassRegistry().defineClass("BenchTag", 1, &field) == Zel::eOk;
}

KvDbObjectId makeInstance() {
    ZelInstAtt* inst = nullptr;
    if (attClassRegistry().makeInstAtt("BenchTag", inst) != Zel::eOk || !inst)
        return KvDbObjectId();
    const KvDbObjectId id = inst->objectId();
    inst->close();
    return id;
}

// The geometry manager of a new reference on a line carrying none yet: what managePtrRef makes
// when no manager fits, without its search through the others for one that fits (none can here,
// and the search, one fit test per manager, would make building the drawing quadratic).
KvDbObjectId makeManager(KvRfAttGeneralMgr* general, KvRfGeom* ref) {
    auto* mgr = new KvRfGeomAttGroupMgr;
    if (!mgr->addToDatabase(1, kvdbCurDwg())) {
        delete mgr;
        return KvDbObjectId();
    }
    const KvDbObjectId id = mgr->objectId();
    mgr->setGeomRef(ref);
    general->addGeomGroupManager(DbRef(id));
    mgr->addAttrReactor();
    mgr->close();
    kvrfAttHolderProtocol(ref)->setGroupManager(ref, DbRef(id));
    return id;
}

int32_t useCount(KvDbObjectId id) {
    const ZelAttribute* att = opened<ZelAttribute>(id);
    return att ? att->refCount() : -1;
}

// The drawing's live objects in handle order.
std::vector<KvDbObjectId> liveObjects() {
    std::vector<KvDbObjectId> out;
    const KvDbObjectIdArray ids = kvdbCurDwg()->objectIds();
    for (int i = 0; i < ids.length(); ++i)
        if (!ids[i].isErased())
            out.push_back(ids[i]);
    return out;
}

// Each object is opened by itself and closed after its fields, as a save or a read does: what
// it reads may open objects filed before it.
bool save(KvDbTapeFiler& tape) {
    {
        Transaction trans;
        KvRfAttGeneralMgr* general = generalManager();
        KvRfORVOAPIAttHolder* holder = attributeHolder();
        if (!general || !holder)
            return false;
        general->preSave();
        holder->preSave();
    }
    for (KvDbObjectId id : liveObjects()) {
        KvDbObject* obj = nullptr;
        if (kvdbOpenObject(obj, id, KvDb::kForRead) != Korv::eOk)
            return false;
        const Korv::ErrorStatus es = obj->dwgOutFields(&tape);
        obj->close();
        if (es != Korv::eOk)
            return false;
    }
    return true;
}

bool read(KvDbTapeFiler& tape) {
    tape.rewind();
    for (KvDbObjectId id : liveObjects()) {
        KvDbObject* obj = nullptr;
        if (kvdbOpenObject(obj, id, KvDb::kForWrite) != Korv::eOk)
            return false;
        const Korv::ErrorStatus es = obj->dwgInFields(&tape);
        obj->close();
        if (es != Korv::eOk)
            return false;
    }
    return tape.readPosition() == tape.size();
}

// What a read leaves: the managers' reactors are transient and the use counts are not filed.
void forgetTransientState() {
    Transaction trans;
    for (KvDbObjectId id : gDrawing.managers)
        if (auto* mgr = opened<KvRfGeomAttGroupMgr>(id))
            if (KvRfAttrReactor* reactor = mgr->attrReactor()) {
                int sub = 0;
                DbRef line;
                kvrfAttHolderProtocol(mgr->geometry())->getHolder(mgr->geometry(), sub, line);
                if (KvDbObject* entity = line.object())
                    reactor->goodbye(entity); // off the line, and gone
            }
    for (KvDbObjectId id : gDrawing.attributes)
        if (auto* att = opened<ZelAttribute>(id, KvDb::kForWrite))
            att->setRefCount(0);
}

bool rebuild() {
    Transaction trans;
    KvRfAttGeneralMgr* general = generalManager();
    if (!general)
        return false;
    general->postRestore();
    return true;
}

std::vector<int32_t> useCounts() {
    Transaction trans;
    std::vector<int32_t> out;
    for (KvDbObjectId id : gDrawing.attributes)
        out.push_back(useCount(id));
    return out;
}

bool check(const char* what, bool ok) {
    if (!ok)
        std::fprintf(stderr, "%d lines: %s\n", gDrawing.size, what);
    return ok;
}

// A drawing of that many lines, checked: a save, read and rebuild gives the use counts back
// and a second save files what the first did.
bool makeDrawing(int size) {
    if (gDrawing.size == size)
        return true;
    gDrawing = Drawing();
    if (!loadModules())
        return check("the modules do not load", false);
    gDrawing.size = size;
    {
        Transaction trans;
        if (KvGrefMaster::master(kvdbCurDwg()).isNull())
            KvGrefMaster::make(kvdbCurDwg());
        KvRfAttGeneralMgr* general = generalManager();
        if (!general)
            return check("no general manager", false);
        KvDbObjectId shared;
        for (int i = 0; i < size; ++i) {
            const KvDbObjectId line = korvsim::makeLine({double(i), 0, 0}, {double(i), 1, 0});
            KvRfPickObj pick;
            pick.entity() = DbRef(line);
            pick.setRefType(kRfLine);
            KvRfLine* made = nullptr;
            if (RfUtil::makeLineRef(pick, made) != KvMe::eOk || !made)
                return check("no line reference", false);
            std::unique_ptr<KvRfLine> ref(made);
            const KvDbObjectId manager = makeManager(general, ref.get());
            if (manager.isNull())
                return check("no manager", false);
            gDrawing.managers.push_back(manager);
            if (i % kShared == 0) {
                shared = makeInstance();
                gDrawing.attributes.push_back(shared);
            }
            const KvDbObjectId own = makeInstance();
            gDrawing.attributes.push_back(own);
            if (RfUtil::attachPtrAttribute(ref.get(), DbRef(own), RfUtil::kAssocShare) !=
                    KvMe::eOk ||
                RfUtil::attachPtrAttribute(ref.get(), DbRef(shared), RfUtil::kAssocShare) !=
                    KvMe::eOk)
                return check("an attachment fails", false);
        }
        if (!check("a manager per line", general->numGeomGroupMgrs() == size))
            return false;
    }
    gDrawing.counts = useCounts();
    // The first read tells the managers' own references their managers, so they file them from
    // then on: the second round trip files what it read.
    for (int round = 0; round < 2; ++round) {
        KvDbTapeFiler tape;
        if (!check("the save fails", save(tape)) || !check("the read fails", read(tape)))
            return false;
        forgetTransientState();
        if (!check("the rebuild fails", rebuild()) ||
            !check("the use counts differ after the read", useCounts() == gDrawing.counts))
            return false;
        KvDbTapeFiler again;
        if (round == 1 &&
            (!check("the save fails", save(again)) ||
             !check("what was read is not filed again", again.listing() == tape.listing())))
            return false;
    }
    return true;
}

enum class Phase { kSave, kRead, kRebuild };

template <Phase phase> void BM_Phase(benchmark::State& state) {
    if (!makeDrawing(static_cast<int>(state.range(0)))) {
        state.SkipWithError("the drawing is not right");
        return;
    }
    KvDbTapeFiler tape;
    save(tape);
    for (auto _ : state) {
        bool ok = true;
        switch (phase) {
        case Phase::kSave: {
            KvDbTapeFiler out;
            ok = save(out);
            benchmark::DoNotOptimize(out.size());
            break;
        }
        case Phase::kRead:
            ok = read(tape);
            break;
        case Phase::kRebuild:
            state.PauseTiming();
            forgetTransientState();
            state.ResumeTiming();
            ok = rebuild();
            break;
        }
        if (!ok) {
            state.SkipWithError("the phase failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    const char* const names[] = {"BM_Save", "BM_Read", "BM_Rebuild"};
    for (int size : {kSmall, kLarge}) {
        benchmark::RegisterBenchmark(names[0], BM_Phase<Phase::kSave>)
            ->Arg(size)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(names[1], BM_Phase<Phase::kRead>)
            ->Arg(size)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(names[2], BM_Phase<Phase::kRebuild>)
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
    std::printf("\n%-8s %12s\n", "", "10k -> 100k");
    for (const char* name : names) {
        const double small = time(name, kSmall), large = time(name, kLarge);
        if (small > 0 && large > 0)
            std::printf("%-10s %10.2fx\n", name + 3, large / small);
    }
    std::printf("median of the repetitions when asked for; goal: growth at most 11x\n");
    benchmark::Shutdown();
    return 0;
}
