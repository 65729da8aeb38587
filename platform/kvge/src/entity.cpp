// Kinds of the geometry entities.
#include "kvge.h"

KvGeEntity3d::~KvGeEntity3d() = default;

// Falls back to identity: the tolerance is unused, and two separate objects holding the same
// geometry compare unequal here.
bool KvGeEntity3d::isEqualTo(const KvGeEntity3d& other, const KvGeTol&) const {
    return this == &other;
}

namespace {

// Climbs one step in the hierarchy. Roots such as kCurve3d and kSurface, and any number without a
// case, go to kEntity3d, which is what lets the walk in isKindOf end.
KvGe::EntityId parentOf(KvGe::EntityId id) {
    switch (id) {
    case KvGe::kLine3d:
    case KvGe::kLineSeg3d:
        return KvGe::kLinearEnt3d;
    case KvGe::kLinearEnt3d:
    case KvGe::kCircArc3d:
    case KvGe::kEllipArc3d:
    case KvGe::kNurbCurve3d:
    case KvGe::kPolyline3d:
    case KvGe::kCompositeCrv3d:
    case KvGe::kExternalCurve3d:
        return KvGe::kCurve3d;
    case KvGe::kAugPolyline3d:
        return KvGe::kPolyline3d;
    case KvGe::kPosition3d:
        return KvGe::kPointEnt3d;
    case KvGe::kPlane:
        return KvGe::kPlanarEnt;
    case KvGe::kPlanarEnt:
    case KvGe::kCylinder:
    case KvGe::kCone:
    case KvGe::kSphere:
    case KvGe::kTorus:
    case KvGe::kNurbSurface:
        return KvGe::kSurface;
    default:
        return KvGe::kEntity3d;
    }
}

} // namespace

// Climbs from the object's own kind to the root. For a kLine3d asked about kCurve3d, t runs
// kLine3d, kLinearEnt3d, kCurve3d and the answer is true.
bool KvGeEntity3d::isKindOf(KvGe::EntityId id) const {
    for (KvGe::EntityId t = type();; t = parentOf(t)) {
        // Compared before the root test, so asking for kEntity3d gives true for every entity.
        if (t == id)
            return true;
        if (t == KvGe::kEntity3d)
            return false;
    }
}

const char* KvGe::entityName(EntityId id) {
    switch (id) {
#define KV_GE_NAME(K)                                                                              \
    case K:                                                                                        \
        return #K;
        KV_GE_NAME(kEntity3d)
        KV_GE_NAME(kCurve3d)
        KV_GE_NAME(kSurface)
        KV_GE_NAME(kPointEnt3d)
        KV_GE_NAME(kPosition3d)
        KV_GE_NAME(kPlanarEnt)
        KV_GE_NAME(kPlane)
        KV_GE_NAME(kCylinder)
        KV_GE_NAME(kCone)
        KV_GE_NAME(kSphere)
        KV_GE_NAME(kCircArc3d)
        KV_GE_NAME(kTorus)
        KV_GE_NAME(kNurbSurface)
        KV_GE_NAME(kEllipArc3d)
        KV_GE_NAME(kLinearEnt3d)
        KV_GE_NAME(kLine3d)
        KV_GE_NAME(kLineSeg3d)
        KV_GE_NAME(kPolyline3d)
        KV_GE_NAME(kAugPolyline3d)
        KV_GE_NAME(kNurbCurve3d)
        KV_GE_NAME(kCompositeCrv3d)
        KV_GE_NAME(kExternalCurve3d)
#undef KV_GE_NAME
    }
    // Reached by a number that matches no case, such as one cast from bad data.
    return "?";
}
