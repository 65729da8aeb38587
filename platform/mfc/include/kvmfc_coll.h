// Dialog-library stand-in: the arrays and the object list the dialogs use.
#pragma once

#include "kvmfc_core.h"

#include <algorithm>
#include <cstddef>
#include <vector>

// An array of values; GetAt and operator[] of an index outside it give the value type's zero.
template <class T> class KvMfcArray : public CObject {
public:
    int GetSize() const { return static_cast<int>(mItems.size()); }
    int GetCount() const { return GetSize(); }
    int GetUpperBound() const { return GetSize() - 1; }
    BOOL IsEmpty() const { return mItems.empty() ? TRUE : FALSE; }
    T GetAt(int index) const { return inside(index) ? mItems[static_cast<size_t>(index)] : T(); }
    T operator[](int index) const { return GetAt(index); }
    // An index outside the array is refused.
    void SetAt(int index, const T& value) {
        if (inside(index))
            mItems[static_cast<size_t>(index)] = value;
    }
    int Add(const T& value) {
        mItems.push_back(value);
        return GetSize() - 1;
    }
    void RemoveAt(int index, int count = 1) {
        if (!inside(index) || count <= 0)
            return;
        size_t end =
            std::min(mItems.size(), static_cast<size_t>(index) + static_cast<size_t>(count));
        mItems.erase(mItems.begin() + index, mItems.begin() + static_cast<std::ptrdiff_t>(end));
    }
    void RemoveAll() { mItems.clear(); }

private:
    bool inside(int index) const {
        return index >= 0 && static_cast<size_t>(index) < mItems.size();
    }
    std::vector<T> mItems;
};

// Pointers the array does not own.
class CPtrArray : public KvMfcArray<void*> {};
class CStringArray : public KvMfcArray<CString> {};
class CDWordArray : public KvMfcArray<DWORD> {};

// A list of object pointers (not owned), with the allocation block it was made with.
typedef struct KvMfcPosition_* POSITION;
class CObList : public CObject {
public:
    explicit CObList(int blockSize = 10) : mBlockSize(blockSize) {}
    int GetAllocBlockSize() const { return mBlockSize; }
    int GetCount() const { return static_cast<int>(mItems.size()); }
    BOOL IsEmpty() const { return mItems.empty() ? TRUE : FALSE; }
    void AddTail(CObject* object) { mItems.push_back(object); }
    void AddHead(CObject* object) { mItems.insert(mItems.begin(), object); }
    // The position of the first occurrence; null when it is not in the list.
    POSITION Find(CObject* object) const {
        for (size_t i = 0; i < mItems.size(); ++i)
            if (mItems[i] == object)
                return toPosition(i);
        return nullptr;
    }
    POSITION GetHeadPosition() const { return mItems.empty() ? nullptr : toPosition(0); }
    // The object at the position, which moves to the next one (null after the last).
    CObject* GetNext(POSITION& pos) const {
        size_t i = index(pos);
        if (i >= mItems.size()) {
            pos = nullptr;
            return nullptr;
        }
        pos = i + 1 < mItems.size() ? toPosition(i + 1) : nullptr;
        return mItems[i];
    }
    void RemoveAt(POSITION pos) {
        size_t i = index(pos);
        if (i < mItems.size())
            mItems.erase(mItems.begin() + static_cast<std::ptrdiff_t>(i));
    }
    void RemoveAll() { mItems.clear(); }

private:
    static POSITION toPosition(size_t i) { return reinterpret_cast<POSITION>(i + 1); }
    static size_t index(POSITION pos) {
        return pos ? reinterpret_cast<size_t>(pos) - 1 : static_cast<size_t>(-1);
    }
    std::vector<CObject*> mItems;
    int mBlockSize;
};
