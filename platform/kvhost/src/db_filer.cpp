// The DWG filer's typed tape and the DXF filer.
#include "kvdb.h"
#include "kvdbfiler.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

KVRX_DEFINE_MEMBERS(KvDbDwgFiler, KvRxObject)
KVRX_DEFINE_MEMBERS(KvDbTapeFiler, KvDbDwgFiler)
KVRX_DEFINE_MEMBERS(KvDbDxfFiler, KvRxObject)

KvDbTapeFiler::KvDbTapeFiler(int filerType, KvDbDatabase* database)
    : mType(filerType), mDb(database ? database : kvdbCurDwg()) {}

KvDbTapeFiler::~KvDbTapeFiler() = default;

// Drops the items and returns the read position, status and failure point to their starting
// values. A failure point of -1 means none is set.
void KvDbTapeFiler::clear() {
    mItems.clear();
    mRead = 0;
    mStatus = Korv::eOk;
    mFailAt = -1;
}

// The table is indexed by the enum's value, so its order must follow Item exactly; a kind added
// there needs its name here at the same place.
const char* KvDbTapeFiler::itemName(Item type) {
    static const char* const names[] = {
        "Boolean",         "Int8",          "Int16",         "Int32",
        "UInt8",           "UInt16",        "UInt32",        "Double",
        "String",          "Bytes",         "Point2d",       "Point3d",
        "Vector2d",        "Vector3d",      "Scale3d",       "HardOwnershipId",
        "SoftOwnershipId", "HardPointerId", "SoftPointerId",
    };
    return names[static_cast<int>(type)];
}

// Gives one line of text per item in tape order, and neither moves the read position nor looks at
// the status.
std::vector<std::string> KvDbTapeFiler::listing() const {
    std::vector<std::string> out;
    for (const Entry& e : mItems) {
        std::string line = itemName(e.type);
        // Large enough for the longest case: three doubles at %.17g take up to 24 characters each,
        // which with the space, two commas and terminator makes 76.
        char buf[128];
        switch (e.type) {
        case Item::kString:
            // Text is appended directly, since its length has no limit that the fixed buffer could
            // meet.
            line += " \"" + e.bytes + "\"";
            break;
        case Item::kBytes:
            std::snprintf(buf, sizeof buf, " %zu bytes", e.bytes.size());
            line += buf;
            break;
        case Item::kPoint2d:
        case Item::kVector2d:
            std::snprintf(buf, sizeof buf, " %.17g,%.17g", e.num[0], e.num[1]);
            line += buf;
            break;
        case Item::kPoint3d:
        case Item::kVector3d:
        case Item::kScale3d:
            std::snprintf(buf, sizeof buf, " %.17g,%.17g,%.17g", e.num[0], e.num[1], e.num[2]);
            line += buf;
            break;
        case Item::kHardOwnershipId:
        case Item::kSoftOwnershipId:
        case Item::kHardPointerId:
        case Item::kSoftPointerId:
            // Ids are listed by handle in upper-case hex, so handle 43 shows as 2B.
            std::snprintf(buf, sizeof buf, " %X", e.id.handle());
            line += buf;
            break;
        // Booleans, integers and doubles all keep their value in num[0]. Seventeen digits tell any
        // two doubles apart, so 0.1 shows as 0.10000000000000001 and true as 1.
        default:
            std::snprintf(buf, sizeof buf, " %.17g", e.num[0]);
            line += buf;
        }
        out.push_back(line);
    }
    return out;
}

// Every write ends here. After a failure nothing more is recorded and the first status is returned
// again, so callers may write a run of fields and check once.
Korv::ErrorStatus KvDbTapeFiler::put(Entry e) {
    if (mStatus != Korv::eOk)
        return mStatus;
    // The failure point is an item index: with mFailAt at 2, items 0 and 1 are recorded and the
    // third write fails.
    if (mFailAt >= 0 && mItems.size() == static_cast<size_t>(mFailAt))
        return mStatus = Korv::eFilerError;
    mItems.push_back(std::move(e));
    return Korv::eOk;
}

// Every read goes through here. It returns the next item if its kind matches, or null with the
// status set. The pointer refers into mItems, so it must be used before the tape is written to or
// cleared.
const KvDbTapeFiler::Entry* KvDbTapeFiler::take(Item type) {
    if (mStatus != Korv::eOk)
        return nullptr;
    // The end is tested first because the next check indexes mItems at mRead. Running out has its
    // own status, distinct from a wrong kind.
    if (mRead >= mItems.size()) {
        mStatus = Korv::eEndOfObject;
        return nullptr;
    }
    // The same failure point serves reading, counted by read position. A refused item is not
    // consumed, as mRead moves only on success.
    if ((mFailAt >= 0 && mRead == static_cast<size_t>(mFailAt)) || mItems[mRead].type != type) {
        mStatus = Korv::eFilerError;
        return nullptr;
    }
    return &mItems[mRead++];
}

template <typename T> Korv::ErrorStatus KvDbTapeFiler::putNum(Item type, T value) {
    Entry e;
    e.type = type;
    // A double holds every integer of up to 32 bits exactly, so 4294967295 comes back unchanged
    // and one slot serves all the numeric kinds.
    e.num[0] = static_cast<double>(value);
    return put(std::move(e));
}

// On failure the caller's variable is left alone, so whatever default it was given stands.
template <typename T> Korv::ErrorStatus KvDbTapeFiler::takeNum(Item type, T* value) {
    if (const Entry* e = take(type))
        *value = static_cast<T>(e->num[0]);
    return mStatus;
}

// Ids are kept in their own field rather than as a number, so the object id itself comes back from
// takeId.
Korv::ErrorStatus KvDbTapeFiler::putId(Item type, const KvDbObjectId& id) {
    Entry e;
    e.type = type;
    e.id = id;
    return put(std::move(e));
}

Korv::ErrorStatus KvDbTapeFiler::takeId(Item type, KvDbObjectId* id) {
    if (const Entry* e = take(type))
        *id = e->id;
    return mStatus;
}

// Makes the read and write pair for one kind of reference. All four store the same data and differ
// only in the tag, so an id written as a hard pointer cannot be read as a soft one.
#define KV_TAPE_ID(NAME, ITEM)                                                                     \
    Korv::ErrorStatus KvDbTapeFiler::read##NAME(KvDbObjectId* id) {                                \
        return takeId(Item::ITEM, id);                                                             \
    }                                                                                              \
    Korv::ErrorStatus KvDbTapeFiler::write##NAME(const KvDbObjectId& id) {                         \
        return putId(Item::ITEM, id);                                                              \
    }
KV_TAPE_ID(HardOwnershipId, kHardOwnershipId)
KV_TAPE_ID(SoftOwnershipId, kSoftOwnershipId)
KV_TAPE_ID(HardPointerId, kHardPointerId)
KV_TAPE_ID(SoftPointerId, kSoftPointerId)
#undef KV_TAPE_ID

#define KV_TAPE_NUM(NAME, TYPE, ITEM)                                                              \
    Korv::ErrorStatus KvDbTapeFiler::read##NAME(TYPE* value) {                                     \
        return takeNum(Item::ITEM, value);                                                         \
    }                                                                                              \
    Korv::ErrorStatus KvDbTapeFiler::write##NAME(TYPE value) {                                     \
        return putNum(Item::ITEM, value);                                                          \
    }
KV_TAPE_NUM(Boolean, bool, kBoolean)
KV_TAPE_NUM(Int8, int8_t, kInt8)
KV_TAPE_NUM(Int16, int16_t, kInt16)
KV_TAPE_NUM(Int32, int32_t, kInt32)
KV_TAPE_NUM(UInt8, uint8_t, kUInt8)
KV_TAPE_NUM(UInt16, uint16_t, kUInt16)
KV_TAPE_NUM(UInt32, uint32_t, kUInt32)
KV_TAPE_NUM(Double, double, kDouble)
#undef KV_TAPE_NUM

Korv::ErrorStatus KvDbTapeFiler::readString(char** text) {
    // The copy is allocated with malloc, so the caller releases it with free. The extra byte is
    // for the terminator: a two-letter name takes three bytes. On failure the caller's pointer is
    // not changed.
    if (const Entry* e = take(Item::kString)) {
        *text = static_cast<char*>(std::malloc(e->bytes.size() + 1));
        std::memcpy(*text, e->bytes.c_str(), e->bytes.size() + 1);
    }
    return mStatus;
}

Korv::ErrorStatus KvDbTapeFiler::writeString(const char* text) {
    Entry e;
    e.type = Item::kString;
    // A null pointer is filed as empty text, so it reads back as an empty string and not as null.
    e.bytes = text ? text : "";
    return put(std::move(e));
}

Korv::ErrorStatus KvDbTapeFiler::readBytes(void* buffer, uint32_t size) {
    // Checked before the size test so that an earlier failure, such as the end of the tape, is not
    // replaced by eFilerError.
    if (mStatus != Korv::eOk)
        return mStatus;
    // The size must match exactly: 16 bytes written cannot be read as 8. The test comes before
    // take so that a mismatch leaves the item unread; a wrong kind or the end of the tape is left
    // for take to report.
    if (mRead < mItems.size() && mItems[mRead].type == Item::kBytes &&
        mItems[mRead].bytes.size() != size)
        return mStatus = Korv::eFilerError;
    if (const Entry* e = take(Item::kBytes))
        std::memcpy(buffer, e->bytes.data(), size);
    return mStatus;
}

Korv::ErrorStatus KvDbTapeFiler::writeBytes(const void* buffer, uint32_t size) {
    Entry e;
    e.type = Item::kBytes;
    // The explicit length keeps zero bytes inside the data, which a plain C string copy would cut
    // short.
    e.bytes.assign(static_cast<const char*>(buffer), size);
    return put(std::move(e));
}

// Both coordinates travel in one item, so a point counts once towards the failure point and can't
// be half read. Points and vectors have separate tags although they hold the same numbers.
#define KV_TAPE_XY(NAME, TYPE, ITEM)                                                               \
    Korv::ErrorStatus KvDbTapeFiler::read##NAME(TYPE* value) {                                     \
        if (const Entry* e = take(Item::ITEM))                                                     \
            *value = TYPE(e->num[0], e->num[1]);                                                   \
        return mStatus;                                                                            \
    }                                                                                              \
    Korv::ErrorStatus KvDbTapeFiler::write##NAME(const TYPE& value) {                              \
        Entry e;                                                                                   \
        e.type = Item::ITEM;                                                                       \
        e.num[0] = value.x;                                                                        \
        e.num[1] = value.y;                                                                        \
        return put(std::move(e));                                                                  \
    }
KV_TAPE_XY(Point2d, KvGePoint2d, kPoint2d)
KV_TAPE_XY(Vector2d, KvGeVector2d, kVector2d)
#undef KV_TAPE_XY

#define KV_TAPE_XYZ(NAME, TYPE, ITEM, X, Y, Z)                                                     \
    Korv::ErrorStatus KvDbTapeFiler::read##NAME(TYPE* value) {                                     \
        if (const Entry* e = take(Item::ITEM))                                                     \
            *value = TYPE(e->num[0], e->num[1], e->num[2]);                                        \
        return mStatus;                                                                            \
    }                                                                                              \
    Korv::ErrorStatus KvDbTapeFiler::write##NAME(const TYPE& value) {                              \
        Entry e;                                                                                   \
        e.type = Item::ITEM;                                                                       \
        e.num[0] = value.X;                                                                        \
        e.num[1] = value.Y;                                                                        \
        e.num[2] = value.Z;                                                                        \
        return put(std::move(e));                                                                  \
    }
KV_TAPE_XYZ(Point3d, KvGePoint3d, kPoint3d, x, y, z)
KV_TAPE_XYZ(Vector3d, KvGeVector3d, kVector3d, x, y, z)
KV_TAPE_XYZ(Scale3d, KvGeScale3d, kScale3d, sx, sy, sz)
#undef KV_TAPE_XYZ
