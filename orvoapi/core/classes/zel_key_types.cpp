// The tree of key types and the mapping between key types and the engine's reference types.
#include "kvmepick.h"
#include "zel_util.h"

namespace {

// The parent of each key type 0 to 28 in the tree of key types; -1 for the root. 29 and 30 stand
// outside the tree.
constexpr int kParent[] = {
    -1,                     // 0 object
    0,                      // 1 geometry
    1,                      // 2 point
    1,                      // 3 curve
    3,  3,  3,  3,  3,  3,  // 4 to 9 line, arc, ellipse, spline curve, polyline, augmented line
    1,                      // 10 surface
    10, 10, 10, 10, 10, 10, // 11 to 16 plane, cone, cylinder, sphere, torus, spline surface
    0,                      // 17 constraint
    17, 17,                 // 18 component constraint, 19 sketch constraint
    0,  0,  0,              // 20 parameter, 21 sketch, 22 feature
    0,                      // 23 body
    23, 23,                 // 24 solid, 25 part
    0,  0,                  // 26 component, 27 component definition
    1,                      // 28 vector
};
constexpr int kTreeTypes = static_cast<int>(sizeof kParent / sizeof kParent[0]);

struct TypePair {
    int key;
    KvRfRefType ref;
};
// Key type 0 maps to the same reference type as 1; 1 comes first, so 0 maps back to it.
constexpr TypePair kPairs[] = {
    {Zel::kGeomKey, kRfAny},
    {Zel::kObjectKey, kRfAny},
    {Zel::kCurveKey, kRfCurve},
    {Zel::kLineKey, kRfLine},
    {Zel::kArcKey, kRfArc},
    {Zel::kPointKey, kRfPoint},
    {Zel::kSurfKey, kRfSurface},
    {Zel::kPlaneKey, kRfPlane},
    {Zel::kEllipseKey, kRfEllipse},
    {Zel::kPolylineKey, kRfPolyline},
    {Zel::kAuglineKey, kRfAugline},
    {Zel::kSplineCrvKey, kRfSplineCurve},
    {Zel::kSphereKey, kRfSphere},
    {Zel::kConeKey, kRfCone},
    {Zel::kCylinderKey, kRfCylinder},
    {Zel::kTorusKey, kRfTorus},
    {Zel::kSplineSrfKey, kRfSplineSurface},
    {Zel::kVectorKey, kRfVector},
};

} // namespace

Zel::Status ZelUtil::isKeyTypeDerived(int type, int base, int& result) {
    result = 0;
    if (type < 0 || type >= kTreeTypes)
        return Zel::eOk;
    for (int t = type; t >= 0; t = kParent[t]) {
        if (t == base) {
            result = 1;
            break;
        }
    }
    return Zel::eOk;
}

Zel::Status ZelUtil::mapTypesKeyToRef(int keyType, int& refType) {
    for (const TypePair& p : kPairs) {
        if (p.key == keyType) {
            refType = p.ref;
            return Zel::eOk;
        }
    }
    return Zel::eNoTypeMapping;
}

Zel::Status ZelUtil::mapTypesRefToKey(int refType, int& keyType) {
    for (const TypePair& p : kPairs) {
        if (p.ref == refType) {
            keyType = p.key;
            return Zel::eOk;
        }
    }
    return Zel::eNoTypeMapping;
}
