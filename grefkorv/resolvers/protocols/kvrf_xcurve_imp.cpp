/*
 * Passes the end-point query to the curve resolver kvgrefServed yields; nullptr stands for the
 * absent target object.
 */
#include "kvrf_xcurve_imp.h"

#include "kvdb_geom_res.h"
#include "kvrf_served.h"

KvMe::Status KvRfXCurveImp::endPoints(KvRxObject* obj, KvGePoint3d& start, KvGePoint3d& end,
                                      KvRfContext* context) {
    KvDbCurveRes* res = kvgrefServed<KvDbCurveRes>(obj);
    return res ? res->endPoints(start, end, nullptr, context) : KvMe::eInvalidInput;
}
