/*
 * Reads, sets, files, erases and clones attribute instances whose field descriptions live in a
 * separate class record. An instance holds the record's id and a value buffer: its own values sit
 * in the buffer, while a placeholder there gives the index of a class-wide value kept in the
 * record. The typed accessors check name, index and type against the record, then go through
 * getFieldCont or setFieldCont. The buffer has no entries until initValues or dwgInFields fills
 * it, and field values cannot be reached before that. Deep cloning raises the record's instance
 * count and erasing lowers it, down to erasing the record itself.
 */
#include "zel_inst_att_imp.h"

#include "kvdb.h"
#include "kvmeclone.h"
#include "kvmeservice.h"
#include "zel_att_class_record.h"

#include <cstring>

namespace {

// An engine transaction for the length of an access, opened only when the engine is in none
// of its states 0, 1 and 2.
class EngineTransaction {
public:
    EngineTransaction() {
        KvMeTransactionMgr* tm = KvMeService::service()->transactionMgr();
        int state = tm->state();
        // Decided once and remembered, because the state is a different one by the time the
        // destructor runs. A transaction the caller already had is left running.
        mOpened = state != KvMeTransactionMgr::kInTransaction &&
                  state != KvMeTransactionMgr::kInDRefTransaction &&
                  state != KvMeTransactionMgr::kUndoing;
        if (mOpened)
            tm->openTransaction();
    }
    ~EngineTransaction() {
        if (mOpened)
            KvMeService::service()->transactionMgr()->closeTransaction();
    }
    EngineTransaction(const EngineTransaction&) = delete;
    EngineTransaction& operator=(const EngineTransaction&) = delete;

private:
    bool mOpened;
};

// The record for the length of an access: through the host transaction of its drawing when
// one runs (held until it ends), else opened and closed again; null when it does not open (gone,
// erased, open in a clashing way) or is no class record.
class OpenRecord {
public:
    OpenRecord(KvDbObjectId id, KvDb::OpenMode mode) {
        // An id without a database has no transaction manager to ask, so it takes the direct open
        // below, whose status decides.
        KvDbDatabase* db = id.database();
        KvDbTransactionManager* tm = db ? db->transactionManager() : nullptr;
        KvDbObject* obj = nullptr;
        // On this branch mClose stays false, since ending the open is the transaction's business
        // and not this object's.
        if (tm && tm->numActiveTransactions() > 0) {
            if (tm->getObject(obj, id, mode) != Korv::eOk)
                obj = nullptr;
        } else if (kvdbOpenObject(obj, id, mode) == Korv::eOk) {
            mClose = true;
        }
        // The id may come from a drawing and name an object of another class, so the kind is
        // checked before the cast.
        mRecord = obj && obj->isKindOf(ZelInstAttClassRecord::desc())
                      ? static_cast<ZelInstAttClassRecord*>(obj)
                      : nullptr;
        // The destructor closes through mRecord, which is null for an object of the wrong class.
        // Such an object is closed here, and clearing mClose keeps the destructor off the null
        // pointer.
        if (!mRecord && obj && mClose) {
            obj->close();
            mClose = false;
        }
    }
    ~OpenRecord() {
        if (mClose)
            mRecord->close();
    }
    // A copy would close the same record twice.
    OpenRecord(const OpenRecord&) = delete;
    OpenRecord& operator=(const OpenRecord&) = delete;
    ZelInstAttClassRecord* get() const { return mRecord; }

private:
    ZelInstAttClassRecord* mRecord = nullptr;
    bool mClose = false;
};

// Tests against the record's fields, not the buffer's entries; after reading a drawing the two
// counts can differ.
bool inFields(const ZelInstAttClassRecord* rec, int i) {
    return i >= 0 && i < rec->fieldCount();
}

} // namespace

ZelInstAttImp::ZelInstAttImp() = default;

// Keeps the id rather than the pointer, so the record need not stay open. Neither the values nor
// the record's instance count are touched here.
ZelInstAttImp::ZelInstAttImp(const ZelInstAttClassRecord* record)
    : mRecord(record ? record->objectId() : KvDbObjectId()) {}

ZelInstAttImp::~ZelInstAttImp() = default;

Zel::Status ZelInstAttImp::getAppName(const char*& name) const {
    name = "orvoapi";
    return Zel::eOk;
}

Zel::Status ZelInstAttImp::getClassName(const char*& name) const {
    EngineTransaction trans;
    OpenRecord rec(mRecord, KvDb::kForRead);
    if (!rec.get())
        return Zel::eNotFound;
    name = rec.get()->name().kACharPtr();
    return Zel::eOk;
}

// The count is the record's and includes class-wide fields, so it is available even while the
// buffer is still empty.
Zel::Status ZelInstAttImp::getNumFields(int& count) const {
    EngineTransaction trans;
    OpenRecord rec(mRecord, KvDb::kForRead);
    if (!rec.get())
        return Zel::eNotFound;
    count = rec.get()->fieldCount();
    return Zel::eOk;
}

Zel::Status ZelInstAttImp::getFieldName(int i, const char*& name) const {
    EngineTransaction trans;
    OpenRecord rec(mRecord, KvDb::kForRead);
    if (!rec.get())
        return Zel::eNotFound;
    if (!inFields(rec.get(), i))
        return Zel::eIndexOutOfRange;
    // The record's own string, not a copy: the caller must not free it or keep it beyond a change
    // of the record's fields.
    name = rec.get()->fields()[i].name;
    return Zel::eOk;
}

Zel::Status ZelInstAttImp::getFieldText(int i, const char*& text) const {
    EngineTransaction trans;
    OpenRecord rec(mRecord, KvDb::kForRead);
    if (!rec.get())
        return Zel::eNotFound;
    if (!inFields(rec.get(), i))
        return Zel::eIndexOutOfRange;
    text = rec.get()->fields()[i].text;
    return Zel::eOk;
}

Zel::Status ZelInstAttImp::getFieldType(int i, int& type) const {
    EngineTransaction trans;
    OpenRecord rec(mRecord, KvDb::kForRead);
    if (!rec.get())
        return Zel::eNotFound;
    if (!inFields(rec.get(), i))
        return Zel::eIndexOutOfRange;
    type = rec.get()->fields()[i].type;
    return Zel::eOk;
}

Zel::Status ZelInstAttImp::getFieldCont(int i, void*& value) const {
    assertReadEnabled();
    int32_t j = -1;
    // The buffer decides first. With j at -1 the value is stored here; otherwise j is its index
    // among the record's class-wide values. An index past the buffer's entries returns before the
    // record is opened.
    if (Zel::Status st = mValues.classWideIndex(i, j))
        return st;
    EngineTransaction trans;
    OpenRecord rec(mRecord, KvDb::kForRead);
    // An own value does not depend on the record: if that does not open, the type check is skipped
    // and the buffer still answers.
    if (j < 0) {
        // The own value must be held with the record's type: a drawing could say otherwise.
        if (rec.get() &&
            (!inFields(rec.get(), i) || rec.get()->fields()[i].type != mValues.tagAt(i)))
            return Zel::eFieldTypeMismatch;
        return mValues.fieldValue(i, value);
    }
    if (!rec.get())
        return Zel::eNotFound;
    // The record must agree that field i is class-wide, otherwise j could pick the value of
    // another field.
    if (!inFields(rec.get(), i) || !rec.get()->fields()[i].classWide)
        return Zel::eFieldTypeMismatch;
    // i selects the descriptor and j the value: with class-wide fields at 1 and 5, reading field 5
    // asks the record for value 1 with the type of field 5.
    return rec.get()->getFieldCont(j, rec.get()->fields()[i].type, value);
}

Zel::Status ZelInstAttImp::setFieldCont(int i, const void* value) {
    // Write access to the instance is required even for a class-wide value, which ends up in the
    // record. The host's status is passed on by number.
    if (Korv::ErrorStatus es = assertWriteEnabled(true, true))
        return static_cast<Zel::Status>(es);
    int32_t j = -1;
    if (Zel::Status st = mValues.classWideIndex(i, j))
        return st;
    EngineTransaction trans;
    // A class-wide value changes the record itself and so shows in the other instances of the
    // class. An own value needs the record only for the type check, so reading is enough and
    // clashes with fewer other opens.
    OpenRecord rec(mRecord, j < 0 ? KvDb::kForRead : KvDb::kForWrite);
    if (j < 0) {
        if (rec.get() &&
            (!inFields(rec.get(), i) || rec.get()->fields()[i].type != mValues.tagAt(i)))
            return Zel::eFieldTypeMismatch;
        return mValues.setField(i, value);
    }
    if (!rec.get())
        return Zel::eNotFound;
    if (!inFields(rec.get(), i) || !rec.get()->fields()[i].classWide)
        return Zel::eFieldTypeMismatch;
    return rec.get()->setFieldCont(j, rec.get()->fields()[i].type, value);
}

Zel::Status ZelInstAttImp::initValues() {
    OpenRecord rec(mRecord, KvDb::kForRead);
    if (!rec.get())
        return Zel::eNotFound;
    // The layout follows the record's fields as they are now: earlier values are dropped, own
    // fields become zero, and class-wide ones become placeholders numbered in field order.
    return mValues.layout(rec.get()->fieldCount(), rec.get()->fields(), false);
}

Zel::Status ZelInstAttImp::getFieldIndex(const char* name, int& index) const {
    OpenRecord rec(mRecord, KvDb::kForRead);
    if (!rec.get())
        return Zel::eNotFound;
    // An unknown name still gives eOk, with a negative index, so callers must test the index as
    // typedField does.
    index = rec.get()->fieldIndex(name);
    return Zel::eOk;
}

// With a name, i is output and receives the index found; with a null name, i is input and is only
// checked. The type compared is the record's, and getFieldCont and setFieldCont compare it with
// the buffer's tag for own values.
Zel::Status ZelInstAttImp::typedField(const char* name, int& i, int type) const {
    int fieldType = -1;
    {
        // Outside a host transaction, a read open still held after this block would clash with the
        // write open setFieldCont makes for a class-wide value.
        OpenRecord rec(mRecord, KvDb::kForRead);
        if (!rec.get())
            return Zel::eNotFound;
        if (name && (i = rec.get()->fieldIndex(name)) < 0)
            return Zel::eFieldNotFound;
        if (!inFields(rec.get(), i))
            return Zel::eIndexOutOfRange;
        fieldType = rec.get()->fields()[i].type;
    }
    // Closed again before the access opens it in its transaction.
    return fieldType == type ? Zel::eOk : Zel::eFieldTypeMismatch;
}

// T must have the payload size of the type code. The value is copied out because payloads are
// unaligned, and it stays unchanged on an error.
template <typename T>
Zel::Status ZelInstAttImp::getScalar(const char* name, int i, int type, T& value) const {
    if (Zel::Status st = typedField(name, i, type))
        return st;
    void* stored = nullptr;
    Zel::Status st = getFieldCont(i, stored);
    if (st == Zel::eOk)
        std::memcpy(&value, stored, sizeof value);
    return st;
}

// Hands out the stored elements, not a copy, so for an own field the pointer ends when the field
// is set again. Both outputs stay unchanged on an error.
template <typename T>
Zel::Status ZelInstAttImp::getArray(const char* name, int i, int type, int32_t& count,
                                    T*& values) const {
    if (Zel::Status st = typedField(name, i, type))
        return st;
    void* stored = nullptr;
    Zel::Status st = getFieldCont(i, stored);
    if (st == Zel::eOk) {
        count = ZelAtt::arrayPairCount(stored);
        values = static_cast<T*>(ZelAtt::arrayPairElements(stored));
    }
    return st;
}

template <typename T>
Zel::Status ZelInstAttImp::setScalar(const char* name, int i, int type, T value) {
    if (Zel::Status st = typedField(name, i, type))
        return st;
    return setFieldCont(i, &value);
}

template <typename T>
Zel::Status ZelInstAttImp::setArray(const char* name, int i, int type, int32_t count,
                                    const T* values) {
    if (Zel::Status st = typedField(name, i, type))
        return st;
    // The pair only borrows the caller's elements for the call. For an own field the buffer copies
    // them, and it refuses a negative count with 2001.
    unsigned char pair[ZelAtt::kArrayPairSize];
    ZelAtt::writeArrayPair(pair, count, values);
    return setFieldCont(i, pair);
}

// The typed forms: the checks in the order 2020, 2024 or 2023, 2025, then the access through
// the virtual operations. A null name is no field.
#define ZEL_INST_ATT_TYPED(NAME, TYPE, CODE)                                                       \
    Zel::Status ZelInstAttImp::getField##NAME(const char* name, TYPE& value) const {               \
        return name ? getScalar(name, -1, CODE, value) : Zel::eFieldNotFound;                      \
    }                                                                                              \
    Zel::Status ZelInstAttImp::getField##NAME##I(int i, TYPE& value) const {                       \
        return getScalar(nullptr, i, CODE, value);                                                 \
    }                                                                                              \
    Zel::Status ZelInstAttImp::setField##NAME(const char* name, TYPE value) {                      \
        return name ? setScalar(name, -1, CODE, value) : Zel::eFieldNotFound;                      \
    }                                                                                              \
    Zel::Status ZelInstAttImp::setField##NAME##I(int i, TYPE value) {                              \
        return setScalar(nullptr, i, CODE, value);                                                 \
    }                                                                                              \
    Zel::Status ZelInstAttImp::getField##NAME##Array(const char* name, int32_t& count,             \
                                                     TYPE*& values) const {                        \
        return name ? getArray(name, -1, CODE + 4, count, values) : Zel::eFieldNotFound;           \
    }                                                                                              \
    Zel::Status ZelInstAttImp::getField##NAME##ArrayI(int i, int32_t& count, TYPE*& values)        \
        const {                                                                                    \
        return getArray(nullptr, i, CODE + 4, count, values);                                      \
    }                                                                                              \
    Zel::Status ZelInstAttImp::setField##NAME##Array(const char* name, int32_t count,              \
                                                     const TYPE* values) {                         \
        return name ? setArray(name, -1, CODE + 4, count, values) : Zel::eFieldNotFound;           \
    }                                                                                              \
    Zel::Status ZelInstAttImp::setField##NAME##ArrayI(int i, int32_t count, const TYPE* values) {  \
        return setArray(nullptr, i, CODE + 4, count, values);                                      \
    }

// Each use defines eight methods. CODE + 4 turns a scalar tag into its array tag, as kDouble 2
// into kDoubleArray 6, so the tag values must keep that distance. The C++ type must match the
// payload width, hence int32_t for Long.
ZEL_INST_ATT_TYPED(Short, int16_t, ZelAtt::kShort)
ZEL_INST_ATT_TYPED(Long, int32_t, ZelAtt::kLong)
ZEL_INST_ATT_TYPED(Double, double, ZelAtt::kDouble)
ZEL_INST_ATT_TYPED(Char, char, ZelAtt::kChar)
#undef ZEL_INST_ATT_TYPED

Korv::ErrorStatus ZelInstAttImp::dwgOutFields(KvDbDwgFiler* filer) const {
    if (Korv::ErrorStatus es = ZelInstAtt::dwgOutFields(filer))
        return es;
    // The order of base fields, record id and values is the one dwgInFields reads, so both must
    // change together. The id is a plain reference; the record's life follows its instance count.
    if (Korv::ErrorStatus es = filer->writeSoftPointerId(mRecord))
        return es;
    return mValues.dwgOutFields(filer);
}

Korv::ErrorStatus ZelInstAttImp::dwgInFields(KvDbDwgFiler* filer) {
    if (!filer)
        return Korv::eNullObjectPointer;
    if (Korv::ErrorStatus es = assertWriteEnabled())
        return es;
    if (Korv::ErrorStatus es = ZelInstAtt::dwgInFields(filer))
        return es;
    // Read into a local first, so that a failed read leaves the old id in place.
    KvDbObjectId record;
    if (Korv::ErrorStatus es = filer->readSoftPointerId(&record))
        return es;
    mRecord = record;
    // The values are taken as filed, without comparing them with the record. That is why each
    // access checks the field's type again.
    return mValues.dwgInFields(filer);
}

Korv::ErrorStatus ZelInstAttImp::subErase(bool erasing) {
    if (!erasing || isUndoing() ||
        KvMeService::service()->transactionMgr()->state() == KvMeTransactionMgr::kUndoing)
        return Korv::eOk;
    // The base class goes first: if it refuses the erase, the count has not been touched.
    if (Korv::ErrorStatus es = ZelInstAtt::subErase(erasing))
        return es;
    OpenRecord rec(mRecord, KvDb::kForWrite);
    ZelInstAttClassRecord* record = rec.get();
    // A record that is gone or already erased does not stop the erase of the instance.
    if (!record || record->isErased())
        return Korv::eOk;
    // From 3 the count goes to 2 and the record stays; from 1 it goes to 0 and the record is
    // erased with its last instance. If the new count is refused, the record stays too.
    int32_t count = record->instanceCount() - 1;
    if (record->setInstanceCount(count) == Korv::eOk && count <= 0)
        record->erase(true);
    return Korv::eOk;
}

Korv::ErrorStatus ZelInstAttImp::deepClone(KvDbObject* owner, KvDbObject*& clone,
                                           KvDbIdMapping& map, bool isPrimary) const {
    if (Korv::ErrorStatus es = DbUtil::deepCloneSelf(this, owner, clone, map, isPrimary))
        return es;
    // The clone counts as one more instance, so 2 becomes 3. Without this, erasing some of the
    // instances would bring the count to 0 and erase a record that others still use.
    OpenRecord rec(mRecord, KvDb::kForWrite);
    if (rec.get())
        rec.get()->setInstanceCount(rec.get()->instanceCount() + 1);
    return Korv::eOk;
}

Korv::ErrorStatus ZelInstAttImp::wblockClone(KvRxObject* owner, KvDbObject*& clone,
                                             KvDbIdMapping& map, bool isPrimary) const {
    if (Korv::ErrorStatus es = DbUtil::wblockCloneSelf(this, owner, clone, map, isPrimary))
        return es;
    // The record is handed on for cloning as well, since an id of this drawing would not serve in
    // another one. Unlike deepClone, this leaves the instance count alone.
    return DbUtil::wblockCloneReferencedObject(mRecord, nullptr, map, false);
}
