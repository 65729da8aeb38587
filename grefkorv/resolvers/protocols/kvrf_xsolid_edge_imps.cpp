/*
 * Serves line, circle, ellipse and spline queries on the edges of solids. In each case
 * kvgrefServed picks out the edge resolver of the one matching kind, and that resolver fills the
 * caller's curve. The resolver's own status goes back unchanged, so eInvalidInput can mean a
 * refused object or whatever the resolver itself reports.
 */
#include "kvrf_xsolid_edge_imps.h"

#include "kvdb_sol_curve_res.h"
#include "kvrf_served.h"

KvMe::Status KvRfXSolLinEdgImp::lineAr(KvRxObject* obj, KvGeLine3d& line, KvRfContext* context) {
    KvDbSolLinEdgRes* res = kvgrefServed<KvDbSolLinEdgRes>(obj);
    return res ? res->lineAr(line, context) : KvMe::eInvalidInput;
}

KvMe::Status KvRfXSolCircArcImp::arc(KvRxObject* obj, KvGeCircArc3d& arc, KvRfContext* context) {
    KvDbSolCircArcRes* res = kvgrefServed<KvDbSolCircArcRes>(obj);
    return res ? res->arc(arc, context) : KvMe::eInvalidInput;
}

KvMe::Status KvRfXSolEllipEdgeImp::ellipse(KvRxObject* obj, KvGeEllipArc3d& ellipse,
                                           KvRfContext* context) {
    KvDbSolEllipEdgeRes* res = kvgrefServed<KvDbSolEllipEdgeRes>(obj);
    return res ? res->ellipse(ellipse, context) : KvMe::eInvalidInput;
}

KvMe::Status KvRfXSolSplineEdgeImp::spline(KvRxObject* obj, KvGeNurbCurve3d& curve,
                                           KvRfContext* context) {
    KvDbSolSplineEdgeRes* res = kvgrefServed<KvDbSolSplineEdgeRes>(obj);
    return res ? res->spline(curve, context) : KvMe::eInvalidInput;
}
