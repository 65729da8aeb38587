// The general attribute manager of a drawing: lists every group manager, finds or makes the
// manager of a carrier, sweeps dead managers before a save, rebuilds use counts after a read and
// drives the cloning of managers with the attribute editor reactor.
#pragma once

#include "kvgref_rxclass.h"
#include "kvmearray.h"
#include "kvmedbref_typed.h"
#include "kvmeobject.h"
#include "kvmeprotocol.h"
#include "kvmerfutil.h"
#include "kvmescope.h"
#include "kvrf_att_grp_manager.h"

class KvRfAttGeneralMgr;
class KvRfORVOAPIAttHolder;
using DbRef__KvRfAttGeneralMgr = DbRefOf<KvRfAttGeneralMgr>;

class KvRfAttGeneralMgr : public KvMeObject {
public:
    KVGREF_RX_DECLARE_MEMBERS(KvRfAttGeneralMgr);
    KvRfAttGeneralMgr();
    ~KvRfAttGeneralMgr() override;

    // The current drawing's manager, found or made: 0, 6 (no memory) or 1000. A cached manager
    // that no longer opens is forgotten and looked for again.
    static KvMe::Status getActiveManager(DbRef__KvRfAttGeneralMgr& manager);
    // The first object of the scope whose class is exactly this one (unerased); null when none.
    static KvRfAttGeneralMgr* getManagerFromScope(KvMeScope* scope);
    static KvMe::Status isBasicGeometry(const KvRxObject* geom, int& basic,
                                        DbRef__KvDbEntity* holder);
    static int isResolverInAGroupManager(KvDbObjectId resolver);
    static KvRfORVOAPIAttXProtocol* getORVOAPIAttXProtocol(const KvRxObject& attribute);

    // The module-wide caches (not filed).
    static const DbRef& activeManagerCache();
    static const DbRef& managerCloneCache();
    static void clearActiveManager();
    static void clearManagerClone();

    KvMe::Status managePtrRef(KvRxObject* geom, DbRef& manager, int create);
    KvMe::Status manageObjRef(const DbRef& object, const DbRef__KvRfGeomAttGroupMgr& geomManager,
                              DbRef__KvRfObjAttGroupMgr& manager, int create,
                              KvDbDatabase* database);
    // The caller owns the copies appended to geometries.
    KvMe::Status getAttributeHolders(const DbRef& attribute,
                                     KvRxObjectKvMePtrArray& geometries) const;
    KvMe::Status getAttributeHolders(const DbRef& attribute, DbRefKvMeValSet& objects) const;

    KvMe::Status deepCloneMgrs(KvDbIdMapping& mapping, KvDbDatabase* destination);
    KvMe::Status wblockMgrs(KvDbIdMapping& mapping, KvDbDatabase* database);
    KvMe::Status makeClone(KvDbIdMapping& mapping, KvDbDatabase* database,
                           KvDbDatabase* other) const;
    KvMe::Status xrefBind(const KvRfAttGeneralMgr& source, KvDbDatabase* destination,
                          KvDbDatabase* sourceDb, KvDbIdMapping& mapping);
    KvMe::Status clearOnWblockEnd(int afterWblock);
    void setAttributeOwnership(DbRef& attribute, KvRfORVOAPIAttHolder* holder);

    void doPostRestore(int withReactors);
    KvMe::Status postRestore() override;
    void postRestoreWithoutReactors() { doPostRestore(0); }
    KvMe::Status preSave() override;

    int numGeomGroupMgrs() const { return mGeom.length(); }
    int numObjGroupMgrs() const { return mObj.length(); }
    int numToBeCopiedGeomGroupMgrs() const { return mCopyGeom.length(); }
    int numToBeCopiedObjGroupMgrs() const { return mCopyObj.length(); }
    int numLegacyGroupMgrs() const { return mLegacy.length(); }
    const DbRef& geomGroupMgr(int i) const { return mGeom.at(i); }
    const DbRef& objGroupMgr(int i) const { return mObj.at(i); }
    const DbRef& toBeCopiedGeomGroupMgr(int i) const { return mCopyGeom.at(i); }
    const DbRef& toBeCopiedObjGroupMgr(int i) const { return mCopyObj.at(i); }
    bool listsAny() const { return !mGeom.isEmpty() || !mObj.isEmpty(); }

    void clearGeomGroupManagers();
    void addGeomGroupManager(const DbRef& manager);
    void removeGeomGroupManager(const DbRef& manager);
    void clearObjGroupManagers();
    void addObjGroupManager(const DbRef& manager);
    void removeObjGroupManager(const DbRef& manager);
    void clearToBeCopiedGeomGroupManagers();
    void addToBeCopiedGeomGroupManager(const DbRef& manager);
    void removeToBeCopiedGeomGroupManager(const DbRef& manager);
    void clearToBeCopiedObjGroupManagers();
    void addToBeCopiedObjGroupManager(const DbRef& manager);
    void removeToBeCopiedObjGroupManager(const DbRef& manager);

    Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
    Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;

private:
    DbRefKvMeValSet mGeom;
    DbRefKvMeValSet mObj;
    DbRefKvMeValSet mCopyGeom;
    DbRefKvMeValSet mCopyObj;
    DbRefKvMeValSet mLegacy;
};
