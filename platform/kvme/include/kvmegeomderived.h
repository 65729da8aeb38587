// The engine's derived references: geometry found from other references, their parts (the axis
// of an arc, the plane through two lines, a point on a curve). A derived reference holds copies
// of its parts, which share the parts' resolvers: deleting it leaves the resolvers in the
// drawing, erase() takes them out. Its setRefGeom takes the parts and settings (0 on success) and
// keeps what it was given, readable below; it refuses a null part (eInvalidInput), a part of
// another kind (eWrongKind), a part neither bound nor made of parts (eNotBuilt) and settings out
// of range (eInvalidInput), keeping what it held. The stand-in computes only the end points of
// the line through two points: the other geometry answers eNotSupported.
#pragma once

#include "kvgematrix.h"
#include "kvgepoint.h"
#include "kvmegeomkinds.h"

// A line found from one part: an axis, unbounded (endPoints answers eNoEndPoints).
class KvRfLineOnGeom : public KvRfLine {
public:
    KvMe::Status endPoints(KvGePoint3d& start, KvGePoint3d& end,
                           KvRfContext* context) const override;
    KvMe::Status lineAr(KvGeLine3d& line, KvRfContext* context) const override;
    KvRfContext* context() const { return mContext; }

protected:
    KvMe::Status setPart(const KvRfGeom* geom, KvRxClass* cls, KvRfContext* context);

private:
    KvRfContext* mContext = nullptr;
};

// The axis of a circular arc.
class KvRfLineArc : public KvRfLineOnGeom {
public:
    KVRF_GEOM_DECLARE_MEMBERS(KvRfLineArc);
    KvMe::Status setRefGeom(const KvRfGeom* arc, KvRfContext* context = nullptr);
};

// A line of an ellipse: line type 0 the major axis, 1 the minor axis, 2 the normal through the
// centre.
class KvRfLineEllipse : public KvRfLineOnGeom {
public:
    KVRF_GEOM_DECLARE_MEMBERS(KvRfLineEllipse);
    KvMe::Status setRefGeom(const KvRfGeom* ellipse, int lineType, KvRfContext* context = nullptr);
    int lineType() const { return mLineType; }

    Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer, KvRfContext* context) const override;
    Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer, KvRfContext* context) override;

protected:
    bool sameSettings(const KvRfGeom& other) const override;

private:
    int mLineType = -1;
};

// The axis of a cone, a cylinder, a torus.
class KvRfLineCone : public KvRfLineOnGeom {
public:
    KVRF_GEOM_DECLARE_MEMBERS(KvRfLineCone);
    KvMe::Status setRefGeom(const KvRfGeom* cone, KvRfContext* context = nullptr);
};

class KvRfLineCylinder : public KvRfLineOnGeom {
public:
    KVRF_GEOM_DECLARE_MEMBERS(KvRfLineCylinder);
    KvMe::Status setRefGeom(const KvRfGeom* cylinder, KvRfContext* context = nullptr);
};

class KvRfLineTorus : public KvRfLineOnGeom {
public:
    KVRF_GEOM_DECLARE_MEMBERS(KvRfLineTorus);
    KvMe::Status setRefGeom(const KvRfGeom* torus, KvRfContext* context = nullptr);
};

// The line through two points, bounded by them.
class KvRfLinePtPt : public KvRfLine {
public:
    KVRF_GEOM_DECLARE_MEMBERS(KvRfLinePtPt);
    KvMe::Status setRefGeom(const KvRfGeom* point1, const KvRfGeom* point2);
    // The two points' positions.
    KvMe::Status endPoints(KvGePoint3d& start, KvGePoint3d& end,
                           KvRfContext* context) const override;
    KvMe::Status lineAr(KvGeLine3d& line, KvRfContext* context) const override;
};

// The plane of a circular arc, of an ellipse.
class KvRfPlaneOnGeom : public KvRfPlane {
public:
    KvMe::Status planeAr(KvGePlane& plane, KvRfContext* context) const override;
    KvRfContext* context() const { return mContext; }

protected:
    KvMe::Status setPart(const KvRfGeom* geom, KvRxClass* cls, KvRfContext* context);

private:
    KvRfContext* mContext = nullptr;
};

class KvRfPlaneArc : public KvRfPlaneOnGeom {
public:
    KVRF_GEOM_DECLARE_MEMBERS(KvRfPlaneArc);
    KvMe::Status setRefGeom(const KvRfGeom* arc, KvRfContext* context = nullptr);
};

class KvRfPlaneEllipse : public KvRfPlaneOnGeom {
public:
    KVRF_GEOM_DECLARE_MEMBERS(KvRfPlaneEllipse);
    KvMe::Status setRefGeom(const KvRfGeom* ellipse, KvRfContext* context = nullptr);
};

// The plane through two lines.
class KvRfPlaneLnLn : public KvRfPlane {
public:
    KVRF_GEOM_DECLARE_MEMBERS(KvRfPlaneLnLn);
    KvMe::Status setRefGeom(const KvRfGeom* line1, const KvRfGeom* line2);
    KvMe::Status planeAr(KvGePlane& plane, KvRfContext* context) const override;
};

// A point found on one part: either a point of a given type (pointType() 0 or more), or the
// point of the part nearest the pick point seen through the projection (hasPickPoint()).
class KvRfPointOnGeom : public KvRfPoint {
public:
    KvMe::Status pointAr(KvGePoint3d& point, KvRfContext* context) const override;
    // -1 while the point was set from a pick point.
    int pointType() const { return mPointType; }
    bool hasPickPoint() const { return mHasPick; }
    const KvGePoint3d& pickPoint() const { return mPickPoint; }
    const KvGeMatrix3d& projection() const { return mProjection; }
    KvRfContext* context() const { return mContext; }

    Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer, KvRfContext* context) const override;
    Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer, KvRfContext* context) override;

protected:
    // The class a part must be of.
    virtual KvRxClass* partClass() const = 0;
    // The highest point type taken; -1 for none (the surface points).
    virtual int maxPointType() const = 0;
    KvMe::Status setTyped(const KvRfGeom* geom, int pointType, KvRfContext* context);
    KvMe::Status setPicked(const KvRfGeom* geom, const KvGePoint3d& pickPoint,
                           const KvGeMatrix3d& projection, KvRfContext* context);
    bool sameSettings(const KvRfGeom& other) const override;

private:
    int mPointType = -1;
    bool mHasPick = false;
    KvGePoint3d mPickPoint;
    KvGeMatrix3d mProjection;
    KvRfContext* mContext = nullptr;
};

// A point on a curve: of a type, or nearest the pick.
class KvRfPointOnCurve : public KvRfPointOnGeom {
public:
    KvMe::Status setRefGeom(const KvRfGeom* curve, int pointType, KvRfContext* context = nullptr);
    KvMe::Status setRefGeom(const KvRfGeom* curve, const KvGePoint3d& pickPoint,
                            const KvGeMatrix3d& projection, KvRfContext* context = nullptr);
};

// A point on a surface, nearest the pick.
class KvRfPointOnSurface : public KvRfPointOnGeom {
public:
    KvMe::Status setRefGeom(const KvRfGeom* surface, const KvGePoint3d& pickPoint,
                            const KvGeMatrix3d& projection, KvRfContext* context = nullptr);

protected:
    int maxPointType() const override { return -1; }
};

// Point types: 0 start, 1 end, 2 middle.
class KvRfPointLine : public KvRfPointOnCurve {
public:
    KVRF_GEOM_DECLARE_MEMBERS(KvRfPointLine);

protected:
    KvRxClass* partClass() const override;
    int maxPointType() const override { return 2; }
};

// Point types: 0 centre, 1 start, 2 end, 3 middle.
class KvRfPointArc : public KvRfPointOnCurve {
public:
    KVRF_GEOM_DECLARE_MEMBERS(KvRfPointArc);

protected:
    KvRxClass* partClass() const override;
    int maxPointType() const override { return 3; }
};

// Point types: 0 start, 1 end, 2 centre.
class KvRfPointEllipse : public KvRfPointOnCurve {
public:
    KVRF_GEOM_DECLARE_MEMBERS(KvRfPointEllipse);

protected:
    KvRxClass* partClass() const override;
    int maxPointType() const override { return 2; }
};

// Point types of the polylines and splines: 0 start, 1 end.
class KvRfPointPolyline : public KvRfPointOnCurve {
public:
    KVRF_GEOM_DECLARE_MEMBERS(KvRfPointPolyline);

protected:
    KvRxClass* partClass() const override;
    int maxPointType() const override { return 1; }
};

class KvRfPointAugline : public KvRfPointOnCurve {
public:
    KVRF_GEOM_DECLARE_MEMBERS(KvRfPointAugline);

protected:
    KvRxClass* partClass() const override;
    int maxPointType() const override { return 1; }
};

class KvRfPointSplineCrv : public KvRfPointOnCurve {
public:
    KVRF_GEOM_DECLARE_MEMBERS(KvRfPointSplineCrv);

protected:
    KvRxClass* partClass() const override;
    int maxPointType() const override { return 1; }
};

class KvRfPointSphere : public KvRfPointOnSurface {
public:
    KVRF_GEOM_DECLARE_MEMBERS(KvRfPointSphere);

protected:
    KvRxClass* partClass() const override;
};

class KvRfPointCone : public KvRfPointOnSurface {
public:
    KVRF_GEOM_DECLARE_MEMBERS(KvRfPointCone);

protected:
    KvRxClass* partClass() const override;
};

class KvRfPointCylinder : public KvRfPointOnSurface {
public:
    KVRF_GEOM_DECLARE_MEMBERS(KvRfPointCylinder);

protected:
    KvRxClass* partClass() const override;
};

class KvRfPointTorus : public KvRfPointOnSurface {
public:
    KVRF_GEOM_DECLARE_MEMBERS(KvRfPointTorus);

protected:
    KvRxClass* partClass() const override;
};

// A point between two points: point type 0 the first, 1 the second, 2 the middle.
class KvRfPtAlong2Pts : public KvRfPoint {
public:
    KVRF_GEOM_DECLARE_MEMBERS(KvRfPtAlong2Pts);
    KvMe::Status setRefGeom(const KvRfGeom* point1, const KvRfGeom* point2, int pointType);
    KvMe::Status pointAr(KvGePoint3d& point, KvRfContext* context) const override;
    int pointType() const { return mPointType; }

    Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer, KvRfContext* context) const override;
    Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer, KvRfContext* context) override;

protected:
    bool sameSettings(const KvRfGeom& other) const override;

private:
    int mPointType = -1;
};

// The direction of a line, the normal of an arc, the normal of a plane.
class KvRfVectorLine : public KvRfVector {
public:
    KVRF_GEOM_DECLARE_MEMBERS(KvRfVectorLine);
    KvMe::Status setRefGeom(const KvRfGeom* line);
};

class KvRfVectorArc : public KvRfVector {
public:
    KVRF_GEOM_DECLARE_MEMBERS(KvRfVectorArc);
    KvMe::Status setRefGeom(const KvRfGeom* arc);
};

class KvRfVectorPlane : public KvRfVector {
public:
    KVRF_GEOM_DECLARE_MEMBERS(KvRfVectorPlane);
    KvMe::Status setRefGeom(const KvRfGeom* plane);
};
