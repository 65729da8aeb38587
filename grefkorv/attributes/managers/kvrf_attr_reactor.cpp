#include "kvrf_attr_reactor.h"

#include "kvdb.h"
#include "kvgref_master.h"
#include "kvmeclone.h"
#include "kvrf_att_general_mgr.h"
#include "kvrf_att_holder.h"
#include "kvrf_att_protocol.h"

#include <cstring>
#include <new>

namespace {

template <typename T> KvRxObject* make() {
    return new (std::nothrow) T;
}

bool isExactly(const char* command, const char* a, const char* b) {
    return command && (std::strcmp(command, a) == 0 || std::strcmp(command, b) == 0);
}

// An engine transaction for the reactor's work, unless one is running (states 0, 1 and 2).
class EngineTransaction {
public:
    EngineTransaction() {
        KvMeTransactionMgr* tm = KvMeService::service()->transactionMgr();
        if (tm->state() > KvMeTransactionMgr::kUndoing && tm->openTransaction() == KvMe::eOk)
            mTm = tm;
    }
    ~EngineTransaction() {
        if (mTm)
            mTm->closeTransaction();
    }
    EngineTransaction(const EngineTransaction&) = delete;
    EngineTransaction& operator=(const EngineTransaction&) = delete;

private:
    KvMeTransactionMgr* mTm = nullptr;
};

// Opens the active general manager; null when there is none.
KvRfAttGeneralMgr* activeManager() {
    DbRef__KvRfAttGeneralMgr ref;
    if (KvRfAttGeneralMgr::getActiveManager(ref) != KvMe::eOk)
        return nullptr;
    return ref.object();
}

} // namespace

// ---- KvRfAttrReactor ----

KvRxClass* KvRfAttrReactor::desc() {
    return kvrxFindClass("KvRfAttrReactor");
}

KvRxClass* KvRfAttrReactor::isA() const {
    return desc();
}

void KvRfAttrReactor::rxInit() {
    if (desc())
        return;
    KvMeReactor::desc();
    newKvRxClass("KvRfAttrReactor", "KvMeReactor", 1, &make<KvRfAttrReactor>, nullptr, nullptr);
    kvrxBuildClassHierarchy();
}

void KvRfAttrReactor::rxUninit() {
    deleteKvRxClass(desc());
}

KvRfAttrReactor* KvRfAttrReactor::cast(KvRxObject* obj) {
    return obj && desc() && obj->isKindOf(desc()) ? static_cast<KvRfAttrReactor*>(obj) : nullptr;
}

KvRfAttGrpManager* KvRfAttrReactor::getOwningGrpMgr() const {
    return mManager.object();
}

void KvRfAttrReactor::goodbye(const KvDbObject* obj) {
    const_cast<KvDbObject*>(obj)->removeReactor(this);
    delete this;
}

void KvRfAttrReactor::objectCopied() {
    KvRfAttGrpManager* mgr = getOwningGrpMgr();
    if (mgr && !mgr->isErased())
        mgr->objectCopied();
}

// ---- installing reactors on carriers ----

void KvRfGeomAttGroupMgr::addAttrReactor() {
    int basic = 1;
    DbRef__KvDbEntity holder;
    if (KvRfAttGeneralMgr::isBasicGeometry(mGeom, basic, &holder) != KvMe::eOk || !basic)
        return;
    KvDbObject* entity = holder.object();
    if (!entity)
        return;
    auto* reactor = new (std::nothrow) KvRfAttrReactor;
    if (!reactor)
        return;
    reactor->setOwningGrpMgr(DbRef__KvRfAttGrpManager(objectId()));
    entity->addReactor(reactor);
    mReactor = reactor;
}

void KvRfObjAttGroupMgr::addAttrReactor() {
    if (mObject.isNull())
        return;
    KvDbObject* obj = mObject.object();
    if (!obj || obj->isErased())
        return;
    auto* reactor = new (std::nothrow) KvRfAttrReactor;
    if (!reactor)
        return;
    reactor->setOwningGrpMgr(DbRef__KvRfAttGrpManager(objectId()));
    obj->addReactor(reactor);
    mReactor = reactor;
}

// ---- KvGrefAttrEditorReactor ----

KvRxClass* KvGrefAttrEditorReactor::desc() {
    return kvrxFindClass("KvGrefAttrEditorReactor");
}

KvRxClass* KvGrefAttrEditorReactor::isA() const {
    return desc();
}

void KvGrefAttrEditorReactor::rxInit() {
    if (desc())
        return;
    KvMeEditorReactor::desc();
    newKvRxClass("KvGrefAttrEditorReactor", "KvMeEditorReactor", &make<KvGrefAttrEditorReactor>);
    kvrxBuildClassHierarchy();
}

void KvGrefAttrEditorReactor::rxUninit() {
    deleteKvRxClass(desc());
}

void korvGrefAttrSeriviceInitialize(KvRxService*) {
    KvDbDatabase* db = kvdbCurDwg();
    if (db && KvGrefMaster::master(db).isNull())
        KvGrefMaster::make(db);
}

void korvGrefAttrSeriviceClear(KvRxService*) {}

KvMe::Status KvGrefAttrEditorReactor::installMe(KvGrefAttrEditorReactor* reactor) {
    KvMeService::service()->serviceRegistry()->registerService(
        kKvGrefAttrServiceName, nullptr, 1, "ORVOAPIAttr", "X.2.064b", reactor,
        &korvGrefAttrSeriviceInitialize, &korvGrefAttrSeriviceClear, nullptr, nullptr);
    return KvMe::eOk;
}

KvMe::Status KvGrefAttrEditorReactor::removeMe() {
    KvMeServiceRegistry* registry = KvMeService::service()->serviceRegistry();
    KvMeEditorReactor* registered = registry->editorReactor(kKvGrefAttrServiceName);
    delete registry->removeService(kKvGrefAttrServiceName);
    delete registered; // this object when it is the registered one
    return KvMe::eOk;
}

KvMe::Status KvGrefAttrEditorReactor::initDependencies() {
    if (mDependency)
        return KvMe::eOk;
    KvMeServiceRegistry* registry = KvMeService::service()->serviceRegistry();
    KvRxService* other = registry->service(kKvFathomAssembliesService);
    if (!other)
        return KvMe::eOk;
    KvRxService* own = registry->service(kKvGrefAttrServiceName);
    if (!own)
        return KvMe::eFailure;
    KvMe::Status st = registry->registerDependency(own, other);
    if (st == KvMe::eOk)
        mDependency = 1;
    return st;
}

int KvGrefAttrEditorReactor::supportsAttributes(KvDbObject* obj) {
    if (!obj || !obj->isA())
        return 1;
    return obj->isKindOf(KvDbObject::desc()) || obj->isKindOf(KvDbEntity::desc()) ? 1 : 0;
}

void KvGrefAttrEditorReactor::commandWillStart(const char* command) {
    initDependencies();
    if (isExactly(command, "OPEN", "_OPEN") || isExactly(command, "NEW", "_NEW")) {
        KvRfAttGeneralMgr::clearActiveManager();
        KvRfAttProtocolCache::drop();
        KvRfORVOAPIAttHolder::clearHolderCaches();
    }
}

void KvGrefAttrEditorReactor::commandEnded(const char* command) {
    if (!isExactly(command, "WBLOCK", "_WBLOCK"))
        return;
    KvMeTransactionMgr* tm = KvMeService::service()->transactionMgr();
    if (!tm)
        return;
    tm->openTransaction();
    if (KvRfAttGeneralMgr* mgr = activeManager())
        if (mgr->listsAny())
            mgr->clearOnWblockEnd(0);
    tm->closeTransaction();
}

void KvGrefAttrEditorReactor::endWblock(KvDbDatabase* to) {
    KvMeEditorReactor::endWblock(to);
    const DbRef cache = KvRfAttGeneralMgr::managerCloneCache();
    if (cache.isNull())
        return;
    EngineTransaction transaction;
    // The clone lies in the written drawing: its objects open through a transaction of its own.
    KvRfDbBracket bracket(to);
    auto* clone = KvRfAttGeneralMgr::cast(cache.object());
    if (clone && clone->listsAny()) {
        clone->clearOnWblockEnd(1);
        KvRfAttGeneralMgr::clearManagerClone();
    }
}

void KvGrefAttrEditorReactor::beginDeepCloneXlation(KvDbIdMapping& mapping,
                                                    Korv::ErrorStatus* status) {
    if (!status || *status != Korv::eOk)
        return;
    KvMeDeepCloneContext* ctx = KvMeDeepCloneContext::getCurrent();
    if (!ctx)
        return;
    KvDbDatabase* destination = ctx->getToDb();
    int type = ctx->getType();
    EngineTransaction transaction;
    switch (type) {
    case KvDb::kDcCopy:
    case KvDb::kDcBlock:
    case KvDb::kDcWblock:
    case KvDb::kDcObjects: {
        KvRfAttGeneralMgr* mgr = activeManager();
        if (!mgr || !mgr->listsAny())
            return;
        for (const KvDbIdPair& pair : std::vector<KvDbIdPair>(mapping.pairs())) {
            KvDbObject* src = DbRef(pair.key()).object();
            if (!src || !supportsAttributes(src))
                continue;
            std::vector<KvDbObjectReactor*> reactors = src->reactors();
            for (KvDbObjectReactor* r : reactors)
                if (!r->isA() || KvRfAttrReactor::cast(r)) {
                    static_cast<KvMeReactor*>(r)->objectCopied();
                    break;
                }
        }
        if (type == KvDb::kDcWblock)
            mgr->wblockMgrs(mapping, destination);
        else
            mgr->deepCloneMgrs(mapping, destination);
        return;
    }
    case KvDb::kDcXrefBind:
    case KvDb::kDcInsert:
    case KvDb::kDcInsertCopy: {
        KvDbDatabase* current = kvdbCurDwg();
        ctx->resetNextFromDb();
        while (KvDbDatabase* source = ctx->getNextFromDb()) {
            KvDbObjectId scopeId = KvMeScope::scope(source);
            if (scopeId.isNull())
                continue;
            KvRfDbBracket bracket(source);
            KvMeScope* scope = nullptr;
            if (Korv::ErrorStatus es = kvdbOpenObject(scope, scopeId, KvDb::kForRead)) {
                *status = es;
                return;
            }
            KvRfAttGeneralMgr* sourceMgr = KvRfAttGeneralMgr::getManagerFromScope(scope);
            scope->close();
            if (!sourceMgr)
                continue;
            if (type != KvDb::kDcXrefBind)
                sourceMgr->postRestoreWithoutReactors();
            KvRfAttGeneralMgr* mgr = activeManager();
            if (!mgr || mgr->xrefBind(*sourceMgr, current, source, mapping) != KvMe::eOk) {
                *status = Korv::eInvalidInput;
                return;
            }
        }
        return;
    }
    default:
        return;
    }
}

void KvGrefAttrEditorReactor::endDeepClone(KvDbIdMapping& mapping) {
    KvMeDeepCloneContext* ctx = KvMeDeepCloneContext::getCurrent();
    int type = ctx ? ctx->getType() : static_cast<int>(mapping.deepCloneContext());
    switch (type) {
    case KvDb::kDcCopy:
    case KvDb::kDcBlock:
    case KvDb::kDcXrefBind:
    case KvDb::kDcInsert:
    case KvDb::kDcObjects:
    case KvDb::kDcInsertCopy:
        break;
    default:
        return;
    }
    EngineTransaction transaction;
    KvRfAttGeneralMgr* mgr = activeManager();
    if (!mgr)
        return;
    for (int list = 0; list < 2; ++list) {
        int n = list == 0 ? mgr->numToBeCopiedGeomGroupMgrs() : mgr->numToBeCopiedObjGroupMgrs();
        for (int i = 0; i < n; ++i) {
            const DbRef& ref =
                list == 0 ? mgr->toBeCopiedGeomGroupMgr(i) : mgr->toBeCopiedObjGroupMgr(i);
            auto* clone = KvRfAttGrpManager::cast(ref.object());
            if (!clone)
                continue;
            clone->finalizeClone(mapping, static_cast<KvDb::DeepCloneType>(type));
            if (auto* geom = KvRfGeomAttGroupMgr::cast(clone))
                geom->addAttrReactor();
            else if (auto* obj = KvRfObjAttGroupMgr::cast(clone))
                obj->addAttrReactor();
        }
    }
    mgr->clearToBeCopiedGeomGroupManagers();
    mgr->clearToBeCopiedObjGroupManagers();
}
