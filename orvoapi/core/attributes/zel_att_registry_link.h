// How attribute class records reach the attribute class registry: one small interface, and the
// recording stand-in that answers until the registry is installed.
#pragma once

#include "zel.h"

#include <string>
#include <vector>

class ZelInstAttClassRecord;

class ZelAttRegistryLink {
public:
    virtual ~ZelAttRegistryLink() = default;
    // A record was erased or destroyed.
    virtual Zel::Status detachRecord(ZelInstAttClassRecord* record) = 0;
    // A record was unerased, read or cloned in.
    virtual Zel::Status attachRecord(ZelInstAttClassRecord* record) = 0;
    // The current drawing's record of record's class; null and 2020 for an unknown class.
    virtual Zel::Status getDbRecord(ZelInstAttClassRecord* record,
                                    ZelInstAttClassRecord*& dbRecord) = 0;
};

// Records every call and answers 2020 (no class known).
class ZelAttRegistryRecorder : public ZelAttRegistryLink {
public:
    struct Call {
        std::string what; // "detachRecord", "attachRecord", "getDbRecord"
        const ZelInstAttClassRecord* record;
        std::string className; // the record's name at the call
    };
    Zel::Status detachRecord(ZelInstAttClassRecord* record) override;
    Zel::Status attachRecord(ZelInstAttClassRecord* record) override;
    Zel::Status getDbRecord(ZelInstAttClassRecord* record,
                            ZelInstAttClassRecord*& dbRecord) override;

    const std::vector<Call>& calls() const { return mCalls; }
    void clearCalls() { mCalls.clear(); }

private:
    void record(const char* what, const ZelInstAttClassRecord* rec);
    std::vector<Call> mCalls;
};

// The link records use: the one installed, else the recorder.
ZelAttRegistryLink& zelAttRegistryLink();
// Installs the registry; null puts the recorder back. The caller keeps ownership.
void zelSetAttRegistryLink(ZelAttRegistryLink* link);
// The recorder, whether installed or not.
ZelAttRegistryRecorder& zelAttRegistryRecorder();
