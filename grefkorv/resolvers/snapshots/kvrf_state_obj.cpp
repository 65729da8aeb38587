#include "kvrf_state_obj.h"

#include <cstdlib>
#include <memory>

KvRxClass* KvRfStateObj::desc() {
    static KvRxClass* cls = nullptr;
    if (!cls || kvrxFindClass("KvRfStateObj") != cls) {
        cls = kvrxFindClass("KvRfStateObj");
        if (!cls) {
            KvDbObject::desc();
            cls = newKvRxClass("KvRfStateObj", "KvDbObject");
            kvrxBuildClassHierarchy();
        }
    }
    return cls;
}

void KvRfStateObj::rxUninit() {
    deleteKvRxClass(kvrxFindClass("KvRfStateObj"));
}

KvRxClass* KvRfStateObj::isA() const {
    return desc();
}

KvRfStateObj::~KvRfStateObj() = default;

Korv::ErrorStatus KvRfStateObj::dwgInFields(KvDbDwgFiler* filer, KvDbDatabase*) {
    if (!filer)
        return Korv::eNullObjectPointer;
    bool changed = false;
    if (filer->readBoolean(&changed) == Korv::eOk)
        mChanged = changed ? 1 : 0;
    return filer->filerStatus();
}

Korv::ErrorStatus KvRfStateObj::dwgOutFields(KvDbDwgFiler* filer) const {
    if (!filer)
        return Korv::eNullObjectPointer;
    filer->writeBoolean(mChanged != 0);
    return filer->filerStatus();
}

Korv::ErrorStatus KvRfStateObj::dwgOutFields(KvDbDwgFiler* filer, KvRfStateObj* state) {
    if (!filer || !state)
        return Korv::eNullObjectPointer;
    if (Korv::ErrorStatus es = filer->writeString(state->isA()->name()))
        return es;
    return state->dwgOutFields(filer);
}

int KvRfStateObj::dwgInFields(KvDbDwgFiler* filer, KvRfStateObj*& state, KvDbDatabase* database) {
    if (!filer)
        return KvMe::eFailure;
    char* name = nullptr;
    Korv::ErrorStatus es = filer->readString(&name);
    std::unique_ptr<char, decltype(&std::free)> owned(name, &std::free);
    if (es != Korv::eOk)
        return es;
    // Only a snapshot class is made: any other class named in the drawing makes nothing.
    KvRxClass* cls = name ? kvrxFindClass(name) : nullptr;
    if (!cls || !cls->isDerivedFrom(desc()))
        return KvMe::eFailure;
    std::unique_ptr<KvRxObject> made(cls->create());
    if (!made || !made->isKindOf(desc()))
        return KvMe::eFailure;
    delete state;
    state = static_cast<KvRfStateObj*>(made.release());
    return state->dwgInFields(filer, database);
}
