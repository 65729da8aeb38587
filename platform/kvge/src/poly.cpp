// Polylines, augmented polylines and composite curves.
#include "kvge.h"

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
