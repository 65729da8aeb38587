// Point entities.
#include "kvge.h"

bool KvGePosition3d::isEqualTo(const KvGeEntity3d& other, const KvGeTol& tol) const {
    return other.type() == type() &&
           mPoint.isEqualTo(static_cast<const KvGePosition3d&>(other).mPoint, tol);
}

KvGePosition3d& KvGePosition3d::transformBy(const KvGeMatrix3d& m) {
    mPoint.transformBy(m);
    return *this;
}
