// The resolver of a host arc or circle: the curve as a circular arc whose angles are measured
// from the normal's arbitrary-axis direction, seen through the block references of its adjuster,
// and new arcs written back into the entity.
#pragma once

#include "kvdb_wire_curve_res.h"
#include "kvgecurve.h"

class KvDbCircArcRes : public KvDbWireCurveRes {
public:
    KVGREF_RX_DECLARE_MEMBERS(KvDbCircArcRes);
    // Empty, for reading a drawing: no target, adjuster or snapshot.
    KvDbCircArcRes() = default;

    // A new resolver of the arc or circle, added to the drawing and bound to geom.
    // eOutOfMemory when it cannot be made, else the status of KvRfResUtil::addResolverToDatabase.
    static KvMe::Status make(KvDbDatabase* database, const DbRef__KvDbEntity& entity,
                             KvRfGeom* geom);

    // The end points; eNoEndPoints (outputs untouched) for a full circle (a sweep within 1e-6 of
    // a whole turn). The object and context are not used.
    KvMe::Status endPoints(KvGePoint3d& start, KvGePoint3d& end, const KvDbObject* object,
                           KvRfContext* context) override;
    // A new arc snapshot of the curve as arc gives it.
    KvMe::Status getCurrentState(KvRfStateObj*& state) const override;
    // The curve: a circle from 0 to a whole turn, an arc between its angles, the reference vector
    // the normal's perpVector; transformed by the adjuster's transform when there is an adjuster.
    // A target of another class leaves the arc untouched (status 0); the target's or adjuster's
    // failure otherwise.
    virtual KvMe::Status arc(KvGeCircArc3d& arc, KvRfContext* context) const;

    // A new copy of the arc, the caller's; null on failure, eOutOfMemory when it cannot be made.
    KvMe::Status geomObject(KvGeEntity3d*& geometry, KvRfContext* context) override;
    // Writes a circular arc (or an external curve the solid-reference library gives as one) into
    // the entity, without the adjuster's transform: a circle takes only closed arcs, an arc only
    // open ones (eWrongKind otherwise, nothing written); the host arc's angles are recomputed
    // from the new end points when its angle origin is not the new arc's reference vector. Then
    // the snapshot is updated. eWrongKind for other geometry, eFailure for a target of another
    // class, an external curve without native form or a value the host refuses.
    KvMe::Status setGeometry(const KvGeEntity3d& geometry, KvRfContext* context) override;

protected:
    // A resolver of the entity with an empty snapshot (none when it cannot be made): the first
    // state update sees a change.
    explicit KvDbCircArcRes(const DbRef__KvDbEntity& entity);
};
