// The typed resolver protocols through which the engine asks a resolver for the geometry of its
// kind, each attached by a module to its resolver classes and called with the resolver first.
// Every operation of a base answers eNotSupported; a module's implementation overrides it.
#pragma once

#include "kvgepoint.h"
#include "kvmegeom.h"
#include "kvmerfutil.h"
#include "kvmestatus.h"
#include "kvrx.h"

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
class KvRfContext;

// A curve resolver's end points.
class KvRfXCurve : public KvRxObject {
public:
    KVRX_DECLARE_MEMBERS(KvRfXCurve);
    virtual KvMe::Status endPoints(KvRxObject* obj, KvGePoint3d& start, KvGePoint3d& end,
                                   KvRfContext* context);
};

// How a surface resolver's normal is oriented.
class KvRfXSurface : public KvRxObject {
public:
    KVRX_DECLARE_MEMBERS(KvRfXSurface);
    virtual KvMe::Status getNormalOrientation(KvRxObject* obj, KvRfNormOrient& orientation);
};

class KvRfXLine : public KvRxObject {
public:
    KVRX_DECLARE_MEMBERS(KvRfXLine);
    virtual KvMe::Status lineAr(KvRxObject* obj, KvGeLine3d& line, KvRfContext* context);
};

class KvRfXCircArc : public KvRxObject {
public:
    KVRX_DECLARE_MEMBERS(KvRfXCircArc);
    virtual KvMe::Status arc(KvRxObject* obj, KvGeCircArc3d& arc, KvRfContext* context);
};

class KvRfXEllipse : public KvRxObject {
public:
    KVRX_DECLARE_MEMBERS(KvRfXEllipse);
    virtual KvMe::Status ellipse(KvRxObject* obj, KvGeEllipArc3d& ellipse, KvRfContext* context);
};

class KvRfXPoint : public KvRxObject {
public:
    KVRX_DECLARE_MEMBERS(KvRfXPoint);
    virtual KvMe::Status pointAr(KvRxObject* obj, KvGePoint3d& point, KvRfContext* context);
};

// Polyline resolvers: the composite curve, the polyline, and whether the target is a 3d
// polyline (answer 1) or not (0).
class KvRfXPolyline : public KvRxObject {
public:
    KVRX_DECLARE_MEMBERS(KvRfXPolyline);
    virtual KvMe::Status compositeCurveGe(KvRxObject* obj, KvGeCompositeCurve3d& curve,
                                          KvRfContext* context);
    virtual KvMe::Status polylineGe(KvRxObject* obj, KvGePolyline3d& polyline,
                                    KvRfContext* context);
    virtual KvMe::Status is3dPolyline(KvRxObject* obj, int& answer);
};

class KvRfXSplineCrv : public KvRxObject {
public:
    KVRX_DECLARE_MEMBERS(KvRfXSplineCrv);
    virtual KvMe::Status spline(KvRxObject* obj, KvGeNurbCurve3d& curve, KvRfContext* context);
};

class KvRfXPlane : public KvRxObject {
public:
    KVRX_DECLARE_MEMBERS(KvRfXPlane);
    virtual KvMe::Status planeAr(KvRxObject* obj, KvGePlane& plane, KvRfContext* context);
};

class KvRfXSphere : public KvRxObject {
public:
    KVRX_DECLARE_MEMBERS(KvRfXSphere);
    virtual KvMe::Status getSphere(KvRxObject* obj, KvGeSphere& sphere, KvRfContext* context);
};

class KvRfXCone : public KvRxObject {
public:
    KVRX_DECLARE_MEMBERS(KvRfXCone);
    virtual KvMe::Status getCone(KvRxObject* obj, KvGeCone& cone, KvRfContext* context);
};

class KvRfXCylinder : public KvRxObject {
public:
    KVRX_DECLARE_MEMBERS(KvRfXCylinder);
    virtual KvMe::Status getCylinder(KvRxObject* obj, KvGeCylinder& cylinder, KvRfContext* context);
};

class KvRfXTorus : public KvRxObject {
public:
    KVRX_DECLARE_MEMBERS(KvRfXTorus);
    virtual KvMe::Status getTorus(KvRxObject* obj, KvGeTorus& torus, KvRfContext* context);
};

class KvRfXSplineSurf : public KvRxObject {
public:
    KVRX_DECLARE_MEMBERS(KvRfXSplineSurf);
    virtual KvMe::Status getNurbsSurface(KvRxObject* obj, KvGeNurbSurface& surface,
                                         KvRfContext* context);
};

// The reference-utility object's operations, in the order of the front RfUtil, called with the
// utility object first.
class KvRfXUtil : public KvRxObject {
public:
    KVRX_DECLARE_MEMBERS(KvRfXUtil);
    virtual KvMe::Status makePointRef(KvRxObject* obj, KvRfPoint* point, KvRfPickObj& pick,
                                      RfUtil::PointType type, KvRfPoint*& result);
    virtual KvMe::Status makePointRef(KvRxObject* obj, KvRfPickObj& pick1, KvRfPickObj& pick2,
                                      RfUtil::PointType type, KvRfPoint*& result);
    virtual KvMe::Status makePointRef(KvRxObject* obj, KvRfPickObj& pick, RfUtil::PointType type,
                                      KvRfPoint*& result);
    virtual KvMe::Status makeLineRef(KvRxObject* obj, KvRfPoint* point, KvRfPickObj& pick,
                                     KvRfLine*& result);
    virtual KvMe::Status makeLineRef(KvRxObject* obj, KvRfPickObj& pick1, KvRfPickObj& pick2,
                                     KvRfLine*& result);
    virtual KvMe::Status makeLineRef(KvRxObject* obj, KvRfPickObj& pick, KvRfLine*& result);
    virtual KvMe::Status makePlaneRef(KvRxObject* obj, KvRfPoint* point, KvRfPickObj& pick,
                                      KvRfPlane*& result);
    virtual KvMe::Status makePlaneRef(KvRxObject* obj, KvRfPickObj& pick1, KvRfPickObj& pick2,
                                      KvRfPlane*& result);
    virtual KvMe::Status makePlaneRef(KvRxObject* obj, KvRfPickObj& pick, KvRfPlane*& result);
    virtual KvMe::Status makeFaceRef(KvRxObject* obj, KvRfPickObj& pick, KvRfGeom*& result);
    virtual KvMe::Status makeVectorRef(KvRxObject* obj, KvRfPickObj& pick, KvRfVector*& result);
    virtual KvMe::Status makeVectorRef(KvRxObject* obj, KvRfGeom* geom, KvRfVector*& result);
    virtual KvMe::Status retargetRef(KvRxObject* obj, KvRfGeom* geom, KvDbFullSubentPath* path,
                                     int flag, KvRfGeom*& result);
    virtual KvMe::Status getXPick(KvRxObject* obj, KvRfPickObj& pick, KvRfXPick*& xpick);
    virtual KvMe::Status fillPickObj(KvRxObject* obj, KvRfPickObj& pick, resbuf* list,
                                     KvRfRefType type, int flag, KvRfContext* context,
                                     int faceFlag);
    virtual KvMe::Status pickEntity(KvRxObject* obj, KvRfPickObj& pick, const char* prompt,
                                    KvRfRefType type, resbuf* filter, int flag,
                                    KvRfContext* context);
    virtual KvMe::Status highlight(KvRxObject* obj, const KvRfGeom& geom, int on, double deviation);
    virtual KvMe::Status chordArrow(KvRxObject* obj, const KvGePoint3d& point,
                                    const KvGeVector3d& vector, KvDbVoidPtrArray& points);
    virtual KvMe::Status highlightPointSet(KvRxObject* obj, KvDbVoidPtrArray& points, int on);
    virtual KvMe::Status highlightLine(KvRxObject* obj, const KvGePoint3d& from,
                                       const KvGePoint3d& to, int colour);
    virtual KvMe::Status highlightPoint(KvRxObject* obj, const KvGePoint3d& point, int colour);
    virtual KvMe::Status getProjectionMatrix(KvRxObject* obj, const KvGeVector3d& direction,
                                             KvGeMatrix3d& matrix);
    virtual KvMe::Status getPointOnAcisEntity(KvRxObject* obj, const KvDbFullSubentPath& path,
                                              KvGePoint3d& point);
    virtual KvMe::Status attachPtrAttribute(KvRxObject* obj, KvRxObject* geom, DbRef attribute,
                                            RfUtil::AttrAssocType kind);
    virtual KvMe::Status detachPtrAttribute(KvRxObject* obj, KvRxObject* geom, DbRef attribute);
    virtual KvMe::Status getPtrAttributes(KvRxObject* obj, KvRxObject* geom,
                                          DbRefKvMeValSet& attributes);
    virtual KvMe::Status attachObjAttribute(KvRxObject* obj, const DbRef& object, DbRef attribute,
                                            RfUtil::AttrAssocType kind);
    virtual KvMe::Status detachObjAttribute(KvRxObject* obj, const DbRef& object, DbRef attribute);
    virtual KvMe::Status getObjAttributes(KvRxObject* obj, const DbRef& object,
                                          DbRefKvMeValSet& attributes);
    virtual KvMe::Status getAttributeHolders(KvRxObject* obj, const DbRef& attribute,
                                             KvRxObjectKvMePtrArray& geoms,
                                             DbRefKvMeValSet& objects);
};
