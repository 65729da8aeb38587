#include "korvsim.h"
#include "kvrx.h"

#include <string>

namespace korvsim {

void fullReset() {
    kvrxDynamicLinker()->unloadAll();
    KvRxDictionary* services = kvrxServiceDictionary();
    for (const std::string& name : services->keys())
        delete services->remove(name.c_str());
    // Each deletion relinks the classes left, so the order does not matter.
    static const char* const kOwn[] = {"KvRxObject", "KvRxClass", "KvRxDictionary", "KvRxService"};
    for (const std::string& name : kvrxClassDictionary()->keys()) {
        bool own = false;
        for (const char* o : kOwn)
            own = own || name == o;
        if (!own)
            deleteKvRxClass(name.c_str());
    }
    reset();
}

} // namespace korvsim
