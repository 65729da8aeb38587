// The pick protocol of host ellipses: a pick becomes a reference bound to a new resolver of the
// entity in the current drawing.
#pragma once

#include "kvmegeomprotocol.h"

class KvRfXPickEllipse : public KvRfXPick {
public:
    // A new resolver of the picked entity, bound to geom (the requested type plays no part); the
    // status of KvDbEllipseRes::make.
    KvMe::Status setRef(const KvRfPickObj& pick, KvRfGeom* geom) const override;
    // Not served: KvMe::eNotSupported, type and geom untouched.
    KvMe::Status setRef(const KvRfPickObj& pick, const KvRfPickObj& pick2, KvRfRefType& type,
                        KvRfGeom*& geom) const override;
    // A new reference (kRfEllipse), the caller's whatever the status, bound to an ellipse resolver;
    // for any reference, a curve or an ellipse (KvMe::eWrongKind, geom null, otherwise).
    KvMe::Status setRef(const KvRfPickObj& pick, KvRfRefType& type, KvRfGeom*& geom) const override;
    // The start point of the entity the path's last id names. KvMe::eFailure for a path without
    // ids or an entity that does not open, KvMe::eWrongKind (point untouched) for another class.
    KvMe::Status getPointOnEntity(const KvDbFullSubentPath& path,
                                  KvGePoint3d& point) const override;
};
