// The library's face maker: a reference to a picked face, bound to a face resolver of the face's
// kind that the reference server makes through its exported makers.
#include "grefsolid_internal.h"
#include "kvmegeomkinds.h"

#include <dlfcn.h>

#include <memory>
#include <new>

using namespace grefsolid;

namespace {

// The reference server's maker of a face resolver.
using FaceMaker = int (*)(KvDbDatabase*, const DbRef__KvDbEntity&, const KvDbFullSubentPath&,
                          KvRfGeom*);

struct FaceKind {
    KvRfRefType type;
    const char* maker;
};

// The kind of reference and maker for the face's surface; type kRfAny for none.
FaceKind kindOf(const KvGeSurface& surface) {
    if (surface.isKindOf(KvGe::kPlane))
        return {kRfPlane, "kvgrefMakeSolPlaneRes"};
    if (surface.isKindOf(KvGe::kSphere))
        return {kRfSphere, "kvgrefMakeSphereRes"};
    if (surface.isKindOf(KvGe::kCone))
        return {kRfCone, "kvgrefMakeConeRes"};
    if (surface.isKindOf(KvGe::kCylinder))
        return {kRfCylinder, "kvgrefMakeCylinderRes"};
    if (surface.isKindOf(KvGe::kTorus))
        return {kRfTorus, "kvgrefMakeTorusRes"};
    if (surface.isKindOf(KvGe::kNurbSurface))
        return {kRfSplineSurface, "kvgrefMakeNurbSurfRes"};
    return {kRfAny, nullptr};
}

KvRfGeom* newReference(KvRfRefType type) {
    switch (type) {
    case kRfPlane:
        return new (std::nothrow) KvRfPlane;
    case kRfSphere:
        return new (std::nothrow) KvRfSphere;
    case kRfCone:
        return new (std::nothrow) KvRfCone;
    case kRfCylinder:
        return new (std::nothrow) KvRfCylinder;
    case kRfTorus:
        return new (std::nothrow) KvRfTorus;
    case kRfSplineSurface:
        return new (std::nothrow) KvRfSplineSurf;
    default:
        return nullptr;
    }
}

} // namespace

extern "C" {

int createSurfRef(DbRef__KvDbEntity& entity, const KvRfPickObj& pick, KvRfRefType& type,
                  KvRfGeom*& geom) {
    const KvDbSubentId& id = pick.path().subentId();
    if (id.type() != KvDb::kFaceSubentType)
        return kWrongKind;
    KvDbEntity* ent = entity.object();
    if (!ent)
        return kFail;
    if (!marked(ent))
        return kWrongKind;
    ENTITY* face = subent(ent, id);
    if (!face || face->kind() != ENTITY::kFace)
        return kFail;
    std::unique_ptr<KvGeSurface> surface(faceSurface(static_cast<FACE*>(face)));
    if (!surface)
        return kWrongKind;
    const FaceKind kind = kindOf(*surface);
    if (!kind.maker)
        return kWrongKind;
    // The modules are loaded into the global namespace: the server's makers are found there.
    auto make = reinterpret_cast<FaceMaker>(dlsym(RTLD_DEFAULT, kind.maker));
    if (!make)
        return kFail;
    std::unique_ptr<KvRfGeom> made;
    KvRfGeom* target = geom;
    if (!target) {
        made.reset(newReference(kind.type));
        if (!made)
            return 6;
        target = made.get();
    }
    KvDbFullSubentPath path = pick.path();
    if (path.objectIds().length() == 0)
        path = KvDbFullSubentPath(ent->objectId(), id);
    if (int es = make(kvdbCurDwg(), entity, path, target))
        return es;
    type = kind.type;
    if (made)
        geom = made.release();
    return kOk;
}

} // extern "C"
