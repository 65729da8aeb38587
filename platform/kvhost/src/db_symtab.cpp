// Symbol tables, their records and the walks over tables and block records.
#include "db_internal.h"
#include "host_state.h"

namespace {

// Case does not count, so "Walls" and "WALLS" are the same name. A null b compares as an empty
// string.
bool sameName(const std::string& a, const char* b) {
    return korvsim::detail::upper(a) == korvsim::detail::upper(b ? b : "");
}

} // namespace

KVDB_DEFINE_ABSTRACT(KvDbSymbolTableRecord, KvDbObject)
KVDB_DEFINE_CONCRETE(KvDbBlockTableRecord, KvDbSymbolTableRecord, "BLOCK_RECORD")
KVDB_DEFINE_CONCRETE(KvDbLayerTableRecord, KvDbSymbolTableRecord, "LAYER")
KVDB_DEFINE_CONCRETE(KvDbLinetypeTableRecord, KvDbSymbolTableRecord, "LTYPE")
KVDB_DEFINE_ABSTRACT(KvDbSymbolTable, KvDbObject)
KVDB_DEFINE_CONCRETE(KvDbBlockTable, KvDbSymbolTable, "TABLE")
KVDB_DEFINE_CONCRETE(KvDbLayerTable, KvDbSymbolTable, "TABLE")
KVDB_DEFINE_CONCRETE(KvDbLinetypeTable, KvDbSymbolTable, "TABLE")

Korv::ErrorStatus KvDbSymbolTableRecord::getName(const char*& name) const {
    assertReadEnabled();
    // Points into the record's own string, so it is good only until the record is renamed or
    // destroyed. Copy it to keep it.
    name = mName.c_str();
    return Korv::eOk;
}

Korv::ErrorStatus KvDbSymbolTableRecord::setName(const char* name) {
    if (Korv::ErrorStatus es = assertWriteEnabled())
        return es;
    if (!name || !*name)
        return Korv::eInvalidSymbolTableName;
    // Only a record that already sits in a table can clash. One not yet added has no owner and is
    // checked by KvDbSymbolTable::add.
    if (auto* table = KvDbAccess::objectAs<KvDbSymbolTable>(KvDbAccess::owner(this))) {
        KvDbObjectId other = table->find(name, false);
        // Finding the record itself is no clash, so a change of case alone, "walls" to "Walls",
        // goes through. Erased records are not looked at and do not block their old names.
        if (!other.isNull() && other != objectId())
            return Korv::eDuplicateKey;
    }
    mName = name;
    return Korv::eOk;
}

void KvDbSymbolTableRecord::dataList(KvDbDataList& out) const {
    KvDbObject::dataList(out);
    out.text(2, mName);
}

KvDbBlockTableRecord::KvDbBlockTableRecord() = default;

Korv::ErrorStatus KvDbBlockTableRecord::appendKvDbEntity(KvDbEntity* ent) {
    KvDbObjectId id;
    return appendKvDbEntity(id, ent);
}

// All refusals come before the first write, so a refused entity keeps its layer and id is left
// alone.
Korv::ErrorStatus KvDbBlockTableRecord::appendKvDbEntity(KvDbObjectId& id, KvDbEntity* ent) {
    if (!ent)
        return Korv::eNullEntityPointer;
    if (Korv::ErrorStatus es = assertWriteEnabled())
        return es;
    KvDbDatabase* db = database();
    if (!db)
        return Korv::eNotInDatabase;
    if (ent->database())
        return Korv::eAlreadyInDb;
    // Vertices and sequence ends cannot stand in a block by themselves.
    if (KvDb2dVertex::cast(ent) || KvDb3dPolylineVertex::cast(ent) || KvDbSequenceEnd::cast(ent))
        return Korv::eIllegalEntityType;
    // These are references into the entity, so the assignment to layer below changes the entity
    // itself.
    KvDbObjectId& layer = KvDbAccess::layerOf(ent);
    KvDbObjectId& linetype = KvDbAccess::linetypeOf(ent);
    // A null id means not set and passes. One that is set has to come from the same database as
    // this block.
    if ((!layer.isNull() && layer.database() != db) ||
        (!linetype.isNull() && linetype.database() != db))
        return Korv::eInvalidInput;
    // An entity without a layer gets the current one of the database. A null linetype is left
    // null.
    if (layer.isNull())
        layer = db->clayer();
    // The entity joins the database with this record as its owner, and only then does its id enter
    // the list that the iterators walk.
    id = KvDbAccess::add(db, ent, objectId());
    mEntities.push_back(id);
    // Only entities added to model space or paper space are noted in made; those of other blocks
    // are not.
    if (isLayout())
        KvDbAccess::objects(db).made.push_back(id);
    return Korv::eOk;
}

Korv::ErrorStatus KvDbBlockTableRecord::newIterator(KvDbBlockTableRecordIterator*& it,
                                                    bool atBeginning, bool skipDeleted) const {
    assertReadEnabled();
    // The iterator gets the record's id, not its address, and looks the list up from there. It is
    // created with new and belongs to the caller.
    it = new KvDbBlockTableRecordIterator(objectId(), atBeginning, skipDeleted);
    return Korv::eOk;
}

KVDB_GET(KvDbBlockTableRecord, bool, isFromExternalReference, mXref)
KVDB_SET(KvDbBlockTableRecord, bool, setIsFromExternalReference, mXref)

bool KvDbBlockTableRecord::isLayout() const {
    const auto& objs = database() ? &KvDbAccess::objects(database()) : nullptr;
    // A record outside any database has no spaces to compare with and is no layout.
    return objs && (objectId() == objs->modelSpace || objectId() == objs->paperSpace);
}

KVDB_GET(KvDbBlockTableRecord, KvGePoint3d, origin, mOrigin)
KVDB_SET(KvDbBlockTableRecord, const KvGePoint3d&, setOrigin, mOrigin)

void KvDbBlockTableRecord::dataList(KvDbDataList& out) const {
    KvDbSymbolTableRecord::dataList(out);
    out.point(10, mOrigin);
    out.i16(70, mXref ? 4 : 0);
}

// Erasing a block takes its entities along, and un-erasing brings back those that are erased at
// that time, whenever that happened. Entities already in the wanted state are skipped, so they are
// not erased twice.
Korv::ErrorStatus KvDbBlockTableRecord::subErase(bool erasing) {
    for (KvDbObjectId id : mEntities)
        if (KvDbObject* o = KvDbAccess::object(id))
            if (KvDbAccess::erased(o) != erasing)
                KvDbAccess::setErased(o, erasing);
    return Korv::eOk;
}

KvDbLayerTableRecord::KvDbLayerTableRecord() = default;

KVDB_GET(KvDbLayerTableRecord, bool, isLocked, mLocked)
KVDB_SET(KvDbLayerTableRecord, bool, setIsLocked, mLocked)
KVDB_GET(KvDbLayerTableRecord, bool, isFrozen, mFrozen)
KVDB_SET(KvDbLayerTableRecord, bool, setIsFrozen, mFrozen)
KVDB_GET(KvDbLayerTableRecord, bool, isOff, mOff)
KVDB_SET(KvDbLayerTableRecord, bool, setIsOff, mOff)
KVDB_GET(KvDbLayerTableRecord, uint16_t, colorIndex, mColor)

Korv::ErrorStatus KvDbLayerTableRecord::setColorIndex(uint16_t color) {
    if (Korv::ErrorStatus es = assertWriteEnabled())
        return es;
    // 1 and 255 are the ends of the valid range; 0 and 256 are refused. Never storing 0 matters to
    // dataList, which uses the sign of the colour.
    if (color < 1 || color > 255)
        return Korv::eInvalidInput;
    mColor = color;
    return Korv::eOk;
}

void KvDbLayerTableRecord::dataList(KvDbDataList& out) const {
    KvDbSymbolTableRecord::dataList(out);
    // Two flags in one value: 1 for frozen, 4 for locked, so a layer that is both gives 5.
    out.i16(70, (mFrozen ? 1 : 0) | (mLocked ? 4 : 0));
    // Off is told by the sign: colour 7 gives 7 when on and -7 when off. The unsigned value is
    // promoted to int first, so the minus is a true negative.
    out.i16(62, mOff ? -mColor : mColor);
}

KvDbLinetypeTableRecord::KvDbLinetypeTableRecord() = default;

// Walks the records in the order they were added and returns the first match. It does not assert
// that the table is open, as setName calls it on an owner it has not opened; the public lookups
// assert before calling it.
KvDbObjectId KvDbSymbolTable::find(const char* name, bool getErased) const {
    for (KvDbObjectId id : mRecords) {
        auto* rec = KvDbAccess::objectAs<KvDbSymbolTableRecord>(id);
        if (rec && (getErased || !KvDbAccess::erased(rec)) &&
            sameName(KvDbAccess::recordName(rec), name))
            return id;
    }
    return KvDbObjectId();
}

// id is written only on success, so the caller's value survives a failed lookup.
Korv::ErrorStatus KvDbSymbolTable::getAt(const char* name, KvDbObjectId& id, bool getErased) const {
    assertReadEnabled();
    KvDbObjectId found = find(name, getErased);
    if (found.isNull())
        return Korv::eKeyNotFound;
    id = found;
    return Korv::eOk;
}

Korv::ErrorStatus KvDbSymbolTable::getAt(const char* name, KvDbSymbolTableRecord*& rec,
                                         KvDb::OpenMode mode, bool openErased) const {
    // Cleared first, so a failed lookup does not leave an old pointer in the caller's hands.
    rec = nullptr;
    KvDbObjectId id;
    if (Korv::ErrorStatus es = getAt(name, id, openErased))
        return es;
    // openErased has to go to both steps: the lookup must find the erased record and the open must
    // accept it.
    return kvdbOpenObject(rec, id, mode, openErased);
}

bool KvDbSymbolTable::has(const char* name) const {
    assertReadEnabled();
    return !find(name, false).isNull();
}

bool KvDbSymbolTable::has(KvDbObjectId id) const {
    assertReadEnabled();
    // True only for a live record of this very table; an id from another table or of an erased
    // record gives false.
    for (KvDbObjectId r : mRecords)
        if (r == id)
            return !KvDbAccess::object(id) ? false : !KvDbAccess::erased(KvDbAccess::object(id));
    return false;
}

Korv::ErrorStatus KvDbSymbolTable::add(KvDbSymbolTableRecord* rec) {
    KvDbObjectId id;
    return add(id, rec);
}

// Checks come first and nothing is written until they have passed. The record must be new to any
// database, of this table's class, and named, so setName has to be called before add.
Korv::ErrorStatus KvDbSymbolTable::add(KvDbObjectId& id, KvDbSymbolTableRecord* rec) {
    if (!rec)
        return Korv::eNullObjectPointer;
    if (Korv::ErrorStatus es = assertWriteEnabled())
        return es;
    if (!database())
        return Korv::eNotInDatabase;
    if (rec->database())
        return Korv::eAlreadyInDb;
    // recordClass is answered by each concrete table, so this one test keeps, say, a layer record
    // out of the block table.
    if (!rec->isKindOf(recordClass()))
        return Korv::eWrongObjectType;
    const std::string& name = KvDbAccess::recordName(rec);
    if (name.empty())
        return Korv::eInvalidSymbolTableName;
    // An erased record of the same name does not stand in the way, so the list can hold one name
    // twice, with one of the two erased.
    if (!find(name.c_str(), false).isNull())
        return Korv::eDuplicateKey;
    id = KvDbAccess::add(database(), rec, objectId());
    mRecords.push_back(id);
    return Korv::eOk;
}

Korv::ErrorStatus KvDbSymbolTable::newIterator(KvDbSymbolTableIterator*& it, bool atBeginning,
                                               bool skipDeleted) const {
    assertReadEnabled();
    // The caller owns the iterator. It holds the table's id and not its address.
    it = new KvDbSymbolTableIterator(objectId(), atBeginning, skipDeleted);
    return Korv::eOk;
}

void KvDbSymbolTable::dataList(KvDbDataList& out) const {
    KvDbObject::dataList(out);
    // Counts the whole list, erased records included, so it can be more than a walk that skips
    // them will show.
    out.i16(70, static_cast<int>(mRecords.size()));
}

KvDbBlockTable::KvDbBlockTable() = default;
KvRxClass* KvDbBlockTable::recordClass() const {
    return KvDbBlockTableRecord::desc();
}
KvDbLayerTable::KvDbLayerTable() = default;
KvRxClass* KvDbLayerTable::recordClass() const {
    return KvDbLayerTableRecord::desc();
}
KvDbLinetypeTable::KvDbLinetypeTable() = default;
KvRxClass* KvDbLinetypeTable::recordClass() const {
    return KvDbLinetypeTableRecord::desc();
}

namespace {

// The same two steps as the base getAt, for a typed record pointer. The call goes through the base
// class, so it takes the overload there that yields an id.
template <typename R>
Korv::ErrorStatus getTyped(const KvDbSymbolTable* table, const char* name, R*& rec,
                           KvDb::OpenMode mode, bool openErased) {
    rec = nullptr;
    KvDbObjectId id;
    if (Korv::ErrorStatus es = table->getAt(name, id, openErased))
        return es;
    return kvdbOpenObject(rec, id, mode, openErased);
}

} // namespace

Korv::ErrorStatus KvDbBlockTable::getAt(const char* name, KvDbBlockTableRecord*& rec,
                                        KvDb::OpenMode mode, bool openErased) const {
    return getTyped(this, name, rec, mode, openErased);
}

Korv::ErrorStatus KvDbLayerTable::getAt(const char* name, KvDbLayerTableRecord*& rec,
                                        KvDb::OpenMode mode, bool openErased) const {
    return getTyped(this, name, rec, mode, openErased);
}

Korv::ErrorStatus KvDbLinetypeTable::getAt(const char* name, KvDbLinetypeTableRecord*& rec,
                                           KvDb::OpenMode mode, bool openErased) const {
    return getTyped(this, name, rec, mode, openErased);
}

Korv::ErrorStatus KvDbBlockTable::newIterator(KvDbBlockTableIterator*& it, bool atBeginning,
                                              bool skipDeleted) const {
    assertReadEnabled();
    it = new KvDbBlockTableIterator(objectId(), atBeginning, skipDeleted);
    return Korv::eOk;
}

Korv::ErrorStatus KvDbLayerTable::newIterator(KvDbLayerTableIterator*& it, bool atBeginning,
                                              bool skipDeleted) const {
    assertReadEnabled();
    it = new KvDbLayerTableIterator(objectId(), atBeginning, skipDeleted);
    return Korv::eOk;
}

Korv::ErrorStatus KvDbLinetypeTable::newIterator(KvDbLinetypeTableIterator*& it, bool atBeginning,
                                                 bool skipDeleted) const {
    assertReadEnabled();
    it = new KvDbLinetypeTableIterator(objectId(), atBeginning, skipDeleted);
    return Korv::eOk;
}

// Walks.

KvDbIdWalker::KvDbIdWalker(KvDbObjectId container, bool atBeginning, bool skipDeleted)
    : mContainer(container) {
    start(atBeginning, skipDeleted);
}

// Looked up anew on each call and never kept: records or entities added during a walk can make the
// vector move, and a stored pointer would then dangle. Null means the container has no list.
const std::vector<KvDbObjectId>* KvDbIdWalker::list() const {
    return KvDbAccess::idList(mContainer);
}

// The position is signed so that it can go below zero. An empty list gives 0 forwards and -1
// backwards, and done() holds for both.
void KvDbIdWalker::start(bool atBeginning, bool skipDeleted) {
    const auto* l = list();
    long n = l ? static_cast<long>(l->size()) : 0;
    mPos = atBeginning ? 0 : n - 1;
    // The first item may itself be erased, so the search for a live one begins at once, in the
    // direction of the walk.
    skip(atBeginning, skipDeleted);
}

// True beyond either end. The size is read afresh, so a walk that ended at position 3 of 3 is no
// longer done once a fourth item is added.
bool KvDbIdWalker::done() const {
    const auto* l = list();
    return !l || mPos < 0 || mPos >= static_cast<long>(l->size());
}

// Does nothing once the walk is over, so further calls cannot carry the position away from the
// end; start begins anew.
void KvDbIdWalker::step(bool forward, bool skipDeleted) {
    if (done())
        return;
    mPos += forward ? 1 : -1;
    skip(forward, skipDeleted);
}

// Moves on to the nearest live object and stays put if it is on one already. With items 1 and 2 of
// 0 to 3 erased, a forward step from 0 lands on 1 and is carried on to 3. Ids without an object
// are passed over as well.
void KvDbIdWalker::skip(bool forward, bool skipDeleted) {
    if (!skipDeleted)
        return;
    while (!done()) {
        KvDbObject* o = KvDbAccess::object((*list())[static_cast<size_t>(mPos)]);
        if (o && !KvDbAccess::erased(o))
            return;
        mPos += forward ? 1 : -1;
    }
}

// Gives a null id past the end, so the position is never used as an index there.
KvDbObjectId KvDbIdWalker::current() const {
    return done() ? KvDbObjectId() : (*list())[static_cast<size_t>(mPos)];
}

Korv::ErrorStatus KvDbSymbolTableIterator::getRecordId(KvDbObjectId& id) const {
    // Tested here so that the end of the walk is reported as an error and id is not overwritten
    // with a null one.
    if (done())
        return Korv::eInvalidIndex;
    id = current();
    return Korv::eOk;
}

Korv::ErrorStatus KvDbSymbolTableIterator::getRecord(KvDbSymbolTableRecord*& rec,
                                                     KvDb::OpenMode mode, bool openErased) const {
    // Nulled before the test, so rec is null past the end as well. A walk that does not skip
    // erased records can stand on one, which is what openErased is for.
    rec = nullptr;
    if (done())
        return Korv::eInvalidIndex;
    return kvdbOpenObject(rec, current(), mode, openErased);
}

Korv::ErrorStatus KvDbBlockTableIterator::getRecord(KvDbBlockTableRecord*& rec, KvDb::OpenMode mode,
                                                    bool openErased) const {
    rec = nullptr;
    if (done())
        return Korv::eInvalidIndex;
    return kvdbOpenObject(rec, current(), mode, openErased);
}

Korv::ErrorStatus KvDbLayerTableIterator::getRecord(KvDbLayerTableRecord*& rec, KvDb::OpenMode mode,
                                                    bool openErased) const {
    rec = nullptr;
    if (done())
        return Korv::eInvalidIndex;
    return kvdbOpenObject(rec, current(), mode, openErased);
}

Korv::ErrorStatus KvDbLinetypeTableIterator::getRecord(KvDbLinetypeTableRecord*& rec,
                                                       KvDb::OpenMode mode, bool openErased) const {
    rec = nullptr;
    if (done())
        return Korv::eInvalidIndex;
    return kvdbOpenObject(rec, current(), mode, openErased);
}

Korv::ErrorStatus KvDbBlockTableRecordIterator::getEntityId(KvDbObjectId& id) const {
    if (done())
        return Korv::eInvalidIndex;
    id = current();
    return Korv::eOk;
}

// As with the records, ent is null past the end. An entity that was opened is the caller's to
// close; stepping the iterator does not do it.
Korv::ErrorStatus KvDbBlockTableRecordIterator::getEntity(KvDbEntity*& ent, KvDb::OpenMode mode,
                                                          bool openErased) const {
    ent = nullptr;
    if (done())
        return Korv::eInvalidIndex;
    return kvdbOpenObject(ent, current(), mode, openErased);
}
