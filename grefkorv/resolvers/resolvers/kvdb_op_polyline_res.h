// The resolver of a host lightweight polyline: while it has only straight segments, the
// polyline through its vertices (the first again at the end when closed); with arc segments, a
// composite curve of its line and arc segments. Seen through the block references of its
// adjuster; new planar polylines and composite curves are written back as vertices with bulges
// in the curve's plane.
#pragma once

#include "kvdb_wire_curve_res.h"
#include "kvgearrays.h"
#include "kvgecurve.h"
#include "kvgepoly.h"

class KvDbOpPolylineRes : public KvDbWireCurveRes {
public:
    KVGREF_RX_DECLARE_MEMBERS(KvDbOpPolylineRes);
    // Empty, for reading a drawing: no target, adjuster or snapshot.
    KvDbOpPolylineRes() = default;

    // A new resolver of the lightweight polyline, added to the drawing and bound to geom.
    // eFailure when the target is not exactly a lightweight polyline, eOutOfMemory when the
    // resolver cannot be made, else the status of KvRfResUtil::addResolverToDatabase.
    static KvMe::Status make(KvDbDatabase* database, const DbRef__KvDbEntity& entity,
                             KvRfGeom* geom);

    // The host's start and end points (eFailure when it gives none), placed by the adjuster. The
    // entity, when given, is read in place of the target.
    KvMe::Status endPoints(KvGePoint3d& start, KvGePoint3d& end, const KvDbObject* entity,
                           KvRfContext* context) override;
    // A new polyline or composite-curve snapshot, as geomObject gives the geometry.
    KvMe::Status getCurrentState(KvRfStateObj*& state) const override;
    // The polyline as geomObject gives it; eFailure for a polyline with arc segments.
    virtual KvMe::Status polylineGe(KvGePolyline3d& polyline, KvRfContext* context);
    // The segments as a composite curve, placed by the adjuster.
    virtual KvMe::Status compositeCurveGe(KvGeCompositeCurve3d& curve, KvRfContext* context);

    // As the wire family; a snapshot of the other kind is first replaced by an empty one of the
    // kind the geometry now is (a change unless quiet).
    KvMe::Status updateState(int& changed, const KvDbObject* object, int flag, int quiet,
                             KvRfContext* context) override;
    // A new polyline (only straight segments) or composite curve, placed by the adjuster, the
    // caller's; null on failure (the composite curve is deleted when the adjuster fails),
    // eOutOfMemory when it cannot be made.
    KvMe::Status geomObject(KvGeEntity3d*& geometry, KvRfContext* context) override;
    // Writes a planar polyline of two points or more, or a planar composite curve of line and
    // arc segments end to end, as vertices with bulges in its plane, without the adjuster's
    // transform; then updates the snapshot. eGeomNotAccepted for other geometry, eWrongKind for a
    // polyline of fewer points; eFailure when the curve does not fit (the polyline untouched).
    KvMe::Status setGeometry(const KvGeEntity3d& geometry, KvRfContext* context) override;

protected:
    // A resolver of the entity with an empty snapshot of the kind its segments give.
    explicit KvDbOpPolylineRes(const DbRef__KvDbEntity& entity);

private:
    KvMe::Status readGeometry(KvGeEntity3d*& geometry) const;
};

// The vertices in world coordinates, the first again when closed; the host's status.
KvMe::Status collectPolylineVertices(const KvDbPolyline* polyline, KvGePoint3dArray& points);
// New line segments and circular arcs (KvGeCurve3d pointers, the receiver's), the closing one of
// a closed polyline by its last bulge; the host's status (nothing added then).
KvMe::Status collectPolylineSegments(const KvDbPolyline* polyline, KvGeVoidPointerArray& segments);
// The writers: the new vertices are made on a copy first, so a refused vertex, normal or
// elevation leaves the polyline as it was (eFailure).
KvMe::Status setPolylineFromPolyline3d(KvDbPolyline* polyline, const KvGePolyline3d& curve);
KvMe::Status setPolylineFromCompositeCurve(KvDbPolyline* polyline,
                                           const KvGeCompositeCurve3d& curve);
// The fit points in order; their number.
int collectFitPoints(const KvGePolyline3d& polyline, KvGePoint3dArray& points);
// The start of every segment and the end of the last; their number, 0 when a segment is neither
// a line segment nor a circular arc, does not start where the one before ends, or a closed curve
// does not end at its start.
int collectCompositeVertices(const KvGeCompositeCurve3d& curve, KvGePoint3dArray& points);
// The points in the coordinate system of the plane of the normal; elevation is the first one's
// height there.
KvMe::Status projectPointsToPlane(const KvGePoint3dArray& points, KvGePoint2dArray& projected,
                                  const KvGeVector3d& normal, double& elevation);
// The tangent of a quarter of the arc's sweep, negative when the arc turns against the normal.
double arcSegmentBulge(const KvGeCircArc3d& arc, const KvGeVector3d& normal);
