#include "kvbrentity.h"

KVRX_DEFINE_MEMBERS(KvBrEntity, KvRxObject)

namespace {
// The library's classes exist from the moment it is loaded.
KvRxClass* const gEntityClass = KvBrEntity::desc();
} // namespace
