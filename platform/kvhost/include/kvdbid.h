// Database object ids, subentity ids and full subentity paths.
#pragma once

#include "kvarray.h"

#include <cstdint>

class KvDbDatabase;
class KvRxClass;

namespace KvDb {
enum OpenMode {
    kForRead = 0,
    kForWrite = 1,
    kForNotify = 2, // not offered by the stand-in: refused with eInvalidInput
};
enum Visibility { kVisible = 0, kInvisible = 1 };
enum SubentType {
    kNullSubentType = 0,
    kFaceSubentType = 1,
    kEdgeSubentType = 2,
    kVertexSubentType = 3,
};
enum Poly2dType {
    k2dSimplePoly = 0,
    k2dFitCurvePoly = 1,
    k2dQuadSplinePoly = 2,
    k2dCubicSplinePoly = 3,
};
enum Poly3dType {
    k3dSimplePoly = 0,
    k3dQuadSplinePoly = 1,
    k3dCubicSplinePoly = 2,
};
} // namespace KvDb

// Names one object of a drawing: the drawing's serial number and the object's handle. Ids stay
// comparable after their drawing is gone; they then open nothing.
class KvDbObjectId {
public:
    KvDbObjectId() = default;
    static const KvDbObjectId kNull;

    bool isNull() const { return mHandle == 0; }
    void setNull() { mDwg = mHandle = 0; }
    // Names an object of a drawing that still exists.
    bool isValid() const;
    bool isErased() const;
    KvDbDatabase* database() const;
    // The object's handle, 0 for the null id.
    uint32_t handle() const { return mHandle; }
    // The runtime class of the object, null when the id names none.
    KvRxClass* objectClass() const;

    bool operator==(const KvDbObjectId& o) const { return mDwg == o.mDwg && mHandle == o.mHandle; }
    bool operator!=(const KvDbObjectId& o) const { return !(*this == o); }
    bool operator<(const KvDbObjectId& o) const {
        return mDwg != o.mDwg ? mDwg < o.mDwg : mHandle < o.mHandle;
    }
    bool operator>(const KvDbObjectId& o) const { return o < *this; }
    bool operator<=(const KvDbObjectId& o) const { return !(o < *this); }
    bool operator>=(const KvDbObjectId& o) const { return !(*this < o); }

private:
    friend struct KvDbAccess;
    KvDbObjectId(uint32_t dwg, uint32_t handle) : mDwg(dwg), mHandle(handle) {}
    uint32_t mDwg = 0;
    uint32_t mHandle = 0;
};

using KvDbObjectIdArray = KvArray<KvDbObjectId>;

class KvDbSubentId {
public:
    KvDbSubentId() = default;
    KvDbSubentId(KvDb::SubentType type, long index) : mType(type), mIndex(index) {}
    static const KvDbSubentId kNull;

    KvDb::SubentType type() const { return mType; }
    void setType(KvDb::SubentType type) { mType = type; }
    long index() const { return mIndex; }
    void setIndex(long index) { mIndex = index; }
    bool operator==(const KvDbSubentId& o) const { return mType == o.mType && mIndex == o.mIndex; }
    bool operator!=(const KvDbSubentId& o) const { return !(*this == o); }

private:
    KvDb::SubentType mType = KvDb::kNullSubentType;
    long mIndex = 0;
};

// Object ids from the outermost container to the entity, and a subentity id.
class KvDbFullSubentPath {
public:
    KvDbFullSubentPath() = default;
    KvDbFullSubentPath(const KvDbObjectId& id, const KvDbSubentId& subent) : mSubent(subent) {
        mIds.append(id);
    }
    KvDbFullSubentPath(const KvDbObjectIdArray& ids, const KvDbSubentId& subent)
        : mIds(ids), mSubent(subent) {}

    KvDbObjectIdArray& objectIds() { return mIds; }
    const KvDbObjectIdArray& objectIds() const { return mIds; }
    KvDbSubentId& subentId() { return mSubent; }
    const KvDbSubentId& subentId() const { return mSubent; }
    bool operator==(const KvDbFullSubentPath& o) const {
        return mIds == o.mIds && mSubent == o.mSubent;
    }
    bool operator!=(const KvDbFullSubentPath& o) const { return !(*this == o); }

private:
    KvDbObjectIdArray mIds;
    KvDbSubentId mSubent;
};
