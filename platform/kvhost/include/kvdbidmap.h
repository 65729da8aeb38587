// Id mapping of a deep clone or block write: which object of the source became which object of
// the destination, and the context the cloning runs in.
#pragma once

#include "korv.h"
#include "kvdbid.h"
#include "kvrx.h"

#include <vector>

namespace KvDb {
// Why objects are being cloned.
enum DeepCloneType {
    kDcCopy = 0,
    kDcExplode = 1,
    kDcBlock = 2,
    kDcXrefBind = 3,
    kDcSymTableMerge = 4,
    kDcInsert = 6,
    kDcWblock = 7,
    kDcObjects = 8,
    kDcXrefInsert = 9,
    kDcInsertCopy = 10,
    kDcWblkObjects = 11,
};
// What a block write does with a symbol table record the destination already has by name:
// kDrcIgnore keeps the destination's record and maps to it. The stand-in offers no other.
enum DuplicateRecordCloning {
    kDrcNotApplicable = 0,
    kDrcIgnore = 1,
};
} // namespace KvDb

// One entry of an id map: the source object (key) and what it became (value). isCloned is set
// for an object that was cloned (not only mapped to an existing one), isPrimary for an object
// the caller asked to clone (not one cloned along with it).
class KvDbIdPair {
public:
    KvDbIdPair() = default;
    KvDbIdPair(KvDbObjectId key, KvDbObjectId value, bool isCloned, bool isPrimary = false,
               bool isOwnerXlated = true)
        : mKey(key), mValue(value), mCloned(isCloned), mPrimary(isPrimary),
          mOwnerXlated(isOwnerXlated) {}

    KvDbObjectId key() const { return mKey; }
    KvDbObjectId value() const { return mValue; }
    bool isCloned() const { return mCloned; }
    bool isPrimary() const { return mPrimary; }
    bool isOwnerXlated() const { return mOwnerXlated; }
    void setKey(KvDbObjectId key) { mKey = key; }
    void setValue(KvDbObjectId value) { mValue = value; }
    void setIsCloned(bool cloned) { mCloned = cloned; }
    void setIsPrimary(bool primary) { mPrimary = primary; }
    void setIsOwnerXlated(bool xlated) { mOwnerXlated = xlated; }

private:
    KvDbObjectId mKey;
    KvDbObjectId mValue;
    bool mCloned = false;
    bool mPrimary = false;
    bool mOwnerXlated = true;
};

// The map a clone fills: one pair per source object, in the order they were assigned.
class KvDbIdMapping : public KvRxObject {
public:
    KVRX_DECLARE_MEMBERS(KvDbIdMapping);
    KvDbIdMapping() = default;

    // Adds the pair, or replaces the pair of the same key.
    void assign(const KvDbIdPair& pair);
    // Fills pair from the entry of pair's key; false when there is none.
    bool compute(KvDbIdPair& pair) const;
    // Changes the entry of pair's key; false when there is none.
    bool change(const KvDbIdPair& pair);
    // Takes the entry of the key out; false when there is none.
    bool del(KvDbObjectId key);

    KvDb::DeepCloneType deepCloneContext() const { return mContext; }
    void setDeepCloneContext(KvDb::DeepCloneType context) { mContext = context; }
    KvDb::DuplicateRecordCloning duplicateRecordCloning() const { return mDrc; }
    void setDuplicateRecordCloning(KvDb::DuplicateRecordCloning drc) { mDrc = drc; }
    // The drawings cloned from and into; eNullObjectPointer while not set.
    Korv::ErrorStatus destDb(KvDbDatabase*& db) const;
    Korv::ErrorStatus origDb(KvDbDatabase*& db) const;
    void setDestDb(KvDbDatabase* db) { mDest = db; }
    void setOrigDb(KvDbDatabase* db) { mOrig = db; }

    // Every pair, in the order they were first assigned.
    const std::vector<KvDbIdPair>& pairs() const { return mPairs; }

private:
    std::vector<KvDbIdPair> mPairs;
    KvDb::DeepCloneType mContext = KvDb::kDcCopy;
    KvDb::DuplicateRecordCloning mDrc = KvDb::kDrcNotApplicable;
    KvDbDatabase* mDest = nullptr;
    KvDbDatabase* mOrig = nullptr;
};
