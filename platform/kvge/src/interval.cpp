// Parameter intervals.
#include "kvgeinterval.h"

#include <algorithm>
#include <cmath>

KvGeInterval::KvGeInterval(double lower, double upper, double tol) : mTol(tol) {
    set(lower, upper);
}

// The bounds may come in either order: (3, 1) is stored as 1 to 3. The tolerance stays as it was.
KvGeInterval& KvGeInterval::set(double lower, double upper) {
    mLower = std::min(lower, upper);
    mUpper = std::max(lower, upper);
    mBelow = mAbove = true;
    return *this;
}

// An open side stores 0.0 as a filler, so its bound means nothing unless its flag is set.
KvGeInterval& KvGeInterval::set(bool boundedBelow, bool boundedAbove, double lower, double upper) {
    if (boundedBelow && boundedAbove)
        return set(lower, upper);
    mBelow = boundedBelow;
    mAbove = boundedAbove;
    mLower = boundedBelow ? lower : 0.0;
    mUpper = boundedAbove ? upper : 0.0;
    return *this;
}

KvGeInterval& KvGeInterval::set() {
    return set(false, false, 0.0, 0.0);
}

double KvGeInterval::length() const {
    // A bounded length is never negative here, so -1 can mark an interval without one.
    return isBounded() ? mUpper - mLower : -1.0;
}

bool KvGeInterval::contains(double t) const {
    return (!mBelow || t >= mLower - mTol) && (!mAbove || t <= mUpper + mTol);
}

bool KvGeInterval::isEqualTo(const KvGeInterval& o) const {
    // Taking the looser tolerance gives the same answer whichever interval is asked.
    double tol = std::max(mTol, o.mTol);
    return mBelow == o.mBelow && mAbove == o.mAbove &&
           (!mBelow || std::fabs(mLower - o.mLower) <= tol) &&
           (!mAbove || std::fabs(mUpper - o.mUpper) <= tol);
}
