// Polylines, augmented polylines and composite curves.
#include "kvge.h"
#include "planar.h"

#include <algorithm>
#include <cmath>

bool KvGePolyline3d::isEqualTo(const KvGeEntity3d& other, const KvGeTol& tol) const {
    if (other.type() != type())
        return false;
    const auto& o = static_cast<const KvGePolyline3d&>(other);
    if (mPoints.size() != o.mPoints.size())
        return false;
    for (size_t i = 0; i < mPoints.size(); ++i)
        if (!mPoints[i].isEqualTo(o.mPoints[i], tol))
            return false;
    return true;
}

KvGeAugPolyline3d::KvGeAugPolyline3d(const std::vector<KvGePoint3d>& points,
                                     const std::vector<KvGeVector3d>& vectors)
    : KvGePolyline3d(points), mVectors(vectors) {
    mVectors.resize(mPoints.size());
}

bool KvGeAugPolyline3d::isEqualTo(const KvGeEntity3d& other, const KvGeTol& tol) const {
    if (!KvGePolyline3d::isEqualTo(other, tol))
        return false;
    const auto& o = static_cast<const KvGeAugPolyline3d&>(other);
    for (size_t i = 0; i < mVectors.size(); ++i)
        if (!mVectors[i].isEqualTo(o.mVectors[i], tol))
            return false;
    return true;
}

KvGeCompositeCurve3d::KvGeCompositeCurve3d(const std::vector<const KvGeCurve3d*>& curves) {
    setCurveList(curves);
}

KvGeCompositeCurve3d::KvGeCompositeCurve3d(const KvGeCompositeCurve3d& other) : KvGeCurve3d(other) {
    for (const auto& c : other.mCurves)
        mCurves.emplace_back(static_cast<KvGeCurve3d*>(c->copy()));
}

KvGeCompositeCurve3d& KvGeCompositeCurve3d::operator=(const KvGeCompositeCurve3d& other) {
    if (this != &other) {
        KvGeCompositeCurve3d copied(other);
        mCurves.swap(copied.mCurves);
    }
    return *this;
}

KvGeCompositeCurve3d::~KvGeCompositeCurve3d() = default;

const KvGeCurve3d* KvGeCompositeCurve3d::curveAt(int i) const {
    return i >= 0 && i < numCurves() ? mCurves[i].get() : nullptr;
}

void KvGeCompositeCurve3d::setCurveList(const std::vector<const KvGeCurve3d*>& curves) {
    std::vector<std::unique_ptr<KvGeCurve3d>> copies;
    for (const KvGeCurve3d* c : curves)
        if (c)
            copies.emplace_back(static_cast<KvGeCurve3d*>(c->copy()));
    mCurves.swap(copies);
}

bool KvGeCompositeCurve3d::isEqualTo(const KvGeEntity3d& other, const KvGeTol& tol) const {
    if (other.type() != type())
        return false;
    const auto& o = static_cast<const KvGeCompositeCurve3d&>(other);
    if (mCurves.size() != o.mCurves.size())
        return false;
    for (size_t i = 0; i < mCurves.size(); ++i)
        if (!mCurves[i]->isEqualTo(*o.mCurves[i], tol))
            return false;
    return true;
}

namespace {

// The piece i of n pieces of the range [0, n] the parameter falls on, and its place in it.
int pieceOf(double t, int n, double& local) {
    if (n <= 0) {
        local = 0.0;
        return 0;
    }
    t = std::clamp(t, 0.0, static_cast<double>(n));
    int i = std::min(static_cast<int>(std::floor(t)), n - 1);
    local = t - i;
    return i;
}

} // namespace

void KvGePolyline3d::getInterval(KvGeInterval& range) const {
    range.set(0.0, mPoints.empty() ? 0.0 : static_cast<double>(mPoints.size() - 1));
}

KvGePoint3d KvGePolyline3d::evalPoint(double t) const {
    if (mPoints.empty())
        return KvGePoint3d::kOrigin;
    if (mPoints.size() == 1)
        return mPoints.front();
    double local = 0.0;
    int i = pieceOf(t, static_cast<int>(mPoints.size()) - 1, local);
    return mPoints[i] + (mPoints[i + 1] - mPoints[i]) * local;
}

KvGePolyline3d& KvGePolyline3d::transformBy(const KvGeMatrix3d& m) {
    for (KvGePoint3d& p : mPoints)
        p.transformBy(m);
    return *this;
}

KvGeAugPolyline3d& KvGeAugPolyline3d::transformBy(const KvGeMatrix3d& m) {
    KvGePolyline3d::transformBy(m);
    for (KvGeVector3d& v : mVectors)
        v.transformBy(m);
    return *this;
}

void KvGeCompositeCurve3d::getInterval(KvGeInterval& range) const {
    range.set(0.0, static_cast<double>(mCurves.size()));
}

KvGePoint3d KvGeCompositeCurve3d::evalPoint(double t) const {
    if (mCurves.empty())
        return KvGePoint3d::kOrigin;
    double local = 0.0;
    int i = pieceOf(t, numCurves(), local);
    KvGeInterval own;
    mCurves[i]->getInterval(own);
    if (!own.isBounded())
        return mCurves[i]->evalPoint(local);
    return mCurves[i]->evalPoint(own.lowerBound() + local * own.length());
}

KvGeCompositeCurve3d& KvGeCompositeCurve3d::transformBy(const KvGeMatrix3d& m) {
    for (auto& c : mCurves)
        c->transformBy(m);
    return *this;
}

KvGePolyline3d::KvGePolyline3d(const KvGePoint3dArray& points)
    : mPoints(points.asArrayPtr(), points.asArrayPtr() + points.length()) {}

bool KvGePolyline3d::isPlanar(KvGePlane& plane, const KvGeTol& tol) const {
    return kvgePlaneThrough(mPoints, tol, plane);
}

namespace {

std::vector<const KvGeCurve3d*> curvesOf(const KvGeVoidPointerArray& a) {
    std::vector<const KvGeCurve3d*> out;
    for (int i = 0; i < a.length(); ++i)
        out.push_back(static_cast<const KvGeCurve3d*>(a[i]));
    return out;
}

} // namespace

KvGeCompositeCurve3d::KvGeCompositeCurve3d(const KvGeVoidPointerArray& curves) {
    setCurveList(curves);
}

void KvGeCompositeCurve3d::setCurveList(const KvGeVoidPointerArray& curves) {
    setCurveList(curvesOf(curves));
}

void KvGeCompositeCurve3d::getCurveList(KvGeVoidPointerArray& curves) const {
    curves.removeAll();
    for (const auto& c : mCurves)
        curves.append(c.get());
}

bool KvGeCompositeCurve3d::isPlanar(KvGePlane& plane, const KvGeTol& tol) const {
    if (mCurves.empty())
        return false;
    // Each curve planar; points along each (three or more of a curved one span its plane) in
    // one plane. The normal follows the first arc's.
    std::vector<KvGePoint3d> pts;
    const KvGeVector3d* arcNormal = nullptr;
    KvGeVector3d firstArc;
    for (const auto& c : mCurves) {
        KvGePlane own;
        if (!c->isPlanar(own, tol))
            return false;
        if (!arcNormal && (c->type() == KvGe::kCircArc3d || c->type() == KvGe::kEllipArc3d)) {
            firstArc = own.normal();
            arcNormal = &firstArc;
        }
        KvGeInterval r;
        c->getInterval(r);
        if (!r.isBounded())
            return false;
        for (int i = 0; i <= 4; ++i)
            pts.push_back(c->evalPoint(r.lowerBound() + 0.25 * i * r.length()));
    }
    if (!kvgePlaneThrough(pts, tol, plane))
        return false;
    if (arcNormal && plane.normal().dotProduct(*arcNormal) < 0)
        plane.set(plane.pointOnPlane(), -plane.normal());
    return true;
}
