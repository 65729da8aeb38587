// The NURBS form of splines.
#include "db_internal.h"

#include <cmath>

// Two results are worked out and not stored: rational is true exactly when there are weights, and
// default knots are made up on the spot while mKnots stays empty.
Korv::ErrorStatus KvDbSpline::getNurbsData(int& degree, bool& rational, bool& closed,
                                           bool& periodic, std::vector<KvGePoint3d>& controlPoints,
                                           std::vector<double>& knots, std::vector<double>& weights,
                                           double& controlPtTol, double& knotTol) const {
    assertReadEnabled();
    degree = mDegree;
    rational = !mWeights.empty();
    closed = mClosed;
    periodic = mPeriodic;
    controlPoints = mPoints;
    weights = mWeights;
    controlPtTol = mPointTol;
    knotTol = mKnotTol;
    knots = mKnots;
    if (knots.empty()) {
        // Clamped and uniform: degree + 1 equal knots at each end.
        int n = static_cast<int>(mPoints.size());
        // With 5 points and degree 2 this makes 8 knots: 0 0 0 1 2 3 3 3. The first three come
        // from i <= 2, the last three from i >= 5, and those between rise by one.
        for (int i = 0; i < n + mDegree + 1; ++i)
            knots.push_back(i <= mDegree ? 0.0
                            : i >= n     ? double(n - mDegree)
                                         : double(i - mDegree));
    }
    return Korv::eOk;
}

// Checks everything before the first member is assigned, so refused data leaves the spline as it
// was.
Korv::ErrorStatus KvDbSpline::setNurbsData(int degree, bool rational, bool closed, bool periodic,
                                           const std::vector<KvGePoint3d>& controlPoints,
                                           const std::vector<double>& knots,
                                           const std::vector<double>& weights, double controlPtTol,
                                           double knotTol) {
    if (Korv::ErrorStatus es = assertWriteEnabled())
        return es;
    size_t n = controlPoints.size();
    // degree < 1 is tested first, which keeps a negative degree out of the cast to size_t. Degree
    // 3 needs at least 4 points, and then 8 knots.
    if (degree < 1 || n <= static_cast<size_t>(degree) || knots.size() != n + degree + 1)
        return Korv::eInvalidInput;
    // Equal neighbours are allowed, as clamped ends need them. The negated comparison also refuses
    // a NaN, for which >= is false; infinities can pass here and are caught below.
    for (size_t i = 1; i < knots.size(); ++i)
        if (!(knots[i] >= knots[i - 1]))
            return Korv::eInvalidInput;
    // The flag and the weights must tell the same story: no weights without the flag, and with it
    // exactly one per control point.
    if (rational != !weights.empty() || (rational && weights.size() != n))
        return Korv::eInvalidInput;
    for (double w : weights)
        if (!(w > 0) || !std::isfinite(w))
            return Korv::eInvalidInput;
    for (double k : knots)
        if (!std::isfinite(k))
            return Korv::eInvalidInput;
    for (const KvGePoint3d& p : controlPoints)
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            return Korv::eInvalidInput;
    // Zero is a valid tolerance; negative, NaN and infinite ones are not.
    if (!(controlPtTol >= 0.0) || !(knotTol >= 0.0) || !std::isfinite(controlPtTol) ||
        !std::isfinite(knotTol))
        return Korv::eInvalidInput;
    mDegree = degree;
    mClosed = closed;
    mPeriodic = periodic;
    mPoints = controlPoints;
    mKnots = knots;
    mWeights = weights;
    mPointTol = controlPtTol;
    mKnotTol = knotTol;
    return Korv::eOk;
}

namespace {

template <typename T> std::vector<T> vectorOf(const KvArray<T>& a) {
    return std::vector<T>(a.asArrayPtr(), a.asArrayPtr() + a.length());
}

// Clears the array first, so nothing the caller had in it is left among the results.
template <typename T> void fill(KvArray<T>& a, const std::vector<T>& v) {
    a.removeAll();
    for (const T& x : v)
        a.append(x);
}

} // namespace

// Reads into local vectors through the overload above, so the default knots are made in one place
// only, then copies them to the caller's arrays.
Korv::ErrorStatus KvDbSpline::getNurbsData(int& degree, bool& rational, bool& closed,
                                           bool& periodic, KvGePoint3dArray& controlPoints,
                                           KvGeDoubleArray& knots, KvGeDoubleArray& weights,
                                           double& controlPtTol, double& knotTol) const {
    std::vector<KvGePoint3d> p;
    std::vector<double> k, w;
    Korv::ErrorStatus es =
        getNurbsData(degree, rational, closed, periodic, p, k, w, controlPtTol, knotTol);
    fill(controlPoints, p);
    fill(knots, k);
    fill(weights, w);
    return es;
}

Korv::ErrorStatus KvDbSpline::setNurbsData(int degree, bool rational, bool closed, bool periodic,
                                           const KvGePoint3dArray& controlPoints,
                                           const KvGeDoubleArray& knots,
                                           const KvGeDoubleArray& weights, double controlPtTol,
                                           double knotTol) {
    // The vector overload does all the checking; the arrays are only converted here.
    return setNurbsData(degree, rational, closed, periodic, vectorOf(controlPoints),
                        vectorOf(knots), vectorOf(weights), controlPtTol, knotTol);
}
