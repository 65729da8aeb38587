// The resolver base: the database objects that tie an engine geometry reference to the geometry
// of one host entity (a whole curve or point, or a face or edge of a solid), through a snapshot
// of that geometry, the engine reactor that wants to hear of changes and the block-insert
// adjuster that places the target through nested block references.
#pragma once

#include "kvdbent.h"
#include "kvgref_rxclass.h"
#include "kvmedbref_typed.h"
#include "kvmegeom.h"
#include "kvmepick.h"
#include "kvmeresobject.h"
#include "kvmestatus.h"
#include "kvrf_state_obj.h"

class KvGeEntity3d;
class KvRfContext;
class KvRfReactor;

class KvDbGeomRes : public KvDbResObject {
public:
    KVGREF_RX_DECLARE_MEMBERS(KvDbGeomRes);
    // Deletes the snapshot.
    ~KvDbGeomRes() override;

    // Erases the resolver unless it is erased already or its erase state changed since it was
    // opened (0 then); the erase status otherwise.
    virtual KvMe::Status removeResolver(int flag);
    // Refreshes the snapshot, checks the adjuster and registers the reactor on the target with
    // the engine's notification manager. eFailure when the adjuster does not open or the
    // registration is refused; the adjuster's validation status when it is not valid.
    virtual KvMe::Status attachReactor(KvRfReactor* reactor, KvRfContext* context);
    // eFailure, the reactor kept, when the notification manager refuses.
    virtual KvMe::Status detachReactor();
    virtual KvMe::Status getReactor(KvRfReactor*& reactor);
    // Compares the target's geometry with the snapshot and keeps the new one; changed tells
    // whether it differed. With quiet 0 a change also sets the snapshot's changed flag. A
    // resolver without snapshot takes the fresh one and reports a change (takeState).
    virtual KvMe::Status updateState(int& changed, const KvDbObject* object, int flag, int quiet,
                                     KvRfContext* context) = 0;
    // Takes the snapshot as its own; the one held before is deleted (unless it is the same).
    virtual KvMe::Status setState(KvRfStateObj* state);
    virtual KvRfStateObj* getState();
    // eTargetDeleted when the target is gone, eFailure when the adjuster does not open, is
    // erased or is not valid.
    virtual KvMe::Status isValid(KvRfContext* context);
    // With update 0 the changed flag answers while it is set (a change seen once stays
    // reported), a fresh comparison otherwise; with update not 0 a fresh comparison, then the
    // flag answers and is cleared.
    virtual KvMe::Status objectHasChanged(int& changed, int update, KvRfContext* context);
    // deleted: the target does not open, is erased or its erase state changed since it was
    // opened. Always 0 (apart from a resolver that cannot be written).
    virtual KvMe::Status objectWasDeleted(int& deleted, KvRfContext* context);
    // Sets the snapshot's changed flag; a resolver without snapshot first takes a fresh one.
    virtual KvMe::Status setChangedState(int changed);
    // The target changed: the snapshot is refreshed and the adjuster told.
    virtual KvMe::Status targetChangeNotify(const KvDbObject* object);
    // The target went: the adjuster is told and detached.
    virtual KvMe::Status targetDeletionNotify();
    virtual KvMe::Status attachAdjuster(DbRef__KvRfInsAdjuster& adjuster);
    virtual KvMe::Status getAdjuster(DbRef__KvRfInsAdjuster& adjuster);
    virtual KvMe::Status detachAdjuster();
    // Passes a change, or the deletion (which erases the resolver), to the attached reactor
    // while its active notification is enabled.
    virtual KvMe::Status adjusterChangeNotify();
    virtual KvMe::Status adjusterDeletionNotify();
    // Moves the resolver from its adjuster to the adjuster of the new insert path (the active
    // manager's, made when missing); the status of adding it there.
    virtual KvMe::Status retargetAdjuster(KvDbBlockReferenceKvMeDbRefSet oldInserts,
                                          KvDbBlockReferenceKvMeDbRefSet newInserts);
    // The insert path with every member equal to oldRef replaced by newRef.
    virtual KvMe::Status retarget(const DbRef__KvDbBlockReference& oldRef,
                                  const DbRef__KvDbBlockReference& newRef);
    // With replace not 0 the inserts become the insert path; with 0 they are taken off its
    // outer end, where they must match it member by member (eFailure, nothing changed,
    // otherwise). An empty path takes the resolver off its adjuster.
    virtual KvMe::Status retarget(KvDbBlockReferenceKvMeDbRefSet inserts, int replace);
    // The adjuster's insert path (innermost first); empty without adjuster.
    virtual KvMe::Status getInserts(KvDbBlockReferenceKvMeDbRefSet& inserts);
    // The target, the count of paths and a new array of them (delete[] by the caller), a flag.
    virtual KvMe::Status getEntity(DbRef__KvDbEntity& entity, int& count,
                                   KvDbFullSubentPath*& paths, int& flag) = 0;
    // Adds nothing.
    virtual KvMe::Status getDependencies(const KvDbObjectId& id, KvDbObjectIdArray& ids);
    // Three operations no resolver serves here: eNotSupported.
    virtual KvMe::Status reservedOperation1(void* first, void* second, void* third);
    virtual KvMe::Status reservedOperation2(void* first);
    virtual KvMe::Status reservedOperation3(KvGePoint3d* point);
    virtual KvMe::Status geomObject(KvGeEntity3d*& geometry, KvRfContext* context) = 0;
    // eFailure in the base; canSetGeometry answers 0 there.
    virtual KvMe::Status setGeometry(const KvGeEntity3d& geometry, KvRfContext* context);
    virtual KvMe::Status canSetGeometry(int& can);
    // For a resolver of another drawing: a new resolver of the same target in the current
    // drawing, made through the pick protocol of the target's class. eWrongKind without target,
    // eFailure when the entity does not open, eNoPickProtocol without protocol.
    virtual KvMe::Status copyExtResolver(KvDbObjectId& id);
    // A copy in the resolver's drawing (copyExtResolver for one of another drawing).
    virtual KvMe::Status copyResolver(KvDbObjectId& id, KvRfContext* context);
    // Equivalent: of this class or one derived from it, the same target, first subentity id and
    // adjuster; differentAdjuster (when given) is set when only the adjusters differ.
    virtual KvMe::Status isEquivalentTo(KvDbGeomRes* other, int& equivalent,
                                        int* differentAdjuster);

    // The engine object's fields, then the snapshot (class name and fields), the adjuster and
    // the target (an undo filer records their state). Writing a resolver without snapshot is
    // refused with KvMe::eFailure. Written with a deep-clone or block-write clone filer, the
    // resolver tells the geometry service's editor reactor that a resolver was cloned.
    Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
    Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    // The host's clone, then the adjuster as a referenced object (in the objects context the
    // adjuster takes on the clone instead).
    Korv::ErrorStatus deepClone(KvDbObject* owner, KvDbObject*& clone, KvDbIdMapping& map,
                                bool isPrimary = true) const override;
    // The host's clone, the adjuster unless the map has it, and the target unless a group
    // manager holds the resolver.
    Korv::ErrorStatus wblockClone(KvRxObject* owner, KvDbObject*& clone, KvDbIdMapping& map,
                                  bool isPrimary = true) const override;

    const DbRef__KvDbEntity& target() const { return mTarget; }

protected:
    KvDbGeomRes();
    explicit KvDbGeomRes(const DbRef__KvDbEntity& target);
    // Taken off its adjuster when erased (not under undo): Korv code 3 when that fails.
    Korv::ErrorStatus subErase(bool erasing) override;
    // For updateState: compares the fresh snapshot with the one held and keeps the fresh
    // geometry. Without snapshot the fresh one is taken and counts as a change. With quiet 0 a
    // change sets the changed flag.
    void takeState(KvRfStateObj* fresh, int& changed, int quiet);
    // The wire, point and edge resolvers' state update with a fresh snapshot (owned; null changes
    // nothing): without snapshot the fresh one is taken, else a different one is copied (its
    // set's failure is returned). Unless quiet, a difference sets changed and the changed flag.
    KvMe::Status refreshState(KvRfStateObj* fresh, int& changed, int quiet);
    // The entity query's answer for a resolver of a whole entity: the target, and the one path to
    // it, direct.
    KvMe::Status wholeEntity(DbRef__KvDbEntity& entity, int& count, KvDbFullSubentPath*& paths,
                             int& flag);
    // Upgrades an object open for read to write (eFailure when it cannot).
    KvMe::Status writable();
    // Keeps the client's reactor without registering it (the solid resolvers register their
    // filter reactor on the target in its place).
    void setReactor(KvRfReactor* reactor) { mReactor = reactor; }

private:
    DbRef__KvDbEntity mTarget;
    KvRfReactor* mReactor = nullptr;
    KvRfStateObj* mState = nullptr;
    DbRef__KvRfInsAdjuster mAdjuster;
};

// A resolver of a curve: its end points.
class KvDbCurveRes : public KvDbGeomRes {
public:
    KVGREF_RX_DECLARE_MEMBERS(KvDbCurveRes);
    virtual KvMe::Status endPoints(KvGePoint3d& start, KvGePoint3d& end, const KvDbObject* target,
                                   KvRfContext* context) = 0;

protected:
    KvDbCurveRes() = default;
    explicit KvDbCurveRes(const DbRef__KvDbEntity& target) : KvDbGeomRes(target) {}
};

// A resolver of a surface: how its normal is oriented.
class KvDbSurfaceRes : public KvDbGeomRes {
public:
    KVGREF_RX_DECLARE_MEMBERS(KvDbSurfaceRes);
    virtual KvMe::Status getNormalOrientation(KvRfNormOrient& orientation) = 0;

protected:
    KvDbSurfaceRes() = default;
    explicit KvDbSurfaceRes(const DbRef__KvDbEntity& target) : KvDbGeomRes(target) {}
};

// Turns the resolver back into a pick: its entity, first path and insert path. eNoPickProtocol
// when its class carries no KvRfXGeom, eOutOfMemory; the pick is the caller's (null on failure).
KvMe::Status buildPickObject(KvDbGeomRes* resolver, KvRfPickObj*& pick);
