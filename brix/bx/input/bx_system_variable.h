// Binding of a field's value to a named setting outside the command: a host system variable or
// an application setting. Clients derive from it and implement the typed reads and writes; the
// toolkit only calls them. A bound field reads the binding while its own value is not set, and
// its command writes the value back on success unless the binding is read-only. The client owns
// the binding, which must outlive every field bound to it.
#pragma once

#include "bx_string.h"

class KvGePoint3d;

class Bx_SystemVariable {
public:
    // Empty name, not read-only.
    Bx_SystemVariable();
    Bx_SystemVariable(const Bx_Str& name, int readOnly);
    Bx_SystemVariable(const Bx_SystemVariable& other);
    Bx_SystemVariable& operator=(const Bx_SystemVariable& other);
    virtual ~Bx_SystemVariable();

    // Each gives 1 when it read or wrote the value, else 0 (a read leaves out unchanged).
    // Typed reads and writes the toolkit does not call itself.
    virtual int getLong(long& out) = 0;
    virtual int getPoint(KvGePoint3d& out) = 0;
    // Text (string and keyword-list fields), real (real, angle, distance, percentage fields) and
    // 16-bit integer (integer and yes/no fields).
    virtual int getText(Bx_Str& out) = 0;
    virtual int getReal(double& out) = 0;
    virtual int getShort(short& out) = 0;
    virtual int setLong(long value) = 0;
    virtual int setPoint(const KvGePoint3d& value) = 0;
    virtual int setText(const Bx_Str& value) = 0;
    virtual int setReal(double value) = 0;
    // A 16-bit integer value, passed widened to int.
    virtual int setShort(int value) = 0;
    // Bounds, read once by the bound constructors of the real and integer fields.
    virtual int getMinReal(double& out) = 0;
    virtual int getMinShort(short& out) = 0;
    virtual int getMaxReal(double& out) = 0;
    virtual int getMaxShort(short& out) = 0;

    const Bx_Str& name() const { return mName; }
    // A read-only binding is read but never written back.
    int readOnly() const { return mReadOnly; }
    void setReadOnly(int readOnly) { mReadOnly = readOnly; }

private:
    Bx_Str mName;
    int mReadOnly;
};
