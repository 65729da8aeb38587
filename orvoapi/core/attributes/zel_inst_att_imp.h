// This module's instances of user-defined attribute classes: the class record they belong to
// and their own field values.
#pragma once

#include "zel_att_value_buffer.h"
#include "zel_attribute.h"

#include <cstdint>

class ZelInstAttClassRecord;

// The values hold one entry per field of the record, in field order; a class-wide field is a
// placeholder numbering its value in the record, which every instance of the class shares.
// Operations that need the record answer 2020 when it does not open (gone or erased); the
// record is read inside an engine transaction, one of its own when the engine is in none.
class ZelInstAttImp : public ZelInstAtt {
public:
    ZEL_RX_DECLARE_MEMBERS(ZelInstAttImp);

    // No record and no values (the host reads such an instance).
    ZelInstAttImp();
    // Of the record (in a drawing), values not yet laid out.
    explicit ZelInstAttImp(const ZelInstAttClassRecord* record);
    ~ZelInstAttImp() override;

    // "orvoapi".
    Zel::Status getAppName(const char*& name) const override;
    Zel::Status getClassName(const char*& name) const override;
    Zel::Status getNumFields(int& count) const override;
    // 2023 for an index outside the record's fields.
    Zel::Status getFieldName(int i, const char*& name) const override;
    Zel::Status getFieldText(int i, const char*& text) const override;
    Zel::Status getFieldType(int i, int& type) const override;
    // An own value in this instance, a class-wide one in the record. 2023 past the values,
    // 2025 when the value held is not of the record's type for the field.
    Zel::Status getFieldCont(int i, void*& value) const override;
    // Needs the instance open for write (an instance open for read once is upgraded); a
    // class-wide value is stored in the record (after its backup), so every instance sees it.
    // Array elements are copied.
    Zel::Status setFieldCont(int i, const void* value) override;

    // Lays the values out from the record's fields, zeroed.
    Zel::Status initValues();
    // The index of the field of that name (case ignored), -1 when none; 2020 without a record.
    Zel::Status getFieldIndex(const char* name, int& index) const;

    // Typed access, by field name or (I) by index: 2020 without a record, 2024 for no field of
    // that name, 2023 for an index outside the fields, 2025 for a field of another type. Array
    // getters give the count and the stored elements (the instance's or the record's, valid
    // until the value changes); array setters copy count elements.
    Zel::Status getFieldShort(const char* name, int16_t& value) const;
    Zel::Status getFieldShortI(int i, int16_t& value) const;
    Zel::Status setFieldShort(const char* name, int16_t value);
    Zel::Status setFieldShortI(int i, int16_t value);
    Zel::Status getFieldLong(const char* name, int32_t& value) const;
    Zel::Status getFieldLongI(int i, int32_t& value) const;
    Zel::Status setFieldLong(const char* name, int32_t value);
    Zel::Status setFieldLongI(int i, int32_t value);
    Zel::Status getFieldDouble(const char* name, double& value) const;
    Zel::Status getFieldDoubleI(int i, double& value) const;
    Zel::Status setFieldDouble(const char* name, double value);
    Zel::Status setFieldDoubleI(int i, double value);
    Zel::Status getFieldChar(const char* name, char& value) const;
    Zel::Status getFieldCharI(int i, char& value) const;
    Zel::Status setFieldChar(const char* name, char value);
    Zel::Status setFieldCharI(int i, char value);
    Zel::Status getFieldShortArray(const char* name, int32_t& count, int16_t*& values) const;
    Zel::Status getFieldShortArrayI(int i, int32_t& count, int16_t*& values) const;
    Zel::Status setFieldShortArray(const char* name, int32_t count, const int16_t* values);
    Zel::Status setFieldShortArrayI(int i, int32_t count, const int16_t* values);
    Zel::Status getFieldLongArray(const char* name, int32_t& count, int32_t*& values) const;
    Zel::Status getFieldLongArrayI(int i, int32_t& count, int32_t*& values) const;
    Zel::Status setFieldLongArray(const char* name, int32_t count, const int32_t* values);
    Zel::Status setFieldLongArrayI(int i, int32_t count, const int32_t* values);
    Zel::Status getFieldDoubleArray(const char* name, int32_t& count, double*& values) const;
    Zel::Status getFieldDoubleArrayI(int i, int32_t& count, double*& values) const;
    Zel::Status setFieldDoubleArray(const char* name, int32_t count, const double* values);
    Zel::Status setFieldDoubleArrayI(int i, int32_t count, const double* values);
    Zel::Status getFieldCharArray(const char* name, int32_t& count, char*& values) const;
    Zel::Status getFieldCharArrayI(int i, int32_t& count, char*& values) const;
    Zel::Status setFieldCharArray(const char* name, int32_t count, const char* values);
    Zel::Status setFieldCharArrayI(int i, int32_t count, const char* values);

    KvDbObjectId recordId() const { return mRecord; }
    const ZelAttValueBuffer& values() const { return mValues; }

    // The host object's fields, the record (an id), the values.
    Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
    Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    // A deep clone counts one more instance on the same record.
    Korv::ErrorStatus deepClone(KvDbObject* owner, KvDbObject*& clone, KvDbIdMapping& map,
                                bool isPrimary = true) const override;
    // A block write takes the record along.
    Korv::ErrorStatus wblockClone(KvRxObject* owner, KvDbObject*& clone, KvDbIdMapping& map,
                                  bool isPrimary = true) const override;

protected:
    // Erasing outside undo counts the instance off its record, which is erased with its last
    // instance; unerasing and undo leave the record alone.
    Korv::ErrorStatus subErase(bool erasing) override;

private:
    // The checks of typed access: the record (2020), field i or the field named (2024, 2023),
    // its type (2025); the record is closed again afterwards.
    Zel::Status typedField(const char* name, int& i, int type) const;
    template <typename T> Zel::Status getScalar(const char* name, int i, int type, T& value) const;
    template <typename T>
    Zel::Status getArray(const char* name, int i, int type, int32_t& count, T*& values) const;
    template <typename T> Zel::Status setScalar(const char* name, int i, int type, T value);
    template <typename T>
    Zel::Status setArray(const char* name, int i, int type, int32_t count, const T* values);

    KvDbObjectId mRecord;
    ZelAttValueBuffer mValues;
};
