// The values of an attribute class or instance: one packed byte string of type-tagged entries,
// also filed in that form.
#pragma once

#include "korv.h"
#include "zel.h"

#include <cstdint>

class KvDbDwgFiler;
struct ZelAttFieldDesc;

// Entry tags: the field types 0 to 7, and the placeholder of a class-wide field.
namespace ZelAtt {
enum Tag : int8_t {
    kShort = 0,
    kLong = 1,
    kDouble = 2,
    kChar = 3,
    kShortArray = 4,
    kLongArray = 5,
    kDoubleArray = 6,
    kCharArray = 7,
    kClassWide = 127,
};

// An array value as it sits in a buffer and as it is handed to setField: a 32-bit element
// count followed directly by a pointer to the elements (12 bytes, unaligned, no padding).
constexpr int kArrayPairSize = 4 + sizeof(void*);
// Largest array block a buffer holds or reads from a drawing.
constexpr int64_t kMaxArrayBytes = int64_t(1) << 24;

void writeArrayPair(void* pair, int32_t count, const void* elements);
int32_t arrayPairCount(const void* pair);
void* arrayPairElements(const void* pair);

bool isArrayTag(int tag);
// Bytes per element of an array tag, 0 for the others.
int arrayElementSize(int tag);
} // namespace ZelAtt

// Payload bytes of an entry with the tag, in memory (an array entry's pair is 12 bytes).
int attValuePayloadSize(int tag);
// The same in the filed size, where an array entry's pair counts 8 bytes.
int attValueFiledPayloadSize(int tag);

class ZelAttValueBuffer {
public:
    ZelAttValueBuffer() = default;
    ~ZelAttValueBuffer();
    ZelAttValueBuffer(const ZelAttValueBuffer&) = delete;
    ZelAttValueBuffer& operator=(const ZelAttValueBuffer&) = delete;

    int32_t size() const { return mSize; }
    const uint8_t* data() const { return mData; }
    bool isEmpty() const { return mSize == 0; }
    // Frees every array block and the byte string.
    void clear();

    // The position after the entry at pos.
    int32_t nextField(int32_t pos) const;
    // Entries in the buffer.
    int entryCount() const;
    // The tag of entry i, or -1 past the last entry (a tag byte of 128 to 255 reads negative).
    int tagAt(int i) const;

    // Replaces what the buffer held with one zero value per field: for a record the class-wide
    // fields only, for an instance every field, class-wide ones as placeholders numbering them.
    // 2001 for a negative count, no descriptors with a count, or a type outside 0 to 7.
    Zel::Status layout(int32_t count, const ZelAttFieldDesc* descriptors, bool forRecord);

    // j is the placeholder's index when entry i is one, else -1. 2023 past the last entry.
    Zel::Status classWideIndex(int i, int32_t& j) const;
    // The payload of entry i (an array's {count, pointer} pair), valid until the buffer changes.
    Zel::Status fieldValue(int i, void*& value) const;
    // Stores *value by the tag of entry i; an array value is a pair as in ZelAtt. Placeholders
    // and unknown tags store nothing. 2023 past the last entry.
    Zel::Status setField(int i, const void* value);
    // A copy of count elements into the array entry whose payload starts at pos; null values
    // give an empty array. 2001 for a negative count, 2004 when the block cannot be had (the
    // entry then keeps its old value).
    Zel::Status setArray(int32_t pos, int tag, int32_t count, const void* values);

    // Replaces what the buffer held with a copy of other, arrays copied; 2004 leaves it empty.
    Zel::Status assign(const ZelAttValueBuffer& other);

    Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const;
    // Replaces what the buffer held with the filed values. A malformed form (an entry running
    // past the filed size, a negative or oversized count) gives eFilerError; the entries read
    // whole before a failure stay.
    Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer);

private:
    // The position of entry i, or -1 when the buffer ends before it.
    int32_t entryPos(int i) const;
    // Frees the array blocks of the entries in bytes[0, size).
    static void freeArrays(uint8_t* bytes, int32_t size);

    int32_t mSize = 0;
    uint8_t* mData = nullptr;
};
