// Database helpers of the engine.
#pragma once

#include "kvdbid.h"
#include "kvdbidmap.h"
#include "kvmestatus.h"

class KvDbDatabase;
class KvDbObject;
class KvRxObject;

struct KvMeDbUtil {
    // Sets the engine's locale for a module starting up (the host's own locale is not touched;
    // kvmesim::localeSettings counts the calls).
    static void setLocale();
    // Highlights the entity on screen along the subentity path (from the entity as the outermost
    // container down to what is shown; an empty path stands for the entity), or takes that
    // highlight off: the host's KvDbEntity::highlight and unhighlight, with the entity opened for
    // read for the call. The host's status passes through (eNullObjectId, or the open's failure,
    // for an entity that does not open).
    static Korv::ErrorStatus highlight(const KvDbObjectId& entity, const KvDbFullSubentPath& path);
    static Korv::ErrorStatus unhighlight(const KvDbObjectId& entity,
                                         const KvDbFullSubentPath& path);
};

struct DbUtil {
    // The id filed under the name in the drawing's named-object dictionary (names compare
    // ignoring case). eInvalidInput for a null name or drawing, eFailure (id null) when absent.
    static KvMe::Status findNamedObject(const char* name, KvDbObjectId& id, KvDbDatabase* db);
    // Files obj under the name in the drawing's named-object dictionary; obj stays open for write,
    // for the caller to close. eInvalidInput for a null or empty name, a null object or drawing,
    // eFailure when the name is taken (nothing is replaced) or the dictionary refuses.
    static KvMe::Status addNamedObject(const char* name, KvDbObject* obj, KvDbObjectId& id,
                                       KvDbDatabase* db);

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
