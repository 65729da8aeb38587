// The attribute protocol object the attribute subsystem reaches attribute objects through, found
// once and kept until the protocol extensions change.
#pragma once

#include "kvdb.h"
#include "kvmeprotocol.h"

class KvRfAttProtocolCache {
public:
    // The kept protocol object; while none is kept, the attribute's own (queryX), which is then
    // kept (a null answer is not). Later calls answer the kept object whatever object they are
    // given, until a protocol extension is added or removed anywhere: then the given object is
    // asked again, so a protocol detached and deleted (its module unloaded) is never answered.
    static KvRfORVOAPIAttXProtocol* get(const KvRxObject& attribute);
    // The protocol object of the attribute's object (opened in its drawing's transaction); null
    // when it does not open or has none.
    static KvRfORVOAPIAttXProtocol* get(const DbRef& attribute);
    // The kept object without asking any object; null while none is kept or after a change of
    // the protocol extensions.
    static KvRfORVOAPIAttXProtocol* cached();
    // Forgets the kept object.
    static void drop();
};

// Holds a host transaction on a drawing for its life when the drawing has none active, so
// references into it open (DbRef::object).
class KvRfDbBracket {
public:
    explicit KvRfDbBracket(KvDbDatabase* db);
    ~KvRfDbBracket();
    KvRfDbBracket(const KvRfDbBracket&) = delete;
    KvRfDbBracket& operator=(const KvRfDbBracket&) = delete;

private:
    KvDbTransactionManager* mStarted = nullptr;
};
