/*
 * Grows arrays of pointers and of strings on demand and answers null for an index outside them.
 * The pointer array keeps a physical length of its own, which follows the grow length and not the
 * vector's capacity; its writes go through makeRoom before the items are resized. The string array
 * has no such count and can only be appended to here.
 */
#include "kvmearray.h"

#include <algorithm>

KvMePtrArrayBase::KvMePtrArrayBase(int initPhysicalLength, int growLength)
    : mPhysical(std::max(0, initPhysicalLength)), mGrow(std::max(1, growLength)) {
    mItems.reserve(static_cast<size_t>(mPhysical));
}

void* KvMePtrArrayBase::at(int index) const {
    return index >= 0 && index < length() ? mItems[static_cast<size_t>(index)] : nullptr;
}

// The physical length grows by the grow length; the storage grows geometrically (push_back and
// resize), so filling an array stays linear.
void KvMePtrArrayBase::makeRoom(int len) {
    if (len > mPhysical)
        mPhysical = std::max(len, mPhysical + mGrow);
}

bool KvMePtrArrayBase::setAt(int index, void* value) {
    if (index < 0)
        return false;
    // Writing past the end extends the array and fills the gap with nulls: setAt(4, p) on an empty
    // array gives length 5, with 0 to 3 null.
    if (index >= length()) {
        makeRoom(index + 1);
        mItems.resize(static_cast<size_t>(index) + 1, nullptr);
    }
    mItems[static_cast<size_t>(index)] = value;
    return true;
}

int KvMePtrArrayBase::append(void* value) {
    const int index = length();
    setAt(index, value);
    return index;
}

bool KvMePtrArrayBase::setLogicalLength(int len) {
    if (len < 0)
        return false;
    // A shorter length drops the items beyond it but leaves the physical length as it was.
    makeRoom(len);
    mItems.resize(static_cast<size_t>(len), nullptr);
    return true;
}

KvMeStringKvMeValArray::KvMeStringKvMeValArray(int initPhysicalLength, int growLength)
    : mGrow(std::max(1, growLength)) {
    mItems.reserve(static_cast<size_t>(std::max(0, initPhysicalLength)));
}

// The pointer goes into the array's own storage, so it must not be kept across an append that may
// move the items.
const KvMeString* KvMeStringKvMeValArray::at(int index) const {
    return index >= 0 && index < length() ? &mItems[static_cast<size_t>(index)] : nullptr;
}

int KvMeStringKvMeValArray::find(const char* text) const {
    if (!text)
        return -1;
    const KvMeString wanted(text);
    for (int i = 0; i < length(); ++i)
        if (mItems[static_cast<size_t>(i)] == wanted)
            return i;
    return -1;
}

int KvMeStringKvMeValArray::append(const KvMeString& text) {
    // Room for the grow length at least, and geometric growth so appending stays linear.
    if (mItems.size() == mItems.capacity())
        mItems.reserve(std::max(mItems.size() + static_cast<size_t>(mGrow), 2 * mItems.size()));
    mItems.push_back(text);
    return length() - 1;
}
