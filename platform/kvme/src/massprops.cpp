#include "kvbr.h"
#include "kvmemassprops.h"

#include <cmath>

KVRX_DEFINE_MEMBERS(KvMeXMassProps, KvRxObject)

KvMeMassProps::KvMeMassProps(double tolerance) : mTolerance(tolerance) {}

KvMeMassProps::KvMeMassProps(double volume, double mass, const KvGePoint3d& centroid,
                             const double moments[3], const double products[3],
                             const double principalMoments[3], const KvGeVector3d principalAxes[3],
                             const double radii[3], double tolerance)
    : mTolerance(tolerance), mVolume(volume), mMass(mass), mFirst(centroid.asVector() * mass),
      mCentroid(centroid) {
    for (int i = 0; i < 3; ++i) {
        mMoments[i] = moments[i];
        mProducts[i] = products[i];
        mPrincipal[i] = principalMoments[i];
        mAxes[i] = principalAxes[i];
        mRadii[i] = radii[i];
    }
}

KvMe::Status KvMeMassProps::accumulate(const KvMeMassProps& other) {
    mVolume += other.mVolume;
    mMass += other.mMass;
    mFirst += other.mFirst;
    for (int i = 0; i < 3; ++i) {
        mMoments[i] += other.mMoments[i];
        mProducts[i] += other.mProducts[i];
    }
    return KvMe::eOk;
}

KvMe::Status KvMeMassProps::compute() {
    if (!(mMass > 0))
        return KvMe::eInvalidInput;
    mCentroid = KvGePoint3d::kOrigin + mFirst / mMass;
    for (int i = 0; i < 3; ++i)
        mRadii[i] = mMoments[i] > 0 ? std::sqrt(mMoments[i] / mMass) : 0.0;
    return KvMe::eOk;
}

KvMe::Status KvMeMassProps::computePrincipals() {
    if (!(mMass > 0))
        return KvMe::eInvalidInput;
    const double m = mMass, x = mCentroid.x, y = mCentroid.y, z = mCentroid.z;
    // About the centroid (the parallel-axis rule), products negated off the diagonal.
    const double ixx = mMoments[0] - m * (y * y + z * z);
    const double iyy = mMoments[1] - m * (z * z + x * x);
    const double izz = mMoments[2] - m * (x * x + y * y);
    const double pxy = mProducts[0] - m * x * y;
    const double pyz = mProducts[1] - m * y * z;
    const double pzx = mProducts[2] - m * z * x;
    const double tensor[3][3] = {{ixx, -pxy, -pzx}, {-pxy, iyy, -pyz}, {-pzx, -pyz, izz}};
    kvbr::principalAxes(tensor, mPrincipal, mAxes);
    return KvMe::eOk;
}

void KvMeMassProps::moments(double out[3]) const {
    for (int i = 0; i < 3; ++i)
        out[i] = mMoments[i];
}
void KvMeMassProps::products(double out[3]) const {
    for (int i = 0; i < 3; ++i)
        out[i] = mProducts[i];
}
void KvMeMassProps::principalMoments(double out[3]) const {
    for (int i = 0; i < 3; ++i)
        out[i] = mPrincipal[i];
}
void KvMeMassProps::principalAxes(KvGeVector3d out[3]) const {
    for (int i = 0; i < 3; ++i)
        out[i] = mAxes[i];
}
void KvMeMassProps::radiiOfGyration(double out[3]) const {
    for (int i = 0; i < 3; ++i)
        out[i] = mRadii[i];
}
