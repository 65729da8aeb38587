/*
 * Hands the ellipse query and its context to the resolver kvgrefServed yields, after checking it
 * for null.
 */
#include "kvrf_xellipse_imp.h"

#include "kvdb_ellipse_res.h"
#include "kvrf_served.h"

KvMe::Status KvRfXEllipseImp::ellipse(KvRxObject* obj, KvGeEllipArc3d& ellipse,
                                      KvRfContext* context) {
    KvDbEllipseRes* res = kvgrefServed<KvDbEllipseRes>(obj);
    return res ? res->ellipse(ellipse, context) : KvMe::eWrongKind;
}
