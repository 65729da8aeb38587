#include "zel_functable.h"

ZEL_FUNCTIONS(ZEL_FN_DEFINE)

namespace {
// Deleting a handle releases its implementation object through the routed release function.
const ZelKeyReleaseFcn gKeyRelease = zelSetKeyRelease(&zelDeleteKey);
const ZelDescripReleaseFcn gDescripRelease = zelSetDescripRelease(&zelDeleteFeatDescrip);
const ZelInformerReleaseFcn gInformerRelease = zelSetInformerRelease(&zelDeleteInformer);

// The engine's answer for a reference without a subentity; a path query taking it succeeded.
constexpr int kNoSubentity = 1013;

char kAssemblies[] = "Fathom_Assemblies";
} // namespace

bool zel_families::assembliesEditable() {
    auto environment = static_cast<Zel::DesignEnvironmentType>(-1);
    auto mode = static_cast<Zel::DesignModeType>(-1);
    if (zelGetDesignMode(environment, mode, kAssemblies) != Zel::eOk)
        return false;
    return environment == 0 || environment == 4;
}

Zel::Status zel_families::containingComp(Zel::Status routed, ZelObjectKey* key, ZelCompKey*& comp) {
    // A geometry key's path comes from its engine reference, which answers no path query in
    // this engine: what the owner answered stands.
    if (zel_rx::match(key, ZelGeomKey::desc()) != zel_rx::Match::kNone)
        return routed;
    KvDbFullSubentPath* paths = nullptr;
    int flag = 0;
    Zel::Status status = zelGetSubentPath(key, paths, flag);
    if (status != Zel::eOk && status != kNoSubentity) {
        delete[] paths;
        return status;
    }
    if (!paths)
        return status;
    Zel::KeyType type = Zel::kObjectKey;
    ZelObjectKey* found = nullptr;
    status = zelGetCompKeyFromPath(paths[0], type, found, kAssemblies);
    delete[] paths;
    if (!found)
        return status;
    ZelCompKey* asComp = ZelCompKey::cast(found);
    if (!asComp) {
        // Not a component: the key is no answer here and nobody else holds it.
        delete found;
        return status == Zel::eOk ? Zel::eFailure : status;
    }
    comp = asComp;
    return status;
}
