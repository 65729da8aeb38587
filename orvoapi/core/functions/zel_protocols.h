// The protocol extensions the module attaches at start-up: the key-pick protocol of host 3D
// solids, the attribute protocol of ZelAttribute and the attribute-holder protocol of the
// engine's geometry references.
#pragma once

#include "kvmeprotocol.h"
#include "zel_pick.h"
#include "zel_rxclass.h"

namespace zel_protocols {
// How many of the module's protocol extension objects exist.
int live();
// Counts the object it is part of.
struct Counted {
    Counted();
    Counted(const Counted&);
    ~Counted();
};
} // namespace zel_protocols

// Solid keys of host 3D solids that lie in no block reference (zel_pick_key_functions.cpp): a
// new ZelSolidKey with this module's application, type 24. eBadArgument for another entity, a
// key type other than 0, 23 and 24 or a path through a block reference; eOutOfMemory.
class ZelSolidXPick : public ZelXPick, private zel_protocols::Counted {
public:
    // make and point are not looked at.
    Zel::Status getKeyFromPath(const KvDbFullSubentPath& path, Zel::KeyType& type,
                               ZelObjectKey*& key, int make,
                               const KvGePoint3d* point) const override;
    Zel::Status getKeyFromPick(const ZelPickObj& pick, Zel::KeyType& type,
                               ZelObjectKey*& key) const override;
};

// Has a runtime-class block but is never registered.
class ZelAttXProtocol : public KvRfORVOAPIAttXProtocol, private zel_protocols::Counted {
public:
    ZEL_RX_DECLARE_MEMBERS(ZelAttXProtocol);
};
ZEL_RX_DECLARE_FUNCTIONS(ZelAttXProtocol);

class ZelGeomAttHolderXProtocol : public KvRfAttHolderXProtocol, private zel_protocols::Counted {};
