// The host's growable array template, as its libraries hand arrays around.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

// A growable array with a logical length and a grow length (how many slots its physical length
// adds when it is full). An index outside the logical length is a programming fault: the host
// stops. The storage itself grows geometrically, so appending stays linear.
template <typename T> class KvArray {
public:
    explicit KvArray(int physicalLength = 0, int growLength = 8)
        : mPhysical(physicalLength > 0 ? physicalLength : 0),
          mGrow(growLength > 0 ? growLength : 8) {
        if (mPhysical > 0)
            mData.reserve(static_cast<size_t>(mPhysical));
    }

    int length() const { return static_cast<int>(mData.size()); }
    int logicalLength() const { return length(); }
    int physicalLength() const { return mPhysical > length() ? mPhysical : length(); }
    int growLength() const { return mGrow; }
    bool isEmpty() const { return mData.empty(); }

    T& operator[](int i) { return mData[check(i)]; }
    const T& operator[](int i) const { return mData[check(i)]; }
    T& at(int i) { return (*this)[i]; }
    const T& at(int i) const { return (*this)[i]; }
    T& first() { return (*this)[0]; }
    const T& first() const { return (*this)[0]; }
    T& last() { return (*this)[length() - 1]; }
    const T& last() const { return (*this)[length() - 1]; }

    // Gives the index of the new element.
    int append(const T& value) {
        grow();
        mData.push_back(value);
        return length() - 1;
    }
    // An index equal to the length appends.
    KvArray& insertAt(int index, const T& value) {
        if (index != length())
            check(index);
        grow();
        mData.insert(mData.begin() + index, value);
        return *this;
    }
    KvArray& removeAt(int index) {
        mData.erase(mData.begin() + check(index));
        return *this;
    }
    KvArray& removeFirst() { return removeAt(0); }
    KvArray& removeLast() { return removeAt(length() - 1); }
    KvArray& removeAll() {
        mData.clear();
        return *this;
    }
    KvArray& setLogicalLength(int n) {
        mData.resize(n > 0 ? static_cast<size_t>(n) : 0);
        return *this;
    }
    KvArray& reverse() {
        for (int i = 0, j = length() - 1; i < j; ++i, --j)
            std::swap(mData[i], mData[j]);
        return *this;
    }
    bool find(const T& value, int& index, int start = 0) const {
        for (int i = start < 0 ? 0 : start; i < length(); ++i)
            if (mData[i] == value) {
                index = i;
                return true;
            }
        return false;
    }
    bool contains(const T& value, int start = 0) const {
        int i;
        return find(value, i, start);
    }
    bool remove(const T& value, int start = 0) {
        int i;
        if (!find(value, i, start))
            return false;
        removeAt(i);
        return true;
    }
    T* asArrayPtr() { return mData.data(); }
    const T* asArrayPtr() const { return mData.data(); }
    bool operator==(const KvArray& other) const { return mData == other.mData; }
    bool operator!=(const KvArray& other) const { return !(*this == other); }

private:
    size_t check(int i) const {
        if (i < 0 || i >= length()) {
            std::fprintf(stderr, "KvArray: index %d outside 0..%d\n", i, length() - 1);
            std::abort();
        }
        return static_cast<size_t>(i);
    }
    void grow() {
        if (length() >= mPhysical)
            mPhysical = length() + mGrow;
    }
    std::vector<T> mData;
    int mPhysical;
    int mGrow;
};

using KvDbIntArray = KvArray<int>;
using KvDbIntPtrArray = KvArray<intptr_t>;
using KvDbVoidPtrArray = KvArray<void*>;
