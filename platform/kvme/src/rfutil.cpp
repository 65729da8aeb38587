// The reference-utility front: its own helpers, and the operations it hands to the utility
// object through the utility protocol.
#include "kvmegeomprotocols.h"
#include "kvmerfutil.h"

namespace {

// The ids before the last, innermost first, when each names a block reference.
bool insertIds(const KvDbFullSubentPath& path, KvDbObjectIdArray& out) {
    const KvDbObjectIdArray& ids = path.objectIds();
    if (ids.length() == 0)
        return false;
    for (int i = ids.length() - 2; i >= 0; --i) {
        KvRxClass* cls = ids[i].objectClass();
        if (!cls || !cls->isDerivedFrom(KvDbBlockReference::desc()))
            return false;
        out.append(ids[i]);
    }
    return true;
}

KvRxObject*& utilsHeld() {
    static KvRxObject* held = nullptr;
    return held;
}

// Calls op(protocol, utility object) with the utility protocol of the object set; eFailure while
// there is none.
template <class Op> KvMe::Status forward(Op op) {
    KvRxObject* utils = utilsHeld();
    if (!utils)
        return KvMe::eFailure;
    KvRxObject* x = utils->queryX(KvRfXUtil::desc());
    if (!x || !x->isKindOf(KvRfXUtil::desc()))
        return KvMe::eFailure;
    return op(static_cast<KvRfXUtil*>(x), utils);
}

} // namespace

void RfUtil::setUtils(KvRxObject* utils) {
    utilsHeld() = utils;
}

KvRxObject* RfUtil::utils() {
    return utilsHeld();
}

KvMe::Status RfUtil::makePointRef(KvRfPoint* point, KvRfPickObj& pick, PointType type,
                                  KvRfPoint*& result) {
    return forward(
        [&](KvRfXUtil* x, KvRxObject* u) { return x->makePointRef(u, point, pick, type, result); });
}
KvMe::Status RfUtil::makePointRef(KvRfPickObj& pick1, KvRfPickObj& pick2, PointType type,
                                  KvRfPoint*& result) {
    return forward([&](KvRfXUtil* x, KvRxObject* u) {
        return x->makePointRef(u, pick1, pick2, type, result);
    });
}
KvMe::Status RfUtil::makePointRef(KvRfPickObj& pick, PointType type, KvRfPoint*& result) {
    return forward(
        [&](KvRfXUtil* x, KvRxObject* u) { return x->makePointRef(u, pick, type, result); });
}
KvMe::Status RfUtil::makeLineRef(KvRfPoint* point, KvRfPickObj& pick, KvRfLine*& result) {
    return forward(
        [&](KvRfXUtil* x, KvRxObject* u) { return x->makeLineRef(u, point, pick, result); });
}
KvMe::Status RfUtil::makeLineRef(KvRfPickObj& pick1, KvRfPickObj& pick2, KvRfLine*& result) {
    return forward(
        [&](KvRfXUtil* x, KvRxObject* u) { return x->makeLineRef(u, pick1, pick2, result); });
}
KvMe::Status RfUtil::makeLineRef(KvRfPickObj& pick, KvRfLine*& result) {
    return forward([&](KvRfXUtil* x, KvRxObject* u) { return x->makeLineRef(u, pick, result); });
}
KvMe::Status RfUtil::makePlaneRef(KvRfPoint* point, KvRfPickObj& pick, KvRfPlane*& result) {
    return forward(
        [&](KvRfXUtil* x, KvRxObject* u) { return x->makePlaneRef(u, point, pick, result); });
}
KvMe::Status RfUtil::makePlaneRef(KvRfPickObj& pick1, KvRfPickObj& pick2, KvRfPlane*& result) {
    return forward(
        [&](KvRfXUtil* x, KvRxObject* u) { return x->makePlaneRef(u, pick1, pick2, result); });
}
KvMe::Status RfUtil::makePlaneRef(KvRfPickObj& pick, KvRfPlane*& result) {
    return forward([&](KvRfXUtil* x, KvRxObject* u) { return x->makePlaneRef(u, pick, result); });
}
KvMe::Status RfUtil::makeFaceRef(KvRfPickObj& pick, KvRfGeom*& result) {
    return forward([&](KvRfXUtil* x, KvRxObject* u) { return x->makeFaceRef(u, pick, result); });
}
KvMe::Status RfUtil::makeVectorRef(KvRfPickObj& pick, KvRfVector*& result) {
    return forward([&](KvRfXUtil* x, KvRxObject* u) { return x->makeVectorRef(u, pick, result); });
}
KvMe::Status RfUtil::makeVectorRef(KvRfGeom* geom, KvRfVector*& result) {
    return forward([&](KvRfXUtil* x, KvRxObject* u) { return x->makeVectorRef(u, geom, result); });
}
KvMe::Status RfUtil::retargetRef(KvRfGeom* geom, KvDbFullSubentPath* path, int flag,
                                 KvRfGeom*& result) {
    return forward(
        [&](KvRfXUtil* x, KvRxObject* u) { return x->retargetRef(u, geom, path, flag, result); });
}
KvMe::Status RfUtil::getXPick(KvRfPickObj& pick, KvRfXPick*& xpick) {
    return forward([&](KvRfXUtil* x, KvRxObject* u) { return x->getXPick(u, pick, xpick); });
}
KvMe::Status RfUtil::fillPickObj(KvRfPickObj& pick, resbuf* list, KvRfRefType type, int flag,
                                 KvRfContext* context, int faceFlag) {
    return forward([&](KvRfXUtil* x, KvRxObject* u) {
        return x->fillPickObj(u, pick, list, type, flag, context, faceFlag);
    });
}
KvMe::Status RfUtil::pickEntity(KvRfPickObj& pick, const char* prompt, KvRfRefType type,
                                resbuf* filter, int flag, KvRfContext* context) {
    return forward([&](KvRfXUtil* x, KvRxObject* u) {
        return x->pickEntity(u, pick, prompt, type, filter, flag, context);
    });
}
KvMe::Status RfUtil::highlight(const KvRfGeom& geom, int on, double deviation) {
    return forward(
        [&](KvRfXUtil* x, KvRxObject* u) { return x->highlight(u, geom, on, deviation); });
}
KvMe::Status RfUtil::chordArrow(const KvGePoint3d& point, const KvGeVector3d& vector,
                                KvDbVoidPtrArray& points) {
    return forward(
        [&](KvRfXUtil* x, KvRxObject* u) { return x->chordArrow(u, point, vector, points); });
}
KvMe::Status RfUtil::highlightPointSet(KvDbVoidPtrArray& points, int on) {
    return forward(
        [&](KvRfXUtil* x, KvRxObject* u) { return x->highlightPointSet(u, points, on); });
}
KvMe::Status RfUtil::highlightLine(const KvGePoint3d& from, const KvGePoint3d& to, int colour) {
    return forward(
        [&](KvRfXUtil* x, KvRxObject* u) { return x->highlightLine(u, from, to, colour); });
}
KvMe::Status RfUtil::highlightPoint(const KvGePoint3d& point, int colour) {
    return forward(
        [&](KvRfXUtil* x, KvRxObject* u) { return x->highlightPoint(u, point, colour); });
}
KvMe::Status RfUtil::getProjectionMatrix(const KvGeVector3d& direction, KvGeMatrix3d& matrix) {
    return forward(
        [&](KvRfXUtil* x, KvRxObject* u) { return x->getProjectionMatrix(u, direction, matrix); });
}
KvMe::Status RfUtil::getPointOnAcisEntity(const KvDbFullSubentPath& path, KvGePoint3d& point) {
    return forward(
        [&](KvRfXUtil* x, KvRxObject* u) { return x->getPointOnAcisEntity(u, path, point); });
}
KvMe::Status RfUtil::attachPtrAttribute(KvRxObject* geom, DbRef attribute, AttrAssocType kind) {
    return forward([&](KvRfXUtil* x, KvRxObject* u) {
        return x->attachPtrAttribute(u, geom, attribute, kind);
    });
}
KvMe::Status RfUtil::detachPtrAttribute(KvRxObject* geom, DbRef attribute) {
    return forward(
        [&](KvRfXUtil* x, KvRxObject* u) { return x->detachPtrAttribute(u, geom, attribute); });
}
KvMe::Status RfUtil::getPtrAttributes(KvRxObject* geom, DbRefKvMeValSet& attributes) {
    return forward(
        [&](KvRfXUtil* x, KvRxObject* u) { return x->getPtrAttributes(u, geom, attributes); });
}
KvMe::Status RfUtil::attachObjAttribute(const DbRef& object, DbRef attribute, AttrAssocType kind) {
    return forward([&](KvRfXUtil* x, KvRxObject* u) {
        return x->attachObjAttribute(u, object, attribute, kind);
    });
}
KvMe::Status RfUtil::detachObjAttribute(const DbRef& object, DbRef attribute) {
    return forward(
        [&](KvRfXUtil* x, KvRxObject* u) { return x->detachObjAttribute(u, object, attribute); });
}
KvMe::Status RfUtil::getObjAttributes(const DbRef& object, DbRefKvMeValSet& attributes) {
    return forward(
        [&](KvRfXUtil* x, KvRxObject* u) { return x->getObjAttributes(u, object, attributes); });
}
KvMe::Status RfUtil::getAttributeHolders(const DbRef& attribute, KvRxObjectKvMePtrArray& geoms,
                                         DbRefKvMeValSet& objects) {
    return forward([&](KvRfXUtil* x, KvRxObject* u) {
        return x->getAttributeHolders(u, attribute, geoms, objects);
    });
}

KvMe::Status RfUtil::convertToInsertArray(const KvDbFullSubentPath& path,
                                          KvDbBlockReferenceKvMeDbRefSet& inserts, DbRef& entity) {
    KvDbObjectIdArray ids;
    if (!insertIds(path, ids))
        return KvMe::eInvalidInput;
    inserts = KvDbBlockReferenceKvMeDbRefSet::fromIds(ids);
    entity.setObjectId(path.objectIds().last());
    return KvMe::eOk;
}

KvMe::Status RfUtil::convertToInsertArray(const KvDbFullSubentPath& path,
                                          DbRefKvMeValArray& inserts, DbRef& entity) {
    KvDbObjectIdArray ids;
    if (!insertIds(path, ids))
        return KvMe::eInvalidInput;
    inserts.setLogicalLength(0);
    for (int i = 0; i < ids.length(); ++i)
        inserts.append(DbRef(ids[i]));
    entity.setObjectId(path.objectIds().last());
    return KvMe::eOk;
}
