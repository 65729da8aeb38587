// The engine's typed references, which take only objects of their class, and sets of
// references.
#pragma once

#include "kvdbent.h"
#include "kvdbfiler.h"
#include "kvmeadjuster.h"
#include "kvmedbref.h"

#include <vector>

// A reference that takes only objects of T (or derived from it): object() gives null for another.
template <class T> class DbRefOf : public DbRef {
public:
    DbRefOf() = default;
    explicit DbRefOf(const KvDbObjectId& id) : DbRef(id) {}
    explicit DbRefOf(const DbRef& ref) : DbRef(ref.objectId()) {}

    T* object() const { return static_cast<T*>(DbRef::object()); }
    bool isValidObject(const KvRxObject* obj) const override { return T::cast(obj) != nullptr; }
};

using DbRef__KvDbObject = DbRefOf<KvDbObject>;
using DbRef__KvDbEntity = DbRefOf<KvDbEntity>;
using DbRef__KvDbBlockReference = DbRefOf<KvDbBlockReference>;
using DbRef__KvRfInsAdjuster = DbRefOf<KvRfInsAdjuster>;

// References in order; entries beyond the length read as the null reference.
template <class R> class KvMeDbRefSet {
public:
    int length() const { return static_cast<int>(mItems.size()); }
    bool isEmpty() const { return mItems.empty(); }
    const R& at(int index) const {
        static const R kNull;
        return index >= 0 && index < length() ? mItems[static_cast<size_t>(index)] : kNull;
    }
    // Index of the first member equal to ref, -1 when there is none.
    int find(const R& ref) const {
        for (int i = 0; i < length(); ++i)
            if (mItems[static_cast<size_t>(i)] == ref)
                return i;
        return -1;
    }
    bool contains(const R& ref) const { return find(ref) >= 0; }
    // The index of the new member.
    int append(const R& ref) {
        mItems.push_back(ref);
        return length() - 1;
    }
    // Adds ref unless it is a member; the index of the member.
    int add(const R& ref) {
        int at = find(ref);
        return at >= 0 ? at : append(ref);
    }
    // False for an index outside the set.
    bool setAt(int index, const R& ref) {
        if (index < 0 || index >= length())
            return false;
        mItems[static_cast<size_t>(index)] = ref;
        return true;
    }
    bool removeAt(int index) {
        if (index < 0 || index >= length())
            return false;
        mItems.erase(mItems.begin() + index);
        return true;
    }
    void clear() { mItems.clear(); }
    bool operator==(const KvMeDbRefSet& other) const { return mItems == other.mItems; }
    bool operator!=(const KvMeDbRefSet& other) const { return !(*this == other); }

    // Filing: the count (unsigned 32-bit), then each reference as a soft pointer, or its undo
    // state with an undo filer. The filer's status.
    Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const {
        if (!filer)
            return Korv::eNullObjectPointer;
        filer->writeUInt32(static_cast<uint32_t>(mItems.size()));
        for (const R& r : mItems)
            if (filer->filerType() == KvDb::kUndoFiler)
                r.recordState(filer);
            else
                r.dwgOutFields(filer, 0);
        return filer->filerStatus();
    }
    // Replaces the members by what dwgOutFields wrote. Members are read one by one, so a count
    // past what the filer holds ends at its end with its error, the set holding those read.
    Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) {
        if (!filer)
            return Korv::eNullObjectPointer;
        mItems.clear();
        uint32_t count = 0;
        if (filer->readUInt32(&count) != Korv::eOk)
            return filer->filerStatus();
        for (uint32_t i = 0; i < count && filer->filerStatus() == Korv::eOk; ++i) {
            R r;
            Korv::ErrorStatus es = filer->filerType() == KvDb::kUndoFiler ? r.restoreState(filer)
                                                                          : r.dwgInFields(filer, 0);
            if (es == Korv::eOk)
                mItems.push_back(r);
        }
        return filer->filerStatus();
    }

    KvDbObjectIdArray ids() const {
        KvDbObjectIdArray out;
        for (const R& r : mItems)
            out.append(r.objectId());
        return out;
    }
    static KvMeDbRefSet fromIds(const KvDbObjectIdArray& ids) {
        KvMeDbRefSet out;
        for (int i = 0; i < ids.length(); ++i)
            out.append(R(ids[i]));
        return out;
    }

private:
    std::vector<R> mItems;
};

using DbRefKvMeValSet = KvMeDbRefSet<DbRef>;
// An insert path: block references, innermost first.
using KvDbBlockReferenceKvMeDbRefSet = KvMeDbRefSet<DbRef__KvDbBlockReference>;
