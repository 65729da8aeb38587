#include "zel_route.h"

#include "kvmeservice.h"

namespace zel_route {

Zel::Status Route::choose(long& id) const {
    if (!present)
        return Zel::eBadArgument;
    if (alone)
        return Zel::eOk;
    switch (kind) {
    case kKeyed:
        if (needsImp && !hasImp)
            return Zel::eNullImp;
        id = appId;
        return Zel::eOk;
    case kNamed:
        return ZelAppMgr::retrieveAppId(name ? name : fallback, id);
    case kNamedAdding:
        return ZelAppMgr::getAppId(name ? name : fallback, id);
    case kByKeyType:
        // A type outside the table has no owner: nothing is found.
        if (ZelAppMgr::getAppIdFromKey(static_cast<Zel::KeyType>(keyType), id) != Zel::eOk)
            id = -1;
        return Zel::eOk;
    }
    return Zel::eFailure;
}

Route named(const char* name, const char* fallback, bool present) {
    Route r;
    r.kind = Route::kNamed;
    r.present = present;
    r.early = !present;
    r.name = name;
    r.fallback = fallback;
    return r;
}

Route fixedFirst(const char* name, bool present) {
    Route r = named(nullptr, name, present);
    r.chooseFirst = true;
    return r;
}

Route namedAdding(const char* name, const char* fallback) {
    Route r;
    r.kind = Route::kNamedAdding;
    r.name = name;
    r.fallback = fallback;
    return r;
}

Route byKeyType(int type, bool present) {
    Route r;
    r.kind = Route::kByKeyType;
    r.present = present;
    r.early = !present;
    r.keyType = type;
    return r;
}

Route alone(bool present) {
    Route r;
    r.alone = true;
    r.present = present;
    r.early = !present;
    return r;
}

TransactionBracket::TransactionBracket() {
    KvMeTransactionMgr* mgr = KvMeService::service()->transactionMgr();
    const int state = mgr->state();
    if (state != KvMeTransactionMgr::kInTransaction &&
        state != KvMeTransactionMgr::kInDRefTransaction && state != KvMeTransactionMgr::kUndoing) {
        mgr->openTransaction();
        mOpened = true;
    }
}

TransactionBracket::~TransactionBracket() {
    if (mOpened)
        KvMeService::service()->transactionMgr()->closeTransaction();
}

Zel::Status registerImp(long& funcId, ZelAppMgr::ImpFunc impl, long appId) {
    if (funcId == -1)
        funcId = ZelAppMgr::getNextFuncId();
    return ZelAppMgr::registerImpFunc(funcId, appId, impl);
}

} // namespace zel_route
