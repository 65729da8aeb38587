/*
 * Binds a picked spline to a KvDbNurbCurveRes, on the caller's reference or on a KvRfSplineCrv
 * from newReference, and finds its start point for a subentity path.
 */
#include "kvrf_xpick_spline.h"

#include "kvdb_nurb_curve_res.h"
#include "kvrf_xpick_wire.h"

KvMe::Status KvRfXPickSpline::setRef(const KvRfPickObj& pick, KvRfGeom* geom) const {
    return KvDbNurbCurveRes::make(kvdbCurDwg(), DbRef__KvDbEntity(pick.entity()), geom);
}

KvMe::Status KvRfXPickSpline::setRef(const KvRfPickObj&, const KvRfPickObj&, KvRfRefType&,
                                     KvRfGeom*&) const {
    return KvMe::eNotSupported;
}

KvMe::Status KvRfXPickSpline::setRef(const KvRfPickObj& pick, KvRfRefType& type,
                                     KvRfGeom*& geom) const {
    return kvgref_pick::newReference<KvRfSplineCrv, KvDbNurbCurveRes>(pick, kRfSplineCurve, type,
                                                                      geom);
}

KvMe::Status KvRfXPickSpline::getPointOnEntity(const KvDbFullSubentPath& path,
                                               KvGePoint3d& point) const {
    kvgref_pick::PathEntity entity(path);
    if (KvMe::Status st = entity.status())
        return st;
    // The cast must come before curveStart, which accepts any KvDbCurve and so would not itself
    // refuse another kind of curve. curveStart writes point only when the host query succeeds.
    const KvDbSpline* curve = KvDbSpline::cast(entity.get());
    if (!curve)
        return KvMe::eWrongKind;
    return kvgref_pick::curveStart(curve, point);
}
