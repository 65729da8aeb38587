/*
 * Answers the engine's geometry protocol for resolvers by passing each operation on to the
 * resolver it is handed. forward narrows the object to a resolver and runs a lambda that captured
 * the operation's arguments by reference, so outputs land directly in the caller's variables and
 * the resolver's status comes back unchanged. getEntity does more: it supplies a whole-entity path
 * when the resolver reports eNoEndPoints, then rewrites the paths to run through the block
 * references that getInserts lists.
 */
#include "kvrf_xgeom_imp.h"

#include "kvdb_geom_res.h"
#include "kvrf_served.h"

#include <new>

namespace {

// Null stands for a null object as much as for one of another class, so callers need only one
// check.
KvDbGeomRes* resolverOf(KvRxObject* obj) {
    return kvgrefServed<KvDbGeomRes>(obj);
}

} // namespace

namespace {

// The resolver's operation, eInvalidInput for an object that is no resolver.
template <class Call> KvMe::Status forward(KvRxObject* obj, Call call) {
    // The check comes first: on eInvalidInput the call is not made and the outputs keep what the
    // caller put there.
    KvDbGeomRes* res = resolverOf(obj);
    return res ? call(*res) : KvMe::eInvalidInput;
}

} // namespace

KvMe::Status KvRfXGeomImp::removeResolver(KvRxObject* obj, int flag) {
    return forward(obj, [&](KvDbGeomRes& r) { return r.removeResolver(flag); });
}
KvMe::Status KvRfXGeomImp::attachReactor(KvRxObject* obj, KvRfReactor* reactor,
                                         KvRfContext* context) {
    return forward(obj, [&](KvDbGeomRes& r) { return r.attachReactor(reactor, context); });
}
KvMe::Status KvRfXGeomImp::getReactor(KvRxObject* obj, KvRfReactor*& reactor) {
    return forward(obj, [&](KvDbGeomRes& r) { return r.getReactor(reactor); });
}
KvMe::Status KvRfXGeomImp::detachReactor(KvRxObject* obj) {
    return forward(obj, [&](KvDbGeomRes& r) { return r.detachReactor(); });
}
KvMe::Status KvRfXGeomImp::updateState(KvRxObject* obj, int& changed, const KvDbObject* object,
                                       int flag, KvRfContext* context) {
    // Quiet is fixed at 0, so an update through the protocol reports its change; a wire curve
    // resolver then sets changed to 1 when its geometry differs.
    return forward(
        obj, [&](KvDbGeomRes& r) { return r.updateState(changed, object, flag, 0, context); });
}
KvMe::Status KvRfXGeomImp::objectHasChanged(KvRxObject* obj, int& changed, int update,
                                            KvRfContext* context) {
    return forward(obj,
                   [&](KvDbGeomRes& r) { return r.objectHasChanged(changed, update, context); });
}
KvMe::Status KvRfXGeomImp::objectWasDeleted(KvRxObject* obj, int& deleted, KvRfContext* context) {
    return forward(obj, [&](KvDbGeomRes& r) { return r.objectWasDeleted(deleted, context); });
}
KvMe::Status KvRfXGeomImp::retarget(KvRxObject* obj, KvDbBlockReferenceKvMeDbRefSet inserts,
                                    int replace) {
    return forward(obj, [&](KvDbGeomRes& r) { return r.retarget(inserts, replace); });
}
KvMe::Status KvRfXGeomImp::retarget(KvRxObject* obj, const DbRef__KvDbBlockReference& oldRef,
                                    const DbRef__KvDbBlockReference& newRef) {
    return forward(obj, [&](KvDbGeomRes& r) { return r.retarget(oldRef, newRef); });
}
KvMe::Status KvRfXGeomImp::getDependencies(KvRxObject* obj, const KvDbObjectId& id,
                                           KvDbObjectIdArray& ids) {
    return forward(obj, [&](KvDbGeomRes& r) { return r.getDependencies(id, ids); });
}
KvMe::Status KvRfXGeomImp::getInserts(KvRxObject* obj, KvDbBlockReferenceKvMeDbRefSet& inserts) {
    return forward(obj, [&](KvDbGeomRes& r) { return r.getInserts(inserts); });
}
KvMe::Status KvRfXGeomImp::reservedOperation1(KvRxObject* obj, void* first, void* second,
                                              void* third) {
    return forward(obj, [&](KvDbGeomRes& r) { return r.reservedOperation1(first, second, third); });
}
KvMe::Status KvRfXGeomImp::reservedOperation2(KvRxObject* obj, void* first) {
    return forward(obj, [&](KvDbGeomRes& r) { return r.reservedOperation2(first); });
}
KvMe::Status KvRfXGeomImp::reservedOperation3(KvRxObject* obj, KvGePoint3d* point) {
    return forward(obj, [&](KvDbGeomRes& r) { return r.reservedOperation3(point); });
}
KvMe::Status KvRfXGeomImp::geomObject(KvRxObject* obj, KvGeEntity3d*& geometry,
                                      KvRfContext* context) {
    return forward(obj, [&](KvDbGeomRes& r) { return r.geomObject(geometry, context); });
}
KvMe::Status KvRfXGeomImp::setGeometry(KvRxObject* obj, const KvGeEntity3d& geometry,
                                       KvRfContext* context) {
    return forward(obj, [&](KvDbGeomRes& r) { return r.setGeometry(geometry, context); });
}
KvMe::Status KvRfXGeomImp::canSetGeometry(KvRxObject* obj, int& can) {
    return forward(obj, [&](KvDbGeomRes& r) { return r.canSetGeometry(can); });
}
KvMe::Status KvRfXGeomImp::setChangedState(KvRxObject* obj, int changed) {
    return forward(obj, [&](KvDbGeomRes& r) { return r.setChangedState(changed); });
}
KvMe::Status KvRfXGeomImp::targetChangeNotify(KvRxObject* obj, const KvDbObject* object) {
    return forward(obj, [&](KvDbGeomRes& r) { return r.targetChangeNotify(object); });
}
KvMe::Status KvRfXGeomImp::targetDeletionNotify(KvRxObject* obj) {
    return forward(obj, [&](KvDbGeomRes& r) { return r.targetDeletionNotify(); });
}
KvMe::Status KvRfXGeomImp::attachAdjuster(KvRxObject* obj, DbRef__KvRfInsAdjuster& adjuster) {
    return forward(obj, [&](KvDbGeomRes& r) { return r.attachAdjuster(adjuster); });
}
KvMe::Status KvRfXGeomImp::getAdjuster(KvRxObject* obj, DbRef__KvRfInsAdjuster& adjuster) {
    return forward(obj, [&](KvDbGeomRes& r) { return r.getAdjuster(adjuster); });
}
KvMe::Status KvRfXGeomImp::detachAdjuster(KvRxObject* obj) {
    return forward(obj, [&](KvDbGeomRes& r) { return r.detachAdjuster(); });
}
KvMe::Status KvRfXGeomImp::adjusterChangeNotify(KvRxObject* obj) {
    return forward(obj, [&](KvDbGeomRes& r) { return r.adjusterChangeNotify(); });
}
KvMe::Status KvRfXGeomImp::adjusterDeletionNotify(KvRxObject* obj) {
    return forward(obj, [&](KvDbGeomRes& r) { return r.adjusterDeletionNotify(); });
}
KvMe::Status KvRfXGeomImp::isEquivalentTo(KvRxObject* obj, KvRxObject* other, int& equivalent,
                                          int* differentAdjuster) {
    // The other object is narrowed in the same way and may arrive as null; that case is left to
    // the resolver, while an unsuitable obj already ends in eInvalidInput.
    return forward(obj, [&](KvDbGeomRes& r) {
        return r.isEquivalentTo(resolverOf(other), equivalent, differentAdjuster);
    });
}
KvMe::Status KvRfXGeomImp::isValid(KvRxObject* obj, KvRfContext* context) {
    return forward(obj, [&](KvDbGeomRes& r) { return r.isValid(context); });
}
KvMe::Status KvRfXGeomImp::copyResolver(KvRxObject* obj, KvDbObjectId& id, KvRfContext* context) {
    return forward(obj, [&](KvDbGeomRes& r) { return r.copyResolver(id, context); });
}

KvMe::Status KvRfXGeomImp::getEntity(KvRxObject* obj, DbRef__KvDbEntity& entity, int& count,
                                     KvDbFullSubentPath*& paths, int& flag) {
    // Narrowed here and not through forward, because the resolver's answer needs more work
    // afterwards.
    KvDbGeomRes* res = resolverOf(obj);
    if (!res)
        return KvMe::eInvalidInput;
    KvMe::Status st = res->getEntity(entity, count, paths, flag);
    // This status does not end the call: the entity is still used, and a single path replaces
    // whatever the resolver returned.
    if (st == KvMe::eNoEndPoints) {
        // The old array goes first, as its pointer is about to be overwritten; delete[] accepts
        // null, and anything else must come from new[].
        delete[] paths;
        paths = new (std::nothrow) KvDbFullSubentPath[1];
        if (!paths) {
            // paths is null here, and count drops to 0 with it, so that a caller looping over
            // count reads nothing.
            count = 0;
            return KvMe::eOutOfMemory;
        }
        count = 1;
        // A default subentity id names no face or edge, so the path means the entity as a whole.
        paths[0] = KvDbFullSubentPath(entity.objectId(), KvDbSubentId());
    } else if (st != KvMe::eOk) {
        return st;
    }
    KvDbBlockReferenceKvMeDbRefSet inserts;
    // Asked only once the entity and paths are settled; obj has already passed the resolver check,
    // so a failure here is the resolver's own.
    if (KvMe::Status is = getInserts(obj, inserts))
        return is;
    if (inserts.isEmpty())
        return KvMe::eOk;
    // A null array is skipped whatever count says.
    for (int i = 0; paths && i < count; ++i) {
        KvDbObjectIdArray& ids = paths[i].objectIds();
        // Only the object ids are rebuilt, in place; the subentity id of each path stays.
        ids.setLogicalLength(0);
        // The references are appended from last to first and the entity closes the path: with
        // inserts {A, B} and entity E, k runs 1, 0 and the path reads B, A, E.
        for (int k = inserts.length() - 1; k >= 0; --k)
            ids.append(inserts.at(k).objectId());
        ids.append(entity.objectId());
    }
    return st;
}
