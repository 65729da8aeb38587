/*
 * Binds a picked ellipse to a new KvDbEllipseRes, through make for the caller's own reference and
 * through the shared newReference template for a new one, and reads the start point from the
 * entity a path names.
 */
#include "kvrf_xpick_ellipse.h"

#include "kvdb_ellipse_res.h"
#include "kvrf_xpick_wire.h"

KvMe::Status KvRfXPickEllipse::setRef(const KvRfPickObj& pick, KvRfGeom* geom) const {
    return KvDbEllipseRes::make(kvdbCurDwg(), DbRef__KvDbEntity(pick.entity()), geom);
}

KvMe::Status KvRfXPickEllipse::setRef(const KvRfPickObj&, const KvRfPickObj&, KvRfRefType&,
                                      KvRfGeom*&) const {
    return KvMe::eNotSupported;
}

KvMe::Status KvRfXPickEllipse::setRef(const KvRfPickObj& pick, KvRfRefType& type,
                                      KvRfGeom*& geom) const {
    return kvgref_pick::newReference<KvRfEllipse, KvDbEllipseRes>(pick, kRfEllipse, type, geom);
}

KvMe::Status KvRfXPickEllipse::getPointOnEntity(const KvDbFullSubentPath& path,
                                                KvGePoint3d& point) const {
    kvgref_pick::PathEntity entity(path);
    // The entity is cast only after this test, which relies on eOk being zero.
    if (KvMe::Status st = entity.status())
        return st;
    const KvDbEllipse* curve = KvDbEllipse::cast(entity.get());
    // Returns before curveStart, which keeps point as the caller set it.
    if (!curve)
        return KvMe::eWrongKind;
    return kvgref_pick::curveStart(curve, point);
}
