/*
 * Holds what resolvers of geometry share: a reference to the target entity, an owned snapshot of
 * its geometry, an optional adjuster for the block references it is seen through, and a borrowed
 * reactor. Change detection compares a fresh snapshot with the held one and keeps a changed flag
 * on the snapshot until objectHasChanged collects it. Notifications from the target go on to the
 * adjuster, and those from the adjuster go on to the reactor. Erasing, cloning and filing keep the
 * target and adjuster links consistent with the resolver. Methods that modify the resolver ask for
 * write access first.
 */
#include "kvdb_geom_res.h"

#include "kvdb.h"
#include "kvdbfiler.h"
#include "kvdbidmap.h"
#include "kvgref_editor_reactor.h"
#include "kvgref_opened.h"
#include "kvmeadjuster.h"
#include "kvmeclone.h"
#include "kvmegeomprotocol.h"
#include "kvmereactor.h"
#include "kvmerfutil.h"
#include "kvmescope.h"
#include "kvmeservice.h"
#include "kvrf_group_held.h"

#include <memory>
#include <new>

KVGREF_RX_DEFINE_CLASS(KvDbGeomRes, KvDbResObject, 0, KVGREF_RX_ABSTRACT, KVGREF_RX_NO_DXF)
KVGREF_RX_DEFINE_CLASS(KvDbCurveRes, KvDbGeomRes, 0, KVGREF_RX_ABSTRACT, KVGREF_RX_NO_DXF)
KVGREF_RX_DEFINE_CLASS(KvDbSurfaceRes, KvDbGeomRes, 0, KVGREF_RX_ABSTRACT, KVGREF_RX_NO_DXF)

namespace {

// The host's erase code a resolver answers when it cannot leave its adjuster.
constexpr Korv::ErrorStatus kAdjusterNotLeft = static_cast<Korv::ErrorStatus>(3);

// The number is kept as it is, so zero remains success and a host error can be tested like any
// other status.
KvMe::Status asStatus(Korv::ErrorStatus es) {
    return static_cast<KvMe::Status>(es);
}

// Filing of a reference: its recorded state on an undo filer, its id on any other.
Korv::ErrorStatus fileOut(KvDbDwgFiler* filer, const DbRef& ref) {
    return filer->filerType() == KvDb::kUndoFiler ? ref.recordState(filer)
                                                  : ref.dwgOutFields(filer, 0);
}
// Must choose by filer type exactly as fileOut does; otherwise the fields read would not be the
// ones written.
Korv::ErrorStatus fileIn(KvDbDwgFiler* filer, DbRef& ref) {
    return filer->filerType() == KvDb::kUndoFiler ? ref.restoreState(filer)
                                                  : ref.dwgInFields(filer, 0);
}

} // namespace

KvDbGeomRes::KvDbGeomRes() = default;

// Takes no snapshot: a virtual read called from here would not reach the derived class. A derived
// constructor does it, as KvDbEllipseRes does.
KvDbGeomRes::KvDbGeomRes(const DbRef__KvDbEntity& target) : mTarget(target) {}

// The snapshot is owned and goes with the resolver. The reactor is not deleted here.
KvDbGeomRes::~KvDbGeomRes() {
    delete mState;
}

KvMe::Status KvDbGeomRes::writable() {
    return assertWriteEnabled(true, true) == Korv::eOk ? KvMe::eOk : KvMe::eFailure;
}

// Takes ownership of fresh on every path, and changed is written on every path. A null fresh means
// nothing was read: it reports no change and keeps the held snapshot.
void KvDbGeomRes::takeState(KvRfStateObj* fresh, int& changed, int quiet) {
    std::unique_ptr<KvRfStateObj> owned(fresh);
    if (!owned) {
        changed = 0;
        return;
    }
    if (!mState) {
        // Nothing to compare with: the fresh snapshot becomes the resolver's own.
        mState = owned.release();
        mState->setChangedState(0);
        changed = 1;
    } else {
        // When the snapshots differ, the held object is normally kept and takes over the new
        // contents, so pointers obtained from getState stay good. They go stale only when the
        // object has to be replaced below.
        changed = mState->isEqual(*owned) ? 0 : 1;
        // A snapshot of another class cannot take the geometry over: the fresh one replaces it.
        if (changed && mState->set(*owned) != KvMe::eOk) {
            delete mState;
            mState = owned.release();
        }
    }
    // quiet stops only the lasting flag: with quiet at 1, a difference still gives changed = 1,
    // but this step does not raise the flag on the snapshot.
    if (changed && quiet == 0)
        mState->setChangedState(1);
}

KvMe::Status KvDbGeomRes::wholeEntity(DbRef__KvDbEntity& entity, int& count,
                                      KvDbFullSubentPath*& paths, int& flag) {
    // Allocated as an array even for one path, because callers free it with delete[]. The default
    // subentity id matches the value isEquivalentTo falls back on when there are no paths. The
    // outputs are written only after the allocation has succeeded.
    auto* made = new (std::nothrow) KvDbFullSubentPath[1];
    if (!made)
        return KvMe::eOutOfMemory;
    made[0] = KvDbFullSubentPath(target().objectId(), KvDbSubentId());
    entity = target();
    count = 1;
    paths = made;
    flag = 1;
    return KvMe::eOk;
}

// Takes ownership of made. In contrast to takeState, changed is left untouched when made is null,
// when nothing differs or when a change is quiet, so the caller must initialise it.
KvMe::Status KvDbGeomRes::refreshState(KvRfStateObj* made, int& changed, int quiet) {
    std::unique_ptr<KvRfStateObj> fresh(made);
    if (!fresh)
        return KvMe::eOk;
    KvRfStateObj* held = getState();
    // A first snapshot counts as a change unless quiet is set: quiet 0 gives flag 1 and changed 1,
    // any other value gives 0 for both.
    if (!held) {
        fresh->setChangedState(quiet == 0 ? 1 : 0);
        changed = quiet == 0 ? 1 : 0;
        return setState(fresh.release());
    }
    if (held->isEqual(*fresh))
        return KvMe::eOk;
    // If the held snapshot cannot take the new contents, that status goes back to the caller; the
    // object is not exchanged as it is in takeState.
    if (KvMe::Status st = held->set(*fresh))
        return st;
    if (quiet == 0) {
        changed = 1;
        held->setChangedState(1);
    }
    return KvMe::eOk;
}

KvMe::Status KvDbGeomRes::removeResolver(int) {
    // A second removal succeeds without doing anything. The toggled status also catches an erase
    // made while the object is still open.
    if (isErased() || isEraseStatusToggled())
        return KvMe::eOk;
    if (KvMe::Status st = writable())
        return st;
    return asStatus(erase(true));
}

// Brings the snapshot up to date before registering, so that later changes are measured from the
// moment of attachment. The adjuster, if there is one, must validate too.
KvMe::Status KvDbGeomRes::attachReactor(KvRfReactor* reactor, KvRfContext* context) {
    if (KvMe::Status st = writable())
        return st;
    int changed = 0;
    if (KvMe::Status st = updateState(changed, nullptr, 1, 0, context))
        return st;
    if (!mAdjuster.isNull()) {
        KvGrefOpened<KvRfInsAdjuster> adj(mAdjuster.objectId());
        if (!adj)
            return KvMe::eFailure;
        if (KvMe::Status st = adj->validate())
            return st;
    }
    if (KvMeNotificationMgr::manager()->registerReactor(mTarget.objectId(), reactor) != KvMe::eOk)
        return KvMe::eFailure;
    // Stored only after the manager has accepted the registration; any earlier failure leaves the
    // previous pointer in place.
    mReactor = reactor;
    return KvMe::eOk;
}

KvMe::Status KvDbGeomRes::detachReactor() {
    if (!mReactor)
        return KvMe::eOk;
    if (KvMe::Status st = writable())
        return st;
    // The pointer is cleared only when this succeeds, so after a failure detaching can be tried
    // again with the same reactor.
    if (KvMeNotificationMgr::manager()->unregisterReactor(mTarget.objectId(), mReactor) !=
        KvMe::eOk)
        return KvMe::eFailure;
    mReactor = nullptr;
    return KvMe::eOk;
}

KvMe::Status KvDbGeomRes::getReactor(KvRfReactor*& reactor) {
    assertReadEnabled();
    reactor = mReactor;
    return KvMe::eOk;
}

// Takes ownership of state; null drops the snapshot. Pointers handed out earlier by getState are
// dangling once the object has been replaced.
KvMe::Status KvDbGeomRes::setState(KvRfStateObj* state) {
    if (KvMe::Status st = writable())
        return st;
    // Passing in the snapshot already held must not delete it.
    if (state != mState) {
        delete mState;
        mState = state;
    }
    return KvMe::eOk;
}

// The snapshot remains the resolver's property; callers may alter it but must not delete it.
KvRfStateObj* KvDbGeomRes::getState() {
    assertReadEnabled();
    return mState;
}

// A missing or erased target is reported before any adjuster problem, as eTargetDeleted; an
// unusable adjuster gives eFailure. Having no adjuster is valid. Write access is needed even for
// this check, because objectWasDeleted asks for it.
KvMe::Status KvDbGeomRes::isValid(KvRfContext* context) {
    int deleted = 0;
    if (KvMe::Status st = objectWasDeleted(deleted, context))
        return st;
    if (deleted)
        return KvMe::eTargetDeleted;
    if (mAdjuster.isNull())
        return KvMe::eOk;
    KvGrefOpened<KvRfInsAdjuster> adj(mAdjuster.objectId());
    if (!adj || adj->isErased() || adj->isEraseStatusToggled() || !adj->isValid())
        return KvMe::eFailure;
    return KvMe::eOk;
}

KvMe::Status KvDbGeomRes::objectHasChanged(int& changed, int update, KvRfContext* context) {
    if (KvMe::Status st = writable())
        return st;
    // With update at 0 the flag is only looked at. It stays set, so the next call reports the same
    // change again, and the entity is read only when the flag is not already up.
    if (update == 0) {
        changed = mState ? mState->getChangedState() : 0;
        if (changed)
            return KvMe::eOk;
        return updateState(changed, nullptr, 0, 0, context);
    }
    // Otherwise the flag is collected. If it is still at 1 from an earlier notification, changed
    // is 1 even when this read finds nothing new; the flag then drops to 0, and a following call
    // on an unchanged entity reports 0. Without a snapshot to carry the flag, the result of the
    // read is used directly.
    int fresh = 0;
    KvMe::Status st = updateState(fresh, nullptr, 0, 0, context);
    if (mState) {
        changed = mState->getChangedState();
        mState->setChangedState(0);
    } else {
        changed = fresh;
    }
    return st;
}

KvMe::Status KvDbGeomRes::objectWasDeleted(int& deleted, KvRfContext*) {
    if (KvMe::Status st = writable())
        return st;
    KvGrefOpened<KvDbEntity> ent(mTarget.objectId());
    // A target that cannot be opened counts as deleted, just like an erased one; the status stays
    // eOk, and the answer is in deleted.
    deleted = !ent || ent->isErased() || ent->isEraseStatusToggled() ? 1 : 0;
    return KvMe::eOk;
}

KvMe::Status KvDbGeomRes::setChangedState(int changed) {
    if (KvMe::Status st = writable())
        return st;
    // The flag lives on the snapshot, so one has to be made first. If the update succeeds but
    // still yields none, there is nowhere to store the flag and the call fails.
    if (!mState) {
        int fresh = 0;
        if (KvMe::Status st = updateState(fresh, nullptr, 0, 1, nullptr))
            return st;
        if (!mState)
            return KvMe::eFailure;
    }
    mState->setChangedState(changed);
    return KvMe::eOk;
}

KvMe::Status KvDbGeomRes::targetChangeNotify(const KvDbObject* object) {
    if (KvMe::Status st = writable())
        return st;
    int changed = 0;
    // The resolver's own snapshot is updated before the adjuster hears of the change. If that
    // update fails, the adjuster is not told.
    KvMe::Status st = updateState(changed, object, 1, 0, nullptr);
    if (st != KvMe::eOk || mAdjuster.isNull())
        return st;
    KvGrefOpened<KvRfInsAdjuster> adj(mAdjuster.objectId());
    if (!adj)
        return KvMe::eFailure;
    return adj->targetChanged(objectId());
}

KvMe::Status KvDbGeomRes::targetDeletionNotify() {
    if (mAdjuster.isNull())
        return KvMe::eOk;
    if (KvMe::Status st = writable())
        return st;
    KvGrefOpened<KvRfInsAdjuster> adj(mAdjuster.objectId());
    if (!adj)
        return KvMe::eFailure;
    // The link is dropped whatever the adjuster answers, and its answer is returned afterwards.
    // The target reference and the snapshot are kept.
    KvMe::Status st = adj->targetDeleted(objectId());
    detachAdjuster();
    return st;
}

// Records the reference only: the adjuster is not told that it has a new resolver.
KvMe::Status KvDbGeomRes::attachAdjuster(DbRef__KvRfInsAdjuster& adjuster) {
    if (KvMe::Status st = writable())
        return st;
    mAdjuster = adjuster;
    return KvMe::eOk;
}

KvMe::Status KvDbGeomRes::getAdjuster(DbRef__KvRfInsAdjuster& adjuster) {
    assertReadEnabled();
    adjuster = mAdjuster;
    return KvMe::eOk;
}

// Clears this side only. Callers that must also take the resolver off the adjuster do so before
// the call, while the adjuster's id is still at hand.
KvMe::Status KvDbGeomRes::detachAdjuster() {
    if (KvMe::Status st = writable())
        return st;
    mAdjuster = DbRef__KvRfInsAdjuster();
    return KvMe::eOk;
}

KvMe::Status KvDbGeomRes::adjusterChangeNotify() {
    if (mAdjuster.isNull())
        return KvMe::eOk;
    // Without a reactor, or with its active notification switched off, the change is passed over
    // and the call still succeeds.
    if (mReactor && mReactor->isActiveNotificationEnabled())
        mReactor->referencedObjectChanged(mReactor->getReference(), nullptr);
    return KvMe::eOk;
}

KvMe::Status KvDbGeomRes::adjusterDeletionNotify() {
    // The reactor hears of the deletion before the resolver is erased, and it hears even if write
    // access is then refused.
    if (mReactor && mReactor->isActiveNotificationEnabled())
        mReactor->referencedObjectDeleted(mReactor->getReference(), nullptr);
    if (KvMe::Status st = writable())
        return st;
    if (!isErased())
        erase(true);
    return KvMe::eOk;
}

// Takes the resolver off its present adjuster, has the active manager supply one for the new path,
// and then tells the reactor. The manager is fetched first, so a missing one fails before anything
// has been changed.
KvMe::Status KvDbGeomRes::retargetAdjuster(KvDbBlockReferenceKvMeDbRefSet,
                                           KvDbBlockReferenceKvMeDbRefSet newInserts) {
    if (KvMe::Status st = writable())
        return st;
    KvRfInsAdjusterMgr* mgr = KvRfInsAdjusterMgr::activeManager();
    if (!mgr)
        return KvMe::eFailure;
    if (!mAdjuster.isNull()) {
        // For write: a transaction holding it for read raises its hold.
        KvGrefOpened<KvRfInsAdjuster> adj(mAdjuster.objectId(), KvDb::kForWrite);
        if (!adj)
            return KvMe::eFailure;
        adj->dropResolver(objectId());
    }
    KvDbObjectId adjuster;
    KvMe::Status st = mgr->addAdjuster(objectId(), newInserts.ids(), adjuster);
    if (st == KvMe::eOk)
        mAdjuster = DbRef__KvRfInsAdjuster(adjuster);
    adjusterChangeNotify();
    return st;
}

// Replaces each occurrence of oldRef and keeps the path's length and order. If oldRef is not in
// the path, the same path is applied again.
KvMe::Status KvDbGeomRes::retarget(const DbRef__KvDbBlockReference& oldRef,
                                   const DbRef__KvDbBlockReference& newRef) {
    KvDbBlockReferenceKvMeDbRefSet current;
    if (KvMe::Status st = getInserts(current))
        return st;
    KvDbBlockReferenceKvMeDbRefSet substituted = current;
    for (int i = 0; i < substituted.length(); ++i)
        if (substituted.at(i) == oldRef)
            substituted.setAt(i, newRef);
    return retargetAdjuster(current, substituted);
}

// With replace set, inserts becomes the whole path. Otherwise inserts must be the tail of the
// current path and is cut off it.
KvMe::Status KvDbGeomRes::retarget(KvDbBlockReferenceKvMeDbRefSet inserts, int replace) {
    KvDbBlockReferenceKvMeDbRefSet current;
    if (KvMe::Status st = getInserts(current))
        return st;
    KvDbBlockReferenceKvMeDbRefSet path;
    if (replace) {
        path = inserts;
    } else {
        // With the current path A, B, C and inserts B, C, n is 2 and m is 3. The loop compares C
        // with C, then B with B, and the path left is A. Inserts A, B would fail on the first
        // comparison, and a list longer than the path cannot be its tail. Empty inserts leave the
        // path as it is.
        const int n = inserts.length();
        const int m = current.length();
        if (n > m)
            return KvMe::eFailure;
        for (int k = 1; k <= n; ++k)
            if (inserts.at(n - k) != current.at(m - k))
                return KvMe::eFailure;
        for (int i = 0; i < m - n; ++i)
            path.append(current.at(i));
    }
    // An empty path needs no adjuster, so the rest removes the one held, if any, and does not ask
    // for a new one.
    if (!path.isEmpty())
        return retargetAdjuster(current, path);
    if (mAdjuster.isNull())
        return KvMe::eOk;
    if (KvMe::Status st = writable())
        return st;
    KvRfInsAdjusterMgr* mgr = KvRfInsAdjusterMgr::activeManager();
    if (!mgr)
        return KvMe::eFailure;
    // The manager needs the adjuster's id, so the reference is cleared after this call, and it is
    // cleared even when the manager reports a failure.
    KvMe::Status st = mgr->removeAdjuster(objectId(), mAdjuster.objectId());
    detachAdjuster();
    return st;
}

KvMe::Status KvDbGeomRes::getInserts(KvDbBlockReferenceKvMeDbRefSet& inserts) {
    assertReadEnabled();
    // Cleared first, so a resolver without an adjuster gives an empty set with eOk, and an
    // adjuster that cannot be opened leaves no old entries behind.
    inserts.clear();
    if (mAdjuster.isNull())
        return KvMe::eOk;
    KvGrefOpened<KvRfInsAdjuster> adj(mAdjuster.objectId());
    if (!adj)
        return KvMe::eFailure;
    inserts = KvDbBlockReferenceKvMeDbRefSet::fromIds(adj->inserts());
    return KvMe::eOk;
}

// Adds nothing to the array and succeeds.
KvMe::Status KvDbGeomRes::getDependencies(const KvDbObjectId&, KvDbObjectIdArray&) {
    return KvMe::eOk;
}

KvMe::Status KvDbGeomRes::reservedOperation1(void*, void*, void*) {
    return KvMe::eNotSupported;
}
KvMe::Status KvDbGeomRes::reservedOperation2(void*) {
    return KvMe::eNotSupported;
}
KvMe::Status KvDbGeomRes::reservedOperation3(KvGePoint3d*) {
    return KvMe::eNotSupported;
}

// The base refuses all geometry; a class that can write its target overrides this, as
// KvDbEllipseRes does.
KvMe::Status KvDbGeomRes::setGeometry(const KvGeEntity3d&, KvRfContext*) {
    return KvMe::eFailure;
}

// The refusal is carried by can, not by the status.
KvMe::Status KvDbGeomRes::canSetGeometry(int& can) {
    can = 0;
    return KvMe::eOk;
}

// Makes a new resolver for the same geometry instead of cloning this one: the target is turned
// into a pick, the first entity on its path is asked for its pick protocol, and the reference that
// setRef builds supplies the id. The id is left alone when no reference results.
KvMe::Status KvDbGeomRes::copyExtResolver(KvDbObjectId& id) {
    if (mTarget.isNull())
        return KvMe::eWrongKind;
    KvRfPickObj* built = nullptr;
    if (KvMe::Status st = buildPickObject(this, built))
        return st;
    std::unique_ptr<KvRfPickObj> pick(built);
    KvDbObjectId entityId = pick->path().objectIds().first();
    KvDbObject* entity = nullptr;
    if (kvdbOpenObject(entity, entityId, KvDb::kForRead) != Korv::eOk)
        return KvMe::eFailure;
    KvRxObject* x = entity->queryX(KvRfXPick::desc());
    entity->close();
    if (!x || !x->isKindOf(KvRfXPick::desc()))
        return KvMe::eNoPickProtocol;
    KvRfRefType type = kRfAny;
    KvRfGeom* geom = nullptr;
    KvMe::Status st = static_cast<KvRfXPick*>(x)->setRef(*pick, type, geom);
    // Owned before the status is checked, so the temporary reference is freed on failure as well.
    std::unique_ptr<KvRfGeom> temporary(geom);
    if (st == KvMe::eOk && temporary)
        temporary->getResolver(id);
    return st;
}

KvMe::Status KvDbGeomRes::copyResolver(KvDbObjectId& id, KvRfContext*) {
    // Only a resolver in the current drawing is deep copied; for any other the copy is built anew
    // from a pick.
    if (database() != kvdbCurDwg())
        return copyExtResolver(id);
    // An ownerless resolver borrows the scope of its database as owner for the duration of the
    // copy.
    const bool ownerless = ownerId().isNull();
    if (ownerless) {
        KvDbObjectId scope = KvMeScope::scope(database());
        if (scope.isNull() || writable() != KvMe::eOk || setOwnerId(scope) != Korv::eOk)
            return KvMe::eFailure;
    }
    KvMe::Status st = DbUtil::deepCopyObject(this, id, database());
    // The borrowed owner is taken off again on both objects, so the copy ends up ownerless like
    // the original. The original is restored even when the copy has failed.
    if (ownerless) {
        setOwnerId(KvDbObjectId());
        KvDbObject* copy = nullptr;
        if (!id.isNull() && kvdbOpenObject(copy, id, KvDb::kForWrite) == Korv::eOk) {
            copy->setOwnerId(KvDbObjectId());
            copy->close();
        }
    }
    return st;
}

// Equivalent means the same entity, the same first subentity and the same adjuster.
// differentAdjuster is optional and becomes 1 only when the adjuster is the sole difference among
// these. Other mismatches return eOk with both answers at 0.
KvMe::Status KvDbGeomRes::isEquivalentTo(KvDbGeomRes* other, int& equivalent,
                                         int* differentAdjuster) {
    equivalent = 0;
    if (differentAdjuster)
        *differentAdjuster = 0;
    // The test has a direction: other must be of this object's class or derived from it, so
    // swapping the two can change the answer.
    if (!other || !other->isKindOf(isA()))
        return KvMe::eOk;
    DbRef__KvDbEntity mine, theirs;
    int count = 0, otherCount = 0, flag = 0;
    KvDbFullSubentPath* paths = nullptr;
    KvDbFullSubentPath* otherPaths = nullptr;
    KvMe::Status st = getEntity(mine, count, paths, flag);
    // Each array gets its owner before the status is looked at, so that an early return frees it.
    std::unique_ptr<KvDbFullSubentPath[]> ownPaths(paths);
    if (st != KvMe::eOk)
        return st;
    st = other->getEntity(theirs, otherCount, otherPaths, flag);
    std::unique_ptr<KvDbFullSubentPath[]> ownOther(otherPaths);
    if (st != KvMe::eOk)
        return st;
    // Only the first path is compared. A missing or empty list counts as the default subentity id.
    KvDbSubentId a = paths && count > 0 ? paths[0].subentId() : KvDbSubentId();
    KvDbSubentId b = otherPaths && otherCount > 0 ? otherPaths[0].subentId() : KvDbSubentId();
    if (mine != theirs || a != b)
        return KvMe::eOk;
    DbRef__KvRfInsAdjuster otherAdjuster;
    other->getAdjuster(otherAdjuster);
    if (mAdjuster == otherAdjuster)
        equivalent = 1;
    else if (differentAdjuster)
        *differentAdjuster = 1;
    return KvMe::eOk;
}

// The order is base fields, snapshot, adjuster, target, and dwgInFields has to read in the same
// order. A resolver without a snapshot cannot be filed and fails after the base fields are out.
Korv::ErrorStatus KvDbGeomRes::dwgOutFields(KvDbDwgFiler* filer) const {
    if (Korv::ErrorStatus es = KvDbResObject::dwgOutFields(filer))
        return es;
    if (!mState)
        return static_cast<Korv::ErrorStatus>(KvMe::eFailure);
    if (Korv::ErrorStatus es = KvRfStateObj::dwgOutFields(filer, mState))
        return es;
    if (Korv::ErrorStatus es = fileOut(filer, mAdjuster))
        return es;
    if (Korv::ErrorStatus es = fileOut(filer, mTarget))
        return es;
    // Filing for a clone also tells the editor reactor that a resolver has been cloned; saving or
    // undo filing does not.
    int type = filer->filerType();
    if (type == KvDb::kDeepCloneFiler || type == KvDb::kWblockCloneFiler)
        KvGrefEditorReactor::setResolverCloned(1);
    return Korv::eOk;
}

Korv::ErrorStatus KvDbGeomRes::dwgInFields(KvDbDwgFiler* filer) {
    if (Korv::ErrorStatus es = KvDbResObject::dwgInFields(filer))
        return es;
    if (int st = KvRfStateObj::dwgInFields(filer, mState, database()))
        return static_cast<Korv::ErrorStatus>(st);
    if (Korv::ErrorStatus es = fileIn(filer, mAdjuster))
        return es;
    return fileIn(filer, mTarget);
}

Korv::ErrorStatus KvDbGeomRes::subErase(bool erasing) {
    if (Korv::ErrorStatus es = KvDbResObject::subErase(erasing))
        return es;
    // The adjuster is left only on a genuine erase. While undoing, or when an erase is being
    // reversed, the link stays as it is.
    if (KvMeService::service()->transactionMgr()->state() == KvMeTransactionMgr::kUndoing ||
        isUndoing() || !erasing || mAdjuster.isNull())
        return Korv::eOk;
    KvRfInsAdjusterMgr* mgr = KvRfInsAdjusterMgr::activeManager();
    if (!mgr || mgr->removeAdjuster(objectId(), mAdjuster.objectId()) != KvMe::eOk)
        return kAdjusterNotLeft;
    return Korv::eOk;
}

Korv::ErrorStatus KvDbGeomRes::deepClone(KvDbObject* owner, KvDbObject*& clone, KvDbIdMapping& map,
                                         bool isPrimary) const {
    if (Korv::ErrorStatus es = DbUtil::deepCloneSelf(this, owner, clone, map, isPrimary))
        return es;
    // In any context but kObjects the adjuster is cloned along with the resolver. For kObjects it
    // is not: the existing adjuster is opened for writing and takes on the clone as a further
    // resolver.
    if (KvMeDeepCloneContext(map).context() != KvMeDeepCloneContext::kObjects)
        return DbUtil::deepCloneReferencedObject(mAdjuster.objectId(), owner, map, isPrimary);
    KvRfInsAdjuster* adj = nullptr;
    if (mAdjuster.isNull() ||
        kvdbOpenObject(adj, mAdjuster.objectId(), KvDb::kForWrite) != Korv::eOk)
        return Korv::eOk;
    KvDbObjectId cloneId;
    // deepCloneSelf may give back no clone. The id map is then asked for one already made from
    // this resolver, and if it knows none the adjuster is left alone.
    if (clone) {
        cloneId = clone->objectId();
    } else {
        KvDbIdPair pair(objectId(), KvDbObjectId(), false);
        if (map.compute(pair))
            cloneId = pair.value();
    }
    if (!cloneId.isNull())
        adj->takeOnClone(cloneId);
    adj->close();
    return Korv::eOk;
}

Korv::ErrorStatus KvDbGeomRes::wblockClone(KvRxObject* owner, KvDbObject*& clone,
                                           KvDbIdMapping& map, bool isPrimary) const {
    if (Korv::ErrorStatus es = DbUtil::wblockCloneSelf(this, owner, clone, map, isPrimary))
        return es;
    KvDbIdPair held(mAdjuster.objectId(), KvDbObjectId(), false);
    // An adjuster already in the map is not cloned again, as can happen when several resolvers
    // share one.
    if (!mAdjuster.isNull() && !map.compute(held)) {
        if (Korv::ErrorStatus es =
                DbUtil::wblockCloneReferencedObject(mAdjuster.objectId(), nullptr, map, false))
            return es;
    }
    // The target is pulled into the clone only for a resolver that the group manager does not
    // hold.
    if (kvrfResolverInGroupManager(objectId()))
        return Korv::eOk;
    return DbUtil::wblockCloneReferencedObject(mTarget.objectId(), nullptr, map, false);
}

// On success the pick belongs to the caller. It is set to null at the start and filled only after
// the path has been converted, so a failure leaves it null.
KvMe::Status buildPickObject(KvDbGeomRes* resolver, KvRfPickObj*& pick) {
    pick = nullptr;
    // A null resolver ends in the same eNoPickProtocol as one whose class lacks the geometry
    // protocol.
    KvRxObject* x = resolver ? resolver->queryX(KvRfXGeom::desc()) : nullptr;
    if (!x || !x->isKindOf(KvRfXGeom::desc()))
        return KvMe::eNoPickProtocol;
    DbRef__KvDbEntity entity;
    int count = 0;
    int flag = 0;
    KvDbFullSubentPath* paths = nullptr;
    KvMe::Status st = static_cast<KvRfXGeom*>(x)->getEntity(resolver, entity, count, paths, flag);
    // The path array is owned from here on, including when getEntity reports a failure after
    // filling it.
    std::unique_ptr<KvDbFullSubentPath[]> owned(paths);
    if (st != KvMe::eOk)
        return st;
    if (!paths || count < 1)
        return KvMe::eFailure;
    std::unique_ptr<KvRfPickObj> made(new (std::nothrow) KvRfPickObj);
    if (!made)
        return KvMe::eOutOfMemory;
    made->entity() = entity;
    // Only the first path goes into the pick; further ones are freed with the array.
    made->path() = paths[0];
    st = RfUtil::convertToInsertArray(made->path(), made->inserts(), made->entity());
    if (st == KvMe::eOk)
        pick = made.release();
    return st;
}
