/*
 * Turns a modification of the watched object into a state update of the resolver and lets the
 * outcome decide what the client's reactor hears. modified screens the notifications and passes
 * the rest to referencedObjectChanged; a deletion goes to the client without any update.
 */
#include "kvrf_filter_reactor.h"

#include "kvgref_opened.h"

KVGREF_RX_DEFINE_CLASS(KvRfFilterReactor, KvRfReactor, 0, KVGREF_RX_NEW, KVGREF_RX_NO_DXF)

KvRfFilterReactor::KvRfFilterReactor() {
    enableActiveNotification();
}

void KvRfFilterReactor::modified(const KvDbObject* obj) {
    if (!obj || obj->isErased() || obj->isEraseStatusToggled() || obj->isUndoing())
        return;
    referencedObjectChanged(getReference(), obj);
}

void KvRfFilterReactor::copied(const KvDbObject*, const KvDbObject*) {}

void KvRfFilterReactor::referencedObjectChanged(KvRfGeom* reference, const KvDbObject* obj) {
    // For write, as the update writes it: a transaction holding it for read raises its hold.
    KvGrefOpened<KvDbGeomRes> res(mResolver.objectId(), KvDb::kForWrite);
    if (!res)
        return;
    KvRfReactor* client = nullptr;
    res->getReactor(client);
    int changed = 0;
    // The update runs even with no client attached, since the null check comes after it.
    KvMe::Status st = res->updateState(changed, obj, 1, 0, nullptr);
    if (!client)
        return;
    // A failed update is reported as a deletion, whatever changed holds.
    if (st != KvMe::eOk)
        client->referencedObjectDeleted(reference, obj);
    else if (changed)
        client->modified(obj);
}

void KvRfFilterReactor::referencedObjectDeleted(KvRfGeom* reference, const KvDbObject* obj) {
    KvGrefOpened<KvDbGeomRes> res(mResolver.objectId());
    KvRfReactor* client = nullptr;
    if (res)
        res->getReactor(client);
    if (client)
        client->referencedObjectDeleted(reference, obj);
}
