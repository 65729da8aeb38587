// The engine's reference to a database object: the object's id, compared by id. The engine's
// typed references and their filing build on it.
#pragma once

#include "kvdbid.h"

#include <vector>

class DbRef {
public:
    DbRef() = default;
    explicit DbRef(const KvDbObjectId& id) : mId(id) {}
    virtual ~DbRef() = default;

    KvDbObjectId objectId() const { return mId; }
    void setObjectId(const KvDbObjectId& id) { mId = id; }
    bool isNull() const { return mId.isNull(); }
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
