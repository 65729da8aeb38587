#include "zel_att_class_record.h"

#include "kvdbfiler.h"
#include "kvmeclone.h"
#include "zel_att_registry_link.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

char* copyText(const char* text) {
    size_t n = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(std::malloc(n));
    if (copy)
        std::memcpy(copy, text, n);
    return copy;
}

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

// Descriptors with their own texts, freed with the holder unless released.
struct FieldArray {
    ZelAttFieldDesc* fields = nullptr;
    int32_t count = 0;
    int32_t room = 0;
    FieldArray() = default;
    FieldArray(const FieldArray&) = delete;
    FieldArray& operator=(const FieldArray&) = delete;
    ~FieldArray() {
        for (int32_t i = 0; i < count; ++i) {
            std::free(fields[i].name);
            std::free(fields[i].text);
        }
        std::free(fields);
    }
    // Room for one more; false when memory runs out.
    bool grow() {
        if (count < room)
            return true;
        int32_t more = room < 8 ? 8 : (room > INT32_MAX / 2 ? INT32_MAX : room * 2);
        if (more <= room)
            return false;
        void* p = std::realloc(fields, sizeof(ZelAttFieldDesc) * static_cast<size_t>(more));
        if (!p)
            return false;
        fields = static_cast<ZelAttFieldDesc*>(p);
        room = more;
        return true;
    }
    // Takes the descriptor (and its texts) in; false, with the texts freed, when there is no
    // room.
    bool add(const ZelAttFieldDesc& d) {
        if (!grow()) {
            std::free(d.name);
            std::free(d.text);
            return false;
        }
        fields[count++] = d;
        return true;
    }
    ZelAttFieldDesc* release(int32_t& n) {
        n = count;
        ZelAttFieldDesc* f = fields;
        fields = nullptr;
        count = room = 0;
        return f;
    }
};

} // namespace

ZelInstAttClassRecord::ZelInstAttClassRecord() = default;

ZelInstAttClassRecord::~ZelInstAttClassRecord() {
    freeFields();
    zelAttRegistryLink().detachRecord(this);
}

void ZelInstAttClassRecord::freeFields() {
    for (int32_t i = 0; i < mFieldCount; ++i) {
        std::free(mFields[i].name);
        std::free(mFields[i].text);
    }
    std::free(mFields);
    mFields = nullptr;
    mFieldCount = 0;
}

Zel::Status ZelInstAttClassRecord::setDefinition(const char* name, int32_t count,
                                                 const ZelAttFieldDesc* descriptors) {
    mName = KvMeString(name);
    if (count == 0 && !descriptors)
        return Zel::eOk;
    if (count <= 0 || !descriptors)
        return Zel::eBadArgument;
    FieldArray copies;
    for (int32_t i = 0; i < count; ++i) {
        const ZelAttFieldDesc& d = descriptors[i];
        if (!d.name || !d.text || d.type < ZelAtt::kShort || d.type > ZelAtt::kCharArray)
            return Zel::eBadArgument;
        ZelAttFieldDesc copy{copyText(d.name), copyText(d.text), d.type, d.classWide};
        if (!copy.name || !copy.text) {
            std::free(copy.name);
            std::free(copy.text);
            return Zel::eOutOfMemory;
        }
        if (!copies.add(copy))
            return Zel::eOutOfMemory;
    }
    // Laid out before the fields change: a failed layout leaves the old values in place.
    if (Zel::Status st = mClassValues.layout(copies.count, copies.fields, true))
        return st == Zel::eBadArgument ? st : Zel::eOutOfMemory;
    freeFields();
    mFields = copies.release(mFieldCount);
    return Zel::eOk;
}

Zel::Status ZelInstAttClassRecord::copyDefinition(const ZelInstAttClassRecord& other) {
    if (Korv::ErrorStatus es = backup())
        return static_cast<Zel::Status>(es);
    // The fields are copied before the old ones go, so other may be this record.
    return setDefinition(other.mName.kACharPtr(), other.mFieldCount, other.mFields);
}

Zel::Status ZelInstAttClassRecord::copyValues(const ZelInstAttClassRecord& other) {
    if (Korv::ErrorStatus es = backup())
        return static_cast<Zel::Status>(es);
    return mClassValues.assign(other.mClassValues);
}

int32_t ZelInstAttClassRecord::fieldIndex(const char* name) const {
    if (!name)
        return -1;
    for (int32_t i = 0; i < mFieldCount; ++i)
        if (sameName(mFields[i].name, name))
            return i;
    return -1;
}

Zel::Status ZelInstAttClassRecord::getFieldCont(int j, void*& value) const {
    assertReadEnabled();
    return mClassValues.fieldValue(j, value);
}

Zel::Status ZelInstAttClassRecord::setFieldCont(int j, const void* value) {
    if (j < 0 || j >= mClassValues.entryCount())
        return Zel::eIndexOutOfRange;
    if (Korv::ErrorStatus es = backup())
        return static_cast<Zel::Status>(es);
    return mClassValues.setField(j, value);
}

Zel::Status ZelInstAttClassRecord::getFieldCont(int j, int32_t type, void*& value) const {
    if (j < 0 || j >= mClassValues.entryCount())
        return Zel::eIndexOutOfRange;
    if (mClassValues.tagAt(j) != type)
        return Zel::eFieldTypeMismatch;
    return getFieldCont(j, value);
}

Zel::Status ZelInstAttClassRecord::setFieldCont(int j, int32_t type, const void* value) {
    if (j < 0 || j >= mClassValues.entryCount())
        return Zel::eIndexOutOfRange;
    if (mClassValues.tagAt(j) != type)
        return Zel::eFieldTypeMismatch;
    return setFieldCont(j, value);
}

int32_t ZelInstAttClassRecord::classValueIndex(int i) const {
    if (i < 0 || i >= mFieldCount || !mFields[i].classWide)
        return -1;
    int32_t j = 0;
    for (int k = 0; k < i; ++k)
        j += mFields[k].classWide ? 1 : 0;
    return j;
}

Korv::ErrorStatus ZelInstAttClassRecord::setInstanceCount(int32_t count) {
    if (Korv::ErrorStatus es = backup())
        return es;
    mInstanceCount = count;
    return Korv::eOk;
}

Korv::ErrorStatus ZelInstAttClassRecord::dwgOutFields(KvDbDwgFiler* filer) const {
    if (Korv::ErrorStatus es = KvMeObject::dwgOutFields(filer))
        return es;
    if (Korv::ErrorStatus es = filer->writeString(mName.kACharPtr()))
        return es;
    if (Korv::ErrorStatus es = filer->writeInt32(mFieldCount))
        return es;
    for (int32_t i = 0; i < mFieldCount; ++i) {
        const ZelAttFieldDesc& d = mFields[i];
        Korv::ErrorStatus es = filer->writeString(d.name);
        if (es == Korv::eOk)
            es = filer->writeString(d.text);
        if (es == Korv::eOk)
            es = filer->writeInt32(d.type);
        if (es == Korv::eOk)
            es = filer->writeBoolean(d.classWide != 0);
        if (es != Korv::eOk)
            return es;
    }
    if (Korv::ErrorStatus es = filer->writeUInt32(static_cast<uint32_t>(mInstanceCount)))
        return es;
    return mClassValues.dwgOutFields(filer);
}

Korv::ErrorStatus ZelInstAttClassRecord::dwgInFields(KvDbDwgFiler* filer) {
    if (!filer)
        return Korv::eNullObjectPointer;
    if (Korv::ErrorStatus es = backup())
        return es;
    if (Korv::ErrorStatus es = KvMeObject::dwgInFields(filer))
        return es;
    // What the record held goes; a read that stops keeps the fields read whole.
    freeFields();
    mClassValues.clear();
    mInstanceCount = 0;

    char* name = nullptr;
    if (Korv::ErrorStatus es = filer->readString(&name))
        return es;
    mName = KvMeString(name);
    std::free(name);

    int32_t count = 0;
    if (Korv::ErrorStatus es = filer->readInt32(&count))
        return es;
    if (count < 0)
        return Korv::eFilerError;
    // Grown field by field: a count larger than what follows ends at the tape's end.
    FieldArray read;
    Korv::ErrorStatus es = Korv::eOk;
    for (int32_t i = 0; i < count && es == Korv::eOk; ++i) {
        ZelAttFieldDesc d{nullptr, nullptr, 0, 0};
        bool classWide = false;
        es = filer->readString(&d.name);
        if (es == Korv::eOk)
            es = filer->readString(&d.text);
        if (es == Korv::eOk)
            es = filer->readInt32(&d.type);
        if (es == Korv::eOk)
            es = filer->readBoolean(&classWide);
        d.classWide = classWide ? 1 : 0;
        if (es == Korv::eOk && (d.type < ZelAtt::kShort || d.type > ZelAtt::kCharArray))
            es = Korv::eFilerError;
        if (es != Korv::eOk) {
            std::free(d.name);
            std::free(d.text);
        } else if (!read.add(d)) {
            es = Korv::eOutOfMemory;
        }
    }
    mFields = read.release(mFieldCount);
    if (es != Korv::eOk)
        return es;

    uint32_t instances = 0;
    if ((es = filer->readUInt32(&instances)) != Korv::eOk)
        return es;
    if (instances > INT32_MAX)
        return Korv::eFilerError;
    mInstanceCount = static_cast<int32_t>(instances);
    if ((es = mClassValues.dwgInFields(filer)) != Korv::eOk)
        return es;
    zelAttRegistryLink().attachRecord(this);
    return Korv::eOk;
}

Korv::ErrorStatus ZelInstAttClassRecord::subErase(bool erasing) {
    Korv::ErrorStatus es = KvMeObject::subErase(erasing);
    if (es != Korv::eOk)
        return es;
    if (erasing)
        zelAttRegistryLink().detachRecord(this);
    else
        zelAttRegistryLink().attachRecord(this);
    return Korv::eOk;
}

Korv::ErrorStatus ZelInstAttClassRecord::deepClone(KvDbObject* owner, KvDbObject*& clone,
                                                   KvDbIdMapping& map, bool isPrimary) const {
    return DbUtil::deepCloneSelf(this, owner, clone, map, isPrimary);
}

Korv::ErrorStatus ZelInstAttClassRecord::wblockClone(KvRxObject* owner, KvDbObject*& clone,
                                                     KvDbIdMapping& map, bool isPrimary) const {
    clone = nullptr;
    if (map.deepCloneContext() != KvDb::kDcXrefBind)
        return DbUtil::wblockCloneSelf(this, owner, clone, map, isPrimary);
    ZelInstAttClassRecord* dbRecord = nullptr;
    auto* self = const_cast<ZelInstAttClassRecord*>(this);
    if (zelAttRegistryLink().getDbRecord(self, dbRecord) == Zel::eOk && dbRecord) {
        map.assign(KvDbIdPair(objectId(), dbRecord->objectId(), false, false, true));
        return Korv::eOk;
    }
    Korv::ErrorStatus es = DbUtil::wblockCloneSelf(this, owner, clone, map, isPrimary);
    // The registry's answer (2021 for a class it knows) is its own: the clone was made.
    if (clone)
        zelAttRegistryLink().attachRecord(static_cast<ZelInstAttClassRecord*>(clone));
    return es;
}
