#include "kvdb_point_res.h"

#include "kvge.h"
#include "kvmeclone.h"
#include "kvrf_curve_states.h"
#include "kvrf_res_util.h"

#include <memory>
#include <new>

KVGREF_RX_DEFINE_CLASS(KvDbPointRes, KvDbGeomRes, 0, KVGREF_RX_NEW, "KVDBPOINTRES")

KvDbPointRes::KvDbPointRes(const DbRef__KvDbEntity& entity) : KvDbGeomRes(entity) {
    if (auto* origin = new (std::nothrow) KvRfPointState)
        setState(origin);
}

KvMe::Status KvDbPointRes::make(KvDbDatabase* database, const DbRef__KvDbEntity& entity,
                                KvRfGeom* geom) {
    auto* resolver = new (std::nothrow) KvDbPointRes(entity);
    if (!resolver)
        return KvMe::eOutOfMemory;
    return KvRfResUtil::addResolverToDatabase(database, resolver, geom);
}

KvMe::Status KvDbPointRes::pointAr(KvGePoint3d& point, KvRfContext*) const {
    DbRef__KvRfInsAdjuster adjuster;
    const_cast<KvDbPointRes*>(this)->getAdjuster(adjuster);
    KvDbEntity* entity = nullptr;
    KvGeMatrix3d transform;
    if (KvMe::Status st =
            KvRfResUtil::isValidEntityAndAdjuster(target(), entity, adjuster, transform))
        return st;
    const KvDbPoint* host = KvDbPoint::cast(entity);
    if (!host)
        return KvMe::eInvalidInput;
    KvGePoint3d p = host->position();
    if (!adjuster.isNull())
        p.transformBy(transform);
    point = p;
    return KvMe::eOk;
}

KvMe::Status KvDbPointRes::getCurrentState(KvRfStateObj*& state) const {
    KvGePoint3d point;
    if (KvMe::Status st = pointAr(point, nullptr))
        return st;
    auto* made = new (std::nothrow) KvRfPointState(point);
    if (!made)
        return KvMe::eOutOfMemory;
    state = made;
    return KvMe::eOk;
}

KvMe::Status KvDbPointRes::updateState(int& changed, const KvDbObject*, int, int quiet,
                                       KvRfContext*) {
    if (KvMe::Status st = writable())
        return st;
    changed = 0;
    KvRfStateObj* made = nullptr;
    if (KvMe::Status st = getCurrentState(made))
        return st;
    return refreshState(made, changed, quiet);
}

KvMe::Status KvDbPointRes::getEntity(DbRef__KvDbEntity& entity, int& count,
                                     KvDbFullSubentPath*& paths, int& flag) {
    if (KvMe::Status st = KvDbGeomRes::isValid(nullptr))
        return st;
    return wholeEntity(entity, count, paths, flag);
}

KvMe::Status KvDbPointRes::geomObject(KvGeEntity3d*& geometry, KvRfContext* context) {
    geometry = nullptr;
    KvGePoint3d point;
    if (KvMe::Status st = pointAr(point, context))
        return st;
    geometry = new (std::nothrow) KvGePosition3d(point);
    return geometry ? KvMe::eOk : KvMe::eOutOfMemory;
}

KvMe::Status KvDbPointRes::setGeometry(const KvGeEntity3d& geometry, KvRfContext*) {
    if (geometry.type() != KvGe::kPosition3d)
        return KvMe::eWrongKind;
    KvDbPoint* point = KvDbPoint::cast(target().object());
    if (!point || point->assertWriteEnabled(true, true) != Korv::eOk)
        return KvMe::eFailure;
    if (point->setPosition(static_cast<const KvGePosition3d&>(geometry).point3d()) != Korv::eOk)
        return KvMe::eFailure;
    int changed = 0;
    return updateState(changed, point, 0, 0, nullptr);
}

KvMe::Status KvDbPointRes::canSetGeometry(int& can) {
    can = 1;
    return KvMe::eOk;
}

Korv::ErrorStatus KvDbPointRes::deepClone(KvDbObject* owner, KvDbObject*& clone, KvDbIdMapping& map,
                                          bool isPrimary) const {
    if (Korv::ErrorStatus es = DbUtil::deepCloneSelf(this, owner, clone, map, isPrimary))
        return es;
    KvDbObject* baseClone = nullptr;
    Korv::ErrorStatus es = KvDbGeomRes::deepClone(owner, baseClone, map, isPrimary);
    if (baseClone && baseClone != clone)
        baseClone->close();
    return es;
}
