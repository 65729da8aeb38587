/*
 * Forwards a line query to the line resolver behind the object, or answers eInvalidInput without
 * one.
 */
#include "kvrf_xline_imp.h"

#include "kvdb_line_res.h"
#include "kvrf_served.h"

KvMe::Status KvRfXLineImp::lineAr(KvRxObject* obj, KvGeLine3d& line, KvRfContext* context) {
    KvDbLineRes* res = kvgrefServed<KvDbLineRes>(obj);
    return res ? res->lineAr(line, context) : KvMe::eInvalidInput;
}
