// Entry point of the geometry reference server module.
#include "kvgref_master.h"
#include "kvmedbutil.h"

extern "C" int kvrxEntryPoint(int message, void* appId) {
    (void)appId;
    switch (message) {
    case kvrxInitAppMsg:
        KvMeDbUtil::setLocale();
        initKvMeClasses(kKvGrefClassGroup);
        kvrxBuildClassHierarchy();
        break;
    case kvrxUnloadAppMsg:
        removeKvMeClasses(kKvGrefClassGroup);
        break;
    default:
        break;
    }
    return 0;
}
