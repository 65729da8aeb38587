// The base of the snapshots resolvers keep of their geometry.
#pragma once

#include "kvdb.h"
#include "kvmestatus.h"
#include "kvrf_dwg_io.h"

// A snapshot: the changed flag and filing by class name. Each concrete snapshot class has a
// runtime class with a pseudo-constructor and files the base part first.
class KvRfStateObj : public KvRxObject {
public:
    // Registered on first use; rxUninit takes the class out again.
    static KvRxClass* desc();
    KvRxClass* isA() const override;
    static void rxInit() { desc(); }
    static void rxUninit();
    ~KvRfStateObj() override;

    // Takes over the other snapshot's geometry.
    virtual KvMe::Status set(const KvRfStateObj& other) = 0;
    // 1 for the same geometry, else 0.
    virtual int isEqual(const KvRfStateObj& other) const = 0;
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
    // otherwise the result is the filer's status (the name did not read) or KvMe::eFailure, nothing
    // is made and state is left as it was. A snapshot state held before is released when the new
    // one takes its place; the result is then the new one's dwgInFields.
    static int dwgInFields(KvDbDwgFiler* filer, KvRfStateObj*& state, KvDbDatabase* database);

protected:
    KvRfStateObj() = default;

private:
    int mChanged = 0;
};
