// Database filers: the DWG filer objects file their fields through, the stand-in's typed tape,
// and the DXF filer.
#pragma once

#include "korv.h"
#include "kvdbid.h"
#include "kvge.h"
#include "kvrx.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace KvDb {
// What a filer is filing for: 0 a drawing file, 1 a copy, 2 undo, 3 a bag, 4 id translation,
// 5 paging, 6 a deep clone, 7 collecting ids, 8 purging, 9 a block-write clone.
enum FilerType {
    kFileFiler = 0,
    kCopyFiler = 1,
    kUndoFiler = 2,
    kBagFiler = 3,
    kIdXlateFiler = 4,
    kPageFiler = 5,
    kDeepCloneFiler = 6,
    kIdFiler = 7,
    kPurgeFiler = 8,
    kWblockCloneFiler = 9,
};
} // namespace KvDb

// The host's DWG filer. Every call gives the filer's status afterwards; once the status is not
// eOk every call does nothing and gives it again (a read leaves its output alone).
class KvDbDwgFiler : public KvRxObject {
public:
    KVRX_DECLARE_MEMBERS(KvDbDwgFiler);

    virtual Korv::ErrorStatus filerStatus() const = 0;
    virtual KvDb::FilerType filerType() const = 0;
    virtual void setFilerStatus(Korv::ErrorStatus status) = 0;
    virtual void resetFilerStatus() = 0;
    // The drawing being filed, null for none.
    virtual KvDbDatabase* database() const = 0;

    virtual Korv::ErrorStatus readHardOwnershipId(KvDbObjectId* id) = 0;
    virtual Korv::ErrorStatus writeHardOwnershipId(const KvDbObjectId& id) = 0;
    virtual Korv::ErrorStatus readSoftOwnershipId(KvDbObjectId* id) = 0;
    virtual Korv::ErrorStatus writeSoftOwnershipId(const KvDbObjectId& id) = 0;
    virtual Korv::ErrorStatus readHardPointerId(KvDbObjectId* id) = 0;
    virtual Korv::ErrorStatus writeHardPointerId(const KvDbObjectId& id) = 0;
    virtual Korv::ErrorStatus readSoftPointerId(KvDbObjectId* id) = 0;
    virtual Korv::ErrorStatus writeSoftPointerId(const KvDbObjectId& id) = 0;

    // The text read is malloc'd; the caller frees it with free(). Null writes as an empty text.
    virtual Korv::ErrorStatus readString(char** text) = 0;
    virtual Korv::ErrorStatus writeString(const char* text) = 0;
    // Reading needs exactly as many bytes as were written.
    virtual Korv::ErrorStatus readBytes(void* buffer, uint32_t size) = 0;
    virtual Korv::ErrorStatus writeBytes(const void* buffer, uint32_t size) = 0;

    virtual Korv::ErrorStatus readBoolean(bool* value) = 0;
    virtual Korv::ErrorStatus writeBoolean(bool value) = 0;
    virtual Korv::ErrorStatus readInt8(int8_t* value) = 0;
    virtual Korv::ErrorStatus writeInt8(int8_t value) = 0;
    virtual Korv::ErrorStatus readInt16(int16_t* value) = 0;
    virtual Korv::ErrorStatus writeInt16(int16_t value) = 0;
    virtual Korv::ErrorStatus readInt32(int32_t* value) = 0;
    virtual Korv::ErrorStatus writeInt32(int32_t value) = 0;
    virtual Korv::ErrorStatus readUInt8(uint8_t* value) = 0;
    virtual Korv::ErrorStatus writeUInt8(uint8_t value) = 0;
    virtual Korv::ErrorStatus readUInt16(uint16_t* value) = 0;
    virtual Korv::ErrorStatus writeUInt16(uint16_t value) = 0;
    virtual Korv::ErrorStatus readUInt32(uint32_t* value) = 0;
    virtual Korv::ErrorStatus writeUInt32(uint32_t value) = 0;
    virtual Korv::ErrorStatus readDouble(double* value) = 0;
    virtual Korv::ErrorStatus writeDouble(double value) = 0;
    virtual Korv::ErrorStatus readPoint2d(KvGePoint2d* value) = 0;
    virtual Korv::ErrorStatus writePoint2d(const KvGePoint2d& value) = 0;
    virtual Korv::ErrorStatus readPoint3d(KvGePoint3d* value) = 0;
    virtual Korv::ErrorStatus writePoint3d(const KvGePoint3d& value) = 0;
    virtual Korv::ErrorStatus readVector2d(KvGeVector2d* value) = 0;
    virtual Korv::ErrorStatus writeVector2d(const KvGeVector2d& value) = 0;
    virtual Korv::ErrorStatus readVector3d(KvGeVector3d* value) = 0;
    virtual Korv::ErrorStatus writeVector3d(const KvGeVector3d& value) = 0;
    virtual Korv::ErrorStatus readScale3d(KvGeScale3d* value) = 0;
    virtual Korv::ErrorStatus writeScale3d(const KvGeScale3d& value) = 0;

protected:
    KvDbDwgFiler() = default;
};

// The stand-in's DWG filer: a tape of typed items. Writes append; reads take the items in order
// from the read position (rewind goes back to the first). A read of an item written with another
// type fails with eFilerError and a read past the last item with eEndOfObject; both leave the
// item where it is. Failure injection: the write that would make item n, or the read of item n,
// fails with eFilerError. Any filer type may be given, also one the host has no name for.
class KvDbTapeFiler : public KvDbDwgFiler {
public:
    KVRX_DECLARE_MEMBERS(KvDbTapeFiler);

    enum class Item {
        kBoolean,
        kInt8,
        kInt16,
        kInt32,
        kUInt8,
        kUInt16,
        kUInt32,
        kDouble,
        kString,
        kBytes,
        kPoint2d,
        kPoint3d,
        kVector2d,
        kVector3d,
        kScale3d,
        kHardOwnershipId,
        kSoftOwnershipId,
        kHardPointerId,
        kSoftPointerId,
    };

    // For the current drawing unless given.
    explicit KvDbTapeFiler(int filerType = KvDb::kFileFiler, KvDbDatabase* database = nullptr);
    ~KvDbTapeFiler() override;

    Korv::ErrorStatus filerStatus() const override { return mStatus; }
    KvDb::FilerType filerType() const override { return static_cast<KvDb::FilerType>(mType); }
    void setFilerStatus(Korv::ErrorStatus status) override { mStatus = status; }
    void resetFilerStatus() override { mStatus = Korv::eOk; }
    KvDbDatabase* database() const override { return mDb; }

    // The stand-in's control of the tape.
    void setFilerType(int filerType) { mType = filerType; }
    void rewind() { mRead = 0; }
    // Empties the tape, resets the status and the failure injection.
    void clear();
    // -1 for none.
    void failAtItem(long n) { mFailAt = n; }
    size_t size() const { return mItems.size(); }
    size_t readPosition() const { return mRead; }
    Item itemType(size_t i) const { return mItems.at(i).type; }
    // "Boolean", "Int16", "SoftPointerId", ...
    static const char* itemName(Item type);
    // The tape as one line per item: "UInt8 2", "String \"KvRfLineState\"", "Point3d 1,2,3".
    std::vector<std::string> listing() const;

    Korv::ErrorStatus readHardOwnershipId(KvDbObjectId* id) override;
    Korv::ErrorStatus writeHardOwnershipId(const KvDbObjectId& id) override;
    Korv::ErrorStatus readSoftOwnershipId(KvDbObjectId* id) override;
    Korv::ErrorStatus writeSoftOwnershipId(const KvDbObjectId& id) override;
    Korv::ErrorStatus readHardPointerId(KvDbObjectId* id) override;
    Korv::ErrorStatus writeHardPointerId(const KvDbObjectId& id) override;
    Korv::ErrorStatus readSoftPointerId(KvDbObjectId* id) override;
    Korv::ErrorStatus writeSoftPointerId(const KvDbObjectId& id) override;
    Korv::ErrorStatus readString(char** text) override;
    Korv::ErrorStatus writeString(const char* text) override;
    Korv::ErrorStatus readBytes(void* buffer, uint32_t size) override;
    Korv::ErrorStatus writeBytes(const void* buffer, uint32_t size) override;
    Korv::ErrorStatus readBoolean(bool* value) override;
    Korv::ErrorStatus writeBoolean(bool value) override;
    Korv::ErrorStatus readInt8(int8_t* value) override;
    Korv::ErrorStatus writeInt8(int8_t value) override;
    Korv::ErrorStatus readInt16(int16_t* value) override;
    Korv::ErrorStatus writeInt16(int16_t value) override;
    Korv::ErrorStatus readInt32(int32_t* value) override;
    Korv::ErrorStatus writeInt32(int32_t value) override;
    Korv::ErrorStatus readUInt8(uint8_t* value) override;
    Korv::ErrorStatus writeUInt8(uint8_t value) override;
    Korv::ErrorStatus readUInt16(uint16_t* value) override;
    Korv::ErrorStatus writeUInt16(uint16_t value) override;
    Korv::ErrorStatus readUInt32(uint32_t* value) override;
    Korv::ErrorStatus writeUInt32(uint32_t value) override;
    Korv::ErrorStatus readDouble(double* value) override;
    Korv::ErrorStatus writeDouble(double value) override;
    Korv::ErrorStatus readPoint2d(KvGePoint2d* value) override;
    Korv::ErrorStatus writePoint2d(const KvGePoint2d& value) override;
    Korv::ErrorStatus readPoint3d(KvGePoint3d* value) override;
    Korv::ErrorStatus writePoint3d(const KvGePoint3d& value) override;
    Korv::ErrorStatus readVector2d(KvGeVector2d* value) override;
    Korv::ErrorStatus writeVector2d(const KvGeVector2d& value) override;
    Korv::ErrorStatus readVector3d(KvGeVector3d* value) override;
    Korv::ErrorStatus writeVector3d(const KvGeVector3d& value) override;
    Korv::ErrorStatus readScale3d(KvGeScale3d* value) override;
    Korv::ErrorStatus writeScale3d(const KvGeScale3d& value) override;

private:
    struct Entry {
        Item type;
        double num[3] = {0, 0, 0}; // numbers, points, vectors, scales
        std::string bytes;         // texts and byte chunks
        KvDbObjectId id;
    };
    Korv::ErrorStatus put(Entry e);
    // The next item when it has the type, else null with the status set.
    const Entry* take(Item type);
    template <typename T> Korv::ErrorStatus putNum(Item type, T value);
    template <typename T> Korv::ErrorStatus takeNum(Item type, T* value);
    Korv::ErrorStatus putId(Item type, const KvDbObjectId& id);
    Korv::ErrorStatus takeId(Item type, KvDbObjectId* id);

    int mType;
    KvDbDatabase* mDb;
    Korv::ErrorStatus mStatus = Korv::eOk;
    // A deque: a long tape grows without moving what it holds.
    std::deque<Entry> mItems;
    size_t mRead = 0;
    long mFailAt = -1;
};

// The host's DXF filer, as far as objects are asked to file through it: its type and status.
class KvDbDxfFiler : public KvRxObject {
public:
    KVRX_DECLARE_MEMBERS(KvDbDxfFiler);
    explicit KvDbDxfFiler(int filerType = KvDb::kFileFiler) : mType(filerType) {}
    KvDb::FilerType filerType() const { return static_cast<KvDb::FilerType>(mType); }
    Korv::ErrorStatus filerStatus() const { return mStatus; }
    void setFilerStatus(Korv::ErrorStatus status) { mStatus = status; }
    void resetFilerStatus() { mStatus = Korv::eOk; }

private:
    int mType;
    Korv::ErrorStatus mStatus = Korv::eOk;
};
