// The engine's clone helpers, named objects and the deep-clone context.
#pragma once

#include "kvdb.h"
#include "kvmestatus.h"

struct DbUtil {
    // Files obj in the drawing's named-object dictionary under key (added to the drawing when it
    // is in none). obj stays as open as it was. eFailure for a null drawing, key or object, or a
    // refusal of the dictionary.
    static KvMe::Status addNamedObject(KvDbDatabase* db, const char* key, KvDbObject* obj);
    // eFailure when there is no such entry.
    static KvMe::Status getNamedObject(KvDbDatabase* db, const char* key, KvDbObjectId& id);

    // The host's own clone of the object (what KvDbObject::deepClone and wblockClone do before
    // a class overrides them), for overrides that add to it.
    static Korv::ErrorStatus deepCloneSelf(const KvDbObject* self, KvDbObject* owner,
                                           KvDbObject*& clone, KvDbIdMapping& map, bool isPrimary);
    static Korv::ErrorStatus wblockCloneSelf(const KvDbObject* self, KvRxObject* owner,
                                             KvDbObject*& clone, KvDbIdMapping& map,
                                             bool isPrimary);
    // Clones an object referred to along with the one being cloned, unless the map has it
    // already (or the id is null): opened for read, cloned through its own deepClone or
    // wblockClone under owner (with a null owner: the clone of its owner when the map has one,
    // else its own owner when the clone stays in its drawing, else none), the clone closed. The
    // object's status passes through.
    static Korv::ErrorStatus deepCloneReferencedObject(KvDbObjectId id, KvDbObject* owner,
                                                       KvDbIdMapping& map, bool isPrimary);
    static Korv::ErrorStatus wblockCloneReferencedObject(KvDbObjectId id, KvRxObject* owner,
                                                         KvDbIdMapping& map, bool isPrimary);
    // A copy of the object (open or not) in db under the object's owner, context copy, ids
    // translated; copy names it, closed. eFailure for a null object or drawing, or an object
    // without owner; a host refusal as eFailure too.
    static KvMe::Status deepCopyObject(const KvDbObject* obj, KvDbObjectId& copy, KvDbDatabase* db);
};

// The context of a clone, in the host's numbers.
class KvMeDeepCloneContext {
public:
    enum Context {
        kCopy = 0,
        kExplode = 1,
        kBlock = 2,
        kXrefBind = 3,
        kInsert = 6,
        kBlockWrite = 7,
        kObjects = 8,
        kInsertCopy = 10,
    };
    explicit KvMeDeepCloneContext(const KvDbIdMapping& map)
        : mContext(static_cast<int>(map.deepCloneContext())) {}
    int context() const { return mContext; }
    // One of the contexts above.
    bool isKnown() const;
    bool isBlockWrite() const { return mContext == kBlockWrite; }
    bool isObjects() const { return mContext == kObjects; }

private:
    int mContext;
};
