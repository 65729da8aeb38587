// A test attribute with no fields, of the application and class it is named with.
#pragma once

#include "zel_attribute.h"

template <class Base = ZelAttribute> class ZelFieldlessAttribute : public Base {
public:
    ZelFieldlessAttribute(const char* app, const char* className)
        : mApp(app), mClassName(className) {}
    Zel::Status getAppName(const char*& name) const override {
        name = mApp;
        return Zel::eOk;
    }
    Zel::Status getClassName(const char*& name) const override {
        name = mClassName;
        return Zel::eOk;
    }
    Zel::Status getNumFields(int& count) const override {
        count = 0;
        return Zel::eOk;
    }
    Zel::Status getFieldName(int, const char*&) const override { return Zel::eIndexOutOfRange; }
    Zel::Status getFieldText(int, const char*&) const override { return Zel::eIndexOutOfRange; }
    Zel::Status getFieldType(int, int&) const override { return Zel::eIndexOutOfRange; }
    Zel::Status getFieldCont(int, void*&) const override { return Zel::eIndexOutOfRange; }

private:
    const char* mApp;
    const char* mClassName;
};
