// Attributes: the database objects applications attach to keys, whichever application
// implements them, and the instances of user-defined attribute classes.
#pragma once

#include "kvdbobj.h"
#include "zel.h"
#include "zel_rxclass.h"

#include <cstdint>

// The root of every attribute. Its use count and held flag belong to the attachment managers
// (through the attribute protocol) and are not filed.
class ZelAttribute : public KvDbObject {
public:
    ZEL_RX_DECLARE_MEMBERS(ZelAttribute);

    // held: the drawing's attribute holder owns the attribute and erases it when its last
    // attachment goes.
    explicit ZelAttribute(int held = 0) : mHeld(held) {}
    ~ZelAttribute() override = default;

    // The name of the implementing application.
    virtual Zel::Status getAppName(const char*& name) const = 0;
    // The attribute's class.
    virtual Zel::Status getClassName(const char*& name) const = 0;
    virtual Zel::Status getNumFields(int& count) const = 0;
    virtual Zel::Status getFieldName(int i, const char*& name) const = 0;
    // The field's second text.
    virtual Zel::Status getFieldText(int i, const char*& text) const = 0;
    // The type code, 0 to 7.
    virtual Zel::Status getFieldType(int i, int& type) const = 0;
    // A pointer to the stored value: the scalar, or for arrays the pair {count; pointer to the
    // elements} (ZelAtt::arrayPairCount, arrayPairElements).
    virtual Zel::Status getFieldCont(int i, void*& value) const = 0;
    // Stores the value given as getFieldCont hands it out. 2006 unless the class supports it.
    virtual Zel::Status setFieldCont(int i, const void* value);

    // The use count and the held flag.
    int32_t refCount() const { return mRefCount; }
    void setRefCount(int32_t count) { mRefCount = count; }
    int isHeld() const { return mHeld; }
    void setHeld(int held) { mHeld = held; }

    // The host object's fields only.
    Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
    Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;

private:
    int32_t mRefCount = 0;
    int mHeld = 0;
};

// An instance of a user-defined attribute class; it starts held.
class ZelInstAtt : public ZelAttribute {
public:
    ZEL_RX_DECLARE_MEMBERS(ZelInstAtt);

protected:
    ZelInstAtt() : ZelAttribute(1) {}
};
