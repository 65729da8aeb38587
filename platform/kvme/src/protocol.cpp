#include "kvmeprotocol.h"

KVRX_DEFINE_MEMBERS(KvRfORVOAPIAttXProtocol, KvRxObject)
KVRX_DEFINE_MEMBERS(KvRfAttHolderXProtocol, KvRxObject)
