// Knot vectors and NURBS curves.
#include "kvge.h"
#include "planar.h"

#include <algorithm>
#include <cmath>

// Taking the larger of the two tolerances gives the same answer whichever vector is asked.
bool KvGeKnotVector::isEqualTo(const KvGeKnotVector& other) const {
    if (mKnots.size() != other.mKnots.size())
        return false;
    double tol = std::max(mTol, other.mTol);
    for (size_t i = 0; i < mKnots.size(); ++i)
        if (std::fabs(mKnots[i] - other.mKnots[i]) > tol)
            return false;
    return true;
}

// Knots may repeat but not decrease, and the negated comparison also fails on NaN. An empty or
// single-knot vector passes, so the count must be checked elsewhere, as KvGeNurbCurve3d::isValid
// does.
bool KvGeKnotVector::isValid() const {
    for (size_t i = 1; i < mKnots.size(); ++i)
        if (!(mKnots[i] >= mKnots[i - 1]))
            return false;
    return true;
}

// The constructors store their data unchecked; isValid() does the checking later. Here mWeights
// stays empty, which isValid() accepts for a curve without weights.
KvGeNurbCurve3d::KvGeNurbCurve3d(int degree, const KvGeKnotVector& knots,
                                 const std::vector<KvGePoint3d>& controlPoints, bool isPeriodic)
    : mDegree(degree), mKnots(knots), mPoints(controlPoints), mPeriodic(isPeriodic) {}

KvGeNurbCurve3d::KvGeNurbCurve3d(int degree, const KvGeKnotVector& knots,
                                 const std::vector<KvGePoint3d>& controlPoints,
                                 const std::vector<double>& weights, bool isPeriodic)
    : mDegree(degree), mKnots(knots), mPoints(controlPoints), mWeights(weights),
      mPeriodic(isPeriodic) {}

// A curve of degree p with n points needs n + p + 1 knots: degree 3 with 4 points takes 8. The
// count is checked before any knot is indexed, and weights must all be positive because evalPoint
// divides by a blend of them.
bool KvGeNurbCurve3d::isValid() const {
    size_t n = mPoints.size();
    if (mDegree < 1 || n < static_cast<size_t>(mDegree) + 1 ||
        static_cast<size_t>(mKnots.length()) != n + mDegree + 1 || !mKnots.isValid())
        return false;
    if (!mWeights.empty() && mWeights.size() != n)
        return false;
    for (double w : mWeights)
        if (!(w > 0))
            return false;
    // The curve runs from knots[degree] to knots[n], and this range must not be empty.
    return mKnots[mDegree] < mKnots[static_cast<int>(n)];
}

// An invalid curve gives the origin. A parameter outside the range is clamped to the nearer end,
// for a periodic curve too, so nothing is extrapolated or wrapped.
KvGePoint3d KvGeNurbCurve3d::evalPoint(double t) const {
    if (!isValid())
        return KvGePoint3d::kOrigin;
    const int p = mDegree;
    const int n = numControlPoints();
    double lo = mKnots[p], hi = mKnots[n];
    t = std::clamp(t, lo, hi);
    // The span: knots[k] <= t < knots[k + 1], the last non-empty one at the end.
    int k = p;
    // With degree 2, 4 points and knots 0 0 0 1 2 2 2, t = 1.5 moves k from 2 to 3. t = 1 also
    // gives 3, since a knot belongs to the span it opens. The limit n - 1 keeps t at the upper end
    // within the last span.
    while (k < n - 1 && !(t < mKnots[k + 1]))
        ++k;
    // de Boor in homogeneous coordinates.
    std::vector<double> d(4 * (p + 1));
    // Only the p + 1 points from k - p to k influence this span. Multiplying them by their weights
    // lets the plain de Boor steps work on all four components alike.
    for (int j = 0; j <= p; ++j) {
        const KvGePoint3d& c = mPoints[k - p + j];
        double w = weightAt(k - p + j);
        d[4 * j] = c.x * w;
        d[4 * j + 1] = c.y * w;
        d[4 * j + 2] = c.z * w;
        d[4 * j + 3] = w;
    }
    // j runs downwards because each entry is overwritten in place and its step needs entry j - 1
    // from the previous round.
    for (int r = 1; r <= p; ++r)
        for (int j = p; j >= r; --j) {
            double left = mKnots[j + k - p], right = mKnots[j + 1 + k - r];
            // Repeated knots can make the interval empty; a = 0 then avoids dividing by zero.
            double a = right > left ? (t - left) / (right - left) : 0.0;
            for (int c = 0; c < 4; ++c)
                d[4 * j + c] = (1.0 - a) * d[4 * (j - 1) + c] + a * d[4 * j + c];
        }
    // Each step blends with a between 0 and 1, so positive weights give a positive w here.
    double w = d[4 * p + 3];
    return {d[4 * p] / w, d[4 * p + 1] / w, d[4 * p + 2] / w};
}

// Validity is checked here as well as in evalPoint, because the knot is indexed before that call.
// The start is knots[degree], which need not be the first knot.
KvGePoint3d KvGeNurbCurve3d::startPoint() const {
    return isValid() ? evalPoint(mKnots[mDegree]) : KvGePoint3d::kOrigin;
}

KvGePoint3d KvGeNurbCurve3d::endPoint() const {
    return isValid() ? evalPoint(mKnots[numControlPoints()]) : KvGePoint3d::kOrigin;
}

// Compares the definitions, not the shapes: the same curve written with an extra knot and point
// counts as different. Weights are held to the vector tolerance, points to isEqualTo's.
bool KvGeNurbCurve3d::isEqualTo(const KvGeNurbCurve3d& o, const KvGeTol& tol) const {
    if (mDegree != o.mDegree || mPeriodic != o.mPeriodic || isRational() != o.isRational() ||
        mPoints.size() != o.mPoints.size() || !mKnots.isEqualTo(o.mKnots))
        return false;
    for (size_t i = 0; i < mPoints.size(); ++i)
        if (!mPoints[i].isEqualTo(o.mPoints[i], tol) ||
            std::fabs(weightAt(static_cast<int>(i)) - o.weightAt(static_cast<int>(i))) >
                tol.equalVector())
            return false;
    return true;
}

// The type test must come first, as it is what makes the cast valid.
bool KvGeNurbCurve3d::isEqualTo(const KvGeEntity3d& other, const KvGeTol& tol) const {
    return other.type() == type() && isEqualTo(static_cast<const KvGeNurbCurve3d&>(other), tol);
}

void KvGeNurbCurve3d::getInterval(KvGeInterval& range) const {
    if (!isValid())
        range.set(0.0, 0.0);
    else
        range.set(mKnots[mDegree], mKnots[numControlPoints()]);
}

// Moving the control points moves the whole curve for an affine matrix, so weights and knots stay
// as they are.
KvGeNurbCurve3d& KvGeNurbCurve3d::transformBy(const KvGeMatrix3d& m) {
    for (KvGePoint3d& p : mPoints)
        p.transformBy(m);
    return *this;
}

// With positive weights a curve stays within the convex hull of its control points, so a plane
// through those points also holds the curve.
bool KvGeNurbCurve3d::isPlanar(KvGePlane& plane, const KvGeTol& tol) const {
    return kvgePlaneThrough(mPoints, tol, plane);
}

KvGeKnotVector::KvGeKnotVector(const KvGeDoubleArray& knots, double tolerance) : mTol(tolerance) {
    for (int i = 0; i < knots.length(); ++i)
        mKnots.push_back(knots[i]);
}

// Replaces the knots but keeps the tolerance, so getDefinitionData leaves the caller's tolerance
// in force.
KvGeKnotVector& KvGeKnotVector::set(const std::vector<double>& knots) {
    mKnots = knots;
    return *this;
}

KvGeKnotVector& KvGeKnotVector::append(double knot) {
    mKnots.push_back(knot);
    return *this;
}

namespace {

// Copies the array into a vector, so that the array constructors can delegate to the vector ones.
std::vector<KvGePoint3d> pointsOf(const KvGePoint3dArray& a) {
    return std::vector<KvGePoint3d>(a.asArrayPtr(), a.asArrayPtr() + a.length());
}

std::vector<double> valuesOf(const KvGeDoubleArray& a) {
    return std::vector<double>(a.asArrayPtr(), a.asArrayPtr() + a.length());
}

} // namespace

KvGeNurbCurve3d::KvGeNurbCurve3d(int degree, const KvGeKnotVector& knots,
                                 const KvGePoint3dArray& controlPoints,
                                 const KvGeDoubleArray& weights, bool isPeriodic)
    : KvGeNurbCurve3d(degree, knots, pointsOf(controlPoints), valuesOf(weights), isPeriodic) {}

KvGeNurbCurve3d::KvGeNurbCurve3d(int degree, const KvGeKnotVector& knots,
                                 const KvGePoint3dArray& controlPoints, bool isPeriodic)
    : KvGeNurbCurve3d(degree, knots, pointsOf(controlPoints), isPeriodic) {}

// The arrays are emptied before being filled, so earlier contents do not survive. weights ends up
// empty for a curve that stores none.
void KvGeNurbCurve3d::getDefinitionData(int& degree, bool& rational, bool& periodic,
                                        KvGeKnotVector& knots, KvGePoint3dArray& controlPoints,
                                        KvGeDoubleArray& weights) const {
    degree = mDegree;
    rational = isRational();
    periodic = mPeriodic;
    knots.set(mKnots.asVector());
    controlPoints.removeAll();
    for (const KvGePoint3d& p : mPoints)
        controlPoints.append(p);
    weights.removeAll();
    for (double w : mWeights)
        weights.append(w);
}
