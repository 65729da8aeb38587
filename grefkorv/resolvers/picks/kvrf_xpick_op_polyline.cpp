/*
 * Both served setRef forms end in KvDbOpPolylineRes::make on the current drawing; one binds the
 * caller's reference, the other has newReference allocate it first. For a point, PathEntity opens
 * the entity and its status is checked before the cast reads it.
 */
#include "kvrf_xpick_op_polyline.h"

#include "kvdb_op_polyline_res.h"
#include "kvrf_xpick_wire.h"

KvMe::Status KvRfXPickOpPolyline::setRef(const KvRfPickObj& pick, KvRfGeom* geom) const {
    return KvDbOpPolylineRes::make(kvdbCurDwg(), DbRef__KvDbEntity(pick.entity()), geom);
}

KvMe::Status KvRfXPickOpPolyline::setRef(const KvRfPickObj&, const KvRfPickObj&, KvRfRefType&,
                                         KvRfGeom*&) const {
    return KvMe::eNotSupported;
}

KvMe::Status KvRfXPickOpPolyline::setRef(const KvRfPickObj& pick, KvRfRefType& type,
                                         KvRfGeom*& geom) const {
    return kvgref_pick::newReference<KvRfPolyline, KvDbOpPolylineRes>(pick, kRfPolyline, type,
                                                                      geom);
}

KvMe::Status KvRfXPickOpPolyline::getPointOnEntity(const KvDbFullSubentPath& path,
                                                   KvGePoint3d& point) const {
    kvgref_pick::PathEntity entity(path);
    if (KvMe::Status st = entity.status())
        return st;
    const KvDbPolyline* polyline = KvDbPolyline::cast(entity.get());
    if (!polyline)
        return KvMe::eWrongKind;
    // The query writes to a local, so point keeps its old value when the host reports an error,
    // which is any non-zero status.
    KvGePoint3d p;
    if (Korv::ErrorStatus es = polyline->getPointAt(0, p))
        return static_cast<KvMe::Status>(es);
    point = p;
    return KvMe::eOk;
}
