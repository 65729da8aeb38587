/*
 * Keeps the lists of group managers that tie attributes to geometry (mGeom) and to whole objects
 * (mObj) in a drawing, and finds, creates, clones and prunes those managers. Callers reach the
 * general manager through getActiveManager, which caches it for the current drawing; managePtrRef
 * and manageObjRef then find or make the group manager that fits. Before a save preSave drops dead
 * entries, and after loading postRestore converts old managers and renews caches, links, reactors
 * and attribute counts. Cloning works through two further lists that are filled beforehand, and
 * clearOnWblockEnd cleans up afterwards.
 */
#include "kvrf_att_general_mgr.h"

#include "kvdb.h"
#include "kvgref_master.h"
#include "kvmeclone.h"
#include "kvmedbutil.h"
#include "kvrf_att_holder.h"
#include "kvrf_att_protocol.h"
#include "kvrf_attr_reactor.h"
#include "kvrf_group_held.h"

#include <memory>
#include <new>

KVGREF_RX_DEFINE_CLASS(KvRfAttGeneralMgr, KvMeObject, 0, KVGREF_RX_NEW, "KVRFATTGENMGR")
KVGREF_RX_DEFINE_INITIALIZER(KvRfAttGeneralMgr, KvMeObject, "KVRFATTGENMGR")

namespace {

// A function-local static is built on first use, so the cache is ready for a caller that runs
// during static initialisation too.
DbRef& activeCache() {
    static DbRef ref;
    return ref;
}

DbRef& cloneCache() {
    static DbRef ref;
    return ref;
}

bool lookUp(const KvDbIdMapping& mapping, KvDbObjectId id, KvDbObjectId& value) {
    // The pair goes in with the key alone, and its value is read after compute has found the
    // mapping. When nothing is mapped, value keeps what the caller put in.
    KvDbIdPair pair(id, KvDbObjectId(), false, false, true);
    if (!mapping.compute(pair))
        return false;
    value = pair.value();
    return true;
}

// The holder of a drawing's scope; the search's status, 1000 when the scope does not open.
KvMe::Status holderOf(KvDbDatabase* db, DbRef& holder) {
    // Cleared first, so that a scope that does not open leaves a null reference and not the
    // caller's old one.
    holder = DbRef();
    KvMeScope* scope = nullptr;
    if (kvdbOpenObject(scope, KvMeScope::scope(db), KvDb::kForRead) != Korv::eOk)
        return KvMe::eFailure;
    KvMe::Status st = KvRfORVOAPIAttHolder::getHolderFromScope(scope, holder);
    scope->close();
    return st;
}

// Lets the resolvers ask whether a group manager's geometry uses them.
const struct GroupHeldAnswer {
    // The constructor runs during static initialisation and registers the callback, so no other
    // code has to set it up.
    GroupHeldAnswer() { kvrfSetGroupHeldAnswer(&KvRfAttGeneralMgr::isResolverInAGroupManager); }
} gGroupHeldAnswer;

} // namespace

KvRfAttGeneralMgr::KvRfAttGeneralMgr() = default;

KvRfAttGeneralMgr::~KvRfAttGeneralMgr() {
    mGeom.clear();
    mObj.clear();
    mCopyGeom.clear();
    mCopyObj.clear();
    // The cache is dropped whichever manager is destroyed, not just the cached one. The next
    // getActiveManager then searches the scope again.
    activeCache() = DbRef();
}

const DbRef& KvRfAttGeneralMgr::activeManagerCache() {
    return activeCache();
}

const DbRef& KvRfAttGeneralMgr::managerCloneCache() {
    return cloneCache();
}

void KvRfAttGeneralMgr::clearActiveManager() {
    activeCache() = DbRef();
}

void KvRfAttGeneralMgr::clearManagerClone() {
    cloneCache() = DbRef();
}

// Tries three sources in turn: the cache, the scope of the current drawing, and a new manager
// added to that drawing. Merely asking can therefore change the drawing. On failure the caller's
// manager is left as it was.
KvMe::Status KvRfAttGeneralMgr::getActiveManager(DbRef__KvRfAttGeneralMgr& manager) {
    if (!activeCache().isNull()) {
        // A cached manager of a drawing that is gone, or one that does not open, is looked for
        // again instead of being answered.
        KvDbObject* obj = activeCache().object();
        if (obj && KvRfAttGeneralMgr::cast(obj) && obj->database() == kvdbCurDwg()) {
            // preSave erases a general manager whose lists are empty, so the cached one can be
            // erased and still be the right one. Reviving it avoids a second manager in the same
            // drawing.
            if (obj->isErased()) {
                obj->assertWriteEnabled(true, true);
                obj->erase(false);
            }
            manager = DbRef__KvRfAttGeneralMgr(activeCache());
            return KvMe::eOk;
        }
        activeCache() = DbRef();
    }
    KvMeScope* scope = nullptr;
    if (kvdbOpenObject(scope, KvMeScope::scope(kvdbCurDwg()), KvDb::kForRead) != Korv::eOk)
        return KvMe::eFailure;
    KvRfAttGeneralMgr* found = getManagerFromScope(scope);
    scope->close();
    if (found) {
        // found was reached through a DbRef and is not closed here, while the manager made below
        // is closed once its id has been read.
        activeCache() = DbRef(found->objectId());
        manager = DbRef__KvRfAttGeneralMgr(activeCache());
        return KvMe::eOk;
    }
    auto* made = new (std::nothrow) KvRfAttGeneralMgr;
    if (!made)
        return KvMe::eOutOfMemory;
    // Until the drawing has taken the object it belongs to this function, so a failed add is
    // undone with delete.
    if (!made->addToDatabase(1, kvdbCurDwg())) {
        delete made;
        return KvMe::eFailure;
    }
    activeCache() = DbRef(made->objectId());
    made->close();
    manager = DbRef__KvRfAttGeneralMgr(activeCache());
    return KvMe::eOk;
}

KvRfAttGeneralMgr* KvRfAttGeneralMgr::getManagerFromScope(KvMeScope* scope) {
    for (KvMeScopeIterator it(scope); !it.done(); it.next()) {
        // isA() is compared with desc() to accept this exact class and no derived one, which also
        // makes the static_cast below valid. The first match wins, even if it is erased and has to
        // be revived.
        KvDbObject* obj = DbRef(it.objectId()).object();
        if (!obj || obj->isA() != KvRfAttGeneralMgr::desc())
            continue;
        if (obj->isErased()) {
            obj->assertWriteEnabled(true, true);
            obj->erase(false);
        }
        return static_cast<KvRfAttGeneralMgr*>(obj);
    }
    return nullptr;
}

KvMe::Status KvRfAttGeneralMgr::isBasicGeometry(const KvRxObject* geom, int& basic,
                                                DbRef__KvDbEntity* holder) {
    // Preset to 1, so geometry without a protocol object reads as basic together with eFailure.
    // The callers here look at the status before they use basic.
    basic = 1;
    KvRfAttHolderXProtocol* x = kvrfAttHolderProtocol(geom);
    if (!x)
        return KvMe::eFailure;
    int isSubentity = 0;
    DbRef ref;
    KvMe::Status st = x->getHolder(geom, isSubentity, ref);
    // The holder is handed out whatever getHolder returned; the status tells whether it can be
    // used.
    if (holder)
        *holder = DbRef__KvDbEntity(ref);
    basic = isSubentity ? 0 : 1;
    return st;
}

// Asks the protocol object of each managed geometry in list order and stops at the first that
// reports a use. The question concerns the current drawing, and through getActiveManager it can
// add a general manager to a drawing that has none. Managers that do not open are passed over, and
// a failure to get the general manager reads as 0.
int KvRfAttGeneralMgr::isResolverInAGroupManager(KvDbObjectId resolver) {
    DbRef__KvRfAttGeneralMgr general;
    if (getActiveManager(general) != KvMe::eOk)
        return 0;
    KvRfAttGeneralMgr* mgr = general.object();
    if (!mgr)
        return 0;
    for (int i = 0; i < mgr->mGeom.length(); ++i) {
        auto* geomMgr = KvRfGeomAttGroupMgr::cast(mgr->mGeom.at(i).object());
        if (!geomMgr)
            continue;
        const KvRxObject* geom = geomMgr->geometry();
        KvRfAttHolderXProtocol* x = kvrfAttHolderProtocol(geom);
        if (!x)
            continue;
        int uses = 0;
        x->usesResolver(geom, resolver, uses);
        if (uses)
            return uses;
    }
    return 0;
}

KvRfORVOAPIAttXProtocol* KvRfAttGeneralMgr::getORVOAPIAttXProtocol(const KvRxObject& attribute) {
    return KvRfAttProtocolCache::get(attribute);
}

// Finds the geometry group manager that fits geom, or makes one if create is set, and then tells
// geom which manager it has. If there is none in the end, manager stays unchanged. With create 0
// the status is then that of the last checkFit, or eOk if none ran, so eOk alone does not mean
// that a manager was found.
KvMe::Status KvRfAttGeneralMgr::managePtrRef(KvRxObject* geom, DbRef& manager, int create) {
    assertWriteEnabled(true, true);
    // The comparison and setGeomRef work on the mapped geometry. The matching unmap further down
    // comes before the first return, so geom is mapped back on success and failure alike.
    KvRfGeomAttGroupMgr::mapToAttHolder(geom);
    DbRef answer;
    KvMe::Status result = KvMe::eOk;
    for (int i = 0; i < mGeom.length() && answer.isNull(); ++i) {
        auto* mgr = KvRfGeomAttGroupMgr::cast(mGeom.at(i).object());
        if (!mgr)
            continue;
        int fits = 0;
        result = mgr->checkFit(geom, fits);
        if (result == KvMe::eOk && fits)
            answer = mGeom.at(i);
    }
    if (answer.isNull() && create) {
        auto* made = new (std::nothrow) KvRfGeomAttGroupMgr;
        if (!made) {
            result = KvMe::eOutOfMemory;
        } else if (!made->addToDatabase(1, database())) {
            delete made;
            result = KvMe::eFailure;
        } else {
            result = made->setGeomRef(geom);
            if (result == KvMe::eOk) {
                answer = DbRef(made->objectId());
                addGeomGroupManager(answer);
                int basic = 1;
                DbRef__KvDbEntity holder;
                if (isBasicGeometry(geom, basic, &holder) == KvMe::eOk) {
                    // Basic geometry gets its reactor on the new manager itself. A subentity is
                    // linked to an object manager for the entity that holds it, and manageObjRef
                    // adds the reactor when it has to make that one.
                    if (basic) {
                        made->addAttrReactor();
                    } else {
                        DbRef__KvRfObjAttGroupMgr objMgr;
                        manageObjRef(holder, DbRef__KvRfGeomAttGroupMgr(answer), objMgr, 1,
                                     nullptr);
                    }
                }
                made->close();
            } else {
                // A manager without geometry is not left in the drawing.
                made->erase();
                made->close();
            }
        }
    }
    KvRfGeomAttGroupMgr::unmapFromAttHolder(geom);
    if (answer.isNull())
        return result;
    manager = answer;
    KvRfAttHolderXProtocol* x = kvrfAttHolderProtocol(geom);
    return x ? x->setGroupManager(geom, answer) : KvMe::eFailure;
}

// Finds or makes the object group manager for object, and links geomManager to it unless that is
// null. manager is emptied first, and with create 0 and no match the answer is eOk with a null
// manager, so callers have to test the reference too. A null database means the current drawing.
KvMe::Status KvRfAttGeneralMgr::manageObjRef(const DbRef& object,
                                             const DbRef__KvRfGeomAttGroupMgr& geomManager,
                                             DbRef__KvRfObjAttGroupMgr& manager, int create,
                                             KvDbDatabase* database) {
    assertWriteEnabled(true, true);
    manager = DbRef__KvRfObjAttGroupMgr();
    if (!database)
        database = kvdbCurDwg();
    KvRfObjAttGroupMgr* answer = nullptr;
    for (int i = 0; i < mObj.length() && !answer; ++i) {
        auto* mgr = KvRfObjAttGroupMgr::cast(mObj.at(i).object());
        // An entry that does not open ends the search, where managePtrRef passes over it. Going on
        // could create a second manager for an object that already has one.
        if (!mgr)
            return KvMe::eFailure;
        int fits = 0;
        if (KvMe::Status st = mgr->checkFit(object, fits))
            return st;
        if (fits)
            answer = mgr;
    }
    bool made = false;
    if (!answer) {
        if (!create)
            return KvMe::eOk;
        answer = new (std::nothrow) KvRfObjAttGroupMgr(object);
        if (!answer)
            return KvMe::eOutOfMemory;
        if (!answer->addToDatabase(1, database)) {
            delete answer;
            return KvMe::eFailure;
        }
        made = true;
        addObjGroupManager(DbRef(answer->objectId()));
        answer->addAttrReactor();
    }
    if (!geomManager.isNull()) {
        answer->assertWriteEnabled(true, true);
        answer->addGeomGrpMgr(geomManager);
    }
    manager = DbRef__KvRfObjAttGroupMgr(answer->objectId());
    // Closing comes after the id has been read into manager. A manager that was already in the
    // list came through a DbRef and is not closed here.
    if (made)
        answer->close();
    return KvMe::eOk;
}

// Hands out copies made by the protocol object and mapped back from the attribute holder, not the
// managers' own geometry. Invalid geometry is passed over. A manager that does not open or a copy
// that fails ends the call, and copies appended before that stay in geometries.
KvMe::Status KvRfAttGeneralMgr::getAttributeHolders(const DbRef& attribute,
                                                    KvRxObjectKvMePtrArray& geometries) const {
    for (int i = 0; i < mGeom.length(); ++i) {
        auto* mgr = KvRfGeomAttGroupMgr::cast(mGeom.at(i).object());
        if (!mgr)
            return KvMe::eFailure;
        if (mgr->lookupAttribute(attribute) < 0)
            continue;
        const KvRxObject* geom = mgr->geometry();
        KvRfAttHolderXProtocol* x = kvrfAttHolderProtocol(geom);
        if (!x || x->isValid(geom, nullptr) != KvMe::eOk)
            continue;
        KvRxObject* copy = nullptr;
        if (KvMe::Status st = x->copyGeom(geom, copy))
            return st;
        KvRfGeomAttGroupMgr::unmapFromAttHolder(copy);
        geometries.append(copy);
    }
    return KvMe::eOk;
}

// The counterpart for whole objects hands out references in place of copies, and leaves out
// objects that are erased or do not open.
KvMe::Status KvRfAttGeneralMgr::getAttributeHolders(const DbRef& attribute,
                                                    DbRefKvMeValSet& objects) const {
    for (int i = 0; i < mObj.length(); ++i) {
        auto* mgr = KvRfObjAttGroupMgr::cast(mObj.at(i).object());
        if (!mgr)
            return KvMe::eFailure;
        if (mgr->lookupAttribute(attribute) < 0)
            continue;
        KvDbObject* obj = mgr->objectDbRef().object();
        if (obj && !obj->isErased())
            objects.add(mgr->objectDbRef());
    }
    return KvMe::eOk;
}

// Prunes in two passes, geometry managers first, because object managers then drop their links to
// those just erased. Example: a geometry manager whose single attribute was erased goes in the
// first pass; the object manager that had it as its one link, and has no attributes of its own,
// goes in the second. An entry that does not open ends the pruning with eOk.
KvMe::Status KvRfAttGeneralMgr::preSave() {
    assertWriteEnabled(true, true);
    for (int i = 0; i < mGeom.length(); ++i) {
        auto* mgr = KvRfGeomAttGroupMgr::cast(mGeom.at(i).object());
        if (!mgr)
            return KvMe::eOk;
        const KvRxObject* geom = mgr->geometry();
        KvRfAttHolderXProtocol* x = kvrfAttHolderProtocol(geom);
        bool dead = !x || x->isValid(geom, nullptr) != KvMe::eOk;
        if (!dead) {
            mgr->purgeErasedAtts();
            dead = mgr->getAttrAttachments().length() == 0;
        }
        if (dead) {
            // removeAt moves the next entry into slot i, so i steps back to meet it: with A, B, C
            // and i at 1, C lands in slot 1 and is visited next. mgr was fetched before the
            // removal and can still be erased.
            mGeom.removeAt(i--);
            mgr->assertWriteEnabled(true, true);
            mgr->erase();
        }
    }
    for (int i = 0; i < mObj.length(); ++i) {
        auto* mgr = KvRfObjAttGroupMgr::cast(mObj.at(i).object());
        if (!mgr)
            return KvMe::eOk;
        mgr->assertWriteEnabled(true, true);
        KvDbObject* obj = mgr->objectDbRef().object();
        // Without its object the manager has no purpose, whatever attributes it still lists, so it
        // goes before they are looked at.
        if (!obj || obj->isErased()) {
            mgr->clearGeomGrpMgrs();
            mgr->erase();
            mObj.removeAt(i--);
            continue;
        }
        mgr->purgeErasedAtts();
        for (int g = 0; g < mgr->numGeomGrpMgrs(); ++g) {
            KvDbObject* geomMgr = (*mgr)[g].object();
            if (!geomMgr || geomMgr->isErased())
                mgr->removeGeomGrpMgr(DbRef((*mgr)[g--]));
        }
        // One geometry manager or one attribute of its own is enough to keep an object manager.
        if (mgr->numGeomGrpMgrs() == 0 && mgr->getAttrAttachments().length() == 0) {
            mgr->erase();
            mObj.removeAt(i--);
        }
    }
    // With both lists empty the general manager erases itself. getActiveManager and
    // getManagerFromScope revive it when it is asked for again.
    if (mGeom.isEmpty() && mObj.isEmpty())
        erase();
    return KvMe::eOk;
}

KvMe::Status KvRfAttGeneralMgr::deepCloneMgrs(KvDbIdMapping& mapping, KvDbDatabase* destination) {
    assertWriteEnabled(true, true);
    auto cloneList = [&](DbRefKvMeValSet& toCopy, DbRefKvMeValSet& list) {
        DbRefKvMeValSet clones;
        for (int i = 0; i < toCopy.length(); ++i) {
            auto* mgr = KvRfAttGrpManager::cast(toCopy.at(i).object());
            if (!mgr)
                continue;
            KvDbObject* clone = nullptr;
            mgr->makeClone(clone, mapping, destination, nullptr, 1);
            // The id mapping decides whether there is a clone, not the status or pointer from
            // makeClone, so a manager that was already mapped counts as well.
            KvDbObjectId cloneId;
            if (lookUp(mapping, mgr->objectId(), cloneId) && !cloneId.isNull()) {
                list.add(DbRef(cloneId));
                clones.append(DbRef(cloneId));
            }
        }
        int count = toCopy.length();
        toCopy.clear();
        for (int i = 0; i < count; ++i)
            toCopy.append(clones.at(i));
    };
    cloneList(mCopyGeom, mGeom);
    cloneList(mCopyObj, mObj);
    return KvMe::eOk;
}

// Lends the copy lists to makeClone by placing them in mGeom and mObj, the two lists makeClone
// looks at. The real lists return before the status is handed back, on failure too. The copy lists
// are used up: a second call without refilling them finds both empty, clones nothing and answers
// eOk.
KvMe::Status KvRfAttGeneralMgr::wblockMgrs(KvDbIdMapping& mapping, KvDbDatabase* database) {
    assertWriteEnabled(true, true);
    DbRefKvMeValSet geom = mGeom, obj = mObj;
    mGeom = mCopyGeom;
    mObj = mCopyObj;
    mCopyGeom.clear();
    mCopyObj.clear();
    KvDbDatabase* dest = nullptr;
    mapping.destDb(dest);
    KvMe::Status st = makeClone(mapping, database, dest);
    mGeom = geom;
    mObj = obj;
    return st;
}

// Clones the general manager, then the attribute holder of the current drawing, then each listed
// group manager. With both lists empty it returns before any of that, and the clone cache keeps
// its earlier content.
KvMe::Status KvRfAttGeneralMgr::makeClone(KvDbIdMapping& mapping, KvDbDatabase* database,
                                          KvDbDatabase* other) const {
    if (mGeom.isEmpty() && mObj.isEmpty())
        return KvMe::eOk;
    KvDbObject* clone = nullptr;
    if (DbUtil::wblockCloneSelf(this, nullptr, clone, mapping, false) != Korv::eOk) {
        // A clone can be present despite the failure status and has to be closed on this path as
        // well.
        if (clone)
            clone->close();
        return KvMe::eFailure;
    }
    if (!clone)
        return KvMe::eOk;
    clone->close();
    KvDbObjectId cloneId;
    if (!lookUp(mapping, objectId(), cloneId))
        return KvMe::eFailure;
    // Cached as soon as the id is known, so the clone can be reached even if a later step fails.
    // It stays until clearManagerClone or the next clone replaces it.
    cloneCache() = DbRef(cloneId);
    DbRef holderRef;
    if (holderOf(kvdbCurDwg(), holderRef) != KvMe::eOk)
        return KvMe::eFailure;
    if (auto* holder = KvRfORVOAPIAttHolder::cast(holderRef.object()))
        if (KvMe::Status st = holder->makeClone(mapping, database, other))
            return st;
    for (const DbRefKvMeValSet* list : {&mGeom, &mObj})
        for (int i = 0; i < list->length(); ++i)
            if (auto* mgr = KvRfAttGrpManager::cast(list->at(i).object())) {
                KvDbObject* mgrClone = nullptr;
                mgr->makeClone(mgrClone, mapping, database, other, 0);
            }
    return KvMe::eOk;
}

// Takes the group managers of source over into this manager. Each clone is entered in the live
// list and in the copy list. The lists grow while the loop runs, so a failure part way leaves the
// clones entered so far.
KvMe::Status KvRfAttGeneralMgr::xrefBind(const KvRfAttGeneralMgr& source, KvDbDatabase* destination,
                                         KvDbDatabase* sourceDb, KvDbIdMapping& mapping) {
    assertWriteEnabled(true, true);
    auto bindList = [&](const DbRefKvMeValSet& from, DbRefKvMeValSet& list,
                        DbRefKvMeValSet& toCopy) -> KvMe::Status {
        for (int i = 0; i < from.length(); ++i) {
            auto* mgr = KvRfAttGrpManager::cast(from.at(i).object());
            if (!mgr)
                continue;
            KvDbObject* clone = nullptr;
            if (KvMe::Status st = mgr->makeClone(clone, mapping, destination, sourceDb, 1))
                return st;
            KvDbObjectId cloneId;
            // A manager without a mapped clone is an error here, while deepCloneMgrs passes over
            // it.
            if (!lookUp(mapping, mgr->objectId(), cloneId))
                return KvMe::eFailure;
            list.add(DbRef(cloneId));
            toCopy.add(DbRef(cloneId));
        }
        return KvMe::eOk;
    };
    if (KvMe::Status st = bindList(source.mGeom, mGeom, mCopyGeom))
        return st;
    if (KvMe::Status st = bindList(source.mObj, mObj, mCopyObj))
        return st;
    // With no managers in source the attribute holders are left alone and no active holder is
    // asked for.
    if (source.mGeom.isEmpty() && source.mObj.isEmpty())
        return KvMe::eOk;
    DbRef activeRef;
    if (KvMe::Status st = KvRfORVOAPIAttHolder::getActiveHolder(activeRef))
        return st;
    DbRef sourceHolderRef;
    if (holderOf(sourceDb, sourceHolderRef) != KvMe::eOk)
        return KvMe::eFailure;
    auto* sourceHolder = KvRfORVOAPIAttHolder::cast(sourceHolderRef.object());
    auto* active = KvRfORVOAPIAttHolder::cast(activeRef.object());
    if (sourceHolder && active)
        return active->xrefBind(*sourceHolder, destination, sourceDb, mapping);
    return KvMe::eOk;
}

// A nonzero afterWblock works on the cloned holder from the cache, takes erased managers out of
// the lists and erases released attributes too. With 0 it uses the holder of the current drawing,
// and released attributes are taken from that holder but not erased.
KvMe::Status KvRfAttGeneralMgr::clearOnWblockEnd(int afterWblock) {
    assertWriteEnabled(true, true);
    DbRefKvMeValSet collected;
    for (DbRefKvMeValSet* list : {&mGeom, &mObj})
        for (int i = 0; i < list->length(); ++i) {
            auto* mgr = KvRfAttGrpManager::cast(list->at(i).object());
            // purgeErased gathers attributes in collected and answers 1 when the manager itself
            // has to go. The attributes wait until both lists are through, so refCount is read
            // after the last purge.
            if (!mgr || mgr->purgeErased(collected) != 1)
                continue;
            mgr->assertWriteEnabled(true, true);
            mgr->erase();
            if (afterWblock)
                list->removeAt(i--);
        }
    DbRef holderRef;
    if (!afterWblock) {
        if (KvMe::Status st = holderOf(kvdbCurDwg(), holderRef))
            return st;
    } else {
        holderRef = KvRfORVOAPIAttHolder::holderCloneCache();
    }
    auto* holder = KvRfORVOAPIAttHolder::cast(holderRef.object());
    for (int i = 0; i < collected.length(); ++i) {
        // Without a cached protocol object the attribute's own is asked.
        KvRfORVOAPIAttXProtocol* x = KvRfAttProtocolCache::cached();
        if (!x)
            x = KvRfAttProtocolCache::get(collected.at(i));
        // A count other than zero means that the attribute is still in use: with one user left it
        // stays in the holder and in the drawing.
        if (!x || !collected.at(i).object() || x->refCount(collected.at(i)) != 0)
            continue;
        if (holder) {
            holder->assertWriteEnabled(true, true);
            holder->removeHeld(collected.at(i));
        }
        if (afterWblock)
            if (KvDbObject* att = collected.at(i).object()) {
                att->assertWriteEnabled(true, true);
                att->erase();
            }
    }
    // Checked after the loop, since the last removeHeld may be the one that empties the holder.
    if (afterWblock && holder && holder->heldAttributes().isEmpty()) {
        holder->assertWriteEnabled(true, true);
        holder->erase();
    }
    return KvMe::eOk;
}

// Counts one more use of the attribute and marks it as held, provided the holder has it. A null
// attribute or holder changes nothing, so doPostRestore can pass on a holder whose cast failed.
void KvRfAttGeneralMgr::setAttributeOwnership(DbRef& attribute, KvRfORVOAPIAttHolder* holder) {
    if (attribute.isNull() || !holder)
        return;
    KvRfORVOAPIAttXProtocol* x = KvRfAttProtocolCache::get(attribute);
    if (!x || !holder->holds(attribute))
        return;
    x->incRef(attribute);
    x->setHeld(attribute);
}

KvMe::Status KvRfAttGeneralMgr::postRestore() {
    doPostRestore(1);
    return KvMe::eOk;
}

// The order matters: old managers become geometry managers first, so the loop over mGeom gives
// them their links and attribute counts like the others. Caches for the current drawing follow,
// then geometry managers, then object managers. With withReactors 0, mLegacy stays as it is and no
// reactors are added by the two loops. If the holder search fails, the work ends after the caches.
void KvRfAttGeneralMgr::doPostRestore(int withReactors) {
    assertWriteEnabled(true, true);
    if (withReactors) {
        for (int i = 0; i < mLegacy.length(); ++i) {
            auto* legacy = KvRfAttGroupMgr::cast(mLegacy.at(i).object());
            if (!legacy)
                continue;
            auto* made = new (std::nothrow) KvRfGeomAttGroupMgr;
            if (!made)
                continue;
            if (!made->addToDatabase(1, database())) {
                delete made;
                continue;
            }
            made->setGeomRef(legacy->geometry());
            // The old list gives bare attributes, so each one receives an associativity built from
            // kAssocTravel.
            for (int a = 0; a < legacy->attributes().length(); ++a)
                made->addAttribute(legacy->attributes().at(a),
                                   KvRfAssociativity(KvRfAssociativity::kAssocTravel));
            DbRef madeRef(made->objectId());
            addGeomGroupManager(madeRef);
            // Geometry and attributes have been taken over by now. Erasing the old manager sooner
            // would put at risk what the steps above read from it.
            legacy->assertWriteEnabled(true, true);
            legacy->erase();
            int basic = 1;
            DbRef__KvDbEntity holder;
            if (isBasicGeometry(made->geometry(), basic, &holder) == KvMe::eOk && !basic) {
                DbRef__KvRfObjAttGroupMgr objMgr;
                manageObjRef(holder, DbRef__KvRfGeomAttGroupMgr(madeRef), objMgr, 1, database());
            }
            made->close();
        }
        mLegacy.clear();
    }
    // The cache stands for the current drawing, so a manager restored in another drawing must not
    // replace it. getActiveManager would turn such an entry down and search again.
    if (database() == kvdbCurDwg()) {
        activeCache() = DbRef(objectId());
        KvRfAttProtocolCache::drop();
    }
    DbRef holderRef;
    if (holderOf(database(), holderRef) != KvMe::eOk)
        return;
    auto* holder = KvRfORVOAPIAttHolder::cast(holderRef.object());
    for (int i = 0; i < mGeom.length(); ++i) {
        auto* mgr = KvRfGeomAttGroupMgr::cast(mGeom.at(i).object());
        if (!mgr)
            continue;
        KvRxObject* geom = mgr->geometry();
        if (KvRfAttHolderXProtocol* x = kvrfAttHolderProtocol(geom))
            x->setGroupManager(geom, mGeom.at(i));
        if (withReactors)
            mgr->addAttrReactor();
        int basic = 1;
        DbRef__KvDbEntity holderObj;
        if (isBasicGeometry(geom, basic, &holderObj) != KvMe::eOk)
            continue;
        // manageObjRef adds a newly made object manager to mObj, so it is in place for the loop
        // over mObj that follows.
        if (!basic) {
            DbRef__KvRfObjAttGroupMgr objMgr;
            manageObjRef(holderObj, DbRef__KvRfGeomAttGroupMgr(mGeom.at(i)), objMgr, 1, nullptr);
        }
        for (int a = 0; a < mgr->getAttrAttachments().length(); ++a) {
            DbRef att = mgr->getAttrAttachments().at(a).getAttribute();
            setAttributeOwnership(att, holder);
        }
    }
    for (int i = 0; i < mObj.length(); ++i) {
        auto* mgr = KvRfObjAttGroupMgr::cast(mObj.at(i).object());
        if (!mgr)
            continue;
        // Runs before the attachments are read, so ownership is set for the list as it stands
        // after the realignment.
        mgr->realignWithOwner();
        if (withReactors)
            mgr->addAttrReactor();
        for (int a = 0; a < mgr->getAttrAttachments().length(); ++a) {
            DbRef att = mgr->getAttrAttachments().at(a).getAttribute();
            setAttributeOwnership(att, holder);
        }
    }
}

void KvRfAttGeneralMgr::clearGeomGroupManagers() {
    assertWriteEnabled(true, true);
    mGeom.clear();
}
// assertWriteEnabled comes before the list is touched, as in the other methods that change these
// lists; a new one should keep that order.
void KvRfAttGeneralMgr::addGeomGroupManager(const DbRef& manager) {
    assertWriteEnabled(true, true);
    mGeom.add(manager);
}
void KvRfAttGeneralMgr::removeGeomGroupManager(const DbRef& manager) {
    assertWriteEnabled(true, true);
    mGeom.removeAt(mGeom.find(manager));
}
void KvRfAttGeneralMgr::clearObjGroupManagers() {
    assertWriteEnabled(true, true);
    mObj.clear();
}
void KvRfAttGeneralMgr::addObjGroupManager(const DbRef& manager) {
    assertWriteEnabled(true, true);
    mObj.add(manager);
}
void KvRfAttGeneralMgr::removeObjGroupManager(const DbRef& manager) {
    assertWriteEnabled(true, true);
    mObj.removeAt(mObj.find(manager));
}
void KvRfAttGeneralMgr::clearToBeCopiedGeomGroupManagers() {
    assertWriteEnabled(true, true);
    mCopyGeom.clear();
}
// The copy lists are not filed. They carry the managers chosen for copying until deepCloneMgrs or
// wblockMgrs reads them, and wblockMgrs empties them.
void KvRfAttGeneralMgr::addToBeCopiedGeomGroupManager(const DbRef& manager) {
    assertWriteEnabled(true, true);
    mCopyGeom.add(manager);
}
void KvRfAttGeneralMgr::removeToBeCopiedGeomGroupManager(const DbRef& manager) {
    assertWriteEnabled(true, true);
    mCopyGeom.removeAt(mCopyGeom.find(manager));
}
void KvRfAttGeneralMgr::clearToBeCopiedObjGroupManagers() {
    assertWriteEnabled(true, true);
    mCopyObj.clear();
}
void KvRfAttGeneralMgr::addToBeCopiedObjGroupManager(const DbRef& manager) {
    assertWriteEnabled(true, true);
    mCopyObj.add(manager);
}
void KvRfAttGeneralMgr::removeToBeCopiedObjGroupManager(const DbRef& manager) {
    assertWriteEnabled(true, true);
    mCopyObj.removeAt(mCopyObj.find(manager));
}

// mGeom goes first, then mObj, and dwgInFields reads them in that order, so both methods have to
// change together. The copy lists and mLegacy are not written.
Korv::ErrorStatus KvRfAttGeneralMgr::dwgOutFields(KvDbDwgFiler* filer) const {
    if (Korv::ErrorStatus es = KvMeObject::dwgOutFields(filer))
        return es;
    mGeom.dwgOutFields(filer);
    mObj.dwgOutFields(filer);
    return Korv::eOk;
}

Korv::ErrorStatus KvRfAttGeneralMgr::dwgInFields(KvDbDwgFiler* filer) {
    if (Korv::ErrorStatus es = KvMeObject::dwgInFields(filer))
        return es;
    // The version matters for a drawing file alone; other filers get the two lists that
    // dwgOutFields writes, even in a drawing of an older version. A file with a build below that
    // of kGrefAttVersion4 has a single list, which waits in mLegacy until doPostRestore converts
    // it.
    if (filer->filerType() != KvDb::kFileFiler ||
        KvGrefMaster::databaseVersion(database()).build() >= kGrefAttVersion4.build()) {
        mGeom.dwgInFields(filer);
        mObj.dwgInFields(filer);
    } else {
        mLegacy.dwgInFields(filer);
    }
    return Korv::eOk;
}
