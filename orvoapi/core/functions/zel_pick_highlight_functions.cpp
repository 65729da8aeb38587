/*
 * Carries out picking, highlighting and design-mode queries on the engine, and resolves geometry
 * keys to entities, paths and points. Both pick calls go through renew, which gives the pick
 * object a new implementation and record before RfUtil fills that record. The key functions get
 * the reference behind a key from zel_key_answers and run an EntityQuery on it. The query owns the
 * engine's path array, so whatever has to outlive it is copied out. ZelUtil::mapToStructure uses
 * the same query to move a reference to another structure.
 */
#include "zel_pick_highlight_functions.h"

#include "kds.h"
#include "kvdb.h"
#include "kvdbent.h"
#include "kvmegeom.h"
#include "kvmegeomkinds.h"
#include "kvmegeomprotocol.h"
#include "kvmepick.h"
#include "kvmerfutil.h"
#include "kvmestate.h"
#include "kvmestatus.h"
#include "zel_functable.h"
#include "zel_key_functions.h"
#include "zel_pick.h"
#include "zel_solid_key_ref.h"
#include "zel_util.h"

#include <new>

namespace {

char kAssemblies[] = "Fathom_Assemblies";

using PathArray = std::unique_ptr<KvDbFullSubentPath[]>;

// The engine's answer for a reference without a subentity: the query succeeded.
constexpr int kNoSubentity = KvMe::eNoEndPoints;

// The reference's entity query: the entity and the paths; 0 or the engine's failure.
struct EntityQuery {
    DbRef__KvDbEntity entity;
    int count = 0;
    PathArray paths;
    int direct = 0;
    KvMe::Status status = KvMe::eOk;
    // The engine's own answer, kNoSubentity included.
    KvMe::Status answer = KvMe::eOk;

    // Takes over the array whatever the engine answered, so it is freed with the query. status
    // folds kNoSubentity into eOk for callers that only need the entity, while answer keeps the
    // original code.
    explicit EntityQuery(const KvRfGeom& ref) {
        KvDbFullSubentPath* raw = nullptr;
        answer = ref.getEntity(entity, count, raw, direct);
        paths.reset(raw);
        status = answer == kNoSubentity ? KvMe::eOk : answer;
    }
    // Points into the array the query owns, so it is valid only while the query lives; null when
    // there is no path.
    const KvDbFullSubentPath* first() const { return count > 0 && paths ? &paths[0] : nullptr; }
};

KvRfXPick* refXPick(const KvDbFullSubentPath& path) {
    KvRfXPick* protocol = nullptr;
    return ZelUtil::getRefXPick(path, protocol) == Zel::eOk ? protocol : nullptr;
}

// The placement of the block references, innermost first, as one matrix: block to world.
KvGeMatrix3d insertTransform(const KvDbBlockReferenceKvMeDbRefSet& inserts) {
    KvGeMatrix3d m;
    for (int i = 0; i < inserts.length(); ++i) {
        KvDbBlockReference* ref = nullptr;
        if (kvdbOpenObject(ref, inserts.at(i).objectId(), KvDb::kForRead) != Korv::eOk)
            continue;
        // Each further reference encloses the earlier ones, so its matrix goes on the left and
        // acts last. With an inner shift of (1, 0, 0) and an outer scale of 2, the block's origin
        // lands at (2, 0, 0). An empty set gives the identity.
        m = ref->blockTransform() * m;
        ref->close();
    }
    return m;
}

} // namespace

namespace zel_picks {

// A wrong kind and a cancelled pick keep distinct results so the caller can tell them apart; the
// remaining engine codes collapse into eFailure.
Zel::Status pickOutcome(int engineStatus) {
    switch (engineStatus) {
    case KvMe::eOk:
        return Zel::eOk;
    case KvMe::eWrongKind:
        return Zel::ePickFailed;
    case KvMe::eCancelled:
        return Zel::ePickCancelled;
    default:
        return Zel::eFailure;
    }
}

Zel::Status renew(ZelPickObj& pick, Zel::KeyType type, int& refType) {
    refType = kRfCurve;
    // A separate variable keeps kRfCurve as the fallback for a key type that has no mapping,
    // whatever the failed call wrote.
    int mapped = kRfAny;
    if (ZelUtil::mapTypesKeyToRef(type, mapped) == Zel::eOk)
        refType = mapped;
    // The old implementation goes first, so after eOutOfMemory the pick object has none and its
    // imp() must not be used.
    pick.setImp(nullptr);
    // Held here until the record exists, so a failed record allocation frees it as well.
    std::unique_ptr<ZelPickObjImp> imp(new (std::nothrow) ZelPickObjImp);
    if (!imp)
        return Zel::eOutOfMemory;
    auto* record = new (std::nothrow) KvRfPickObj;
    if (!record)
        return Zel::eOutOfMemory;
    imp->setKeyType(type);
    imp->setRfPickObj(record);
    pick.setImp(imp.release());
    return Zel::eOk;
}

Zel::Status fillPickObj(Zel::Status, resbuf* input, Zel::KeyType type, ZelPickObj& pick, int flag) {
    int refType = kRfCurve;
    const Zel::Status made = renew(pick, type, refType);
    if (made != Zel::eOk)
        return made;
    // The engine's status is cast straight through here, whereas pick translates it with
    // pickOutcome. The flag is inverted on the way: 0 passes true, any other value false.
    return static_cast<Zel::Status>(RfUtil::fillPickObj(*pick.imp()->getRfPickObj(), input,
                                                        static_cast<KvRfRefType>(refType),
                                                        flag == 0, nullptr, 0));
}

Zel::Status pick(Zel::Status, char* prompt, Zel::KeyType type, resbuf* filter, ZelPickObj& pick,
                 int flag) {
    int refType = kRfCurve;
    const Zel::Status made = renew(pick, type, refType);
    if (made != Zel::eOk)
        return made;
    return pickOutcome(RfUtil::pickEntity(*pick.imp()->getRfPickObj(), prompt,
                                          static_cast<KvRfRefType>(refType), filter, flag == 0,
                                          nullptr));
}

// A solid key is tried first, then a geometry reference. A key with neither returns the routed
// status unchanged, so the caller's earlier result stands.
Zel::Status highlight(Zel::Status routed, ZelObjectKey* key, int on, double value) {
    if (ZelSolidKeyRef* solid = zel_key_answers::solidRef(key))
        return solid->highlight(on, value);
    if (KvRfGeom* ref = zel_key_answers::geomRef(key))
        return static_cast<Zel::Status>(RfUtil::highlight(*ref, on, value));
    return routed;
}

Zel::Status designMode(Zel::Status, Zel::DesignEnvironmentType& environment,
                       Zel::DesignModeType& mode, char* application) {
    // Set before the early returns, so the environment is filled in even when no drawing is open.
    environment = static_cast<Zel::DesignEnvironmentType>(KvMeStateMgr::state(nullptr));
    if (!kvdbCurDwg()) {
        mode = Zel::kNoDrawing;
        return Zel::eOk;
    }
    int scene = 0;
    // Asked before TILEMODE, so scene mode wins over the tile setting. A failed query counts as
    // not being in scene mode.
    if (zelIsSceneMode(scene, application) == Zel::eOk && scene != 0) {
        mode = Zel::kSceneMode;
        return Zel::eOk;
    }
    resbuf rb{};
    // A variable that cannot be read, or that has another type, counts as off.
    const bool tileOn =
        kds_getvar("TILEMODE", &rb) == KV_NORM && rb.restype == KV_T_SHORT && rb.resval.rint != 0;
    mode = tileOn ? Zel::kTileModeOn : Zel::kTileModeOff;
    return Zel::eOk;
}

// Needs a reference, a path and a point on the entity; without any one of them it fails. Both
// outputs are written at the end, so a failure leaves them untouched.
Zel::Status geomKeyPath(ZelObjectKey* key, std::unique_ptr<KvDbFullSubentPath>& path,
                        KvGePoint3d& point) {
    const KvRfGeom* ref = zel_key_answers::geomRef(key);
    if (!ref)
        return Zel::eFailure;
    const EntityQuery query(*ref);
    const KvDbFullSubentPath* first = query.first();
    if (query.status != KvMe::eOk || !first)
        return Zel::eFailure;
    const KvRfXPick* xpick = refXPick(*first);
    KvGePoint3d on;
    if (!xpick || xpick->getPointOnEntity(*first, on) != KvMe::eOk)
        return Zel::eFailure;
    KvDbBlockReferenceKvMeDbRefSet inserts;
    DbRef entity;
    // The point is in the entity's own block space until the enclosing references' placements are
    // applied.
    if (RfUtil::convertToInsertArray(*first, inserts, entity) == KvMe::eOk)
        on.transformBy(insertTransform(inserts));
    point = on;
    path.reset(new KvDbFullSubentPath(*first));
    return Zel::eOk;
}

// Looser than geomKeyPath: a reference without a subentity still succeeds with just the entity,
// and path is left as the caller passed it.
Zel::Status geomKeyEntity(ZelObjectKey* key, KvDbObjectId& entity,
                          std::unique_ptr<KvDbFullSubentPath>& path, KvGePoint3d& point) {
    const KvRfGeom* ref = zel_key_answers::geomRef(key);
    if (!ref)
        return Zel::eFailure;
    const EntityQuery query(*ref);
    if (query.status != KvMe::eOk)
        return Zel::eFailure;
    entity = query.entity.objectId();
    if (const KvDbFullSubentPath* first = query.first())
        path.reset(new KvDbFullSubentPath(*first));
    // Only a point reference has a location to give; for the others the caller's point stays. The
    // kind check is what makes the downcast valid.
    if (ref->isKindOf(KvRfPoint::desc())) {
        KvGePoint3d at;
        if (static_cast<const KvRfPoint*>(ref)->pointAr(at, nullptr) == KvMe::eOk)
            point = at;
    }
    return Zel::eOk;
}

} // namespace zel_picks

Zel::Status ZelUtil::mapToStructure(KvRfGeom* reference, int stable) {
    if (!reference)
        return Zel::eBadArgument;
    EntityQuery query(*reference);
    if (query.status != KvMe::eOk)
        return static_cast<Zel::Status>(query.status);
    // Without a path there is nothing to map, so the engine's unfolded answer goes back:
    // kNoSubentity arrives as that code and not as success.
    if (!query.first())
        return static_cast<Zel::Status>(query.answer);
    KvDbFullSubentPath& path = query.paths[0];
    // The path is both input and output, so it is rewritten in place inside the query's array.
    const Zel::Status mapped = stable ? zelMapToStableStructure(path, path, kAssemblies)
                                      : zelMapToDisplayStructure(path, path, kAssemblies);
    if (mapped != Zel::eOk)
        return mapped;
    KvDbBlockReferenceKvMeDbRefSet inserts;
    DbRef entity;
    // The inserts are taken from the path after mapping, so the reference is retargeted to the new
    // structure and not to the one it came from.
    if (RfUtil::convertToInsertArray(path, inserts, entity) == KvMe::eOk)
        reference->retarget(inserts, 1);
    return mapped;
}
