/*
 * Keeps one replaceable function pointer at file level and forwards each query to it.
 */
#include "kvrf_group_held.h"

namespace {

KvRfGroupHeldFcn gAnswer = nullptr;

} // namespace

int kvrfResolverInGroupManager(KvDbObjectId resolver) {
    return gAnswer ? gAnswer(resolver) : 0;
}

void kvrfSetGroupHeldAnswer(KvRfGroupHeldFcn fcn) {
    gAnswer = fcn;
}
