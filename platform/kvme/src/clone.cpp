// The engine's clone helpers, the deep-clone context and the engine's handling
// of block writes.
#include "kvmeclone.h"

#include "korvsim_db.h"
#include "kvmeservice.h"
#include "kvmesim_internal.h"

#include <cstdio>

// The qualified call skips virtual dispatch, so an override of deepClone can use this for the
// plain part of its work without calling itself. The clone pointer is nulled before the check, so
// a null object does not leave the caller with an old pointer.
Korv::ErrorStatus DbUtil::deepCloneSelf(const KvDbObject* self, KvDbObject* owner,
                                        KvDbObject*& clone, KvDbIdMapping& map, bool isPrimary) {
    clone = nullptr;
    if (!self)
        return Korv::eNullObjectPointer;
    return self->KvDbObject::deepClone(owner, clone, map, isPrimary);
}

Korv::ErrorStatus DbUtil::wblockCloneSelf(const KvDbObject* self, KvRxObject* owner,
                                          KvDbObject*& clone, KvDbIdMapping& map, bool isPrimary) {
    clone = nullptr;
    if (!self)
        return Korv::eNullObjectPointer;
    return self->KvDbObject::wblockClone(owner, clone, map, isPrimary);
}

namespace {

// Asks the map whether the id has been cloned, and for the clone's id if the caller wants it. The
// value is left untouched when there is no pair; cloneReferenced relies on this to keep its owner
// id null.
bool isMapped(const KvDbIdMapping& map, KvDbObjectId id, KvDbObjectId* value = nullptr) {
    KvDbIdPair pair(id, KvDbObjectId(), false);
    if (!map.compute(pair))
        return false;
    if (value)
        *value = pair.value();
    return true;
}

// With a null owner the clone goes under the clone of the object's owner, or, in the drawing
// the object lies in, under its owner itself.
template <typename Clone>
Korv::ErrorStatus cloneReferenced(KvDbObjectId id, KvRxObject* owner, KvDbIdMapping& map,
                                  Clone clone) {
    // An object already in the map counts as done. This keeps a part shared by two objects to one
    // clone and ends the recursion when objects refer to each other.
    if (id.isNull() || isMapped(map, id))
        return Korv::eOk;
    KvDbObject* obj = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(obj, id, KvDb::kForRead))
        return es;
    KvDbDatabase* dest = nullptr;
    map.destDb(dest);
    KvDbObjectId ownerId;
    // The lookup fills ownerId when the owner was cloned too. Otherwise the object's own owner is
    // used, but only within the same drawing, since an owner id from another drawing would be
    // wrong for the clone. If neither applies, the owner is left as the clone call set it.
    if (!owner && !isMapped(map, obj->ownerId(), &ownerId) && obj->database() == dest)
        ownerId = obj->ownerId();
    KvDbObject* made = nullptr;
    Korv::ErrorStatus es = clone(obj, owner, made);
    // The clone is handed back open, so it is closed here whatever the status says.
    if (made) {
        if (!owner && !ownerId.isNull())
            made->setOwnerId(ownerId);
        made->close();
    }
    obj->close();
    return es;
}

} // namespace

Korv::ErrorStatus DbUtil::deepCloneReferencedObject(KvDbObjectId id, KvDbObject* owner,
                                                    KvDbIdMapping& map, bool isPrimary) {
    return cloneReferenced(id, owner, map, [&](KvDbObject* obj, KvRxObject* o, KvDbObject*& made) {
        return obj->deepClone(KvDbObject::cast(o), made, map, isPrimary);
    });
}

Korv::ErrorStatus DbUtil::wblockCloneReferencedObject(KvDbObjectId id, KvRxObject* owner,
                                                      KvDbIdMapping& map, bool isPrimary) {
    return cloneReferenced(id, owner, map, [&](KvDbObject* obj, KvRxObject* o, KvDbObject*& made) {
        // A block write needs some owner, so the target database stands in for a null one.
        // cloneReferenced still sees its own owner as null and moves the clone under the right
        // object afterwards.
        if (!o) {
            KvDbDatabase* dest = nullptr;
            map.destDb(dest);
            o = dest;
        }
        return obj->wblockClone(o, made, map, isPrimary);
    });
}

// Copies one object, with what its deepClone takes along, under the same owner. The source needs
// an owner, so an object without one must be lent one for the call.
KvMe::Status DbUtil::deepCopyObject(const KvDbObject* obj, KvDbObjectId& copy, KvDbDatabase* db) {
    copy.setNull();
    if (!obj || !db || obj->ownerId().isNull())
        return KvMe::eFailure;
    KvDbObject* owner = nullptr;
    if (kvdbOpenObject(owner, obj->ownerId(), KvDb::kForRead, true) != Korv::eOk)
        return KvMe::eFailure;
    // The map is filled by hand because deepClone is called directly here and not through
    // deepCloneObjects.
    KvDbIdMapping map;
    map.setDeepCloneContext(KvDb::kDcCopy);
    map.setOrigDb(obj->database());
    map.setDestDb(db);
    KvDbObject* clone = nullptr;
    Korv::ErrorStatus es = obj->deepClone(owner, clone, map, true);
    owner->close();
    if (clone) {
        copy = clone->objectId();
        clone->close();
    }
    // Done last, with the copy closed: until the ids are translated, the copy still refers to the
    // source's parts and not to their clones.
    if (es == Korv::eOk && clone)
        es = db->translateIds(map);
    return es == Korv::eOk && !copy.isNull() ? KvMe::eOk : KvMe::eFailure;
}

// Gives one shared context for the clone now running, or null when none is. It is rebuilt when the
// map is a different one; for the same map the position of getNextFromDb is kept, so a caller who
// wants the sources from the start calls resetNextFromDb first.
KvMeDeepCloneContext* KvMeDeepCloneContext::getCurrent() {
    static KvMeDeepCloneContext current;
    const KvDbIdMapping* map = korvsim::currentDeepClone();
    if (!map)
        return nullptr;
    if (current.mMap != map)
        current = KvMeDeepCloneContext(*map);
    current.mContext = static_cast<int>(map->deepCloneContext());
    return &current;
}

KvDbDatabase* KvMeDeepCloneContext::getToDb() const {
    KvDbDatabase* db = nullptr;
    if (mMap)
        mMap->destDb(db);
    return db;
}

// A map has one source drawing, so the first call gives it and the next gives null. Without a
// source the position does not move.
KvDbDatabase* KvMeDeepCloneContext::getNextFromDb() {
    KvDbDatabase* db = nullptr;
    if (mMap && mNextFrom == 0)
        mMap->origDb(db);
    if (db)
        ++mNextFrom;
    return db;
}

bool KvMeDeepCloneContext::isKnown() const {
    switch (mContext) {
    case kCopy:
    case kExplode:
    case kBlock:
    case kXrefBind:
    case kInsert:
    case kBlockWrite:
    case kObjects:
    case kInsertCopy:
        return true;
    default:
        return false;
    }
}

namespace {

void wblockNotice(const std::string& what) {
    kvme_detail::state().wblockNotices.push_back(what);
}

} // namespace

void KvMeEditorReactor::beginWblock(KvDbDatabase*, KvDbDatabase*, const KvGePoint3d*&) {
    wblockNotice("beginWblock entities");
}

// The three overloads differ by what is written: a base point for picked entities, a block id for
// one block, neither for the whole drawing.
void KvMeEditorReactor::beginWblock(KvDbDatabase*, KvDbDatabase*, KvDbObjectId blockId) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "beginWblock block %X", blockId.handle());
    wblockNotice(buf);
}

void KvMeEditorReactor::beginWblock(KvDbDatabase*, KvDbDatabase*) {
    wblockNotice("beginWblock drawing");
}

void KvMeEditorReactor::endWblock(KvDbDatabase*) {
    wblockNotice("endWblock");
}
