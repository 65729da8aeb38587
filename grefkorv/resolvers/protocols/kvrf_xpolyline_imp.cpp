#include "kvrf_xpolyline_imp.h"

#include "kvdb_polyline_res.h"
#include "kvrf_served.h"

KvMe::Status KvRfXPolylineImp::compositeCurveGe(KvRxObject* obj, KvGeCompositeCurve3d&,
                                                KvRfContext*) {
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
    answer = KvDb3dPolyline::cast(res->target().object()) ? 1 : 0;
    return KvMe::eOk;
}
