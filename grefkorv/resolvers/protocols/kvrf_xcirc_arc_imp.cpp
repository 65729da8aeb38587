/*
 * Forwards the arc query, with its context, to the resolver kvgrefServed yields for obj, if any.
 */
#include "kvrf_xcirc_arc_imp.h"

#include "kvdb_circ_arc_res.h"
#include "kvrf_served.h"

KvMe::Status KvRfXCircArcImp::arc(KvRxObject* obj, KvGeCircArc3d& arc, KvRfContext* context) {
    KvDbCircArcRes* res = kvgrefServed<KvDbCircArcRes>(obj);
    return res ? res->arc(arc, context) : KvMe::eWrongKind;
}
