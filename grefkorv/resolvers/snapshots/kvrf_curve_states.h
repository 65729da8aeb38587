// The snapshots of curves, points and planes the resolvers keep: each holds one piece of geometry
// after the base's changed flag, copies it from a snapshot of its own class (set), compares it
// (isEqual) and files it.
#pragma once

#include "kvgref_rxclass.h"
#include "kvrf_state_obj.h"

// The operations every snapshot class implements.
#define KVRF_STATE_DECLARE_OPERATIONS()                                                            \
    KvMe::Status set(const KvRfStateObj& other) override;                                          \
    int isEqual(const KvRfStateObj& other) const override;                                         \
    Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer, KvDbDatabase* database) override;           \
    Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override

// Start and end point; both the origin when empty. Equal within the global tolerance.
class KvRfLineState : public KvRfStateObj {
public:
    KVGREF_RX_DECLARE_MEMBERS(KvRfLineState);
    KVRF_STATE_DECLARE_OPERATIONS();
    KvRfLineState() = default;
    KvRfLineState(const KvGePoint3d& start, const KvGePoint3d& end) : mStart(start), mEnd(end) {}
    const KvGePoint3d& start() const { return mStart; }
    const KvGePoint3d& end() const { return mEnd; }
    void setPoints(const KvGePoint3d& start, const KvGePoint3d& end);

private:
    KvGePoint3d mStart;
    KvGePoint3d mEnd;
};

// A circular arc. Equal when the centres and normals are equal within the global tolerance and
// the radius and both angles are exactly the same numbers; the reference vector is not compared.
class KvRfCircArcState : public KvRfStateObj {
public:
    KVGREF_RX_DECLARE_MEMBERS(KvRfCircArcState);
    KVRF_STATE_DECLARE_OPERATIONS();
    KvRfCircArcState() = default;
    explicit KvRfCircArcState(const KvGeCircArc3d& arc) : mArc(arc) {}
    const KvGeCircArc3d& arc() const { return mArc; }
    void setArc(const KvGeCircArc3d& arc) { mArc = arc; }

private:
    KvGeCircArc3d mArc;
};

// The geometry of the next snapshots is filed in the geometry library's file form: written in
// the library's current form, read in the form the drawing's master records.

// An elliptical arc, equal within the global tolerance.
class KvRfEllipseState : public KvRfStateObj {
public:
    KVGREF_RX_DECLARE_MEMBERS(KvRfEllipseState);
    KVRF_STATE_DECLARE_OPERATIONS();
    KvRfEllipseState() = default;
    explicit KvRfEllipseState(const KvGeEllipArc3d& ellipse) : mEllipse(ellipse) {}
    const KvGeEllipArc3d& ellipse() const { return mEllipse; }
    void setEllipse(const KvGeEllipArc3d& ellipse) { mEllipse = ellipse; }

private:
    KvGeEllipArc3d mEllipse;
};

// A NURBS curve, equal within the global tolerance. set from a snapshot of another class answers
// KvMe::eWrongKind (1007), not KvMe::eInvalidInput.
class KvRfNurbCurveState : public KvRfStateObj {
public:
    KVGREF_RX_DECLARE_MEMBERS(KvRfNurbCurveState);
    KVRF_STATE_DECLARE_OPERATIONS();
    KvRfNurbCurveState() = default;
    explicit KvRfNurbCurveState(const KvGeNurbCurve3d& curve) : mCurve(curve) {}
    const KvGeNurbCurve3d& curve() const { return mCurve; }
    void setCurve(const KvGeNurbCurve3d& curve) { mCurve = curve; }

private:
    KvGeNurbCurve3d mCurve;
};

// A polyline; empty when made empty.
class KvRfPolylineState : public KvRfStateObj {
public:
    KVGREF_RX_DECLARE_MEMBERS(KvRfPolylineState);
    KVRF_STATE_DECLARE_OPERATIONS();
    KvRfPolylineState() = default;
    explicit KvRfPolylineState(const KvGePolyline3d& polyline) : mPolyline(polyline) {}
    const KvGePolyline3d& polyline() const { return mPolyline; }
    void setPolyline(const KvGePolyline3d& polyline) { mPolyline = polyline; }

private:
    KvGePolyline3d mPolyline;
};

// A composite curve; empty when made empty.
class KvRfCompositeCurveState : public KvRfStateObj {
public:
    KVGREF_RX_DECLARE_MEMBERS(KvRfCompositeCurveState);
    KVRF_STATE_DECLARE_OPERATIONS();
    KvRfCompositeCurveState() = default;
    explicit KvRfCompositeCurveState(const KvGeCompositeCurve3d& curve) : mCurve(curve) {}
    const KvGeCompositeCurve3d& curve() const { return mCurve; }
    void setCurve(const KvGeCompositeCurve3d& curve) { mCurve = curve; }

private:
    KvGeCompositeCurve3d mCurve;
};

// An augmented polyline; empty when made empty. Only read from drawings that hold one.
class KvRfAuglineState : public KvRfStateObj {
public:
    KVGREF_RX_DECLARE_MEMBERS(KvRfAuglineState);
    KVRF_STATE_DECLARE_OPERATIONS();
    KvRfAuglineState() = default;
    explicit KvRfAuglineState(const KvGeAugPolyline3d& polyline) : mPolyline(polyline) {}
    const KvGeAugPolyline3d& polyline() const { return mPolyline; }
    void setPolyline(const KvGeAugPolyline3d& polyline) { mPolyline = polyline; }

private:
    KvGeAugPolyline3d mPolyline;
};

// A plane. Equal when the unit normals are equal within the global tolerance (opposite normals
// differ) and the other plane's point lies less than 1e-10 from this plane. Files only the base
// part: read back it holds the world x-y plane.
class KvRfPlaneState : public KvRfStateObj {
public:
    KVGREF_RX_DECLARE_MEMBERS(KvRfPlaneState);
    KVRF_STATE_DECLARE_OPERATIONS();
    KvRfPlaneState() = default;
    explicit KvRfPlaneState(const KvGePlane& plane) : mPlane(plane) {}
    const KvGePlane& plane() const { return mPlane; }
    void setPlane(const KvGePlane& plane) { mPlane = plane; }

private:
    KvGePlane mPlane;
};

// A point, equal within the global tolerance. Files only the base part: read back it holds the
// origin.
class KvRfPointState : public KvRfStateObj {
public:
    KVGREF_RX_DECLARE_MEMBERS(KvRfPointState);
    KVRF_STATE_DECLARE_OPERATIONS();
    KvRfPointState() = default;
    explicit KvRfPointState(const KvGePoint3d& point) : mPoint(point) {}
    const KvGePoint3d& point() const { return mPoint; }
    void setPoint(const KvGePoint3d& point) { mPoint = point; }

private:
    KvGePoint3d mPoint;
};
