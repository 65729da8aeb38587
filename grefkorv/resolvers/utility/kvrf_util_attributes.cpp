// The reference-utility object's attribute members: attaching, detaching and listing API
// attributes on geometry references and database objects through the attribute managers.
#include "kvgref_transaction.h"
#include "kvrf_util_imp.h"

#include "kvdb.h"
#include "kvdbent.h"
#include "kvgref_opened.h"
#include "kvmescope.h"
#include "kvmeservice.h"
#include "kvrf_att_general_mgr.h"
#include "kvrf_att_grp_manager.h"
#include "kvrf_att_protocol.h"

#include <memory>
#include <new>

namespace {

using Bracket = KvGrefTransaction;

KvMe::Status geomGroupManager(KvRxObject* geom, DbRef& manager, int create) {
    KvRfAttHolderXProtocol* x = kvrfAttHolderProtocol(geom);
    if (!x)
        return KvMe::eFailure;
    if (KvMe::Status st = x->getGroupManager(geom, manager))
        return st;
    if (!manager.isNull())
        return KvMe::eOk;
    DbRef__KvRfAttGeneralMgr general;
    if (KvMe::Status st = KvRfAttGeneralMgr::getActiveManager(general))
        return st;
    KvRfAttGeneralMgr* mgr = general.object();
    if (!mgr)
        return KvMe::eFailure;
    return mgr->managePtrRef(geom, manager, create);
}

KvMe::Status objGroupManager(const DbRef& object, DbRef__KvRfObjAttGroupMgr& manager, int create) {
    DbRef__KvRfAttGeneralMgr general;
    if (KvMe::Status st = KvRfAttGeneralMgr::getActiveManager(general))
        return st;
    KvRfAttGeneralMgr* mgr = general.object();
    if (!mgr)
        return KvMe::eFailure;
    return mgr->manageObjRef(object, DbRef__KvRfGeomAttGroupMgr(), manager, create, nullptr);
}

// The general manager of a drawing: the active one of the current drawing, the one in the
// drawing's scope for another (null when it has none). The caller holds a transaction on db.
KvMe::Status generalManagerOf(KvDbDatabase* db, DbRef& manager) {
    manager = DbRef();
    if (!db)
        return KvMe::eOk;
    if (db == kvdbCurDwg()) {
        DbRef__KvRfAttGeneralMgr general;
        if (KvMe::Status st = KvRfAttGeneralMgr::getActiveManager(general))
            return st;
        manager = general;
        return KvMe::eOk;
    }
    KvGrefOpened<KvMeScope> scope(KvMeScope::scope(db), KvDb::kForRead, false);
    KvMeScope* s = scope.get();
    if (!s)
        return KvMe::eFailure;
    if (KvRfAttGeneralMgr* found = KvRfAttGeneralMgr::getManagerFromScope(s))
        manager = DbRef(found->objectId());
    return KvMe::eOk;
}

// The checks of an object carrying attributes: it opens (eFailure) and is neither erased nor
// erase-toggled (eTargetDeleted).
KvMe::Status usableObject(const DbRef& object) {
    KvDbObject* obj = object.object();
    if (!obj)
        return KvMe::eFailure;
    return obj->isErased() || obj->isEraseStatusToggled() ? KvMe::eTargetDeleted : KvMe::eOk;
}

// Attaches to an open group manager with the associativity of the kind.
KvMe::Status attachTo(KvRfAttGrpManager* manager, const DbRef& attribute,
                      RfUtil::AttrAssocType kind) {
    if (!manager)
        return KvMe::eFailure;
    KvDbObject* att = attribute.object();
    KvRfORVOAPIAttXProtocol* x = att ? KvRfAttGeneralMgr::getORVOAPIAttXProtocol(*att) : nullptr;
    if (!x)
        return KvMe::eNoAttProtocol;
    KvRfAssociativity* assoc = nullptr;
    if (KvMe::Status st =
            buildAssociativity(static_cast<KvRfORVOAPIAttXProtocol::AttrAssocType>(kind), assoc, x))
        return st;
    std::unique_ptr<KvRfAssociativity> owned(assoc);
    return manager->addAttribute(attribute, *assoc);
}

void addAttributesOf(const KvRfAttGrpManager& manager, DbRefKvMeValSet& attributes) {
    const AttrAttachKvMeValArray& attachments = manager.getAttrAttachments();
    for (int i = 0; i < attachments.length(); ++i)
        attributes.append(attachments.at(i).getAttribute());
}

// The insert path of a subentity path (innermost first); empty for a path of the entity alone.
KvMe::Status insertPathOf(const KvDbFullSubentPath& path, DbRefKvMeValArray& inserts) {
    DbRef entity;
    return RfUtil::convertToInsertArray(path, inserts, entity);
}

// Whether a manager's geometry on the insert path other lies where the reference's does
// (inserts): other empty while the reference's is not; or other's first member found in the
// reference's path, the members after it agreeing as far as both go.
bool sameInsertPath(const DbRefKvMeValArray& inserts, const DbRefKvMeValArray& other) {
    if (other.length() == 0)
        return inserts.length() != 0;
    int start = -1;
    for (int i = 0; i < inserts.length() && start < 0; ++i)
        if (inserts.at(i) == other.at(0))
            start = i;
    if (start < 0)
        return false;
    for (int k = 1; start + k < inserts.length() && k < other.length(); ++k)
        if (!(inserts.at(start + k) == other.at(k)))
            return false;
    return true;
}

// Maps the reference for its holder for the life of the scope.
class MappedForHolder {
public:
    explicit MappedForHolder(KvRxObject* geom) : mGeom(geom) {
        KvRfGeomAttGroupMgr::mapToAttHolder(mGeom);
    }
    ~MappedForHolder() { KvRfGeomAttGroupMgr::unmapFromAttHolder(mGeom); }
    MappedForHolder(const MappedForHolder&) = delete;
    MappedForHolder& operator=(const MappedForHolder&) = delete;

private:
    KvRxObject* mGeom;
};

// The entity query of a reference through its holder protocol; the paths freed here, the first
// path (if any) handed out.
KvMe::Status entityOf(KvRfAttHolderXProtocol* x, const KvRxObject* geom, DbRef__KvDbEntity& entity,
                      bool& hasPath, KvDbFullSubentPath& path) {
    int count = 0;
    KvDbFullSubentPath* paths = nullptr;
    int direct = 0;
    KvMe::Status st = x->getEntity(geom, entity, count, paths, direct);
    std::unique_ptr<KvDbFullSubentPath[]> owned(paths);
    hasPath = st == KvMe::eOk && paths && count > 0;
    if (hasPath)
        path = paths[0];
    return st;
}

} // namespace

int convertAssocType(int type) {
    return type;
}

KvMe::Status buildAssociativity(KvRfORVOAPIAttXProtocol::AttrAssocType kind,
                                KvRfAssociativity*& assoc, KvRfORVOAPIAttXProtocol*) {
    assoc = new (std::nothrow) KvRfAssociativity(KvRfAssociativity::kAssocTravel);
    if (!assoc)
        return KvMe::eFailure;
    auto type = [](int t) {
        return static_cast<KvRfAssociativity::AssocTypes>(convertAssocType(t));
    };
    assoc->setAssocType(KvRfAssociativity::kCopy,
                        type(KvRfORVOAPIAttXProtocol::getCopyAssoc(kind)));
    assoc->setAssocType(KvRfAssociativity::kExternalPush,
                        type(KvRfORVOAPIAttXProtocol::getExtPushAssoc(kind)));
    assoc->setAssocType(KvRfAssociativity::kExternalPull,
                        type(KvRfORVOAPIAttXProtocol::getExtPullAssoc(kind)));
    assoc->setAssocType(KvRfAssociativity::kInternalPush,
                        type(KvRfORVOAPIAttXProtocol::getIntPushAssoc(kind)));
    return KvMe::eOk;
}

KvMe::Status RfUtilImp::attachPtrAttribute(KvRxObject* geom, DbRef attribute,
                                           RfUtil::AttrAssocType kind) {
    Bracket bracket;
    KvRfAttHolderXProtocol* x = kvrfAttHolderProtocol(geom);
    if (!x)
        return KvMe::eFailure;
    if (KvMe::Status st = x->isValid(geom, nullptr))
        return st;
    DbRef manager;
    if (KvMe::Status st = geomGroupManager(geom, manager, 1))
        return st;
    return attachTo(KvRfAttGrpManager::cast(manager.object()), attribute, kind);
}

KvMe::Status RfUtilImp::detachPtrAttribute(KvRxObject* geom, DbRef attribute) {
    Bracket bracket;
    KvRfAttHolderXProtocol* x = kvrfAttHolderProtocol(geom);
    if (!x)
        return KvMe::eFailure;
    if (KvMe::Status st = x->isValid(geom, nullptr))
        return st;
    DbRef manager;
    if (KvMe::Status st = geomGroupManager(geom, manager, 0))
        return st;
    KvRfAttGrpManager* mgr = KvRfAttGrpManager::cast(manager.object());
    if (!mgr)
        return KvMe::eFailure;
    return mgr->removeAttribute(attribute);
}

KvMe::Status RfUtilImp::attachObjAttribute(const DbRef& object, DbRef attribute,
                                           RfUtil::AttrAssocType kind) {
    Bracket bracket;
    KvRfDbBracket objectDb(object.objectId().database());
    if (KvMe::Status st = usableObject(object))
        return st;
    DbRef__KvRfObjAttGroupMgr manager;
    if (KvMe::Status st = objGroupManager(object, manager, 1))
        return st;
    return attachTo(manager.object(), attribute, kind);
}

KvMe::Status RfUtilImp::detachObjAttribute(const DbRef& object, DbRef attribute) {
    Bracket bracket;
    KvRfDbBracket objectDb(object.objectId().database());
    if (KvMe::Status st = usableObject(object))
        return st;
    DbRef__KvRfObjAttGroupMgr manager;
    if (KvMe::Status st = objGroupManager(object, manager, 0))
        return st;
    KvRfObjAttGroupMgr* mgr = manager.object();
    if (!mgr)
        return KvMe::eFailure;
    return mgr->removeAttribute(attribute);
}

KvMe::Status RfUtilImp::getObjAttributes(const DbRef& object, DbRefKvMeValSet& attributes) {
    Bracket bracket;
    KvRfDbBracket objectDb(object.objectId().database());
    if (KvMe::Status st = usableObject(object))
        return st;
    attributes.clear();
    DbRef__KvRfObjAttGroupMgr manager;
    if (KvMe::Status st = objGroupManager(object, manager, 0))
        return st;
    if (KvRfObjAttGroupMgr* mgr = manager.object())
        addAttributesOf(*mgr, attributes);
    KvDbDatabase* db = object.objectId().database();
    if (!db || db == kvdbCurDwg())
        return KvMe::eOk;
    DbRef general;
    if (generalManagerOf(db, general) != KvMe::eOk || general.isNull())
        return KvMe::eOk;
    KvRfAttGeneralMgr* gen = KvRfAttGeneralMgr::cast(general.object());
    if (!gen)
        return KvMe::eOk;
    DbRef__KvRfObjAttGroupMgr own;
    if (KvMe::Status st = gen->manageObjRef(object, DbRef__KvRfGeomAttGroupMgr(), own, 0, db))
        return st;
    if (KvRfObjAttGroupMgr* mgr = own.object())
        addAttributesOf(*mgr, attributes);
    return KvMe::eOk;
}

KvMe::Status RfUtilImp::getPtrAttributes(KvRxObject* geom, DbRefKvMeValSet& attributes) {
    Bracket bracket;
    attributes.clear();
    KvRfAttHolderXProtocol* x = kvrfAttHolderProtocol(geom);
    if (!x)
        return KvMe::eFailure;
    if (KvMe::Status st = x->isValid(geom, nullptr))
        return st;
    MappedForHolder mapped(geom);
    DbRef__KvDbEntity entity;
    bool hasPath = false;
    KvDbFullSubentPath path;
    if (KvMe::Status st = entityOf(x, geom, entity, hasPath, path))
        return st;
    DbRefKvMeValArray inserts;
    if (hasPath)
        if (KvMe::Status st = insertPathOf(path, inserts))
            return st;

    // The entity, then each block reference of the insert path: each drawing's managers once.
    std::vector<KvDbObjectId> carriers{entity.objectId()};
    for (int i = 0; i < inserts.length(); ++i)
        carriers.push_back(inserts.at(i).objectId());
    KvDbDatabase* previous = nullptr;
    for (const KvDbObjectId& id : carriers) {
        KvRfDbBracket inDb(id.database());
        KvDbObject* carrier = DbRef(id).object();
        if (!carrier)
            return KvMe::eFailure;
        KvDbDatabase* db = carrier->database();
        if (db == previous)
            continue;
        previous = db;
        DbRef general;
        if (KvMe::Status st = generalManagerOf(db, general))
            return st;
        KvRfAttGeneralMgr* gen = KvRfAttGeneralMgr::cast(general.object());
        if (!gen)
            continue;
        for (int m = 0; m < gen->numGeomGroupMgrs(); ++m) {
            auto* mgr = KvRfGeomAttGroupMgr::cast(gen->geomGroupMgr(m).object());
            if (!mgr || !mgr->geometry())
                return KvMe::eFailure;
            int equal = 0;
            int second = 0;
            const KvMe::Status eq = x->isEquivalentTo(geom, mgr->geometry(), equal, &second);
            if (eq != KvMe::eOk && eq != KvMe::eTargetDeleted)
                continue;
            if (second) {
                KvRfAttHolderXProtocol* ox = kvrfAttHolderProtocol(mgr->geometry());
                if (!ox)
                    return KvMe::eFailure;
                DbRef__KvDbEntity otherEntity;
                bool otherHasPath = false;
                KvDbFullSubentPath otherPath;
                if (KvMe::Status st =
                        entityOf(ox, mgr->geometry(), otherEntity, otherHasPath, otherPath))
                    return st;
                if (otherHasPath) {
                    DbRefKvMeValArray otherInserts;
                    if (KvMe::Status st = insertPathOf(otherPath, otherInserts))
                        return st;
                    equal = sameInsertPath(inserts, otherInserts) ? 1 : 0;
                }
            }
            if (equal)
                addAttributesOf(*mgr, attributes);
        }
    }
    return KvMe::eOk;
}

KvMe::Status RfUtilImp::getAttributeHolders(const DbRef& attribute, KvRxObjectKvMePtrArray& geoms,
                                            DbRefKvMeValSet& objects) {
    Bracket bracket;
    DbRef__KvRfAttGeneralMgr general;
    if (KvMe::Status st = KvRfAttGeneralMgr::getActiveManager(general))
        return st;
    KvRfAttGeneralMgr* gen = general.object();
    if (!gen)
        return KvMe::eFailure;
    gen->getAttributeHolders(attribute, geoms);
    return gen->getAttributeHolders(attribute, objects);
}
