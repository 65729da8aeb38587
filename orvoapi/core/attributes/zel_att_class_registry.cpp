#include "zel_att_class_registry.h"

#include "kvdb.h"
#include "kvdbtrans.h"
#include "zel_att_class_record.h"
#include "zel_att_text.h"
#include "zel_inst_att_imp.h"

#include <istream>
#include <new>
#include <ostream>
#include <string>

namespace {

bool sameName(const char* a, const char* b) {
    if (!a || !b)
        return false;
    for (; *a && *b; ++a, ++b) {
        char ca = *a >= 'A' && *a <= 'Z' ? char(*a - 'A' + 'a') : *a;
        char cb = *b >= 'A' && *b <= 'Z' ? char(*b - 'A' + 'a') : *b;
        if (ca != cb)
            return false;
    }
    return *a == *b;
}

bool hasControl(const char* text) {
    for (; *text; ++text)
        if (static_cast<unsigned char>(*text) < 0x20 || *text == 0x7f)
            return true;
    return false;
}

// An object for the length of a step: through the host transaction of its drawing when one
// runs (held until it ends), else opened and closed again.
class Opened {
public:
    Opened(KvDbObjectId id, KvDb::OpenMode mode, bool openErased = false) {
        KvDbDatabase* db = id.database();
        KvDbTransactionManager* tm = db ? db->transactionManager() : nullptr;
        if (tm && tm->numActiveTransactions() > 0) {
            if (tm->getObject(mObj, id, mode, openErased) != Korv::eOk)
                mObj = nullptr;
        } else if (kvdbOpenObject(mObj, id, mode, openErased) == Korv::eOk) {
            mClose = true;
        } else {
            mObj = nullptr;
        }
    }
    ~Opened() {
        if (mClose)
            mObj->close();
    }
    Opened(const Opened&) = delete;
    Opened& operator=(const Opened&) = delete;
    KvDbObject* get() const { return mObj; }
    ZelInstAttClassRecord* record() const { return ZelInstAttClassRecord::cast(mObj); }

private:
    KvDbObject* mObj = nullptr;
    bool mClose = false;
};

ZelAttClassRegistry gRegistry;

} // namespace

ZelAttClassRegistry& attClassRegistry() {
    return gRegistry;
}

ZelAttClassRegistry::ZelAttClassRegistry() {
    zelSetAttRegistryLink(this);
}

ZelAttClassRegistry::~ZelAttClassRegistry() {
    mDestroying = true;
    clear();
    if (&zelAttRegistryLink() == this)
        zelSetAttRegistryLink(nullptr);
}

void ZelAttClassRegistry::clear() {
    // Unlinked first: deleting a template calls back into the list.
    std::vector<std::unique_ptr<Entry>> entries;
    entries.swap(mEntries);
    for (auto& e : entries) {
        e->record = DbRef();
        delete e->templ;
        e->templ = nullptr;
    }
}

ZelAttClassRegistry::Entry* ZelAttClassRegistry::entryOf(const char* name) {
    for (auto& e : mEntries)
        if (sameName(e->templ->name().kACharPtr(), name))
            return e.get();
    return nullptr;
}

Zel::Status ZelAttClassRegistry::findEntry(const char* name, Entry*& entry) {
    entry = entryOf(name);
    return entry ? Zel::eOk : Zel::eNotFound;
}

Zel::Status ZelAttClassRegistry::findTemplate(const char* name, ZelInstAttClassRecord*& templ) {
    Entry* e = entryOf(name);
    templ = e ? e->templ : nullptr;
    return e ? Zel::eOk : Zel::eNotFound;
}

Zel::Status ZelAttClassRegistry::addEntry(ZelInstAttClassRecord* templ,
                                          const ZelInstAttClassRecord* record) {
    if (!templ)
        return Zel::eBadArgument;
    if (entryOf(templ->name().kACharPtr()))
        return Zel::eAlreadyDefined;
    std::unique_ptr<Entry> e(new (std::nothrow) Entry);
    if (!e)
        return Zel::eOutOfMemory;
    e->templ = templ;
    if (record)
        e->record = DbRef(record->objectId());
    mEntries.push_back(std::move(e));
    return Zel::eOk;
}

Zel::Status ZelAttClassRegistry::removeEntry(Entry* entry) {
    for (auto it = mEntries.begin(); it != mEntries.end(); ++it) {
        if (it->get() != entry)
            continue;
        std::unique_ptr<Entry> gone = std::move(*it);
        mEntries.erase(it);
        delete gone->templ;
        return Zel::eOk;
    }
    return Zel::eNotFound;
}

Zel::Status ZelAttClassRegistry::clearDbRecord(const char* name) {
    Entry* e = entryOf(name);
    if (!e)
        return Zel::eNotFound;
    e->record = DbRef();
    return Zel::eOk;
}

Zel::Status ZelAttClassRegistry::registerDbRecord(ZelInstAttClassRecord* record) {
    if (!record)
        return Zel::eBadArgument;
    if (Entry* e = entryOf(record->name().kACharPtr()))
        removeEntry(e);
    auto* templ = new (std::nothrow) ZelInstAttClassRecord;
    if (!templ)
        return Zel::eOutOfMemory;
    Zel::Status st = templ->copyDefinition(*record);
    if (st == Zel::eOk)
        st = addEntry(templ, record);
    if (st != Zel::eOk)
        delete templ;
    return st;
}

Zel::Status ZelAttClassRegistry::detachRecord(ZelInstAttClassRecord* record) {
    if (mDestroying || !record)
        return Zel::eOk;
    Entry* e = entryOf(record->name().kACharPtr());
    if (!e)
        return Zel::eNotFound;
    // A duplicate or a template going away leaves the drawing's record named.
    KvDbObjectId id = record->database() ? record->objectId() : KvDbObjectId();
    if (!id.isNull() && e->record.objectId() == id)
        e->record = DbRef();
    return Zel::eOk;
}

Zel::Status ZelAttClassRegistry::attachRecord(ZelInstAttClassRecord* record) {
    if (mDestroying || !record)
        return Zel::eOk;
    if (record->database() && record->database() == kvdbCurDwg())
        return registerDbRecord(record);
    auto* templ = new (std::nothrow) ZelInstAttClassRecord;
    if (!templ)
        return Zel::eOutOfMemory;
    Zel::Status st = templ->copyDefinition(*record);
    if (st == Zel::eOk)
        st = addEntry(templ, nullptr);
    if (st != Zel::eOk)
        delete templ;
    return st;
}

ZelInstAttClassRecord* ZelAttClassRegistry::yield(const Entry& entry, bool erasedToo) const {
    if (entry.record.isNull())
        return nullptr;
    Opened obj(entry.record.objectId(), KvDb::kForRead, erasedToo);
    // The drawing owns it: the pointer outlives the open.
    return obj.record();
}

Zel::Status ZelAttClassRegistry::newDbRecord(Entry& entry, ZelInstAttClassRecord*& made) {
    made = nullptr;
    auto* rec = new (std::nothrow) ZelInstAttClassRecord;
    if (!rec)
        return Zel::eOutOfMemory;
    if (Zel::Status st = rec->copyDefinition(*entry.templ)) {
        delete rec;
        return st;
    }
    if (!rec->addToDatabase(1)) {
        delete rec;
        return Zel::eFailure;
    }
    entry.record = DbRef(rec->objectId());
    made = rec; // open for write
    return Zel::eOk;
}

Zel::Status ZelAttClassRegistry::getDbRecord(ZelInstAttClassRecord* record,
                                             ZelInstAttClassRecord*& dbRecord) {
    dbRecord = nullptr;
    if (!record)
        return Zel::eBadArgument;
    Entry* e = entryOf(record->name().kACharPtr());
    if (!e)
        return Zel::eNotFound;
    if (ZelInstAttClassRecord* found = yield(*e, false)) {
        dbRecord = found;
        return Zel::eOk;
    }
    ZelInstAttClassRecord* rec = nullptr;
    if (Zel::Status st = newDbRecord(*e, rec))
        return st;
    Zel::Status st = rec->copyValues(*record);
    rec->close();
    dbRecord = rec;
    return st;
}

Zel::Status ZelAttClassRegistry::numClasses(int& count) const {
    count = static_cast<int>(mEntries.size());
    return Zel::eOk;
}

Zel::Status ZelAttClassRegistry::getClassNames(int& count, const char**& names) const {
    count = 0;
    names = nullptr;
    if (mEntries.empty())
        return Zel::eOk;
    names = new (std::nothrow) const char*[mEntries.size()];
    if (!names)
        return Zel::eOutOfMemory;
    for (const auto& e : mEntries)
        names[count++] = e->templ->name().kACharPtr();
    return Zel::eOk;
}

Zel::Status ZelAttClassRegistry::defineClass(const char* name, int count,
                                             const ZelAttFieldDesc* descriptors) {
    if (!name || count <= 0 || !descriptors || hasControl(name))
        return Zel::eBadArgument;
    for (int i = 0; i < count; ++i) {
        const ZelAttFieldDesc& d = descriptors[i];
        if (!d.name || !d.text || hasControl(d.name) || hasControl(d.text) ||
            d.type < ZelAtt::kShort || d.type > ZelAtt::kCharArray)
            return Zel::eBadArgument;
    }
    auto* templ = new (std::nothrow) ZelInstAttClassRecord;
    if (!templ)
        return Zel::eOutOfMemory;
    Zel::Status st = templ->setDefinition(name, count, descriptors);
    if (st == Zel::eOk)
        st = addEntry(templ, nullptr);
    if (st != Zel::eOk)
        delete templ;
    return st;
}

Zel::Status ZelAttClassRegistry::undefineClass(const char* name) {
    if (!name)
        return Zel::eBadArgument;
    Entry* e = entryOf(name);
    if (!e)
        return Zel::eNotFound;
    if (yield(*e, false))
        return Zel::eInUse;
    return removeEntry(e);
}

Zel::Status ZelAttClassRegistry::getClassFields(const char* name, int& count,
                                                ZelAttFieldDesc*& descriptors) {
    count = 0;
    descriptors = nullptr;
    if (!name)
        return Zel::eBadArgument;
    Entry* e = entryOf(name);
    if (!e)
        return Zel::eNotFound;
    int n = e->templ->fieldCount();
    if (n == 0)
        return Zel::eOk;
    descriptors = new (std::nothrow) ZelAttFieldDesc[n];
    if (!descriptors)
        return Zel::eOutOfMemory;
    for (int i = 0; i < n; ++i)
        descriptors[i] = e->templ->fields()[i];
    count = n;
    return Zel::eOk;
}

Zel::Status ZelAttClassRegistry::makeInstAtt(const char* name, ZelInstAtt*& instance) {
    instance = nullptr;
    if (!name)
        return Zel::eBadArgument;
    Entry* e = entryOf(name);
    if (!e)
        return Zel::eNotFound;

    KvDbObjectId recordId;
    if (ZelInstAttClassRecord* rec = yield(*e, true)) {
        recordId = rec->objectId();
        if (rec->isErased() || rec->isEraseStatusToggled()) {
            Opened w(recordId, KvDb::kForWrite, true);
            if (w.get() && w.get()->isErased())
                w.get()->erase(false);
        }
        // The unerase may have re-registered the class: the entry is found again.
        e = entryOf(name);
    } else {
        ZelInstAttClassRecord* made = nullptr;
        if (Zel::Status st = newDbRecord(*e, made))
            return st;
        recordId = made->objectId();
        made->close();
    }

    ZelInstAttImp* inst = nullptr;
    {
        Opened rec(recordId, KvDb::kForRead);
        if (!rec.record())
            return Zel::eNotFound;
        inst = new (std::nothrow) ZelInstAttImp(rec.record());
    }
    if (!inst)
        return Zel::eOutOfMemory;
    if (Zel::Status st = inst->initValues()) {
        delete inst;
        return st;
    }

    auto count = [&](int by) {
        Opened w(recordId, KvDb::kForWrite);
        if (ZelInstAttClassRecord* rec = w.record())
            rec->setInstanceCount(rec->instanceCount() + by);
    };
    count(+1);
    KvDbObjectId id;
    KvDbDatabase* db = kvdbCurDwg();
    if (!db || db->addKvDbObject(id, inst) != Korv::eOk) {
        // Not in a drawing: it is still ours, and the record never counted it.
        delete inst;
        count(-1);
        return Zel::eFailure;
    }
    inst->close();
    KvDbObject* obj = nullptr;
    if (kvdbOpenObject(obj, DbRef(id).objectId(), KvDb::kForRead) != Korv::eOk)
        return Zel::eFailure;
    instance = ZelInstAttImp::cast(obj);
    return Zel::eOk;
}

Zel::Status ZelAttClassRegistry::writeClasses(std::ostream& out) const {
    for (const auto& e : mEntries)
        if (Zel::Status st = e->templ->writeDefinition(out))
            return st;
    return Zel::eOk;
}

Zel::Status ZelAttClassRegistry::readClasses(std::istream& in) {
    long classes = 0;
    if (!zelAttReadCount(in, classes))
        return Zel::eBadFormat;
    Zel::Status st = Zel::eOk;
    for (long i = 0; i < classes && st == Zel::eOk; ++i) {
        auto* templ = new (std::nothrow) ZelInstAttClassRecord;
        if (!templ)
            return Zel::eOutOfMemory;
        st = templ->readDefinition(in);
        if (st == Zel::eOk)
            st = addEntry(templ, nullptr);
        if (st != Zel::eOk)
            delete templ;
        // A class known already stays as it is.
        if (st == Zel::eAlreadyDefined)
            st = Zel::eOk;
    }
    return st;
}
