// Binding of field values to outside settings.
#include "bx_system_variable.h"

Bx_SystemVariable::Bx_SystemVariable() : mReadOnly(0) {}

Bx_SystemVariable::Bx_SystemVariable(const Bx_Str& name, int readOnly)
    : mName(name), mReadOnly(readOnly) {}

Bx_SystemVariable::Bx_SystemVariable(const Bx_SystemVariable& other)
    : mName(other.mName), mReadOnly(other.mReadOnly) {}

Bx_SystemVariable& Bx_SystemVariable::operator=(const Bx_SystemVariable& other) {
    if (this != &other) {
        mName = other.mName;
        mReadOnly = other.mReadOnly;
    }
    return *this;
}

Bx_SystemVariable::~Bx_SystemVariable() = default;
