// The base of the snapshots resolvers keep of their geometry, and the geometry library's filer
// over a host DWG filer.
#pragma once

#include "kvdb.h"
#include "kvge.h"
#include "kvgref_status.h"

// A snapshot: the changed flag and filing by class name. Each concrete snapshot class has a
// runtime class with a pseudo-constructor and files the base part first.
class KvRfStateObj : public KvRxObject {
public:
    static KvRxClass* desc();
    KvRxClass* isA() const override;
    ~KvRfStateObj() override;

    // Takes over the other snapshot's geometry.
    virtual void set(const KvRfStateObj& other) = 0;
    // Same geometry.
    virtual bool isEqual(const KvRfStateObj& other) const = 0;
    // The changed flag as one Boolean; the filer's status.
    virtual Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer, KvDbDatabase* database);
    virtual Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const;

    void setChangedState(int changed) { mChanged = changed; }
    int getChangedState() const { return mChanged; }

    // The snapshot's class name, then its fields; the status of its dwgOutFields, or the filer's
    // status when the name does not write; eNullObjectPointer without filer or snapshot.
    static Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer, KvRfStateObj* state);
    // Reads a class name and a new snapshot of that class with its fields. Only a name read with
    // the filer's status 0 that names a registered class derived from KvRfStateObj makes one:
    // otherwise the result is the filer's status (the name did not read) or KvMe::eFail, nothing
    // is made and state is left as it was. A snapshot state held before is released when the new
    // one takes its place; the result is then the new one's dwgInFields.
    static int dwgInFields(KvDbDwgFiler* filer, KvRfStateObj*& state, KvDbDatabase* database);

protected:
    KvRfStateObj() = default;

private:
    int mChanged = 0;
};

// The geometry library's filer over a host DWG filer: every call forwards to the host filer's
// call of the same data type and gives its status, or Korv::eFilerError (124) without one. Lives
// on its user's stack.
class KvRfDwgIO : public KvGeFiler {
public:
    explicit KvRfDwgIO(KvDbDwgFiler* filer = nullptr) : mFiler(filer) {}

    int readBoolean(bool* value) override;
    int writeBoolean(bool value) override;
    int readChar(char* value) override;
    int writeChar(char value) override;
    int readShort(short* value) override;
    int writeShort(short value) override;
    int readLong(int32_t* value) override;
    int writeLong(int32_t value) override;
    int readUChar(unsigned char* value) override;
    int writeUChar(unsigned char value) override;
    int readUShort(unsigned short* value) override;
    int writeUShort(unsigned short value) override;
    int readULong(uint32_t* value) override;
    int writeULong(uint32_t value) override;
    int readDouble(double* value) override;
    int writeDouble(double value) override;
    int readPoint2d(KvGePoint2d* value) override;
    int writePoint2d(const KvGePoint2d& value) override;
    int readPoint3d(KvGePoint3d* value) override;
    int writePoint3d(const KvGePoint3d& value) override;
    int readVector2d(KvGeVector2d* value) override;
    int writeVector2d(const KvGeVector2d& value) override;
    int readVector3d(KvGeVector3d* value) override;
    int writeVector3d(const KvGeVector3d& value) override;

    KvDbDwgFiler* dwgFiler() const { return mFiler; }

private:
    KvDbDwgFiler* mFiler;
};
