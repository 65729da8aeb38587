// The reference server's implementation of the engine's resolver protocol, attached to the
// resolver base class: it hands each of the engine's calls to the resolver given, with the
// arguments unchanged unless said. An object that is not a resolver gets KvMe::eInvalidInput.
#pragma once

#include "kvmegeomprotocol.h"

class KvRfXGeomImp : public KvRfXGeom {
public:
    KvMe::Status removeResolver(KvRxObject* obj, int flag) override;
    KvMe::Status attachReactor(KvRxObject* obj, KvRfReactor* reactor,
                               KvRfContext* context) override;
    KvMe::Status getReactor(KvRxObject* obj, KvRfReactor*& reactor) override;
    KvMe::Status detachReactor(KvRxObject* obj) override;
    // The resolver's updateState, never quiet.
    KvMe::Status updateState(KvRxObject* obj, int& changed, const KvDbObject* object, int flag,
                             KvRfContext* context) override;
    KvMe::Status objectHasChanged(KvRxObject* obj, int& changed, int update,
                                  KvRfContext* context) override;
    KvMe::Status objectWasDeleted(KvRxObject* obj, int& deleted, KvRfContext* context) override;
    KvMe::Status retarget(KvRxObject* obj, KvDbBlockReferenceKvMeDbRefSet inserts,
                          int replace) override;
    KvMe::Status retarget(KvRxObject* obj, const DbRef__KvDbBlockReference& oldRef,
                          const DbRef__KvDbBlockReference& newRef) override;
    KvMe::Status getDependencies(KvRxObject* obj, const KvDbObjectId& id,
                                 KvDbObjectIdArray& ids) override;
    // The resolver's inserts.
    KvMe::Status getInserts(KvRxObject* obj, KvDbBlockReferenceKvMeDbRefSet& inserts) override;
    // The resolver's entity and paths, each path completed with the resolver's insert path
    // (outermost first) before the entity. A resolver without subentity (KvMe::eNoEndPoints)
    // gets one path of the entity alone; without inserts that answers 0, with inserts
    // eNoEndPoints with the paths completed.
    KvMe::Status getEntity(KvRxObject* obj, DbRef__KvDbEntity& entity, int& count,
                           KvDbFullSubentPath*& paths, int& flag) override;
    KvMe::Status reservedOperation1(KvRxObject* obj, void* first, void* second,
                                    void* third) override;
    KvMe::Status reservedOperation2(KvRxObject* obj, void* first) override;
    KvMe::Status reservedOperation3(KvRxObject* obj, KvGePoint3d* point) override;
    KvMe::Status geomObject(KvRxObject* obj, KvGeEntity3d*& geometry,
                            KvRfContext* context) override;
    KvMe::Status setGeometry(KvRxObject* obj, const KvGeEntity3d& geometry,
                             KvRfContext* context) override;
    KvMe::Status canSetGeometry(KvRxObject* obj, int& can) override;
    KvMe::Status setChangedState(KvRxObject* obj, int changed) override;
    KvMe::Status targetChangeNotify(KvRxObject* obj, const KvDbObject* object) override;
    KvMe::Status targetDeletionNotify(KvRxObject* obj) override;
    KvMe::Status attachAdjuster(KvRxObject* obj, DbRef__KvRfInsAdjuster& adjuster) override;
    KvMe::Status getAdjuster(KvRxObject* obj, DbRef__KvRfInsAdjuster& adjuster) override;
    KvMe::Status detachAdjuster(KvRxObject* obj) override;
    KvMe::Status adjusterChangeNotify(KvRxObject* obj) override;
    KvMe::Status adjusterDeletionNotify(KvRxObject* obj) override;
    // The other object goes on only when it is a resolver (null otherwise: not equivalent).
    KvMe::Status isEquivalentTo(KvRxObject* obj, KvRxObject* other, int& equivalent,
                                int* differentAdjuster) override;
    KvMe::Status isValid(KvRxObject* obj, KvRfContext* context) override;
    KvMe::Status copyResolver(KvRxObject* obj, KvDbObjectId& id, KvRfContext* context) override;
};
