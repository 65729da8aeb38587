#include "kvmeprotocol.h"

#include "kvdbfiler.h"

#include <cstdlib>
#include <memory>

KVRX_DEFINE_MEMBERS(KvRfORVOAPIAttXProtocol, KvRxObject)
KVRX_DEFINE_MEMBERS(KvRfAttHolderXProtocol, KvRxObject)

namespace {

int assocOfKind(int kind) {
    switch (kind) {
    case KvRfORVOAPIAttXProtocol::kAssocNone:
        return 4;
    case KvRfORVOAPIAttXProtocol::kAssocCopy:
        return 1;
    default:
        return 2;
    }
}

} // namespace

int KvRfORVOAPIAttXProtocol::getCopyAssoc(int kind) {
    return assocOfKind(kind);
}
int KvRfORVOAPIAttXProtocol::getExtPullAssoc(int kind) {
    return assocOfKind(kind);
}
int KvRfORVOAPIAttXProtocol::getExtPushAssoc(int kind) {
    return assocOfKind(kind);
}
int KvRfORVOAPIAttXProtocol::getIntPushAssoc(int kind) {
    return assocOfKind(kind);
}

KvMe::Status KvRfORVOAPIAttXProtocol::incRef(const DbRef&) {
    return KvMe::eNotSupported;
}
KvMe::Status KvRfORVOAPIAttXProtocol::decRef(const DbRef&) {
    return KvMe::eNotSupported;
}
KvMe::Status KvRfORVOAPIAttXProtocol::setRefCount(const DbRef&, int32_t) {
    return KvMe::eNotSupported;
}
int32_t KvRfORVOAPIAttXProtocol::refCount(const DbRef&) {
    return 0;
}
int KvRfORVOAPIAttXProtocol::isHeld(const DbRef&) {
    return 0;
}
KvMe::Status KvRfORVOAPIAttXProtocol::setHeld(const DbRef&) {
    return KvMe::eNotSupported;
}

KvMe::Status KvRfAttHolderXProtocol::getEntity(const KvRxObject*, DbRef__KvDbEntity& entity,
                                               int& count, KvDbFullSubentPath*& paths,
                                               int& direct) {
    entity = DbRef__KvDbEntity();
    count = 0;
    paths = nullptr;
    direct = 0;
    return KvMe::eNotSupported;
}
KvMe::Status KvRfAttHolderXProtocol::getHolder(const KvRxObject*, int& isSubentity, DbRef& holder) {
    isSubentity = 0;
    holder = DbRef();
    return KvMe::eNotSupported;
}
KvMe::Status KvRfAttHolderXProtocol::cloneContainingObj(const KvRxObject*, KvDbIdMapping&) {
    return KvMe::eNotSupported;
}
KvMe::Status KvRfAttHolderXProtocol::setGroupManager(KvRxObject*, DbRef) {
    return KvMe::eNotSupported;
}
KvMe::Status KvRfAttHolderXProtocol::getGroupManager(const KvRxObject*, DbRef& manager) {
    manager = DbRef();
    return KvMe::eNotSupported;
}
KvMe::Status KvRfAttHolderXProtocol::isEquivalentTo(const KvRxObject*, const KvRxObject*,
                                                    int& equal, int* second) {
    equal = 0;
    if (second)
        *second = 0;
    return KvMe::eNotSupported;
}
KvMe::Status KvRfAttHolderXProtocol::checkFit(const KvRxObject*, const KvRxObject*, int& fits) {
    fits = 0;
    return KvMe::eNotSupported;
}
KvMe::Status KvRfAttHolderXProtocol::copyGeom(const KvRxObject*, KvRxObject*& copy) {
    copy = nullptr;
    return KvMe::eNotSupported;
}
KvMe::Status KvRfAttHolderXProtocol::releaseGeom(KvRxObject*) {
    return KvMe::eNotSupported;
}
KvMe::Status KvRfAttHolderXProtocol::eraseGeom(KvRxObject*) {
    return KvMe::eNotSupported;
}
KvMe::Status KvRfAttHolderXProtocol::isValid(const KvRxObject*, KvRfContext*) {
    return KvMe::eNotSupported;
}
KvMe::Status KvRfAttHolderXProtocol::usesResolver(const KvRxObject*, KvDbObjectId, int& uses) {
    uses = 0;
    return KvMe::eNotSupported;
}
KvMe::Status KvRfAttHolderXProtocol::dwgInGeom(KvDbDwgFiler*, KvRfContext*, KvRxObject*&) {
    return KvMe::eNotSupported;
}
KvMe::Status KvRfAttHolderXProtocol::dwgOutGeom(KvDbDwgFiler*, KvRfContext*, const KvRxObject*) {
    return KvMe::eNotSupported;
}
KvMe::Status KvRfAttHolderXProtocol::refocusToClone(KvRxObject*, KvDbIdMapping&,
                                                    KvDb::DeepCloneType) {
    return KvMe::eNotSupported;
}
KvMe::Status KvRfAttHolderXProtocol::mapToAttHolder(KvRxObject*) {
    return KvMe::eNotSupported;
}
KvMe::Status KvRfAttHolderXProtocol::unmapFromAttHolder(KvRxObject*) {
    return KvMe::eNotSupported;
}

KvMe::Status KvRfAttHolderXProtocol::dwgOut(KvDbDwgFiler* filer, KvRfContext*,
                                            const KvRxObject* geom) {
    KvRxClass* cls = geom ? geom->isA() : nullptr;
    if (!filer || !cls)
        return KvMe::eInvalidInput;
    return filer->writeString(cls->name()) == Korv::eOk ? KvMe::eOk : KvMe::eFailure;
}

KvMe::Status KvRfAttHolderXProtocol::dwgIn(KvDbDwgFiler* filer, KvRfContext* context,
                                           KvRxObject*& geom) {
    geom = nullptr;
    if (!filer)
        return KvMe::eInvalidInput;
    char* name = nullptr;
    if (filer->readString(&name) != Korv::eOk) {
        std::free(name);
        return KvMe::eFailure;
    }
    std::unique_ptr<KvRfGeom> made(KvRfGeom::create(name));
    std::free(name);
    if (!made)
        return KvMe::eInvalidInput;
    auto* protocol = static_cast<KvRfAttHolderXProtocol*>(made->queryX(desc()));
    if (!protocol)
        return KvMe::eNotSupported;
    KvRxObject* read = made.get();
    if (KvMe::Status st = protocol->dwgInGeom(filer, context, read))
        return st;
    if (read != made.get())
        return KvMe::eFailure;
    geom = made.release();
    return KvMe::eOk;
}
