// The reference server's implementations of the engine's surface protocols on the face
// resolvers of solids: the normal orientation of any surface resolver, and each face kind's
// underlying surface.
#pragma once

#include "kvmegeomprotocols.h"

// The surface resolver's getNormalOrientation; KvMe::eInvalidInput for another object.
class KvRfXSurfaceImp : public KvRfXSurface {
public:
    KvMe::Status getNormalOrientation(KvRxObject* obj, KvRfNormOrient& orientation) override;
};

// The planar face resolver's planeAr; KvMe::eInvalidInput for another object.
class KvRfXPlaneImp : public KvRfXPlane {
public:
    KvMe::Status planeAr(KvRxObject* obj, KvGePlane& plane, KvRfContext* context) override;
};

// The sphere, cone, cylinder and torus forms answer KvMe::eWrongKind for an object that is not a
// resolver of their kind.
class KvRfXSphereImp : public KvRfXSphere {
public:
    KvMe::Status getSphere(KvRxObject* obj, KvGeSphere& sphere, KvRfContext* context) override;
};

class KvRfXConeImp : public KvRfXCone {
public:
    KvMe::Status getCone(KvRxObject* obj, KvGeCone& cone, KvRfContext* context) override;
};

class KvRfXCylinderImp : public KvRfXCylinder {
public:
    KvMe::Status getCylinder(KvRxObject* obj, KvGeCylinder& cylinder,
                             KvRfContext* context) override;
};

class KvRfXTorusImp : public KvRfXTorus {
public:
    KvMe::Status getTorus(KvRxObject* obj, KvGeTorus& torus, KvRfContext* context) override;
};

// The NURBS face resolver's getNurbsSurface; KvMe::eInvalidInput for another object.
class KvRfXSplineSurfImp : public KvRfXSplineSurf {
public:
    KvMe::Status getNurbsSurface(KvRxObject* obj, KvGeNurbSurface& surface,
                                 KvRfContext* context) override;
};
