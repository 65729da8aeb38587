// The resolver of a host 2-D or 3-D polyline with vertex objects: the polyline through its
// vertices (the first again at the end when closed), seen through the block references of its
// adjuster, and new polylines written back by moving, erasing and appending vertices. Only
// simple polylines without bulges are resolvable.
#pragma once

#include "kvdb_wire_curve_res.h"
#include "kvgearrays.h"
#include "kvgepoly.h"

class KvDbPolylineRes : public KvDbWireCurveRes {
public:
    KVGREF_RX_DECLARE_MEMBERS(KvDbPolylineRes);
    // Empty, for reading a drawing: no target, adjuster or snapshot.
    KvDbPolylineRes() = default;

    // A new resolver of the polyline, added to the drawing and bound to geom. eFailure when the
    // polyline is not resolvable, eOutOfMemory when the resolver cannot be made, else the status
    // of KvRfResUtil::addResolverToDatabase.
    static KvMe::Status make(KvDbDatabase* database, const DbRef__KvDbEntity& entity,
                             KvRfGeom* geom);

    // The first vertex and the last live one (the first again when closed), placed by the
    // adjuster. The entity, when given, is read in place of the target.
    KvMe::Status endPoints(KvGePoint3d& start, KvGePoint3d& end, const KvDbObject* entity,
                           KvRfContext* context) override;
    // A new polyline snapshot of the polyline as geomObject gives it.
    KvMe::Status getCurrentState(KvRfStateObj*& state) const override;
    // The polyline as geomObject gives it.
    virtual KvMe::Status polylineGe(KvGePolyline3d& polyline, KvRfContext* context);

    // The wire family's validity, then eFailure when the target is not resolvable any more.
    KvMe::Status isValid(KvRfContext* context) override;
    // As the wire family, from the polyline as geomObject gives it.
    KvMe::Status updateState(int& changed, const KvDbObject* object, int flag, int quiet,
                             KvRfContext* context) override;
    // A new polyline through the vertices, placed by the adjuster, the caller's; null on
    // failure, eOutOfMemory when it cannot be made.
    KvMe::Status geomObject(KvGeEntity3d*& geometry, KvRfContext* context) override;
    // Writes a polyline of two points or more into the vertices (eGeomNotAccepted for other
    // geometry, eWrongKind for fewer points), without the adjuster's transform; then updates the
    // snapshot.
    KvMe::Status setGeometry(const KvGeEntity3d& geometry, KvRfContext* context) override;

protected:
    // A resolver of the entity with an empty snapshot (the first state update sees a change).
    explicit KvDbPolylineRes(const DbRef__KvDbEntity& entity);

private:
    KvMe::Status readPolyline(KvGePolyline3d*& polyline) const;
};

// The adjuster's transform for the polyline resolvers (has false without adjuster): eFailure
// when the adjuster does not open, is erased or not valid, else the status of its transform.
KvMe::Status kvgrefPolylineAdjusterXform(const KvDbGeomRes* resolver, bool& has,
                                         KvGeMatrix3d& transform);

// Simple 3-D polylines, and simple 2-D polylines without bulges; any other class counts as
// resolvable.
int isResolvablePolyline(const KvDbEntity* entity);
// The vertex positions in order, the first again when closed; eFailure without vertex iterator,
// eFailure when a vertex does not open.
KvMe::Status collect3dPolylineVertices(const KvDb3dPolyline* polyline, KvGePoint3dArray& points);
KvMe::Status collect2dPolylineVertices(const KvDb2dPolyline* polyline, KvGePoint3dArray& points);
// The first vertex, and the last live one (the first when closed).
KvMe::Status get3dPolylineEndPoints(KvGePoint3d& start, KvGePoint3d& end,
                                    const KvDb3dPolyline* polyline);
KvMe::Status get2dPolylineEndPoints(KvGePoint3d& start, KvGePoint3d& end,
                                    const KvDb2dPolyline* polyline);
// The new polyline's points into the vertices (the closing point dropped and the polyline
// closed when the new one is closed): the first vertices move, further ones are erased, missing
// ones appended with the polyline's colour, layer and linetype. Every vertex is opened, and every
// new one made, before anything changes, so a failure leaves the polyline as it was.
KvMe::Status set3dPolylineVertices(KvDb3dPolyline* polyline, const KvGePolyline3d& curve);
KvMe::Status set2dPolylineVertices(KvDb2dPolyline* polyline, const KvGePolyline3d& curve);
