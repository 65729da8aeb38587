/*
 * Keeps either a number or an owned parameter key in one heap record, where kind says which member
 * of the union may be read. The setters drop a held key through release(), and a new key is copied
 * before the old one goes. A parameter is evaluated anew at each read, and a failed read gives
 * 0.0. If the record could not be allocated, writes are dropped and reads give 0.0 or null.
 */
#include "zel_value.h"

#include "zel_functable.h"

#include <new>

struct ZelValue::Record {
    enum Kind { kNumber = 0, kParam = 1 };
    int kind = kNumber;
    union {
        double number;
        ZelParamKey* param;
    };
    Record() : number(0.0) {}
};

ZelValue::ZelValue(double value) : mpRecord(new (std::nothrow) Record) {
    setValue(value);
}

ZelValue::ZelValue(const ZelParamKey* param) : mpRecord(new (std::nothrow) Record) {
    setParam(param);
}

ZelValue::ZelValue(const ZelValue& other) : mpRecord(new (std::nothrow) Record) {
    takeFrom(other);
}

ZelValue::~ZelValue() {
    release();
    delete mpRecord;
}

ZelValue& ZelValue::operator=(const ZelValue& other) {
    // The copy constructor turns a source without a record into 0.0, but assignment from such a
    // source leaves this value as it was.
    if (&other != this && other.mpRecord)
        takeFrom(other);
    return *this;
}

ZelValue& ZelValue::operator=(double value) {
    setValue(value);
    return *this;
}

ZelValue& ZelValue::operator=(const ZelParamKey* param) {
    setParam(param);
    return *this;
}

void ZelValue::setValue(double value) {
    if (!mpRecord)
        return;
    release();
    mpRecord->kind = Record::kNumber;
    mpRecord->number = value;
}

double ZelValue::getValue() const {
    if (!mpRecord)
        return 0.0;
    if (mpRecord->kind == Record::kNumber)
        return mpRecord->number;
    double value = 0.0;
    return zelGetParamValue(mpRecord->param, value) == Zel::eOk ? value : 0.0;
}

void ZelValue::setParam(const ZelParamKey* param) {
    if (!mpRecord)
        return;
    // The copy is made first, so a value given its own key keeps a sound one.
    ZelParamKey* copy = copyOf(param);
    release();
    if (copy) {
        mpRecord->kind = Record::kParam;
        mpRecord->param = copy;
    } else {
        mpRecord->kind = Record::kNumber;
        mpRecord->number = 0.0;
    }
}

ZelParamKey* ZelValue::getParam() const {
    if (!mpRecord || mpRecord->kind != Record::kParam)
        return nullptr;
    return copyOf(mpRecord->param);
}

void ZelValue::release() {
    if (!mpRecord || mpRecord->kind != Record::kParam)
        return;
    ZelParamKey* key = mpRecord->param;
    // The record turns plain before the key is erased, so a call that comes back to this value
    // meanwhile does not find the dying key.
    mpRecord->kind = Record::kNumber;
    mpRecord->number = 0.0;
    if (!key)
        return;
    (void)zelEraseKey(key);
    delete key;
}

void ZelValue::takeFrom(const ZelValue& other) {
    if (other.mpRecord && other.mpRecord->kind == Record::kParam)
        setParam(other.mpRecord->param);
    else
        setValue(other.getValue());
}

ZelParamKey* ZelValue::copyOf(const ZelParamKey* param) {
    if (!param)
        return nullptr;
    ZelObjectKey* copy = nullptr;
    // A failed copy and a null param look alike to the callers: both give null, which setParam
    // stores as plain 0.0.
    if (zelCopyKey(const_cast<ZelParamKey*>(param), copy) != Zel::eOk || !copy)
        return nullptr;
    ZelParamKey* asParam = ZelParamKey::cast(copy);
    if (!asParam)
        delete copy; // a copy of another kind is no parameter: not kept
    return asParam;
}
