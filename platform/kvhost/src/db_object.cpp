// Database objects: ids, the open state, entity data lists and dictionaries.
#include "db_internal.h"
#include "host_state.h"
#include "kvdbfiler.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

const KvDbObjectId KvDbObjectId::kNull;
const KvDbSubentId KvDbSubentId::kNull;

bool KvDbObjectId::isValid() const {
    return KvDbAccess::object(*this) != nullptr;
}

bool KvDbObjectId::isErased() const {
    KvDbObject* o = KvDbAccess::object(*this);
    return o && KvDbAccess::erased(o);
}

KvDbDatabase* KvDbObjectId::database() const {
    return KvDbAccess::database(*this);
}

KvRxClass* KvDbObjectId::objectClass() const {
    KvDbObject* o = KvDbAccess::object(*this);
    return o ? o->isA() : nullptr;
}

namespace kvdb_detail {

std::vector<std::string>& faults() {
    static auto* f = new std::vector<std::string>;
    return *f;
}

std::string describe(const KvDbObject* obj) {
    char buf[32];
    std::snprintf(buf, sizeof buf, " %X", obj->objectId().handle());
    return std::string(obj->isA()->name()) + buf;
}

void fault(const KvDbObject* obj, const std::string& what) {
    faults().push_back(describe(obj) + ": " + what);
}

} // namespace kvdb_detail

KVDB_DEFINE_ABSTRACT(KvDbObject, KvRxObject)

KvDbObject::KvDbObject() = default;
KvDbObject::~KvDbObject() {
    // A reactor told goodbye may take itself off (removeReactor) or delete itself.
    std::vector<KvDbObjectReactor*> reactors = mReactors;
    for (KvDbObjectReactor* r : reactors)
        if (std::find(mReactors.begin(), mReactors.end(), r) != mReactors.end())
            r->goodbye(this);
    kds_relrb(mXData);
}

KvDbObjectId KvDbObject::objectId() const {
    return mDb ? KvDbAccess::makeId(mDb, mHandle) : KvDbObjectId();
}

KVDB_GET(KvDbObject, KvDbObjectId, ownerId, mOwner)
KVDB_SET(KvDbObject, KvDbObjectId, setOwnerId, mOwner)

bool KvDbObject::isReadEnabled() const {
    return !mDb || mReaders > 0 || mWriter || mTransMode >= 0;
}

bool KvDbObject::isWriteEnabled() const {
    return !mDb || mWriter || mTransMode == 1;
}

void KvDbObject::assertReadEnabled() const {
    if (!isReadEnabled())
        kvdb_detail::fault(this, "read while not open");
}

Korv::ErrorStatus KvDbObject::assertWriteEnabled() const {
    if (isWriteEnabled()) {
        mModified = true;
        return Korv::eOk;
    }
    kvdb_detail::fault(this,
                       isReadEnabled() ? "written while open for read" : "written while not open");
    return Korv::eNotOpenForWrite;
}

Korv::ErrorStatus KvDbObject::close() {
    if (!mDb)
        return Korv::eNotInDatabase;
    if (mWriter) {
        KvDbAccess::closing(this);
        mWriter = false;
        KvDbAccess::closed(this);
        return Korv::eOk;
    }
    if (mReaders > 0) {
        --mReaders;
        KvDbAccess::closed(this);
        return Korv::eOk;
    }
    if (mTransMode >= 0) {
        kvdb_detail::fault(this, "closed while a transaction holds it");
        return Korv::eInvalidOpenState;
    }
    kvdb_detail::fault(this, "closed while not open");
    return Korv::eWasAlreadyClosed;
}

Korv::ErrorStatus KvDbObject::erase(bool erasing) {
    if (Korv::ErrorStatus es = assertWriteEnabled())
        return es;
    if (erasing && mErased)
        return Korv::eWasErased;
    if (!erasing && !mErased)
        return Korv::eWasNotErased;
    if (Korv::ErrorStatus es = subErase(erasing))
        return es;
    KvDbAccess::recordUndoErase(this);
    mErased = erasing;
    mEraseToggled = !mEraseToggled;
    KvDbAccess::notifyErased(this, erasing);
    return Korv::eOk;
}

Korv::ErrorStatus KvDbObject::subErase(bool) {
    return Korv::eOk;
}

void KvDbObject::dataList(KvDbDataList& out) const {
    out.name(-1, objectId());
    const KvRxClass* cls = isA();
    const char* dxf = cls->dxfName();
    out.text(0, dxf ? dxf : cls->name());
    if (!mOwner.isNull())
        out.name(330, mOwner);
    char handle[16];
    std::snprintf(handle, sizeof handle, "%X", mHandle);
    out.text(5, handle);
}

Korv::ErrorStatus KvDbObject::dwgOutFields(KvDbDwgFiler* filer) const {
    if (!filer)
        return Korv::eNullObjectPointer;
    assertReadEnabled();
    filer->writeSoftPointerId(mOwner);
    return filer->filerStatus();
}

Korv::ErrorStatus KvDbObject::dwgInFields(KvDbDwgFiler* filer) {
    if (!filer)
        return Korv::eNullObjectPointer;
    if (Korv::ErrorStatus es = assertWriteEnabled())
        return es;
    KvDbObjectId owner;
    if (filer->readSoftPointerId(&owner) == Korv::eOk)
        mOwner = owner;
    return filer->filerStatus();
}

Korv::ErrorStatus KvDbObject::dxfOutFields(KvDbDxfFiler* filer) const {
    if (!filer)
        return Korv::eNullObjectPointer;
    assertReadEnabled();
    return filer->filerStatus();
}

Korv::ErrorStatus KvDbObject::dxfInFields(KvDbDxfFiler* filer) {
    if (!filer)
        return Korv::eNullObjectPointer;
    if (Korv::ErrorStatus es = assertWriteEnabled())
        return es;
    return filer->filerStatus();
}

Korv::ErrorStatus KvDbAccess::open(KvDbObject* o, KvDb::OpenMode mode, bool openErased) {
    if (o->mErased && !openErased)
        return Korv::eWasErased;
    switch (mode) {
    case KvDb::kForRead:
        if (o->mWriter || o->mTransMode == 1)
            return Korv::eWasOpenForWrite;
        if (o->mReaders >= 256)
            return Korv::eAtMaxReaders;
        ++o->mReaders;
        return Korv::eOk;
    case KvDb::kForWrite:
        if (o->mWriter || o->mTransMode == 1)
            return Korv::eWasOpenForWrite;
        if (o->mReaders > 0 || o->mTransMode == 0)
            return Korv::eWasOpenForRead;
        o->mWriter = true;
        return Korv::eOk;
    default:
        return Korv::eInvalidInput;
    }
}

void KvDbAccess::setErased(KvDbObject* obj, bool erased) {
    if (obj->subErase(erased) == Korv::eOk)
        obj->mErased = erased;
}

Korv::ErrorStatus kvdbOpenObject(KvDbObject*& obj, KvDbObjectId id, KvDb::OpenMode mode,
                                 bool openErased) {
    obj = nullptr;
    if (id.isNull())
        return Korv::eNullObjectId;
    KvDbObject* o = KvDbAccess::object(id);
    if (!o)
        return Korv::eUnknownHandle;
    Korv::ErrorStatus es = KvDbAccess::open(o, mode, openErased);
    if (es == Korv::eOk)
        obj = o;
    return es;
}

// Entity data lists.

KvDbDataList::~KvDbDataList() {
    kds_relrb(mHead);
}

resbuf* KvDbDataList::append(int code) {
    resbuf* rb = kds_newrb(code);
    *mTail = rb;
    mTail = &rb->rbnext;
    return rb;
}

void KvDbDataList::name(int code, KvDbObjectId id) {
    resbuf* rb = append(code);
    kds_name n = {0, 0};
    if (!id.isNull())
        kvdbGetKdsName(n, id);
    rb->resval.rlname[0] = n[0];
    rb->resval.rlname[1] = n[1];
}

void KvDbDataList::text(int code, const std::string& s) {
    resbuf* rb = append(code);
    rb->resval.rstring = static_cast<char*>(std::malloc(s.size() + 1));
    std::memcpy(rb->resval.rstring, s.c_str(), s.size() + 1);
}

void KvDbDataList::point(int code, const KvGePoint3d& p) {
    resbuf* rb = append(code);
    rb->resval.rpoint[0] = p.x;
    rb->resval.rpoint[1] = p.y;
    rb->resval.rpoint[2] = p.z;
}

void KvDbDataList::real(int code, double v) {
    append(code)->resval.rreal = v;
}
void KvDbDataList::i16(int code, int v) {
    append(code)->resval.rint = static_cast<int16_t>(v);
}
void KvDbDataList::i32(int code, int32_t v) {
    append(code)->resval.rlong = v;
}

resbuf* KvDbDataList::release() {
    resbuf* head = mHead;
    mHead = nullptr;
    mTail = &mHead;
    return head;
}

// Dictionaries.

KVDB_DEFINE_CONCRETE(KvDbDictionary, KvDbObject, "DICTIONARY")

KvDbDictionary::KvDbDictionary() = default;

namespace {

bool sameKey(const std::string& a, const char* b) {
    return korvsim::detail::upper(a) == korvsim::detail::upper(b ? b : "");
}

} // namespace

std::vector<std::pair<std::string, KvDbObjectId>> KvDbDictionary::live() const {
    std::vector<std::pair<std::string, KvDbObjectId>> out;
    for (const auto& e : mEntries) {
        KvDbObject* o = KvDbAccess::object(e.second);
        if (o && !KvDbAccess::erased(o))
            out.push_back(e);
    }
    return out;
}

Korv::ErrorStatus KvDbDictionary::getAt(const char* key, KvDbObjectId& id) const {
    assertReadEnabled();
    for (const auto& e : live())
        if (sameKey(e.first, key)) {
            id = e.second;
            return Korv::eOk;
        }
    return Korv::eKeyNotFound;
}

Korv::ErrorStatus KvDbDictionary::getAt(const char* key, KvDbObject*& obj,
                                        KvDb::OpenMode mode) const {
    obj = nullptr;
    KvDbObjectId id;
    if (Korv::ErrorStatus es = getAt(key, id))
        return es;
    return kvdbOpenObject(obj, id, mode);
}

bool KvDbDictionary::has(const char* key) const {
    KvDbObjectId id;
    return getAt(key, id) == Korv::eOk;
}

bool KvDbDictionary::has(KvDbObjectId id) const {
    assertReadEnabled();
    for (const auto& e : live())
        if (e.second == id)
            return true;
    return false;
}

Korv::ErrorStatus KvDbDictionary::nameAt(KvDbObjectId id, char*& name) const {
    assertReadEnabled();
    for (const auto& e : live())
        if (e.second == id) {
            name = static_cast<char*>(std::malloc(e.first.size() + 1));
            std::memcpy(name, e.first.c_str(), e.first.size() + 1);
            return Korv::eOk;
        }
    return Korv::eKeyNotFound;
}

Korv::ErrorStatus KvDbDictionary::setAt(const char* key, KvDbObject* obj, KvDbObjectId& newId) {
    if (Korv::ErrorStatus es = assertWriteEnabled())
        return es;
    if (!key || !*key)
        return Korv::eInvalidKey;
    if (!obj)
        return Korv::eNullObjectPointer;
    if (!database())
        return Korv::eNotInDatabase;
    if (obj->database() && obj->database() != database())
        return Korv::eAlreadyInDb;
    if (obj->database() && !KvDbAccess::owner(obj).isNull() && KvDbAccess::owner(obj) != objectId())
        return Korv::eAlreadyInDb;
    if (!obj->database())
        KvDbAccess::add(database(), obj, objectId());
    else
        KvDbAccess::setOwner(obj, objectId());
    newId = obj->objectId();
    for (auto& e : mEntries)
        if (sameKey(e.first, key)) {
            KvDbObject* old = KvDbAccess::object(e.second);
            if (old && old != obj && !KvDbAccess::erased(old))
                KvDbAccess::setErased(old, true);
            e = {key, newId};
            ++mChanges;
            return Korv::eOk;
        }
    mEntries.emplace_back(key, newId);
    ++mChanges;
    return Korv::eOk;
}

Korv::ErrorStatus KvDbDictionary::remove(const char* key) {
    KvDbObjectId id;
    return remove(key, id);
}

Korv::ErrorStatus KvDbDictionary::remove(const char* key, KvDbObjectId& removedId) {
    if (Korv::ErrorStatus es = assertWriteEnabled())
        return es;
    for (auto it = mEntries.begin(); it != mEntries.end(); ++it) {
        KvDbObject* o = KvDbAccess::object(it->second);
        if (!o || KvDbAccess::erased(o) || !sameKey(it->first, key))
            continue;
        removedId = it->second;
        KvDbAccess::setOwner(o, KvDbObjectId());
        mEntries.erase(it);
        ++mChanges;
        return Korv::eOk;
    }
    return Korv::eKeyNotFound;
}

Korv::ErrorStatus KvDbDictionary::remove(KvDbObjectId id) {
    if (Korv::ErrorStatus es = assertWriteEnabled())
        return es;
    for (auto it = mEntries.begin(); it != mEntries.end(); ++it) {
        if (it->second != id)
            continue;
        if (KvDbObject* o = KvDbAccess::object(id))
            KvDbAccess::setOwner(o, KvDbObjectId());
        mEntries.erase(it);
        ++mChanges;
        return Korv::eOk;
    }
    return Korv::eKeyNotFound;
}

uint32_t KvDbDictionary::numEntries() const {
    assertReadEnabled();
    return static_cast<uint32_t>(live().size());
}

KvDbDictionaryIterator* KvDbDictionary::newIterator() const {
    assertReadEnabled();
    return new KvDbDictionaryIterator(live(), objectId(), mChanges);
}

void KvDbDictionary::dataList(KvDbDataList& out) const {
    KvDbObject::dataList(out);
    for (const auto& e : live()) {
        out.text(3, e.first);
        out.name(350, e.second);
    }
}

Korv::ErrorStatus KvDbDictionary::subErase(bool erasing) {
    for (const auto& e : mEntries)
        if (KvDbObject* o = KvDbAccess::object(e.second))
            if (KvDbAccess::owner(o) == objectId() && KvDbAccess::erased(o) != erasing)
                KvDbAccess::setErased(o, erasing);
    return Korv::eOk;
}

void KvDbDictionaryIterator::checkUnchanged() const {
    auto* dict = static_cast<const KvDbDictionary*>(KvDbAccess::object(mDictionary));
    if (dict && dict->mChanges != mChanges)
        kvdb_detail::fault(dict, "dictionary changed while an iterator walked it");
}

const char* KvDbDictionaryIterator::name() const {
    return done() ? nullptr : mEntries[mPos].first.c_str();
}

KvDbObjectId KvDbDictionaryIterator::objectId() const {
    return done() ? KvDbObjectId() : mEntries[mPos].second;
}

Korv::ErrorStatus KvDbDictionaryIterator::getObject(KvDbObject*& obj, KvDb::OpenMode mode) const {
    checkUnchanged();
    obj = nullptr;
    if (done())
        return Korv::eInvalidIndex;
    return kvdbOpenObject(obj, mEntries[mPos].second, mode);
}

bool KvDbDictionaryIterator::next() {
    checkUnchanged();
    if (!done())
        ++mPos;
    return !done();
}
