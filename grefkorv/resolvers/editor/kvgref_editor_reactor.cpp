#include "kvgref_editor_reactor.h"

#include "kvdb.h"
#include "kvgref_master.h"
#include "kvmedbutil.h"

#include <new>

namespace {

const char* const kClassName = "KvGrefEditorReactor";

KvRxObject* makeReactor() {
    return new (std::nothrow) KvGrefEditorReactor;
}

} // namespace

KvRxClass* KvGrefEditorReactor::desc() {
    return kvrxFindClass(kClassName);
}

KvRxClass* KvGrefEditorReactor::isA() const {
    return desc();
}

void KvGrefEditorReactor::rxInit() {
    if (desc())
        return;
    KvMeEditorReactor::desc();
    newKvRxClass(kClassName, "KvMeEditorReactor", &makeReactor);
    kvrxBuildClassHierarchy();
}

void KvGrefEditorReactor::beginWblock(KvDbDatabase* to, KvDbDatabase* from) {
    KvMeEditorReactor::beginWblock(to, from);
    mResolverCloned = 0;
}

void KvGrefEditorReactor::beginWblock(KvDbDatabase* to, KvDbDatabase* from, KvDbObjectId blockId) {
    KvMeEditorReactor::beginWblock(to, from, blockId);
    mResolverCloned = 0;
}

void KvGrefEditorReactor::beginWblock(KvDbDatabase* to, KvDbDatabase* from,
                                      const KvGePoint3d*& insertionPoint) {
    KvMeEditorReactor::beginWblock(to, from, insertionPoint);
    mResolverCloned = 0;
}

void KvGrefEditorReactor::endWblock(KvDbDatabase* to) {
    KvMeEditorReactor::endWblock(to);
    if (!mResolverCloned || !to)
        return;
    KvDbObject* obj = nullptr;
    if (kvdbOpenObject(obj, KvGrefMaster::master(kvdbCurDwg()), KvDb::kForRead) != Korv::eOk)
        return;
    if (const KvGrefMaster* master = KvGrefMaster::cast(obj)) {
        auto* copy = new (std::nothrow) KvGrefMaster(*master);
        KvDbObjectId id;
        if (copy && DbUtil::addNamedObject(kGrefMasterKey, copy, id, to) == KvMe::eOk)
            copy->close();
        else if (copy && !copy->database())
            delete copy;
    }
    obj->close();
}

KvGrefEditorReactor* KvGrefEditorReactor::serviceReactor() {
    KvRxObject* service = kvrxServiceDictionary()->at(kKvGrefServiceName);
    if (!service || !service->isKindOf(KvRxService::desc()))
        return nullptr;
    KvMeEditorReactor* reactor =
        KvMeService::service()->serviceRegistry()->editorReactor(kKvGrefServiceName);
    if (!reactor)
        return nullptr;
    // A reactor of this class, or one whose class is not registered (this module does not
    // register it): the object itself must still be one of ours.
    KvRxClass* cls = reactor->isA();
    if (cls && (!desc() || !cls->isDerivedFrom(desc())))
        return nullptr;
    return dynamic_cast<KvGrefEditorReactor*>(reactor);
}

void KvGrefEditorReactor::setResolverCloned(int cloned) {
    if (KvGrefEditorReactor* reactor = serviceReactor())
        reactor->mResolverCloned = cloned;
}

int KvGrefEditorReactor::resolverCloned() {
    KvGrefEditorReactor* reactor = serviceReactor();
    return reactor ? reactor->mResolverCloned : 0;
}
