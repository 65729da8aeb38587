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
