// The root of the boundary-representation library's entities, registered as the runtime class
// "KvBrEntity" when the library is loaded.
#pragma once

#include "kvrx.h"

class KvBrEntity : public KvRxObject {
public:
    KVRX_DECLARE_MEMBERS(KvBrEntity);
};
