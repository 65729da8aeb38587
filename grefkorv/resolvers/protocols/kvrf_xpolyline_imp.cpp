/*
 * Answers the polyline protocol for two families of resolver, one class for each. Every operation
 * first asks kvgrefServed for a resolver of its own kind, and a null result ends the call with
 * eWrongKind before an output is written. The curve reads then go to the resolver, while
 * is3dPolyline looks at the class of the resolver's target.
 */
#include "kvrf_xpolyline_imp.h"

#include "kvdb_op_polyline_res.h"
#include "kvdb_polyline_res.h"
#include "kvrf_served.h"

KvMe::Status KvRfXPolylineImp::compositeCurveGe(KvRxObject* obj, KvGeCompositeCurve3d&,
                                                KvRfContext*) {
    // The kind is checked first, so eNotSupported tells the caller that the object was right and
    // the operation was not.
    return kvgrefServed<KvDbPolylineRes>(obj) ? KvMe::eNotSupported : KvMe::eWrongKind;
}

KvMe::Status KvRfXPolylineImp::polylineGe(KvRxObject* obj, KvGePolyline3d& polyline,
                                          KvRfContext* context) {
    KvDbPolylineRes* res = kvgrefServed<KvDbPolylineRes>(obj);
    return res ? res->polylineGe(polyline, context) : KvMe::eWrongKind;
}

KvMe::Status KvRfXPolylineImp::is3dPolyline(KvRxObject* obj, int& answer) {
    KvDbPolylineRes* res = kvgrefServed<KvDbPolylineRes>(obj);
    if (!res)
        return KvMe::eWrongKind;
    // A 2-D polyline is a valid question with the answer 0 and eOk; a refused object leaves answer
    // as it was.
    answer = KvDb3dPolyline::cast(res->target().object()) ? 1 : 0;
    return KvMe::eOk;
}

KvMe::Status KvRfXOpPolylineImp::compositeCurveGe(KvRxObject* obj, KvGeCompositeCurve3d& curve,
                                                  KvRfContext* context) {
    KvDbOpPolylineRes* res = kvgrefServed<KvDbOpPolylineRes>(obj);
    return res ? res->compositeCurveGe(curve, context) : KvMe::eWrongKind;
}

KvMe::Status KvRfXOpPolylineImp::polylineGe(KvRxObject* obj, KvGePolyline3d& polyline,
                                            KvRfContext* context) {
    KvDbOpPolylineRes* res = kvgrefServed<KvDbOpPolylineRes>(obj);
    return res ? res->polylineGe(polyline, context) : KvMe::eWrongKind;
}

KvMe::Status KvRfXOpPolylineImp::is3dPolyline(KvRxObject* obj, int& answer) {
    KvDbOpPolylineRes* res = kvgrefServed<KvDbOpPolylineRes>(obj);
    if (!res)
        return KvMe::eWrongKind;
    answer = KvDbPolyline::cast(res->target().object()) ? 1 : 0;
    return KvMe::eOk;
}
