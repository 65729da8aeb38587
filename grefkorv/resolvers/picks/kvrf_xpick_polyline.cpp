/*
 * Binds a picked polyline to a KvDbPolylineRes, on the caller's reference or on a new one, and
 * finds its start point for a subentity path.
 */
#include "kvrf_xpick_polyline.h"

#include "kvdb_polyline_res.h"
#include "kvrf_xpick_wire.h"

KvMe::Status KvRfXPickPolyline::setRef(const KvRfPickObj& pick, KvRfGeom* geom) const {
    return KvDbPolylineRes::make(kvdbCurDwg(), DbRef__KvDbEntity(pick.entity()), geom);
}

KvMe::Status KvRfXPickPolyline::setRef(const KvRfPickObj&, const KvRfPickObj&, KvRfRefType&,
                                       KvRfGeom*&) const {
    return KvMe::eNotSupported;
}

KvMe::Status KvRfXPickPolyline::setRef(const KvRfPickObj& pick, KvRfRefType& type,
                                       KvRfGeom*& geom) const {
    return kvgref_pick::newReference<KvRfPolyline, KvDbPolylineRes>(pick, kRfPolyline, type, geom);
}

KvMe::Status KvRfXPickPolyline::getPointOnEntity(const KvDbFullSubentPath& path,
                                                 KvGePoint3d& point) const {
    kvgref_pick::PathEntity entity(path);
    if (KvMe::Status st = entity.status())
        return st;
    // Two separate classes are served, so each cast is tried in turn and a null result moves on to
    // the next. A lightweight polyline matches neither and ends at eWrongKind.
    if (const KvDb2dPolyline* polyline = KvDb2dPolyline::cast(entity.get()))
        return kvgref_pick::curveStart(polyline, point);
    if (const KvDb3dPolyline* polyline = KvDb3dPolyline::cast(entity.get()))
        return kvgref_pick::curveStart(polyline, point);
    return KvMe::eWrongKind;
}
