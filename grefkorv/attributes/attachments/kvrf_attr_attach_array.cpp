/*
 * Stores attachments in one owned buffer and files them with their count, capacity and fill flag.
 * After each method the length is at most the capacity, and the buffer is null exactly when the
 * capacity is 0. Growth goes through reserve, which replaces the buffer only once the new one
 * exists. Both readers clear the array, then share readFields, which checks the filed numbers
 * before they size or index anything. Out-of-range access gets the shared null attachment or a
 * scratch element.
 */
#include "kvrf_attr_attach_array.h"

#include "kvdbfiler.h"

#include <cstdint>
#include <new>

namespace {

// Items an attachment takes on the tape: its reference and four types.
constexpr size_t kItemsPerAttachment = 5;

// Built from a DbRef and so of type 2, while new AttrAttach[] makes elements of type 1. An
// unfilled slot and a filled one therefore compare unequal, though both references are null.
const AttrAttach& nullAttachment() {
    static const AttrAttach kNull{DbRef()};
    return kNull;
}

// One static element serves all callers and is reset on each call, so what was written to it is
// gone at the next.
AttrAttach& scratch() {
    static AttrAttach s;
    s = nullAttachment();
    return s;
}

// Null means either no capacity or no memory; callers that must tell them apart look at the
// capacity.
std::unique_ptr<AttrAttach[]> newBuffer(int capacity) {
    if (capacity <= 0)
        return nullptr;
    return std::unique_ptr<AttrAttach[]>(new (std::nothrow) AttrAttach[capacity]);
}

int clampCapacity(int capacity) {
    if (capacity < 0)
        return 0;
    return capacity > AttrAttachKvMeValArray::kMaxCapacity ? AttrAttachKvMeValArray::kMaxCapacity
                                                           : capacity;
}

} // namespace

AttrAttachKvMeValArray::AttrAttachKvMeValArray(int capacity, int fill)
    : mCapacity(clampCapacity(capacity)), mFill(fill) {
    mBuffer = newBuffer(mCapacity);
    // Also covers a failed allocation: the array is then a valid empty one that can try to grow
    // later.
    if (!mBuffer)
        mCapacity = 0;
    fillFrom(0);
}

AttrAttachKvMeValArray::AttrAttachKvMeValArray(const AttrAttachKvMeValArray& other)
    : mCapacity(other.mCapacity), mLength(other.mLength), mFill(other.mFill) {
    mBuffer = newBuffer(mCapacity);
    if (!mBuffer) {
        mCapacity = mLength = 0;
        return;
    }
    for (int i = 0; i < mCapacity; ++i)
        mBuffer[i] = other.mBuffer[i];
}

AttrAttachKvMeValArray& AttrAttachKvMeValArray::operator=(const AttrAttachKvMeValArray& other) {
    // Without this check the reset below would free the very elements to be copied.
    if (this == &other)
        return *this;
    // The old buffer goes before the new one is made, so two never exist at once; if the
    // allocation fails, the array ends up empty.
    mBuffer.reset();
    mCapacity = other.mCapacity;
    mLength = other.mLength;
    mFill = other.mFill;
    mBuffer = newBuffer(mCapacity);
    if (!mBuffer) {
        mCapacity = mLength = 0;
        return *this;
    }
    for (int i = 0; i < mCapacity; ++i)
        mBuffer[i] = other.mBuffer[i];
    return *this;
}

AttrAttachKvMeValArray::~AttrAttachKvMeValArray() = default;

const AttrAttach& AttrAttachKvMeValArray::NullVal() {
    return nullAttachment();
}

// Covers the slots up to the capacity, not the length. With the fill flag set, slots past the
// length thus hold the null attachment and can come into use without being written.
void AttrAttachKvMeValArray::fillFrom(int from) {
    if (!mFill || !mBuffer)
        return;
    for (int i = from < 0 ? 0 : from; i < mCapacity; ++i)
        mBuffer[i] = nullAttachment();
}

void AttrAttachKvMeValArray::clear(int freeBuffer) {
    mLength = 0;
    if (freeBuffer && mBuffer) {
        mBuffer.reset();
        mCapacity = 0;
    } else {
        fillFrom(0);
    }
}

int AttrAttachKvMeValArray::lookup(const AttrAttach& attach) const {
    if (!mBuffer)
        return -1;
    for (int i = 0; i < mLength; ++i)
        if (mBuffer[i] == attach)
            return i;
    return -1;
}

// Doubles from the present capacity, or from 32 when there is none: 33 elements on a capacity of
// 32 give 64, and 100 on an empty array give 128. When it answers false, the buffer and capacity
// are unchanged.
bool AttrAttachKvMeValArray::reserve(int n) {
    if (n <= mCapacity)
        return true;
    if (n > kMaxCapacity)
        return false;
    const int old = mCapacity;
    int capacity = mCapacity == 0 ? kInitialCapacity : mCapacity;
    while (capacity < n)
        capacity *= 2;
    // n was checked against the limit above, so the cut never goes below it: 700001 elements on a
    // capacity of 700000 double to 1400000, cut to 1048576.
    if (capacity > kMaxCapacity)
        capacity = kMaxCapacity;
    std::unique_ptr<AttrAttach[]> buffer = newBuffer(capacity);
    if (!buffer)
        return false;
    for (int i = 0; i < old; ++i)
        buffer[i] = mBuffer[i];
    mBuffer = std::move(buffer);
    mCapacity = capacity;
    fillFrom(old);
    return true;
}

AttrAttach& AttrAttachKvMeValArray::grow(int n) {
    if (n <= 0 || !reserve(n))
        return scratch();
    return mBuffer[n - 1];
}

int AttrAttachKvMeValArray::append(const AttrAttach& attach) {
    // Room is made before the length moves, so a refusal leaves the array as it was and grow below
    // finds its slot ready.
    if (!reserve(mLength + 1))
        return -1;
    ++mLength;
    grow(mLength) = attach;
    return mLength - 1;
}

int AttrAttachKvMeValArray::removeAtIndex(int index) {
    if (!mBuffer || index < 0 || index >= mLength)
        return 0;
    for (int i = index; i + 1 < mLength; ++i)
        mBuffer[i] = mBuffer[i + 1];
    // Removing index 1 of 4 moves elements 2 and 3 to 1 and 2 and resets slot 3, whatever the fill
    // flag says, so no second copy of the last element stays behind.
    mBuffer[mLength - 1] = nullAttachment();
    --mLength;
    return 1;
}

void AttrAttachKvMeValArray::visit(void (*fn)(const AttrAttach&, void*), void* data) const {
    if (!fn)
        return;
    for (int i = 0; i < mLength; ++i)
        fn(mBuffer[i], data);
}

const AttrAttach& AttrAttachKvMeValArray::at(int index) const {
    return index >= 0 && index < mLength ? mBuffer[index] : nullAttachment();
}

AttrAttach& AttrAttachKvMeValArray::operator[](int index) {
    if (index < 0)
        return scratch();
    if (index >= mLength) {
        if (!reserve(index + 1))
            return scratch();
        // Slots between the old length and index come into use as they stand: null attachments
        // with the fill flag, otherwise whatever the buffer holds.
        mLength = index + 1;
    }
    return mBuffer[index];
}

Korv::ErrorStatus AttrAttachKvMeValArray::dwgOutFields(KvDbDwgFiler* filer) const {
    if (!filer)
        return Korv::eNullObjectPointer;
    // Counted with the same test as the writing loop, because the reader takes exactly this many.
    // Skipped attachments leave no gap: if the second of three is not written, the third reads
    // back at index 1.
    uint32_t written = 0;
    for (int i = 0; i < mLength; ++i)
        if (mBuffer[i].writesTo(filer))
            ++written;
    filer->writeUInt32(written);
    filer->writeUInt32(static_cast<uint32_t>(mCapacity));
    filer->writeInt32(static_cast<int32_t>(mFill));
    for (int i = 0; i < mLength; ++i)
        if (mBuffer[i].writesTo(filer))
            mBuffer[i].dwgOutFields(filer);
    return filer->filerStatus();
}

// Expects an array already cleared by the caller, as mLength rises from 0 with each attachment
// read. With intoBuffer the present buffer and capacity stay.
Korv::ErrorStatus AttrAttachKvMeValArray::readFields(KvDbDwgFiler* filer, bool intoBuffer) {
    uint32_t length = 0;
    uint32_t capacity = 0;
    int32_t fill = 0;
    filer->readUInt32(&length);
    filer->readUInt32(&capacity);
    filer->readInt32(&fill);
    if (Korv::ErrorStatus es = filer->filerStatus())
        return es;

    // These bounds come before any cast or allocation: they keep the loop's index inside the
    // buffer and the capacity within int.
    bool refused = length > capacity || capacity > static_cast<uint32_t>(kMaxCapacity) ||
                   (intoBuffer && capacity != static_cast<uint32_t>(mCapacity));
    if (!refused && filer->isKindOf(KvDbTapeFiler::desc())) {
        const auto* tape = static_cast<const KvDbTapeFiler*>(filer);
        const size_t left = tape->size() - tape->readPosition();
        // Divides instead of multiplying so that a huge length cannot overflow. With 12 items
        // left, 12 / 5 allows 2 attachments and a length of 3 is refused.
        refused = length > left / kItemsPerAttachment;
    }
    if (refused) {
        clear(!intoBuffer);
        filer->setFilerStatus(Korv::eFilerError);
        return Korv::eFilerError;
    }

    if (!intoBuffer) {
        mBuffer = newBuffer(static_cast<int>(capacity));
        // A capacity of 0 rightly gives no buffer, so only a null for a nonzero capacity is a
        // failure.
        if (capacity && !mBuffer) {
            mCapacity = 0;
            filer->setFilerStatus(Korv::eOutOfMemory);
            return Korv::eOutOfMemory;
        }
        mCapacity = static_cast<int>(capacity);
    }
    mFill = fill;
    for (uint32_t i = 0; i < length; ++i) {
        if (mBuffer[i].dwgInFields(filer) != Korv::eOk)
            break;
        // Raised only after a good read: if the third of five fails, the length stays 2, and with
        // the fill flag the half-read slot is reset below.
        mLength = static_cast<int>(i) + 1;
    }
    if (mCapacity != 0 && mFill)
        fillFrom(mLength);
    return filer->filerStatus();
}

Korv::ErrorStatus AttrAttachKvMeValArray::dwgInFields(KvDbDwgFiler* filer) {
    if (!filer)
        return Korv::eNullObjectPointer;
    const bool intoBuffer = filer->filerType() == KvDb::kIdXlateFiler;
    clear(!intoBuffer);
    return readFields(filer, intoBuffer);
}

Korv::ErrorStatus AttrAttachKvMeValArray::recordState(KvDbDwgFiler* filer) const {
    return dwgOutFields(filer);
}

Korv::ErrorStatus AttrAttachKvMeValArray::restoreState(KvDbDwgFiler* filer) {
    if (!filer)
        return Korv::eNullObjectPointer;
    // Frees the buffer whatever the filer type, so the filed capacity need not match the present
    // one as it must for id translation.
    clear(1);
    return readFields(filer, false);
}

// Compares the elements in use; capacity, fill flag and slots past the length do not count.
bool AttrAttachKvMeValArray::operator==(const AttrAttachKvMeValArray& other) const {
    if (mLength != other.mLength)
        return false;
    for (int i = 0; i < mLength; ++i)
        if (!(mBuffer[i] == other.mBuffer[i]))
            return false;
    return true;
}
