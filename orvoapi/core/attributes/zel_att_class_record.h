// The schema of a user-defined attribute class as a database object: its name, its typed
// fields and the values of its class-wide fields. As the registry's template it stays in
// memory; as a drawing's record it also counts the instances that refer to it.
#pragma once

#include "kvmearray.h"
#include "kvmeobject.h"
#include "zel.h"
#include "zel_att_field_desc.h"
#include "zel_att_value_buffer.h"
#include "zel_rxclass.h"

#include <cstdint>
#include <iosfwd>

class ZelInstAttClassRecord : public KvMeObject {
public:
    ZEL_RX_DECLARE_MEMBERS(ZelInstAttClassRecord);

    // An empty name, no fields, no values, no instances.
    ZelInstAttClassRecord();
    // Tells the registry the record is gone.
    ~ZelInstAttClassRecord() override;

    // Sets the name, then (unless count is 0 and descriptors null) the fields, copied, and one
    // zero value per class-wide field. 2001 for a count without descriptors or the reverse, a
    // negative count, a null name or text, a type outside 0 to 7; 2004 when memory runs out.
    // On failure the fields and values stay as they were.
    Zel::Status setDefinition(const char* name, int32_t count, const ZelAttFieldDesc* descriptors);
    // After a backup, the definition of other with fresh zero values.
    Zel::Status copyDefinition(const ZelInstAttClassRecord& other);
    // After a backup, a copy of other's class-wide values.
    Zel::Status copyValues(const ZelInstAttClassRecord& other);

    // One class body of the attribute-class text file: the name, the field count and four lines
    // per field. Always 0.
    Zel::Status writeDefinition(std::ostream& out) const;
    // Reads one class body into a template (no values are laid out); 2026 for malformed text.
    Zel::Status readDefinition(std::istream& in);

    // The first field of that name, compared without regard to case; -1 for none.
    int32_t fieldIndex(const char* name) const;
    // Class-wide value j (an array's {count, pointer} pair); 2023 past the last.
    Zel::Status getFieldCont(int j, void*& value) const;
    // After a backup, stores class-wide value j; 2023 past the last.
    Zel::Status setFieldCont(int j, const void* value);
    // The same, checked: 2025 when value j is not held with the type code.
    Zel::Status getFieldCont(int j, int32_t type, void*& value) const;
    Zel::Status setFieldCont(int j, int32_t type, const void* value);
    // The running number of field i among the class-wide fields, -1 when it is not one (or no
    // field i exists).
    int32_t classValueIndex(int i) const;

    const KvMeString& name() const { return mName; }
    int32_t fieldCount() const { return mFieldCount; }
    const ZelAttFieldDesc* fields() const { return mFields; }
    const ZelAttValueBuffer& classValues() const { return mClassValues; }
    int32_t instanceCount() const { return mInstanceCount; }
    // After a backup; the host's status of the backup.
    Korv::ErrorStatus setInstanceCount(int32_t count);

    Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
    // Replaces the definition with the filed one and, when all of it was read, tells the
    // registry the record appeared. A negative field count, a field type outside 0 to 7 or an
    // instance count past 32 signed bits gives eFilerError.
    Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    // The engine's plain clones; binding an external reference (context 3) maps the record to
    // the current drawing's record of its class instead, when the registry has one, and tells
    // the registry of a clone made otherwise (what the registry answers is not the clone's).
    Korv::ErrorStatus deepClone(KvDbObject* owner, KvDbObject*& clone, KvDbIdMapping& map,
                                bool isPrimary = true) const override;
    Korv::ErrorStatus wblockClone(KvRxObject* owner, KvDbObject*& clone, KvDbIdMapping& map,
                                  bool isPrimary = true) const override;

protected:
    // Tells the registry the record went (erasing) or came back.
    Korv::ErrorStatus subErase(bool erasing) override;

private:
    void freeFields();

    KvMeString mName;
    int32_t mFieldCount = 0;
    ZelAttFieldDesc* mFields = nullptr;
    ZelAttValueBuffer mClassValues;
    int32_t mInstanceCount = 0;
};
