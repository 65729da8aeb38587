/*
 * Keeps one protocol object for the whole module, stamped with the class and protocol generations
 * it was found at. A lookup answers it while both stamps still match and otherwise asks the given
 * object again. The bracket lends a drawing a transaction for a scope, which the lookup by
 * reference needs to open its attribute.
 */
#include "kvrf_att_protocol.h"

#include "kvdbtrans.h"

namespace {

struct Kept {
    KvRfORVOAPIAttXProtocol* protocol = nullptr;
    unsigned long classes = 0;
    unsigned long protocols = 0;
};

Kept& kept() {
    static Kept k;
    return k;
}

bool keptIsCurrent() {
    const Kept& k = kept();
    return k.protocol && k.classes == kvrxClassGeneration() &&
           k.protocols == kvrxProtocolGeneration();
}

} // namespace

KvRfORVOAPIAttXProtocol* KvRfAttProtocolCache::get(const KvRxObject& attribute) {
    if (keptIsCurrent())
        return kept().protocol;
    // Forgets the outdated pointer before asking, so a null answer below leaves nothing kept.
    drop();
    // Taken as it comes: the API's protocol object answers no runtime class of its own.
    KvRxObject* x = attribute.queryX(KvRfORVOAPIAttXProtocol::desc());
    if (!x)
        return nullptr;
    Kept& k = kept();
    k.protocol = static_cast<KvRfORVOAPIAttXProtocol*>(x);
    k.classes = kvrxClassGeneration();
    k.protocols = kvrxProtocolGeneration();
    return k.protocol;
}

KvRfORVOAPIAttXProtocol* KvRfAttProtocolCache::get(const DbRef& attribute) {
    KvDbObject* obj = attribute.object();
    return obj ? get(*obj) : nullptr;
}

KvRfORVOAPIAttXProtocol* KvRfAttProtocolCache::cached() {
    return keptIsCurrent() ? kept().protocol : nullptr;
}

void KvRfAttProtocolCache::drop() {
    kept() = Kept();
}

KvRfDbBracket::KvRfDbBracket(KvDbDatabase* db) {
    KvDbTransactionManager* tm = db ? db->transactionManager() : nullptr;
    // mStarted is set only for a transaction begun here, so the destructor leaves one of the host
    // or of an outer bracket running.
    if (tm && tm->numActiveTransactions() == 0 && tm->startTransaction())
        mStarted = tm;
}

KvRfDbBracket::~KvRfDbBracket() {
    if (mStarted)
        mStarted->endTransaction();
}
