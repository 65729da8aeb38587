// The resolver of a host spline: the curve as a NURBS curve, seen through the block references
// of its adjuster, and new NURBS curves (or modeller curves, through the solid-reference
// library) written back.
#pragma once

#include "kvdb_wire_curve_res.h"
#include "kvgenurbs.h"

class KvDbNurbCurveRes : public KvDbWireCurveRes {
public:
    KVGREF_RX_DECLARE_MEMBERS(KvDbNurbCurveRes);
    // Empty, for reading a drawing: no target, adjuster or snapshot.
    KvDbNurbCurveRes() = default;

    // A new resolver of the spline, added to the drawing and bound to geom. eOutOfMemory when it
    // cannot be made, else the status of KvRfResUtil::addResolverToDatabase.
    static KvMe::Status make(KvDbDatabase* database, const DbRef__KvDbEntity& entity,
                             KvRfGeom* geom);

    // The curve's start and end points; a closed spline gives the same point twice.
    KvMe::Status endPoints(KvGePoint3d& start, KvGePoint3d& end, const KvDbObject* object,
                           KvRfContext* context) override;
    // A new NURBS snapshot of the curve as getNurbsCurve gives it.
    KvMe::Status getCurrentState(KvRfStateObj*& state) const override;
    // The spline as a NURBS curve, transformed by the adjuster's transform when there is an
    // adjuster. A target of another class leaves the curve untouched (status 0); the target's,
    // adjuster's or conversion's failure otherwise.
    virtual KvMe::Status getNurbsCurve(KvGeNurbCurve3d& curve, KvRfContext* context) const;
    // Writes a curve of the solid modeller into the spline through the solid-reference library;
    // its status, eFailure while the library or its entry is missing.
    virtual KvMe::Status acisToDbNurbCurve(const KvGeEntity3d& geometry, KvRfContext* context);

    // A new NURBS curve, the caller's; eFailure (output untouched) when it cannot be made or
    // read.
    KvMe::Status geomObject(KvGeEntity3d*& geometry, KvRfContext* context) override;
    // Writes a NURBS curve (closed as the curve is, periodic as its definition says) or an
    // external curve (acisToDbNurbCurve) into the spline, without the adjuster's transform; then
    // updates the snapshot. eFailure for other geometry, a target that is not a spline or data
    // the host refuses (nothing written then).
    KvMe::Status setGeometry(const KvGeEntity3d& geometry, KvRfContext* context) override;

    Korv::ErrorStatus deepClone(KvDbObject* owner, KvDbObject*& clone, KvDbIdMapping& map,
                                bool isPrimary = true) const override;

protected:
    // A resolver of the entity with a first snapshot of it (none when it does not read).
    explicit KvDbNurbCurveRes(const DbRef__KvDbEntity& entity);
};

// The class initialiser's callbacks, exported.
KVGREF_RX_DECLARE_CALLBACKS(KvDbNurbCurveRes);
