// The engine's geometry reference root and the protocol classes through which the engine and the
// reference server reach attribute objects and references of the API module.
#pragma once

#include "kvmegeom.h"
#include "kvrx.h"

// Attribute objects as the engine sees them.
class KvRfORVOAPIAttXProtocol : public KvRxObject {
public:
    KVRX_DECLARE_MEMBERS(KvRfORVOAPIAttXProtocol);
    ~KvRfORVOAPIAttXProtocol() override = default;
};

// Attribute holders as the engine sees them.
class KvRfAttHolderXProtocol : public KvRxObject {
public:
    KVRX_DECLARE_MEMBERS(KvRfAttHolderXProtocol);
    ~KvRfAttHolderXProtocol() override = default;
};
