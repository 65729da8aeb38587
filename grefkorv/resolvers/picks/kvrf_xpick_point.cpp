/*
 * Binds a picked point to a resolver, either on the caller's reference or on a KvRfPoint that
 * newReference allocates, and reads the position of the point that a subentity path names.
 */
#include "kvrf_xpick_point.h"

#include "kvdb_point_res.h"
#include "kvrf_xpick_wire.h"

KvMe::Status KvRfXPickPoint::setRef(const KvRfPickObj& pick, KvRfGeom* geom) const {
    return KvDbPointRes::make(kvdbCurDwg(), DbRef__KvDbEntity(pick.entity()), geom);
}

KvMe::Status KvRfXPickPoint::setRef(const KvRfPickObj&, const KvRfPickObj&, KvRfRefType&,
                                    KvRfGeom*&) const {
    return KvMe::eNotSupported;
}

KvMe::Status KvRfXPickPoint::setRef(const KvRfPickObj& pick, KvRfRefType& type,
                                    KvRfGeom*& geom) const {
    return kvgref_pick::newReference<KvRfPoint, KvDbPointRes>(pick, kRfPoint, type, geom);
}

KvMe::Status KvRfXPickPoint::getPointOnEntity(const KvDbFullSubentPath& path,
                                              KvGePoint3d& point) const {
    kvgref_pick::PathEntity entity(path);
    if (KvMe::Status st = entity.status())
        return st;
    const KvDbPoint* host = KvDbPoint::cast(entity.get());
    if (!host)
        return KvMe::eWrongKind;
    // The position is returned directly, with no status to test, so the open and the cast above
    // are the only ways to fail.
    point = host->position();
    return KvMe::eOk;
}
