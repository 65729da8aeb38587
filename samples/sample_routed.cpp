// Sample command ZELSAMPLE: the module answers one routed API function for its own application
// "Sample": it registers its implementation of zelGetObjectName (and of zelDeleteKey, which
// releases what its keys hold), makes a key of its own and asks the interface module for the
// key's name; zelSetObjectName, which it registered nothing for, answers 2002.
#include "sample.h"

#include "kds.h"
#include "zel_appmgr.h"
#include "zel_functable.h"

#include <cstring>
#include <new>
#include <string>

namespace {

const char* const kApp = "Sample";

// What the module keeps behind each of its keys.
class SampleParameter : public KvRxObject {
public:
    explicit SampleParameter(const char* name) : mName(name) {}
    const std::string& name() const { return mName; }

private:
    std::string mName;
};

Zel::Status getObjectName(ZelObjectKey* key, char*& name) {
    auto* param = dynamic_cast<SampleParameter*>(key->imp());
    if (!param)
        return Zel::eNotHandled;
    name = new (std::nothrow) char[param->name().size() + 1];
    if (!name)
        return Zel::eOutOfMemory;
    std::memcpy(name, param->name().c_str(), param->name().size() + 1);
    return Zel::eOk;
}

Zel::Status deleteKey(ZelObjectKey* key) {
    delete key->imp();
    key->setImp(nullptr);
    return Zel::eOk;
}

void zelSample() {
    long app = -1;
    if (ZelAppMgr::getAppId(kApp, app) != Zel::eOk) {
        kds_printf("ZELSAMPLE needs the interface module.\n");
        return;
    }
    kds_printf("Application %s is %ld; registered: %d, %d\n", kApp, app,
               registerImp_zelGetObjectName(&getObjectName, app),
               registerImp_zelDeleteKey(&deleteKey, app));
    ZelParamKey key;
    key.setAppId(app);
    key.setImp(new SampleParameter("Bore depth"));
    char* name = nullptr;
    Zel::Status status = zelGetObjectName(&key, name);
    kds_printf("zelGetObjectName: %d \"%s\"\n", status, name ? name : "");
    delete[] name;
    kds_printf("zelSetObjectName: %d\n", zelSetObjectName(&key, "Depth"));
}

const SampleCommand kZelSample("ZELSAMPLE", zelSample);

} // namespace
