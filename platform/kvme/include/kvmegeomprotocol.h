// The protocols through which the engine reaches the resolvers of a module (KvRfXGeom, attached
// to the module's resolver base class) and turns picks on host entities into references
// (KvRfXPick, attached to the entity classes). Each operation of the base answers eNotSupported;
// a module's implementation overrides what it serves.
#pragma once

#include "kvdbid.h"
#include "kvgepoint.h"
#include "kvmedbref_typed.h"
#include "kvmepick.h"
#include "kvmestatus.h"
#include "kvrx.h"

class KvDbObject;
class KvGeEntity3d;
class KvRfContext;
class KvRfGeom;
class KvRfReactor;

// A resolver's operations, called with the resolver first.
class KvRfXGeom : public KvRxObject {
public:
    KVRX_DECLARE_MEMBERS(KvRfXGeom);
    ~KvRfXGeom() override = default;

    virtual KvMe::Status removeResolver(KvRxObject* obj, int flag);
    virtual KvMe::Status attachReactor(KvRxObject* obj, KvRfReactor* reactor, KvRfContext* context);
    virtual KvMe::Status getReactor(KvRxObject* obj, KvRfReactor*& reactor);
    virtual KvMe::Status detachReactor(KvRxObject* obj);
    virtual KvMe::Status updateState(KvRxObject* obj, int& changed, const KvDbObject* object,
                                     int flag, KvRfContext* context);
    virtual KvMe::Status objectHasChanged(KvRxObject* obj, int& changed, int update,
                                          KvRfContext* context);
    virtual KvMe::Status objectWasDeleted(KvRxObject* obj, int& deleted, KvRfContext* context);
    virtual KvMe::Status retarget(KvRxObject* obj, KvDbBlockReferenceKvMeDbRefSet inserts,
                                  int replace);
    virtual KvMe::Status retarget(KvRxObject* obj, const DbRef__KvDbBlockReference& oldRef,
                                  const DbRef__KvDbBlockReference& newRef);
    virtual KvMe::Status getDependencies(KvRxObject* obj, const KvDbObjectId& id,
                                         KvDbObjectIdArray& ids);
    virtual KvMe::Status getInserts(KvRxObject* obj, KvDbBlockReferenceKvMeDbRefSet& inserts);
    // The entity, the count of paths and a new array of them (the caller deletes it with
    // delete[]), and a flag.
    virtual KvMe::Status getEntity(KvRxObject* obj, DbRef__KvDbEntity& entity, int& count,
                                   KvDbFullSubentPath*& paths, int& flag);
    // Three operations no resolver of the engine's own serves.
    virtual KvMe::Status reservedOperation1(KvRxObject* obj, void* first, void* second,
                                            void* third);
    virtual KvMe::Status reservedOperation2(KvRxObject* obj, void* first);
    virtual KvMe::Status reservedOperation3(KvRxObject* obj, KvGePoint3d* point);
    virtual KvMe::Status geomObject(KvRxObject* obj, KvGeEntity3d*& geometry, KvRfContext* context);
    virtual KvMe::Status setGeometry(KvRxObject* obj, const KvGeEntity3d& geometry,
                                     KvRfContext* context);
    virtual KvMe::Status canSetGeometry(KvRxObject* obj, int& can);
    virtual KvMe::Status setChangedState(KvRxObject* obj, int changed);
    virtual KvMe::Status targetChangeNotify(KvRxObject* obj, const KvDbObject* object);
    virtual KvMe::Status targetDeletionNotify(KvRxObject* obj);
    virtual KvMe::Status attachAdjuster(KvRxObject* obj, DbRef__KvRfInsAdjuster& adjuster);
    virtual KvMe::Status getAdjuster(KvRxObject* obj, DbRef__KvRfInsAdjuster& adjuster);
    virtual KvMe::Status detachAdjuster(KvRxObject* obj);
    virtual KvMe::Status adjusterChangeNotify(KvRxObject* obj);
    virtual KvMe::Status adjusterDeletionNotify(KvRxObject* obj);
    virtual KvMe::Status isEquivalentTo(KvRxObject* obj, KvRxObject* other, int& equivalent,
                                        int* differentAdjuster);
    virtual KvMe::Status isValid(KvRxObject* obj, KvRfContext* context);
    virtual KvMe::Status copyResolver(KvRxObject* obj, KvDbObjectId& id, KvRfContext* context);
};

// Turns a pick on an entity of the class it is attached to into a reference.
class KvRfXPick : public KvRxObject {
public:
    KVRX_DECLARE_MEMBERS(KvRfXPick);
    ~KvRfXPick() override = default;

    // Re-points the caller's reference at the picked entity.
    virtual KvMe::Status setRef(const KvRfPickObj& pick, KvRfGeom* geom) const;
    // A reference from two picks.
    virtual KvMe::Status setRef(const KvRfPickObj& pick, const KvRfPickObj& pick2,
                                KvRfRefType& type, KvRfGeom*& geom) const;
    // A new reference, the caller's, and its kind.
    virtual KvMe::Status setRef(const KvRfPickObj& pick, KvRfRefType& type, KvRfGeom*& geom) const;
    // One point on the entity the path names.
    virtual KvMe::Status getPointOnEntity(const KvDbFullSubentPath& path, KvGePoint3d& point) const;
};
