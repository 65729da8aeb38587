// The plain kinds of geometry references: each bound to a resolver of its kind, made by the pick
// protocols of the entity classes. The typed geometry of a kind comes from the typed resolver
// protocol of the resolver's class (kvmegeomprotocols.h).
#pragma once

#include "kvmegeom.h"

class KvGeCircArc3d;
class KvGeCompositeCurve3d;
class KvGeCone;
class KvGeCylinder;
class KvGeEllipArc3d;
class KvGeLine3d;
class KvGeNurbCurve3d;
class KvGeNurbSurface;
class KvGePlane;
class KvGePolyline3d;
class KvGeSphere;
class KvGeTorus;

// A curve (kind 1): its end points through KvRfXCurve.
class KvRfCurve : public KvRfGeom {
public:
    KVRF_GEOM_DECLARE_MEMBERS(KvRfCurve);
    KvRfRefType refType() const override { return kRfCurve; }
    // eNoEndPoints (1013) for a closed curve or an unbounded one (the axes of the derived lines).
    virtual KvMe::Status endPoints(KvGePoint3d& start, KvGePoint3d& end,
                                   KvRfContext* context) const;
};

class KvRfLine : public KvRfCurve {
public:
    KVRF_GEOM_DECLARE_MEMBERS(KvRfLine);
    KvRfRefType refType() const override { return kRfLine; }
    // The unbounded line, through KvRfXLine.
    virtual KvMe::Status lineAr(KvGeLine3d& line, KvRfContext* context) const;
};

class KvRfCircArc : public KvRfCurve {
public:
    KVRF_GEOM_DECLARE_MEMBERS(KvRfCircArc);
    KvRfRefType refType() const override { return kRfArc; }
    virtual KvMe::Status arc(KvGeCircArc3d& arc, KvRfContext* context) const;
};

class KvRfEllipse : public KvRfCurve {
public:
    KVRF_GEOM_DECLARE_MEMBERS(KvRfEllipse);
    KvRfRefType refType() const override { return kRfEllipse; }
    virtual KvMe::Status ellipse(KvGeEllipArc3d& ellipse, KvRfContext* context) const;
};

class KvRfPolyline : public KvRfCurve {
public:
    KVRF_GEOM_DECLARE_MEMBERS(KvRfPolyline);
    KvRfRefType refType() const override { return kRfPolyline; }
    virtual KvMe::Status polyline(KvGePolyline3d& polyline, KvRfContext* context) const;
};

// An augmented polyline (kind 9).
class KvRfAugline : public KvRfCurve {
public:
    KVRF_GEOM_DECLARE_MEMBERS(KvRfAugline);
    KvRfRefType refType() const override { return kRfAugline; }
};

class KvRfSplineCrv : public KvRfCurve {
public:
    KVRF_GEOM_DECLARE_MEMBERS(KvRfSplineCrv);
    KvRfRefType refType() const override { return kRfSplineCurve; }
    virtual KvMe::Status spline(KvGeNurbCurve3d& curve, KvRfContext* context) const;
};

class KvRfPoint : public KvRfGeom {
public:
    KVRF_GEOM_DECLARE_MEMBERS(KvRfPoint);
    KvRfRefType refType() const override { return kRfPoint; }
    // The point, through KvRfXPoint.
    virtual KvMe::Status pointAr(KvGePoint3d& point, KvRfContext* context) const;
};

// A surface of any kind (kind 5): its normal orientation through KvRfXSurface.
class KvRfSurface : public KvRfGeom {
public:
    KVRF_GEOM_DECLARE_MEMBERS(KvRfSurface);
    KvRfRefType refType() const override { return kRfSurface; }
    virtual KvMe::Status getNormalOrientation(KvRfNormOrient& orientation) const;
};

class KvRfPlane : public KvRfSurface {
public:
    KVRF_GEOM_DECLARE_MEMBERS(KvRfPlane);
    KvRfRefType refType() const override { return kRfPlane; }
    virtual KvMe::Status planeAr(KvGePlane& plane, KvRfContext* context) const;
};

class KvRfSphere : public KvRfSurface {
public:
    KVRF_GEOM_DECLARE_MEMBERS(KvRfSphere);
    KvRfRefType refType() const override { return kRfSphere; }
    KvMe::Status getSphere(KvGeSphere& sphere, KvRfContext* context) const;
};

class KvRfCone : public KvRfSurface {
public:
    KVRF_GEOM_DECLARE_MEMBERS(KvRfCone);
    KvRfRefType refType() const override { return kRfCone; }
    KvMe::Status getCone(KvGeCone& cone, KvRfContext* context) const;
};

class KvRfCylinder : public KvRfSurface {
public:
    KVRF_GEOM_DECLARE_MEMBERS(KvRfCylinder);
    KvRfRefType refType() const override { return kRfCylinder; }
    KvMe::Status getCylinder(KvGeCylinder& cylinder, KvRfContext* context) const;
};

class KvRfTorus : public KvRfSurface {
public:
    KVRF_GEOM_DECLARE_MEMBERS(KvRfTorus);
    KvRfRefType refType() const override { return kRfTorus; }
    KvMe::Status getTorus(KvGeTorus& torus, KvRfContext* context) const;
};

class KvRfSplineSurf : public KvRfSurface {
public:
    KVRF_GEOM_DECLARE_MEMBERS(KvRfSplineSurf);
    KvRfRefType refType() const override { return kRfSplineSurface; }
    KvMe::Status getNurbsSurface(KvGeNurbSurface& surface, KvRfContext* context) const;
};

// A direction (kind 16); the plain vector has no resolver protocol of its own.
class KvRfVector : public KvRfGeom {
public:
    KVRF_GEOM_DECLARE_MEMBERS(KvRfVector);
    KvRfRefType refType() const override { return kRfVector; }
};
