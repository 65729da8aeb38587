// Drawings: the live drawings, the current one, their built-in objects and entity names.
#include "db_internal.h"
#include "host_state.h"

namespace kvdb_detail {

std::map<uint32_t, KvDbDatabase*>& drawings() {
    static auto* d = new std::map<uint32_t, KvDbDatabase*>;
    return *d;
}

namespace {

KvDbDatabase*& current() {
    static KvDbDatabase* cur = nullptr;
    return cur;
}

uint32_t& lastSerial() {
    static uint32_t serial = 0;
    return serial;
}

} // namespace

void newCurrentDrawing() {
    delete current();
    current() = nullptr;
    current() = new KvDbDatabase;
}

void registerClasses() {
    KvRxClass* (*const all[])() = {
        &KvDbObject::desc,
        &KvDbDictionary::desc,
        &KvDbGroup::desc,
        &KvDbSymbolTable::desc,
        &KvDbBlockTable::desc,
        &KvDbLayerTable::desc,
        &KvDbLinetypeTable::desc,
        &KvDbSymbolTableRecord::desc,
        &KvDbBlockTableRecord::desc,
        &KvDbLayerTableRecord::desc,
        &KvDbLinetypeTableRecord::desc,
        &KvDbEntity::desc,
        &KvDbCurve::desc,
        &KvDbLine::desc,
        &KvDbPoint::desc,
        &KvDbCircle::desc,
        &KvDbArc::desc,
        &KvDbEllipse::desc,
        &KvDbSpline::desc,
        &KvDbRay::desc,
        &KvDbXline::desc,
        &KvDb2dPolyline::desc,
        &KvDb3dPolyline::desc,
        &KvDb2dVertex::desc,
        &KvDb3dPolylineVertex::desc,
        &KvDbSequenceEnd::desc,
        &KvDbPolyline::desc,
        &KvDbBlockReference::desc,
        &KvDb3dSolid::desc,
        &KvDbBody::desc,
        &KvDbRegion::desc,
        &KvDbDatabase::desc,
        &KvDbTransaction::desc,
        &KvDbTransactionManager::desc,
    };
    for (auto d : all)
        d();
}

std::vector<std::string> openObjects() {
    std::vector<std::string> out;
    for (const auto& d : drawings())
        for (const auto& o : KvDbAccess::objects(d.second).byHandle) {
            if (!o || !KvDbAccess::isOpen(o.get()))
                continue;
            std::string s = describe(o.get());
            if (KvDbAccess::writer(o.get()))
                s += " open for write";
            else if (int n = KvDbAccess::readers(o.get()))
                s += " open for read" + (n > 1 ? " (" + std::to_string(n) + " times)" : "");
            if (KvDbAccess::transMode(o.get()) >= 0)
                s += " held by a transaction";
            out.push_back(s);
        }
    return out;
}

} // namespace kvdb_detail

using kvdb_detail::drawings;

KvDbDatabase* kvdbCurDwg() {
    return korvsim::drawingOpen() ? kvdb_detail::current() : nullptr;
}

KvDbTransactionManager* kvdbTransactionManager() {
    KvDbDatabase* db = kvdbCurDwg();
    return db ? db->transactionManager() : nullptr;
}

KvDbDatabase* KvDbAccess::database(KvDbObjectId id) {
    auto it = drawings().find(id.mDwg);
    return it == drawings().end() ? nullptr : it->second;
}

KvDbObject* KvDbAccess::object(KvDbObjectId id) {
    if (id.isNull())
        return nullptr;
    KvDbDatabase* db = database(id);
    if (!db)
        return nullptr;
    const auto& table = db->mObjects->byHandle;
    return id.mHandle < table.size() ? table[id.mHandle].get() : nullptr;
}

KvDbObjectId KvDbAccess::add(KvDbDatabase* db, KvDbObject* obj, KvDbObjectId owner,
                             uint32_t handle) {
    KvDbDatabase::Objects& objs = *db->mObjects;
    if (handle == 0)
        handle = objs.next++;
    if (objs.byHandle.size() <= handle)
        objs.byHandle.resize(handle + 1);
    objs.byHandle[handle].reset(obj);
    obj->mDb = db;
    obj->mHandle = handle;
    obj->mOwner = owner;
    obj->mWriter = true;
    KvDbObjectId id = makeId(db, handle);
    if (auto* pl = dynamic_cast<KvDbVertexPolyline*>(obj)) {
        auto* end = new KvDbSequenceEnd;
        end->mLayer = pl->mLayer;
        pl->mSeqEnd = add(db, end, id);
        end->mWriter = false;
    }
    return id;
}

const std::vector<KvDbObjectId>* KvDbAccess::idList(KvDbObjectId container) {
    KvDbObject* o = object(container);
    if (auto* t = KvDbSymbolTable::cast(o))
        return &t->mRecords;
    if (auto* r = KvDbBlockTableRecord::cast(o))
        return &r->mEntities;
    if (auto* p = dynamic_cast<KvDbVertexPolyline*>(o))
        return &p->mVertices;
    return nullptr;
}

std::string KvDbAccess::recordName(KvDbObjectId record) {
    auto* rec = objectAs<KvDbSymbolTableRecord>(record);
    return rec ? rec->mName : std::string();
}

KvDbObjectId KvDbAccess::blockOf(KvDbObjectId entity) {
    KvDbObject* o = object(entity);
    while (o && !KvDbBlockTableRecord::cast(o)) {
        if (!KvDbEntity::cast(o))
            return KvDbObjectId();
        o = object(o->mOwner);
    }
    return o ? o->objectId() : KvDbObjectId();
}

KVRX_DEFINE_MEMBERS(KvDbDatabase, KvRxObject)

namespace {

template <typename T>
KvDbObjectId addBuiltin(KvDbDatabase* db, uint32_t& handle, T* obj, KvDbObjectId owner) {
    KvDbObjectId id = KvDbAccess::add(db, obj, owner, handle++);
    obj->close();
    return id;
}

template <typename R>
KvDbObjectId addRecord(KvDbDatabase* db, uint32_t& handle, KvDbObjectId table, const char* name,
                       R* rec) {
    rec->setName(name);
    KvDbObjectId id = addBuiltin(db, handle, rec, table);
    KvDbAccess::records(KvDbAccess::objectAs<KvDbSymbolTable>(table)).push_back(id);
    return id;
}

} // namespace

KvDbDatabase::KvDbDatabase() : mObjects(new Objects), mTrans(new KvDbTransactionManager(this)) {
    kvdb_detail::registerClasses();
    mSerial = ++kvdb_detail::lastSerial();
    drawings()[mSerial] = this;
    Objects& o = *mObjects;
    uint32_t h = 1;
    o.blockTable = addBuiltin(this, h, new KvDbBlockTable, KvDbObjectId());
    o.layerTable = addBuiltin(this, h, new KvDbLayerTable, KvDbObjectId());
    o.linetypeTable = addBuiltin(this, h, new KvDbLinetypeTable, KvDbObjectId());
    o.nod = addBuiltin(this, h, new KvDbDictionary, KvDbObjectId());
    o.groupDict = addBuiltin(this, h, new KvDbDictionary, o.nod);
    auto* nod = KvDbAccess::objectAs<KvDbDictionary>(o.nod);
    KvDbAccess::open(nod, KvDb::kForWrite, false);
    KvDbObjectId filed;
    nod->setAt("KV_GROUP", KvDbAccess::object(o.groupDict), filed);
    nod->close();
    o.layer0 = addRecord(this, h, o.layerTable, "0", new KvDbLayerTableRecord);
    o.ltByBlock = addRecord(this, h, o.linetypeTable, "BYBLOCK", new KvDbLinetypeTableRecord);
    o.ltByLayer = addRecord(this, h, o.linetypeTable, "BYLAYER", new KvDbLinetypeTableRecord);
    o.ltContinuous = addRecord(this, h, o.linetypeTable, "CONTINUOUS", new KvDbLinetypeTableRecord);
    o.modelSpace = addRecord(this, h, o.blockTable, "*MODEL_SPACE", new KvDbBlockTableRecord);
    o.paperSpace = addRecord(this, h, o.blockTable, "*PAPER_SPACE", new KvDbBlockTableRecord);
}

KvDbDatabase::~KvDbDatabase() {
    drawings().erase(mSerial);
    if (kvdb_detail::current() == this)
        kvdb_detail::current() = nullptr;
    mTrans.reset();
}

KvDbObjectId KvDbDatabase::blockTableId() const {
    return mObjects->blockTable;
}
KvDbObjectId KvDbDatabase::layerTableId() const {
    return mObjects->layerTable;
}
KvDbObjectId KvDbDatabase::linetypeTableId() const {
    return mObjects->linetypeTable;
}
KvDbObjectId KvDbDatabase::namedObjectsDictionaryId() const {
    return mObjects->nod;
}
KvDbObjectId KvDbDatabase::groupDictionaryId() const {
    return mObjects->groupDict;
}

KvDbObjectId KvDbDatabase::currentSpaceId() const {
    bool paper = korvsim::sysVarInt("TILEMODE") == 0 && korvsim::sysVarInt("CVPORT") == 1;
    return paper ? mObjects->paperSpace : mObjects->modelSpace;
}

KvDbObjectId KvDbDatabase::clayer() const {
    std::string name = korvsim::sysVarStr("CLAYER");
    auto* table = KvDbAccess::objectAs<KvDbSymbolTable>(mObjects->layerTable);
    for (KvDbObjectId id : KvDbAccess::records(table)) {
        KvDbObject* rec = KvDbAccess::object(id);
        if (rec && !KvDbAccess::erased(rec) &&
            korvsim::detail::upper(KvDbAccess::recordName(id)) == korvsim::detail::upper(name))
            return id;
    }
    return mObjects->layer0;
}

int korvsim::detail::layerState(const std::string& name) {
    KvDbDatabase* db = kvdbCurDwg();
    if (!db)
        return -1;
    auto* table = KvDbAccess::objectAs<KvDbSymbolTable>(KvDbAccess::objects(db).layerTable);
    for (KvDbObjectId id : KvDbAccess::records(table)) {
        KvDbObject* rec = KvDbAccess::object(id);
        if (rec && !KvDbAccess::erased(rec) &&
            korvsim::detail::upper(KvDbAccess::recordName(id)) == korvsim::detail::upper(name)) {
            auto* layer = static_cast<KvDbLayerTableRecord*>(rec);
            return layer->isFrozen() ? 1 : 0;
        }
    }
    return -1;
}

namespace {

template <typename T> Korv::ErrorStatus openAs(T*& out, KvDbObjectId id, KvDb::OpenMode mode) {
    return kvdbOpenObject(out, id, mode);
}

} // namespace

Korv::ErrorStatus KvDbDatabase::getBlockTable(KvDbBlockTable*& table, KvDb::OpenMode mode) {
    return openAs(table, mObjects->blockTable, mode);
}

Korv::ErrorStatus KvDbDatabase::getLayerTable(KvDbLayerTable*& table, KvDb::OpenMode mode) {
    return openAs(table, mObjects->layerTable, mode);
}

Korv::ErrorStatus KvDbDatabase::getLinetypeTable(KvDbLinetypeTable*& table, KvDb::OpenMode mode) {
    return openAs(table, mObjects->linetypeTable, mode);
}

Korv::ErrorStatus KvDbDatabase::getNamedObjectsDictionary(KvDbDictionary*& dict,
                                                          KvDb::OpenMode mode) {
    return openAs(dict, mObjects->nod, mode);
}

Korv::ErrorStatus KvDbDatabase::getGroupDictionary(KvDbDictionary*& dict, KvDb::OpenMode mode) {
    return openAs(dict, mObjects->groupDict, mode);
}

Korv::ErrorStatus KvDbDatabase::addKvDbObject(KvDbObjectId& id, KvDbObject* obj) {
    if (!obj)
        return Korv::eNullObjectPointer;
    if (obj->database())
        return Korv::eAlreadyInDb;
    id = KvDbAccess::add(this, obj, KvDbObjectId());
    return Korv::eOk;
}

KvDbObjectIdArray KvDbDatabase::objectIds() const {
    KvDbObjectIdArray out;
    const auto& byHandle = mObjects->byHandle;
    for (uint32_t h = 1; h < byHandle.size(); ++h)
        if (byHandle[h])
            out.append(KvDbAccess::makeId(this, h));
    return out;
}

Korv::ErrorStatus kvdbGetObjectId(KvDbObjectId& id, const kds_name name) {
    if (!name || name[0] <= 0 || name[1] <= 0 || name[0] > 0xFFFFFFFFL || name[1] > 0xFFFFFFFFL)
        return Korv::eInvalidAdsName;
    auto it = drawings().find(static_cast<uint32_t>(name[1]));
    if (it == drawings().end())
        return Korv::eInvalidAdsName;
    KvDbObjectId found = KvDbAccess::makeId(it->second, static_cast<uint32_t>(name[0]));
    if (!KvDbAccess::object(found))
        return Korv::eInvalidAdsName;
    id = found;
    return Korv::eOk;
}

Korv::ErrorStatus kvdbGetKdsName(kds_name& name, KvDbObjectId id) {
    if (id.isNull())
        return Korv::eNullObjectId;
    if (!KvDbAccess::object(id))
        return Korv::eUnknownHandle;
    name[0] = static_cast<long>(id.handle());
    name[1] = static_cast<long>(KvDbAccess::dwgOf(id));
    return Korv::eOk;
}
