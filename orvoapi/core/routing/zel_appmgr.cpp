#include "zel_appmgr.h"

#include "kvmearray.h"
#include "zel_util.h"

#include <cstring>
#include <new>

long ZelAppMgr::mNextFuncId = -1;
KvMePtrArrayBase* ZelAppMgr::mpFuncsTable = nullptr;
KvMeStringKvMeValArray* ZelAppMgr::mpAppIdMap = nullptr;
int ZelAppMgr::mTypeAppMap[Zel::kKeyTypeCount] = {};

namespace {

KvMePtrArrayBase* rowOf(long funcId) {
    return static_cast<KvMePtrArrayBase*>(ZelAppMgr::mpFuncsTable->at(static_cast<int>(funcId)));
}

bool knownType(int type) {
    return type >= 0 && type < Zel::kKeyTypeCount;
}

} // namespace

Zel::Status ZelAppMgr::initialize() {
    // Tables of an earlier start-up that was not destroyed go first.
    destroy();
    mpFuncsTable = new (std::nothrow) KvMePtrArrayBase(400, 1);
    mpAppIdMap = new (std::nothrow) KvMeStringKvMeValArray(5, 0);
    for (int& owner : mTypeAppMap)
        owner = -1;
    if (!mpFuncsTable || !mpAppIdMap) {
        destroy();
        return Zel::eFailure;
    }
    return getAppId(ZelUtil::OrvoApiName, ZelUtil::OrvoApiId);
}

Zel::Status ZelAppMgr::destroy() {
    if (mpFuncsTable) {
        for (int i = 0; i < mpFuncsTable->length(); ++i)
            delete static_cast<KvMePtrArrayBase*>(mpFuncsTable->at(i));
        delete mpFuncsTable;
        mpFuncsTable = nullptr;
    }
    delete mpAppIdMap;
    mpAppIdMap = nullptr;
    return Zel::eOk;
}

long ZelAppMgr::getNextFuncId() {
    return ++mNextFuncId;
}

Zel::Status ZelAppMgr::registerImpFunc(long funcId, long appId, ImpFunc impl) {
    if (!mpFuncsTable || funcId < 0 || funcId > mNextFuncId || appId < 0 || !impl)
        return Zel::eBadArgument;
    KvMePtrArrayBase* row = rowOf(funcId);
    if (!row) {
        row = new (std::nothrow) KvMePtrArrayBase(5, 1);
        if (!row)
            return Zel::eOutOfMemory;
        mpFuncsTable->setAt(static_cast<int>(funcId), row);
    }
    row->setAt(static_cast<int>(appId), reinterpret_cast<void*>(impl));
    return Zel::eOk;
}

Zel::Status ZelAppMgr::getImpFunc(long funcId, long appId, ImpFunc& impl) {
    if (!mpFuncsTable || funcId < 0 || funcId > mNextFuncId || appId < 0)
        return Zel::eNoImplementation;
    KvMePtrArrayBase* row = rowOf(funcId);
    if (!row || appId >= row->length()) {
        impl = nullptr;
        return Zel::eNoImplementation;
    }
    impl = reinterpret_cast<ImpFunc>(row->at(static_cast<int>(appId)));
    return impl ? Zel::eOk : Zel::eNoImplementation;
}

Zel::Status ZelAppMgr::getAppId(const char* name, long& appId) {
    if (!mpAppIdMap)
        return Zel::eFailure;
    if (!name)
        return Zel::eBadArgument;
    int index = mpAppIdMap->find(name);
    if (index < 0)
        index = mpAppIdMap->append(KvMeString(name));
    appId = index;
    return Zel::eOk;
}

Zel::Status ZelAppMgr::retrieveAppId(const char* name, long& appId) {
    const int index = mpAppIdMap ? mpAppIdMap->find(name) : -1;
    if (index < 0)
        return Zel::eBadArgument;
    appId = index;
    return Zel::eOk;
}

Zel::Status ZelAppMgr::getAppName(long appId, char*& name) {
    const KvMeString* found = mpAppIdMap && appId >= 0 && appId < mpAppIdMap->length()
                                  ? mpAppIdMap->at(static_cast<int>(appId))
                                  : nullptr;
    if (!found) {
        name = nullptr;
        return Zel::eBadArgument;
    }
    // Sized by the name, however long it is.
    const size_t size = static_cast<size_t>(found->length()) + 1;
    name = new (std::nothrow) char[size];
    if (!name)
        return Zel::eOutOfMemory;
    std::memcpy(name, found->kACharPtr(), size);
    return Zel::eOk;
}

Zel::Status ZelAppMgr::registerKey(Zel::KeyType type, long appId) {
    if (!knownType(type))
        return Zel::eFailure;
    mTypeAppMap[type] = static_cast<int>(appId);
    return Zel::eOk;
}

Zel::Status ZelAppMgr::getAppIdFromKey(Zel::KeyType type, long& appId) {
    if (!knownType(type))
        return Zel::eFailure;
    appId = mTypeAppMap[type];
    return Zel::eOk;
}
