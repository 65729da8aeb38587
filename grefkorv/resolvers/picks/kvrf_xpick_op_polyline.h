// The pick protocol of host lightweight polylines: a pick becomes a polyline reference bound to
// a new lightweight-polyline resolver in the current drawing.
#pragma once

#include "kvmegeomprotocol.h"

class KvRfXPickOpPolyline : public KvRfXPick {
public:
    // A new lightweight-polyline resolver of the picked entity, bound to geom (the requested
    // type plays no part); the status of KvDbOpPolylineRes::make.
    KvMe::Status setRef(const KvRfPickObj& pick, KvRfGeom* geom) const override;
    // Not served: KvMe::eNotSupported, type and geom untouched.
    KvMe::Status setRef(const KvRfPickObj& pick, const KvRfPickObj& pick2, KvRfRefType& type,
                        KvRfGeom*& geom) const override;
    // A new polyline reference (kRfPolyline), the caller's whatever the status, bound to a new
    // lightweight-polyline resolver; for any reference, a curve or a polyline
    // (KvMe::eWrongKind, geom null, otherwise).
    KvMe::Status setRef(const KvRfPickObj& pick, KvRfRefType& type, KvRfGeom*& geom) const override;
    // Vertex 0 (world) of the lightweight polyline the path's last id names; the host's status.
    // KvMe::eFailure for a path without ids or an entity that does not open, KvMe::eWrongKind
    // (point untouched) for another class.
    KvMe::Status getPointOnEntity(const KvDbFullSubentPath& path,
                                  KvGePoint3d& point) const override;
};
