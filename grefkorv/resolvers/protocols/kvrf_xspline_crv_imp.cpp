/*
 * Maps the protocol's spline call onto the spline resolver's getNurbsCurve, with eWrongKind for
 * other objects.
 */
#include "kvrf_xspline_crv_imp.h"

#include "kvdb_nurb_curve_res.h"
#include "kvrf_served.h"

KvMe::Status KvRfXSplineCrvImp::spline(KvRxObject* obj, KvGeNurbCurve3d& curve,
                                       KvRfContext* context) {
    KvDbNurbCurveRes* res = kvgrefServed<KvDbNurbCurveRes>(obj);
    return res ? res->getNurbsCurve(curve, context) : KvMe::eWrongKind;
}
