// Kinds of the geometry entities.
#include "kvge.h"

KvGeEntity3d::~KvGeEntity3d() = default;

bool KvGeEntity3d::isEqualTo(const KvGeEntity3d& other, const KvGeTol&) const {
    return this == &other;
}

namespace {

KvGe::EntityId parentOf(KvGe::EntityId id) {
    switch (id) {
    case KvGe::kLineSeg3d:
    case KvGe::kCircArc3d:
    case KvGe::kEllipArc3d:
    case KvGe::kNurbCurve3d:
    case KvGe::kPolyline3d:
    case KvGe::kCompositeCrv3d:
        return KvGe::kCurve3d;
    case KvGe::kAugPolyline3d:
        return KvGe::kPolyline3d;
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

bool KvGeEntity3d::isKindOf(KvGe::EntityId id) const {
    for (KvGe::EntityId t = type();; t = parentOf(t)) {
        if (t == id)
            return true;
        if (t == KvGe::kEntity3d)
            return false;
    }
}

const char* KvGe::entityName(EntityId id) {
    static const char* const names[] = {
        "kEntity3d",      "kCurve3d",        "kLineSeg3d", "kCircArc3d",   "kEllipArc3d",
        "kNurbCurve3d",   "kSurface",        "kPlanarEnt", "kPlane",       "kCylinder",
        "kCone",          "kSphere",         "kTorus",     "kNurbSurface", "kPolyline3d",
        "kAugPolyline3d", "kCompositeCrv3d",
    };
    return id >= kEntity3d && id <= kCompositeCrv3d ? names[id] : "?";
}
