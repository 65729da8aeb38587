#include "zel_att_registry_link.h"

#include "zel_att_class_record.h"

#include <new>

namespace {

ZelAttRegistryLink* gLink = nullptr;

} // namespace

void ZelAttRegistryRecorder::record(const char* what, const ZelInstAttClassRecord* rec) {
    mCalls.push_back({what, rec, rec ? rec->name().kACharPtr() : ""});
}

Zel::Status ZelAttRegistryRecorder::detachRecord(ZelInstAttClassRecord* rec) {
    record("detachRecord", rec);
    return Zel::eNotFound;
}

Zel::Status ZelAttRegistryRecorder::attachRecord(ZelInstAttClassRecord* rec) {
    record("attachRecord", rec);
    return Zel::eNotFound;
}

Zel::Status ZelAttRegistryRecorder::getDbRecord(ZelInstAttClassRecord* rec,
                                                ZelInstAttClassRecord*& dbRecord) {
    record("getDbRecord", rec);
    dbRecord = nullptr;
    return Zel::eNotFound;
}

ZelAttRegistryRecorder& zelAttRegistryRecorder() {
    // Never destroyed: records still in a drawing may be deleted after static destruction.
    alignas(ZelAttRegistryRecorder) static unsigned char storage[sizeof(ZelAttRegistryRecorder)];
    static ZelAttRegistryRecorder* recorder = new (storage) ZelAttRegistryRecorder;
    return *recorder;
}

ZelAttRegistryLink& zelAttRegistryLink() {
    return gLink ? *gLink : zelAttRegistryRecorder();
}

void zelSetAttRegistryLink(ZelAttRegistryLink* link) {
    gLink = link;
}
