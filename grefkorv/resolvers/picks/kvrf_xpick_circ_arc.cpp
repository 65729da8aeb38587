/*
 * Binds a picked arc or circle to a new KvDbCircArcRes, through make for the caller's own
 * reference and through the shared newReference template for a new one, and reads start points
 * from the entity a path names.
 */
#include "kvrf_xpick_circ_arc.h"

#include "kvdb_circ_arc_res.h"
#include "kvrf_xpick_wire.h"

KvMe::Status KvRfXPickCircArc::setRef(const KvRfPickObj& pick, KvRfGeom* geom) const {
    return KvDbCircArcRes::make(kvdbCurDwg(), DbRef__KvDbEntity(pick.entity()), geom);
}

KvMe::Status KvRfXPickCircArc::setRef(const KvRfPickObj&, const KvRfPickObj&, KvRfRefType&,
                                      KvRfGeom*&) const {
    return KvMe::eNotSupported;
}

KvMe::Status KvRfXPickCircArc::setRef(const KvRfPickObj& pick, KvRfRefType& type,
                                      KvRfGeom*& geom) const {
    return kvgref_pick::newReference<KvRfCircArc, KvDbCircArcRes>(pick, kRfArc, type, geom);
}

KvMe::Status KvRfXPickCircArc::getPointOnEntity(const KvDbFullSubentPath& path,
                                                KvGePoint3d& point) const {
    kvgref_pick::PathEntity entity(path);
    // Any non-zero status is a failure, so this relies on eOk being zero.
    if (KvMe::Status st = entity.status())
        return st;
    // An entity is a circle or an arc, not both, so a null cast here only means that the arc is
    // still to be tried.
    if (const KvDbCircle* circle = KvDbCircle::cast(entity.get()))
        return kvgref_pick::curveStart(circle, point);
    if (const KvDbArc* arc = KvDbArc::cast(entity.get()))
        return kvgref_pick::curveStart(arc, point);
    return KvMe::eWrongKind;
}
