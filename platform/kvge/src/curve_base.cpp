// What every curve has.
#include "kvge.h"

void KvGeCurve3d::getInterval(KvGeInterval& range, KvGePoint3d& start, KvGePoint3d& end) const {
    getInterval(range);
    if (range.isBoundedBelow())
        start = evalPoint(range.lowerBound());
    if (range.isBoundedAbove())
        end = evalPoint(range.upperBound());
}

bool KvGeCurve3d::isClosed(const KvGeTol& tol) const {
    KvGeInterval range;
    getInterval(range);
    return range.isBounded() &&
           evalPoint(range.lowerBound()).isEqualTo(evalPoint(range.upperBound()), tol);
}
