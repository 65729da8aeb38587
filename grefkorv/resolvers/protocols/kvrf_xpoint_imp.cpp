/*
 * Passes a point query to the point resolver behind the object and refuses others with eWrongKind.
 */
#include "kvrf_xpoint_imp.h"

#include "kvdb_point_res.h"
#include "kvrf_served.h"

KvMe::Status KvRfXPointImp::pointAr(KvRxObject* obj, KvGePoint3d& point, KvRfContext* context) {
    KvDbPointRes* res = kvgrefServed<KvDbPointRes>(obj);
    return res ? res->pointAr(point, context) : KvMe::eWrongKind;
}
