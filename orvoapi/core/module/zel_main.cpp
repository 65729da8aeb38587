// Entry point of the mechanical programming interface module.
#include "zel_main.h"

#include "kvmeclass.h"
#include "kvmedbutil.h"
#include "kvrx.h"
#include "zel_appmgr.h"

namespace {
const char* const kClassGroup = "ZelServices";
} // namespace

void zelInitModule() {
    ZelAppMgr::initialize();
    initKvMeClasses(kClassGroup);
    kvrxBuildClassHierarchy();
}

void zelUnloadModule() {
    removeKvMeClasses(kClassGroup);
    ZelAppMgr::destroy();
}

extern "C" int kvrxEntryPoint(int message, void* appId) {
    (void)appId;
    if (message == kvrxInitAppMsg) {
        KvMeDbUtil::setLocale();
        zelInitModule();
    } else if (message == kvrxUnloadAppMsg) {
        zelUnloadModule();
    }
    return 0;
}
