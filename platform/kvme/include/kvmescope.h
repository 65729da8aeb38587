// The engine's scope of a drawing: one object under "KVME_SCOPE" in the named-object dictionary
// that owns the engine's objects without another owner and names the drawing's engine managers.
#pragma once

#include "kvmeobject.h"
#include "kvmestatus.h"

#include <string>
#include <utility>
#include <vector>

class KvMeScope : public KvMeObject {
public:
    KVDB_DECLARE_MEMBERS(KvMeScope);
    KvMeScope();

    // The scope of the drawing (the current one for null), made when missing; null without a
    // drawing.
    static KvDbObjectId scope(KvDbDatabase* db = nullptr);

    // Named entries (names compare ignoring case). Needs the scope open for write; eFailure for
    // a null or empty key.
    KvMe::Status setAt(const char* key, KvDbObjectId id);
    // eFailure when there is no such entry.
    KvMe::Status getAt(const char* key, KvDbObjectId& id) const;

    // The objects the scope owns: it becomes their owner. Needs it open for write; eFailure for
    // the null id or an object owned already.
    KvMe::Status addOwned(KvDbObjectId id);
    // eFailure when the scope does not own it; the object keeps no owner.
    KvMe::Status removeOwned(KvDbObjectId id);
    const KvDbObjectIdArray& owned() const;

    Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
    Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;

protected:
    Korv::ErrorStatus subErase(bool erasing) override;

private:
    std::vector<std::pair<std::string, KvDbObjectId>> mEntries;
    KvDbObjectIdArray mOwned;
};

// Walks the engine objects of a scope's drawing: every object whose class derives from
// KvMeObject, erased ones too, in handle order, the scope itself left out. The walk is of the
// objects there were when it started; the objects are not opened.
class KvMeScopeIterator {
public:
    // Nothing to walk for a null scope or one outside a drawing.
    explicit KvMeScopeIterator(const KvMeScope* scope);
    bool done() const { return mPos >= mIds.size(); }
    void next() {
        if (!done())
            ++mPos;
    }
    // The null id once done.
    KvDbObjectId objectId() const { return done() ? KvDbObjectId() : mIds[mPos]; }

private:
    std::vector<KvDbObjectId> mIds;
    size_t mPos = 0;
};
