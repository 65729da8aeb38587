// The engine's reference to a database object: the object's id, compared by id, opened in the
// transaction of its drawing, filed as an id or recorded for undo. The typed references
// (kvmedbref_typed.h) build on it.
#pragma once

#include "korv.h"
#include "kvdbid.h"

#include <vector>

class KvDbDwgFiler;
class KvDbObject;
class KvRxObject;

class DbRef {
public:
    DbRef() = default;
    explicit DbRef(const KvDbObjectId& id) : mId(id) {}
    DbRef(const DbRef&) = default;
    DbRef& operator=(const DbRef&) = default;
    virtual ~DbRef() = default;

    // The object, got for read through the innermost transaction of its drawing (erased objects
    // too: callers check the erase state); the transaction closes it. Writers upgrade it with
    // assertWriteEnabled. Null for the null id, when the drawing has no transaction active, the
    // object is gone or open elsewhere for write, or the reference does not take its class.
    KvDbObject* object() const;
    // Whether the reference takes an object of that class; every object in the base.
    virtual bool isValidObject(const KvRxObject* obj) const;

    // Filing as an id: mode 0 a soft pointer, 1 a hard pointer (a block write brings the object
    // along). The filer's status; eNullObjectPointer without filer.
    Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer, int mode) const;
    // Reads what dwgOutFields wrote with the same mode; the reference keeps its object when the
    // read fails.
    Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer, int mode);
    // Undo: the reference's state as it is, without ids (an undo filer translates nothing).
    Korv::ErrorStatus recordState(KvDbDwgFiler* filer) const;
    Korv::ErrorStatus restoreState(KvDbDwgFiler* filer);

    KvDbObjectId objectId() const { return mId; }
    void setObjectId(const KvDbObjectId& id) { mId = id; }
    bool isNull() const { return mId.isNull(); }
    // The null reference, and one whose object is gone (its drawing no longer holds it).
    bool isInvalid() const { return !mId.isValid(); }
    bool isEqualTo(const DbRef& other) const { return mId == other.mId; }
    bool operator==(const DbRef& other) const { return isEqualTo(other); }
    bool operator!=(const DbRef& other) const { return !isEqualTo(other); }

private:
    KvDbObjectId mId;
};

// An array of references by value; entries beyond the length read as the null reference.
class DbRefKvMeValArray {
public:
    static const DbRef& NullVal();
    int length() const { return static_cast<int>(mItems.size()); }
    const DbRef& at(int index) const;
    // The index of the new entry.
    int append(const DbRef& ref);
    void setLogicalLength(int length);
    bool operator==(const DbRefKvMeValArray& other) const { return mItems == other.mItems; }

private:
    std::vector<DbRef> mItems;
};
