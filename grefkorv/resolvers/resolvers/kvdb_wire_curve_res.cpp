/*
 * Implements what the whole-curve resolvers share, leaving the reading of the geometry to
 * getCurrentState in the concrete classes. Validity rests on openTarget, which fetches the
 * adjuster and has the target checked together with it; getEntity must pass that check before it
 * fills in the entity and its path. An update takes a fresh snapshot and hands it to refreshState
 * for the comparison.
 */
#include "kvdb_wire_curve_res.h"

#include "kvmeclone.h"
#include "kvrf_res_util.h"

#include <memory>
#include <new>

KVGREF_RX_DEFINE_CLASS(KvDbWireCurveRes, KvDbCurveRes, 0, KVGREF_RX_ABSTRACT, KVGREF_RX_NO_DXF)

KvMe::Status KvDbWireCurveRes::openTarget(KvDbEntity*& entity, KvGeMatrix3d& transform,
                                          bool& hasTransform) const {
    DbRef__KvRfInsAdjuster adjuster;
    const_cast<KvDbWireCurveRes*>(this)->getAdjuster(adjuster);
    // Tells only whether an adjuster exists, so it is set even when the check below fails.
    hasTransform = !adjuster.isNull();
    return KvRfResUtil::isValidEntityAndAdjuster(target(), entity, adjuster, transform);
}

KvMe::Status KvDbWireCurveRes::updateState(int& changed, const KvDbObject*, int, int quiet,
                                           KvRfContext*) {
    // Writability comes first, so a refusal costs no snapshot and leaves changed as the caller had
    // it.
    if (KvMe::Status st = writable())
        return st;
    changed = 0;
    KvRfStateObj* made = nullptr;
    if (KvMe::Status st = getCurrentState(made))
        return st;
    return refreshState(made, changed, quiet);
}

KvMe::Status KvDbWireCurveRes::isValid(KvRfContext*) {
    KvDbEntity* entity = nullptr;
    KvGeMatrix3d transform;
    bool hasTransform = false;
    return openTarget(entity, transform, hasTransform);
}

KvMe::Status KvDbWireCurveRes::getEntity(DbRef__KvDbEntity& entity, int& count,
                                         KvDbFullSubentPath*& paths, int& flag) {
    if (KvMe::Status st = isValid(nullptr))
        return st;
    return wholeEntity(entity, count, paths, flag);
}

KvMe::Status KvDbWireCurveRes::canSetGeometry(int& can) {
    can = 1;
    return KvMe::eOk;
}

Korv::ErrorStatus KvDbWireCurveRes::deepClone(KvDbObject* owner, KvDbObject*& clone,
                                              KvDbIdMapping& map, bool isPrimary) const {
    // Each level lets the engine clone the resolver; once it is in the map the later calls
    // clone nothing more. The caller's clone pointer is the first call's.
    if (Korv::ErrorStatus es = DbUtil::deepCloneSelf(this, owner, clone, map, isPrimary))
        return es;
    KvDbObject* curveClone = nullptr;
    Korv::ErrorStatus es = DbUtil::deepCloneSelf(this, owner, curveClone, map, isPrimary);
    // Closed before the status is looked at, so a failed call leaves no second object open; when
    // it is the caller's own clone, or null, it is left alone.
    if (curveClone && curveClone != clone)
        curveClone->close();
    if (es != Korv::eOk)
        return es;
    KvDbObject* baseClone = nullptr;
    es = KvDbGeomRes::deepClone(owner, baseClone, map, isPrimary);
    if (baseClone && baseClone != clone)
        baseClone->close();
    return es;
}
