// The resolver and pick protocol bases: nothing is served until a module's implementation
// overrides it.
#include "kvmegeomprotocol.h"

KVRX_DEFINE_MEMBERS(KvRfXGeom, KvRxObject)
KVRX_DEFINE_MEMBERS(KvRfXPick, KvRxObject)

KvMe::Status KvRfXGeom::removeResolver(KvRxObject*, int) {
    return KvMe::eNotSupported;
}
KvMe::Status KvRfXGeom::attachReactor(KvRxObject*, KvRfReactor*, KvRfContext*) {
    return KvMe::eNotSupported;
}
KvMe::Status KvRfXGeom::getReactor(KvRxObject*, KvRfReactor*&) {
    return KvMe::eNotSupported;
}
KvMe::Status KvRfXGeom::detachReactor(KvRxObject*) {
    return KvMe::eNotSupported;
}
KvMe::Status KvRfXGeom::updateState(KvRxObject*, int&, const KvDbObject*, int, KvRfContext*) {
    return KvMe::eNotSupported;
}
KvMe::Status KvRfXGeom::objectHasChanged(KvRxObject*, int&, int, KvRfContext*) {
    return KvMe::eNotSupported;
}
KvMe::Status KvRfXGeom::objectWasDeleted(KvRxObject*, int&, KvRfContext*) {
    return KvMe::eNotSupported;
}
KvMe::Status KvRfXGeom::retarget(KvRxObject*, KvDbBlockReferenceKvMeDbRefSet, int) {
    return KvMe::eNotSupported;
}
KvMe::Status KvRfXGeom::retarget(KvRxObject*, const DbRef__KvDbBlockReference&,
                                 const DbRef__KvDbBlockReference&) {
    return KvMe::eNotSupported;
}
KvMe::Status KvRfXGeom::getDependencies(KvRxObject*, const KvDbObjectId&, KvDbObjectIdArray&) {
    return KvMe::eNotSupported;
}
KvMe::Status KvRfXGeom::getInserts(KvRxObject*, KvDbBlockReferenceKvMeDbRefSet&) {
    return KvMe::eNotSupported;
}
KvMe::Status KvRfXGeom::getEntity(KvRxObject*, DbRef__KvDbEntity&, int&, KvDbFullSubentPath*&,
                                  int&) {
    return KvMe::eNotSupported;
}
KvMe::Status KvRfXGeom::reservedOperation1(KvRxObject*, void*, void*, void*) {
    return KvMe::eNotSupported;
}
KvMe::Status KvRfXGeom::reservedOperation2(KvRxObject*, void*) {
    return KvMe::eNotSupported;
}
KvMe::Status KvRfXGeom::reservedOperation3(KvRxObject*, KvGePoint3d*) {
    return KvMe::eNotSupported;
}
KvMe::Status KvRfXGeom::geomObject(KvRxObject*, KvGeEntity3d*&, KvRfContext*) {
    return KvMe::eNotSupported;
}
KvMe::Status KvRfXGeom::setGeometry(KvRxObject*, const KvGeEntity3d&, KvRfContext*) {
    return KvMe::eNotSupported;
}
KvMe::Status KvRfXGeom::canSetGeometry(KvRxObject*, int&) {
    return KvMe::eNotSupported;
}
KvMe::Status KvRfXGeom::setChangedState(KvRxObject*, int) {
    return KvMe::eNotSupported;
}
KvMe::Status KvRfXGeom::targetChangeNotify(KvRxObject*, const KvDbObject*) {
    return KvMe::eNotSupported;
}
KvMe::Status KvRfXGeom::targetDeletionNotify(KvRxObject*) {
    return KvMe::eNotSupported;
}
KvMe::Status KvRfXGeom::attachAdjuster(KvRxObject*, DbRef__KvRfInsAdjuster&) {
    return KvMe::eNotSupported;
}
KvMe::Status KvRfXGeom::getAdjuster(KvRxObject*, DbRef__KvRfInsAdjuster&) {
    return KvMe::eNotSupported;
}
KvMe::Status KvRfXGeom::detachAdjuster(KvRxObject*) {
    return KvMe::eNotSupported;
}
KvMe::Status KvRfXGeom::adjusterChangeNotify(KvRxObject*) {
    return KvMe::eNotSupported;
}
KvMe::Status KvRfXGeom::adjusterDeletionNotify(KvRxObject*) {
    return KvMe::eNotSupported;
}
KvMe::Status KvRfXGeom::isEquivalentTo(KvRxObject*, KvRxObject*, int&, int*) {
    return KvMe::eNotSupported;
}
KvMe::Status KvRfXGeom::isValid(KvRxObject*, KvRfContext*) {
    return KvMe::eNotSupported;
}
KvMe::Status KvRfXGeom::copyResolver(KvRxObject*, KvDbObjectId&, KvRfContext*) {
    return KvMe::eNotSupported;
}

KvMe::Status KvRfXPick::setRef(const KvRfPickObj&, KvRfGeom*) const {
    return KvMe::eNotSupported;
}
KvMe::Status KvRfXPick::setRef(const KvRfPickObj&, const KvRfPickObj&, KvRfRefType&,
                               KvRfGeom*&) const {
    return KvMe::eNotSupported;
}
KvMe::Status KvRfXPick::setRef(const KvRfPickObj&, KvRfRefType&, KvRfGeom*&) const {
    return KvMe::eNotSupported;
}
KvMe::Status KvRfXPick::getPointOnEntity(const KvDbFullSubentPath&, KvGePoint3d&) const {
    return KvMe::eNotSupported;
}
