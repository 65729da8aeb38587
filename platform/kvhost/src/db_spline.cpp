// The NURBS form of splines.
#include "db_internal.h"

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
        for (int i = 0; i < n + mDegree + 1; ++i)
            knots.push_back(i <= mDegree ? 0.0
                            : i >= n     ? double(n - mDegree)
                                         : double(i - mDegree));
    }
    return Korv::eOk;
}

Korv::ErrorStatus KvDbSpline::setNurbsData(int degree, bool rational, bool closed, bool periodic,
                                           const std::vector<KvGePoint3d>& controlPoints,
                                           const std::vector<double>& knots,
                                           const std::vector<double>& weights, double controlPtTol,
                                           double knotTol) {
    if (Korv::ErrorStatus es = assertWriteEnabled())
        return es;
    size_t n = controlPoints.size();
    if (degree < 1 || n <= static_cast<size_t>(degree) || knots.size() != n + degree + 1)
        return Korv::eInvalidInput;
    for (size_t i = 1; i < knots.size(); ++i)
        if (!(knots[i] >= knots[i - 1]))
            return Korv::eInvalidInput;
    if (rational != !weights.empty() || (rational && weights.size() != n))
        return Korv::eInvalidInput;
    for (double w : weights)
        if (!(w > 0))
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
