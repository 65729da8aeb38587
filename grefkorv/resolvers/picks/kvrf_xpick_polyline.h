// The pick protocol of host 2-D and 3-D polylines: a pick becomes a polyline reference bound to a
// new polyline resolver in the current drawing.
#pragma once

#include "kvmegeomprotocol.h"

class KvRfXPickPolyline : public KvRfXPick {
public:
    // A new polyline resolver of the picked entity, bound to geom (the requested type plays no
    // part); the status of KvDbPolylineRes::make.
    KvMe::Status setRef(const KvRfPickObj& pick, KvRfGeom* geom) const override;
    // Not served: KvMe::eNotSupported, type and geom untouched.
    KvMe::Status setRef(const KvRfPickObj& pick, const KvRfPickObj& pick2, KvRfRefType& type,
                        KvRfGeom*& geom) const override;
    // A new polyline reference (kRfPolyline), the caller's whatever the status, bound to a new
    // polyline resolver; for any reference, a curve or a polyline (KvMe::eWrongKind, geom null,
    // otherwise).
    KvMe::Status setRef(const KvRfPickObj& pick, KvRfRefType& type, KvRfGeom*& geom) const override;
    // The start point of the 2-D or 3-D polyline the path's last id names. KvMe::eFailure for a
    // path without ids or an entity that does not open, KvMe::eWrongKind (point untouched) for
    // another class.
    KvMe::Status getPointOnEntity(const KvDbFullSubentPath& path,
                                  KvGePoint3d& point) const override;
};
