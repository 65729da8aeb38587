// The resolver of a host ellipse: the curve as an elliptical arc, seen through the block
// references of its adjuster, and new ellipse arcs (or modeller curves that are ellipses)
// written back.
#pragma once

#include "kvdb_wire_curve_res.h"
#include "kvgecurve.h"

class KvDbEllipseRes : public KvDbWireCurveRes {
public:
    KVGREF_RX_DECLARE_MEMBERS(KvDbEllipseRes);
    // Empty, for reading a drawing: no target, adjuster or snapshot.
    KvDbEllipseRes() = default;

    // A new resolver of the ellipse, added to the drawing and bound to geom. eOutOfMemory when
    // it cannot be made, else the status of KvRfResUtil::addResolverToDatabase.
    static KvMe::Status make(KvDbDatabase* database, const DbRef__KvDbEntity& entity,
                             KvRfGeom* geom);

    // The ellipse's start and end points; a full ellipse gives the same point twice.
    KvMe::Status endPoints(KvGePoint3d& start, KvGePoint3d& end, const KvDbObject* object,
                           KvRfContext* context) override;
    // A new ellipse snapshot of the curve as ellipse gives it.
    KvMe::Status getCurrentState(KvRfStateObj*& state) const override;
    // The ellipse as an elliptical arc, transformed by the adjuster's transform when there is an
    // adjuster. A target of another class leaves the arc untouched (status 0); the target's,
    // adjuster's or conversion's failure otherwise.
    virtual KvMe::Status ellipse(KvGeEllipArc3d& ellipse, KvRfContext* context) const;

    // A new elliptical arc, the caller's; eFailure (output untouched) when it cannot be made or
    // read.
    KvMe::Status geomObject(KvGeEntity3d*& geometry, KvRfContext* context) override;
    // Writes an ellipse arc into the ellipse (the host's status when it refuses, nothing
    // written), or a modeller curve that is an ellipse through the solid-reference library
    // (nothing written while the library is missing), without the adjuster's transform; then
    // updates the snapshot. eFailure for other geometry or a target that is not an ellipse.
    KvMe::Status setGeometry(const KvGeEntity3d& geometry, KvRfContext* context) override;

protected:
    // A resolver of the entity with a first snapshot of it (none when it does not read).
    explicit KvDbEllipseRes(const DbRef__KvDbEntity& entity);
};

// The class initialiser's callbacks, exported.
KVGREF_RX_DECLARE_CALLBACKS(KvDbEllipseRes);
