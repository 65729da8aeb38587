// The attribute protocol of ZelAttribute and the attribute-holder protocol of geometry references.
#include "kvdbfiler.h"
#include "kvmerfutil.h"
#include "zel_attribute.h"
#include "zel_functable.h"
#include "zel_protocols.h"
#include "zel_util.h"

#include <memory>

namespace {

// Gives null for a reference that leads to no attribute. The callers turn that into eFailure, or
// into 0 where the return value is the answer itself.
ZelAttribute* attributeOf(const DbRef& ref) {
    return ZelAttribute::cast(ref.object());
}

// The object as a geometry reference, null for any other.
const KvRfGeom* geomOf(const KvRxObject* obj) {
    return obj && obj->isKindOf(KvRfGeom::desc()) ? static_cast<const KvRfGeom*>(obj) : nullptr;
}
// The same test for callers that change the reference; it does not cast constness away.
KvRfGeom* geomOf(KvRxObject* obj) {
    return obj && obj->isKindOf(KvRfGeom::desc()) ? static_cast<KvRfGeom*>(obj) : nullptr;
}

// A reference without a subentity is an ordinary case for the callers, not an error. Every other
// status passes through unchanged.
KvMe::Status noSubentityIsOk(KvMe::Status st) {
    return st == KvMe::eNoEndPoints ? KvMe::eOk : st;
}

// The application whose display structure holders are mapped to.
char kAssembliesApp[] = "Fathom_Assemblies";

// The reference's entity query with its path array owned.
struct Query {
    DbRef__KvDbEntity entity;
    int count = 0;
    std::unique_ptr<KvDbFullSubentPath[]> paths;
    int direct = 0;
    KvMe::Status status = KvMe::eOk;

    // Keeps the status as it came, including eNoEndPoints, because getHolder and refocusToClone
    // still have to tell it from eOk. The path array handed out by getEntity is taken over
    // whatever the status, so early returns do not leak it.
    explicit Query(const KvRfGeom& geom) {
        KvDbFullSubentPath* raw = nullptr;
        status = geom.getEntity(entity, count, raw, direct);
        paths.reset(raw);
    }
    // Null when there is no path, so callers test the pointer and not the count.
    KvDbFullSubentPath* first() const { return count > 0 && paths ? &paths[0] : nullptr; }
};

} // namespace

KvMe::Status ZelAttXProtocol::incRef(const DbRef& attribute) {
    ZelAttribute* att = attributeOf(attribute);
    if (!att)
        return KvMe::eFailure;
    att->setRefCount(att->refCount() + 1);
    return KvMe::eOk;
}

// There is no lower bound and nothing is erased at zero: one decRef on a new attribute leaves -1.
KvMe::Status ZelAttXProtocol::decRef(const DbRef& attribute) {
    ZelAttribute* att = attributeOf(attribute);
    if (!att)
        return KvMe::eFailure;
    att->setRefCount(att->refCount() - 1);
    return KvMe::eOk;
}

KvMe::Status ZelAttXProtocol::setRefCount(const DbRef& attribute, int32_t count) {
    ZelAttribute* att = attributeOf(attribute);
    if (!att)
        return KvMe::eFailure;
    att->setRefCount(count);
    return KvMe::eOk;
}

// Zero also stands for "not an attribute", so the result alone does not tell an unused attribute
// from a wrong object.
int32_t ZelAttXProtocol::refCount(const DbRef& attribute) {
    const ZelAttribute* att = attributeOf(attribute);
    return att ? att->refCount() : 0;
}

int ZelAttXProtocol::isHeld(const DbRef& attribute) {
    const ZelAttribute* att = attributeOf(attribute);
    return att ? att->isHeld() : 0;
}

// Sets the flag and has no counterpart here that clears it; calling it twice is the same as once.
KvMe::Status ZelAttXProtocol::setHeld(const DbRef& attribute) {
    ZelAttribute* att = attributeOf(attribute);
    if (!att)
        return KvMe::eFailure;
    att->setHeld(1);
    return KvMe::eOk;
}

KvMe::Status ZelGeomAttHolderXProtocol::getEntity(const KvRxObject* geom, DbRef__KvDbEntity& entity,
                                                  int& count, KvDbFullSubentPath*& paths,
                                                  int& direct) {
    // The outputs are cleared before the kind is checked, so a caller that gets eWrongKind does
    // not read stale values or release a stale array. On other returns the path array passes to
    // the caller.
    entity = DbRef__KvDbEntity();
    count = 0;
    paths = nullptr;
    direct = 0;
    const KvRfGeom* ref = geomOf(geom);
    if (!ref)
        return KvMe::eWrongKind;
    return noSubentityIsOk(ref->getEntity(entity, count, paths, direct));
}

// The holder is the first object of the path after mapping: for a line inside a block reference,
// with the path {insert, line}, it is the insert. It is written when the mapping succeeds with a
// non-empty path; otherwise it keeps what the caller passed in.
KvMe::Status ZelGeomAttHolderXProtocol::getHolder(const KvRxObject* geom, int& isSubentity,
                                                  DbRef& holder) {
    isSubentity = 0;
    const KvRfGeom* ref = geomOf(geom);
    if (!ref)
        return KvMe::eWrongKind;
    Query query(*ref);
    KvDbFullSubentPath* path = query.first();
    // Worked out before the mapping, which overwrites the path in place. A path of a whole entity
    // has the null subentity type and gives 0.
    isSubentity = query.status != KvMe::eNoEndPoints && path &&
                          path->subentId().type() != KvDb::kNullSubentType
                      ? 1
                      : 0;
    if (!path)
        return noSubentityIsOk(query.status);
    // The path is both source and target, so what follows sees the mapped path.
    Zel::Status mapped = zelMapToDisplayStructure(*path, *path, kAssembliesApp);
    // No assemblies application (not registered, or without the mapping): no structure to map
    // into, the path stands as it is.
    if (mapped == Zel::eBadArgument || mapped == Zel::eNoImplementation)
        mapped = Zel::eOk;
    if (mapped == Zel::eOk && path->objectIds().length() > 0)
        holder = DbRef(path->objectIds()[0]);
    // Any other mapping status goes to the caller with its number unchanged, merely cast to the
    // other enumeration.
    return noSubentityIsOk(static_cast<KvMe::Status>(mapped));
}

KvMe::Status ZelGeomAttHolderXProtocol::setGroupManager(KvRxObject* geom, DbRef manager) {
    KvRfGeom* ref = geomOf(geom);
    if (!ref)
        return KvMe::eWrongKind;
    ref->setGroupManager(manager);
    return KvMe::eOk;
}

KvMe::Status ZelGeomAttHolderXProtocol::getGroupManager(const KvRxObject* geom, DbRef& manager) {
    const KvRfGeom* ref = geomOf(geom);
    // For any other object the manager is cleared as well as reported, so no earlier value
    // survives.
    manager = ref ? ref->groupManager() : DbRef();
    return ref ? KvMe::eOk : KvMe::eWrongKind;
}

KvMe::Status ZelGeomAttHolderXProtocol::isEquivalentTo(const KvRxObject* geom,
                                                       const KvRxObject* other, int& equal,
                                                       int* second) {
    // Set first because the early return below is a success: two objects that are not both
    // geometry references are simply unequal.
    equal = 0;
    if (second)
        *second = 0;
    const KvRfGeom* ref = geomOf(geom);
    const KvRfGeom* with = geomOf(other);
    if (!ref || !with)
        return KvMe::eOk;
    return ref->isEquivalentTo(with, equal, second);
}

// The same comparison as isEquivalentTo, without the second result.
KvMe::Status ZelGeomAttHolderXProtocol::checkFit(const KvRxObject* geom, const KvRxObject* other,
                                                 int& fits) {
    fits = 0;
    const KvRfGeom* ref = geomOf(geom);
    const KvRfGeom* with = geomOf(other);
    if (!ref || !with)
        return KvMe::eOk;
    return ref->isEquivalentTo(with, fits, nullptr);
}

KvMe::Status ZelGeomAttHolderXProtocol::copyGeom(const KvRxObject* geom, KvRxObject*& copy) {
    copy = nullptr;
    const KvRfGeom* ref = geomOf(geom);
    if (!ref)
        return KvMe::eWrongKind;
    // deepCopy needs a pointer of its own type, so the result goes through a local. The copy then
    // belongs to the caller.
    KvRfGeom* made = nullptr;
    const KvMe::Status st = ref->deepCopy(made, nullptr);
    copy = made;
    return st;
}

// Releases nothing and reports success; the object stays with whoever holds it.
KvMe::Status ZelGeomAttHolderXProtocol::releaseGeom(KvRxObject*) {
    return KvMe::eOk;
}

KvMe::Status ZelGeomAttHolderXProtocol::eraseGeom(KvRxObject* geom) {
    // Null and other objects are passed over, still with eOk.
    if (KvRfGeom* ref = geomOf(geom))
        ref->erase();
    return KvMe::eOk;
}

// Null and foreign objects count as a deleted target here, not as eWrongKind as in most of the
// other methods.
KvMe::Status ZelGeomAttHolderXProtocol::isValid(const KvRxObject* geom, KvRfContext* context) {
    const KvRfGeom* ref = geomOf(geom);
    return ref ? ref->isValid(context) : KvMe::eTargetDeleted;
}

KvMe::Status ZelGeomAttHolderXProtocol::usesResolver(const KvRxObject* geom, KvDbObjectId resolver,
                                                     int& uses) {
    const KvRfGeom* ref = geomOf(geom);
    // An object that is no geometry reference uses no resolver, so the answer is 0 and not an
    // error.
    uses = ref && ref->resolver().isEqualTo(DbRef(resolver)) ? 1 : 0;
    return KvMe::eOk;
}

KvMe::Status ZelGeomAttHolderXProtocol::dwgInGeom(KvDbDwgFiler* filer, KvRfContext* context,
                                                  KvRxObject*& geom) {
    // Reads into an existing object, so the caller must have created the right kind beforehand;
    // the pointer itself is not replaced.
    KvRfGeom* ref = geomOf(geom);
    if (!ref || !filer)
        return KvMe::eInvalidInput;
    return static_cast<KvMe::Status>(ref->dwgInFields(filer, context));
}

KvMe::Status ZelGeomAttHolderXProtocol::dwgOutGeom(KvDbDwgFiler* filer, KvRfContext* context,
                                                   const KvRxObject* geom) {
    // The base protocol writes its part first, and the fields follow. The reader relies on this
    // order, and a failure in the first part leaves the fields unwritten.
    if (KvMe::Status st = KvRfAttHolderXProtocol::dwgOut(filer, context, geom))
        return st;
    const KvRfGeom* ref = geomOf(geom);
    if (!ref)
        return KvMe::eInvalidInput;
    return static_cast<KvMe::Status>(ref->dwgOutFields(filer, context));
}

// Points the reference at the clones of the block references on its path. The map is asked about
// the inserts alone, so a cloned entity without a cloned insert changes nothing.
KvMe::Status ZelGeomAttHolderXProtocol::refocusToClone(KvRxObject* geom, KvDbIdMapping& map,
                                                       KvDb::DeepCloneType) {
    KvRfGeom* ref = geomOf(geom);
    if (!ref)
        return KvMe::eWrongKind;
    Query query(*ref);
    // eNoEndPoints is let through because a path may still be there; without one there is nothing
    // to refocus and the call fails below.
    if (query.status != KvMe::eOk && query.status != KvMe::eNoEndPoints)
        return query.status;
    const KvDbFullSubentPath* path = query.first();
    if (!path)
        return KvMe::eFailure;
    KvDbBlockReferenceKvMeDbRefSet inserts;
    DbRef entity;
    RfUtil::convertToInsertArray(*path, inserts, entity);
    KvDbBlockReferenceKvMeDbRefSet refocused;
    bool swapped = false;
    for (int i = 0; i < inserts.length(); ++i) {
        // A lookup pair: the key is the insert, the value is empty and is filled by compute. A
        // null value counts as not cloned.
        KvDbIdPair pair(inserts.at(i).objectId(), KvDbObjectId(), false, false, true);
        if (map.compute(pair) && !pair.value().isNull()) {
            refocused.append(DbRef__KvDbBlockReference(pair.value()));
            swapped = true;
        } else {
            // Uncloned inserts are kept so that the path stays complete and in order: with {A, B}
            // and just B cloned to C, the result is {A, C}.
            refocused.append(inserts.at(i));
        }
    }
    // Releases the array that path points into, so path must not be used from here on.
    query.paths.reset();
    if (swapped)
        return ref->retarget(refocused, 1);
    return noSubentityIsOk(query.status);
}

KvMe::Status ZelGeomAttHolderXProtocol::mapToAttHolder(KvRxObject* geom) {
    // An object that is no geometry reference arrives as null, and every status other than eOk
    // becomes eFailure. The flag 1 maps; the counterpart below passes 0.
    return ZelUtil::mapToStructure(geomOf(geom), 1) == Zel::eOk ? KvMe::eOk : KvMe::eFailure;
}

KvMe::Status ZelGeomAttHolderXProtocol::unmapFromAttHolder(KvRxObject* geom) {
    return ZelUtil::mapToStructure(geomOf(geom), 0) == Zel::eOk ? KvMe::eOk : KvMe::eFailure;
}
