// The engine scope of a drawing.
#include "kvmescope.h"

#include "kvdb.h"
#include "kvmeclone.h"

#include <cstdlib>
#include <cstring>

KVDB_DEFINE_MEMBERS(
    KvMeScope, KvMeObject, "KVMESCOPE", +[]() -> KvRxObject* { return new KvMeScope; })

namespace {

const char* const kScopeKey = "KVME_SCOPE";

std::string upper(const char* s) {
    std::string out = s ? s : "";
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return out;
}

} // namespace

KvMeScope::KvMeScope() = default;

KvMeScopeIterator::KvMeScopeIterator(const KvMeScope* scope) {
    KvDbDatabase* db = scope ? scope->database() : nullptr;
    if (!db)
        return;
    const KvDbObjectIdArray ids = db->objectIds();
    KvRxClass* engineObject = KvMeObject::desc();
    for (int i = 0; i < ids.length(); ++i) {
        KvRxClass* cls = ids[i].objectClass();
        if (ids[i] != scope->objectId() && cls && cls->isDerivedFrom(engineObject))
            mIds.push_back(ids[i]);
    }
}

KvDbObjectId KvMeScope::scope(KvDbDatabase* db) {
    if (!db)
        db = kvdbCurDwg();
    if (!db)
        return KvDbObjectId();
    KvDbObjectId id;
    if (DbUtil::findNamedObject(kScopeKey, id, db) == KvMe::eOk)
        return id;
    auto* made = new KvMeScope;
    if (DbUtil::addNamedObject(kScopeKey, made, id, db) != KvMe::eOk) {
        delete made;
        return KvDbObjectId();
    }
    made->close();
    return id;
}

KvMe::Status KvMeScope::setAt(const char* key, KvDbObjectId id) {
    if (!key || !*key || assertWriteEnabled(true, true) != Korv::eOk)
        return KvMe::eFailure;
    for (auto& e : mEntries)
        if (upper(e.first.c_str()) == upper(key)) {
            e.second = id;
            return KvMe::eOk;
        }
    mEntries.emplace_back(key, id);
    return KvMe::eOk;
}

KvMe::Status KvMeScope::getAt(const char* key, KvDbObjectId& id) const {
    assertReadEnabled();
    for (const auto& e : mEntries)
        if (upper(e.first.c_str()) == upper(key)) {
            id = e.second;
            return KvMe::eOk;
        }
    return KvMe::eFailure;
}

KvMe::Status KvMeScope::addOwned(KvDbObjectId id) {
    if (id.isNull() || assertWriteEnabled(true, true) != Korv::eOk)
        return KvMe::eFailure;
    KvDbObject* obj = nullptr;
    if (kvdbOpenObject(obj, id, KvDb::kForWrite) != Korv::eOk)
        return KvMe::eFailure;
    KvMe::Status st = KvMe::eFailure;
    if (obj->ownerId().isNull() && obj->setOwnerId(objectId()) == Korv::eOk) {
        mOwned.append(id);
        st = KvMe::eOk;
    }
    obj->close();
    return st;
}

KvMe::Status KvMeScope::removeOwned(KvDbObjectId id) {
    if (assertWriteEnabled(true, true) != Korv::eOk)
        return KvMe::eFailure;
    int at = -1;
    for (int i = 0; i < mOwned.length(); ++i)
        if (mOwned[i] == id)
            at = i;
    if (at < 0)
        return KvMe::eFailure;
    mOwned.removeAt(at);
    KvDbObject* obj = nullptr;
    if (kvdbOpenObject(obj, id, KvDb::kForWrite, true) == Korv::eOk) {
        obj->setOwnerId(KvDbObjectId());
        obj->close();
    }
    return KvMe::eOk;
}

const KvDbObjectIdArray& KvMeScope::owned() const {
    assertReadEnabled();
    return mOwned;
}

Korv::ErrorStatus KvMeScope::dwgOutFields(KvDbDwgFiler* filer) const {
    if (Korv::ErrorStatus es = KvMeObject::dwgOutFields(filer))
        return es;
    filer->writeUInt32(static_cast<uint32_t>(mEntries.size()));
    for (const auto& e : mEntries) {
        filer->writeString(e.first.c_str());
        filer->writeSoftPointerId(e.second);
    }
    filer->writeUInt32(static_cast<uint32_t>(mOwned.length()));
    for (int i = 0; i < mOwned.length(); ++i)
        filer->writeHardOwnershipId(mOwned[i]);
    return filer->filerStatus();
}

Korv::ErrorStatus KvMeScope::dwgInFields(KvDbDwgFiler* filer) {
    if (Korv::ErrorStatus es = KvMeObject::dwgInFields(filer))
        return es;
    std::vector<std::pair<std::string, KvDbObjectId>> entries;
    KvDbObjectIdArray owned;
    uint32_t count = 0;
    // Every entry is read item by item: a count past what follows ends at the tape's end.
    filer->readUInt32(&count);
    for (uint32_t i = 0; i < count && filer->filerStatus() == Korv::eOk; ++i) {
        char* key = nullptr;
        KvDbObjectId id;
        if (filer->readString(&key) == Korv::eOk && filer->readSoftPointerId(&id) == Korv::eOk)
            entries.emplace_back(key, id);
        std::free(key);
    }
    if (filer->readUInt32(&count) == Korv::eOk)
        for (uint32_t i = 0; i < count && filer->filerStatus() == Korv::eOk; ++i) {
            KvDbObjectId id;
            if (filer->readHardOwnershipId(&id) == Korv::eOk && !id.isNull())
                owned.append(id);
        }
    if (filer->filerStatus() == Korv::eOk) {
        mEntries = std::move(entries);
        mOwned = owned;
    }
    return filer->filerStatus();
}

Korv::ErrorStatus KvMeScope::subErase(bool erasing) {
    if (Korv::ErrorStatus es = KvMeObject::subErase(erasing))
        return es;
    for (int i = 0; i < mOwned.length(); ++i) {
        KvDbObject* obj = nullptr;
        if (kvdbOpenObject(obj, mOwned[i], KvDb::kForWrite, true) != Korv::eOk)
            continue;
        if (obj->isErased() != erasing)
            obj->erase(erasing);
        obj->close();
    }
    return Korv::eOk;
}
