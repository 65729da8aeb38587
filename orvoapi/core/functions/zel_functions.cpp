#include "zel_functable.h"

#include "kvmegeom.h"
#include "kvmestatus.h"
#include "zel_key_functions.h"

#include <memory>

ZEL_FUNCTIONS(ZEL_FN_DEFINE)

namespace {
// Deleting a handle releases its implementation object through the routed release function.
const ZelKeyReleaseFcn gKeyRelease = zelSetKeyRelease(&zelDeleteKey);
const ZelDescripReleaseFcn gDescripRelease = zelSetDescripRelease(&zelDeleteFeatDescrip);
const ZelInformerReleaseFcn gInformerRelease = zelSetInformerRelease(&zelDeleteInformer);

// The engine's answer for a reference without a subentity; a path query taking it succeeded.
constexpr int kNoSubentity = KvMe::eNoEndPoints;

// Paths the API functions and the engine hand out are arrays, released with delete[].
using PathArray = std::unique_ptr<KvDbFullSubentPath[]>;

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
    KvDbFullSubentPath* raw = nullptr;
    Zel::Status status = Zel::eOk;
    if (zel_rx::match(key, ZelGeomKey::desc()) != zel_rx::Match::kNone) {
        // A geometry key's path is its engine reference's; a key holding anything else is its
        // owner's to answer.
        const KvRfGeom* ref = zel_key_answers::geomRef(key);
        if (!ref)
            return routed;
        DbRef__KvDbEntity entity;
        int count = 0;
        int direct = 0;
        status = static_cast<Zel::Status>(ref->getEntity(entity, count, raw, direct));
        if (count < 1) {
            delete[] raw;
            raw = nullptr;
        }
    } else {
        int flag = 0;
        status = zelGetSubentPath(key, raw, flag);
    }
    const PathArray paths(raw);
    if (status != Zel::eOk && status != kNoSubentity)
        return status;
    if (!paths)
        return status;
    Zel::KeyType type = Zel::kObjectKey;
    ZelObjectKey* found = nullptr;
    status = zelGetCompKeyFromPath(paths[0], type, found, kAssemblies);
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
