#include "zel_rxclass.h"

#include "zel_rxtable.h"

namespace zel_rx {

KvRxClass* lookup(const char* name) {
    KvRxObject* found = kvrxSysRegistry()->at(KVRX_CLASS_DICTIONARY);
    if (!found || !found->isKindOf(KvRxDictionary::desc()))
        return nullptr;
    KvRxObject* cls = static_cast<KvRxDictionary*>(found)->at(name);
    return cls && cls->isKindOf(KvRxClass::desc()) ? static_cast<KvRxClass*>(cls) : nullptr;
}

Match match(const KvRxObject* obj, const KvRxClass* cls) {
    if (!obj)
        return Match::kNone;
    const KvRxClass* mine = obj->isA();
    if (!mine)
        return Match::kUnclassed;
    return cls && mine->isDerivedFrom(cls) ? Match::kOf : Match::kNone;
}

} // namespace zel_rx

// Every registered class of the module, one row each (see zel_rxclass.h); a class's row joins as
// the class lands, its header included from zel_rxtable.h.
ZEL_RX_DEFINE_TABLE(ZEL_RX_CLASSES)
