// Mass properties the engine asks of host solids and bodies, and its accumulator of them.
#pragma once

#include "kvgematrix.h"
#include "kvgepoint.h"
#include "kvmestatus.h"
#include "kvrx.h"

class KvDbEntity;
class KvDbExtents;

// What a mass-property request computes; each includes the ones before it.
enum PropertyCalc {
    kVolumeAndMass = 0,
    kCentroid = 1,
    kMomentsOfInertia = 2,
    kPrincipalProperties = 3, // principal axes, moments and radii of gyration
};

// The engine's protocol for the mass properties of host entities; modules attach their own
// classes of it to the host classes they serve. Operations answer KvMe::Status numbers.
class KvMeXMassProps : public KvRxObject {
public:
    KVRX_DECLARE_MEMBERS(KvMeXMassProps);
    ~KvMeXMassProps() override = default;

    // Several entities at once, with a density each.
    virtual int massProperties(const KvDbEntity** entities, int count, const double* densities,
                               PropertyCalc calc, double accuracy, double& mass, double& volume,
                               KvGePoint3d& centroid, KvGeMatrix3d& inertia,
                               KvGeVector3d* principalAxes, double* principalMoments,
                               double* radiiOfGyration) = 0;
    // One entity at a density.
    virtual int massProperties(const KvDbEntity* entity, double density, PropertyCalc calc,
                               double accuracy, double& mass, double& volume, KvGePoint3d& centroid,
                               KvGeMatrix3d& inertia, KvGeVector3d* principalAxes,
                               double* principalMoments, double* radiiOfGyration) = 0;
};

// Sums the mass properties of bodies. A body's properties are its volume and mass, its centroid,
// its moments of inertia about the world axes (x: the integral of y^2 + z^2) and products of
// inertia (the integrals of xy, yz and zx), its principal moments about its centroid with their
// axes, and its radii of gyration about the world axes.
class KvMeMassProps {
public:
    // Holds nothing. tolerance: the relative accuracy asked of the sums (they are exact here).
    explicit KvMeMassProps(double tolerance = 0.01);
    // One body's properties.
    KvMeMassProps(double volume, double mass, const KvGePoint3d& centroid, const double moments[3],
                  const double products[3], const double principalMoments[3],
                  const KvGeVector3d principalAxes[3], const double radii[3], double tolerance);

    // Adds another's properties: volumes, masses, first moments, moments and products of inertia
    // add. The centroid and radii of the sum come from compute, its principal properties from
    // computePrincipals after it.
    KvMe::Status accumulate(const KvMeMassProps& other);
    // The centroid and radii of gyration of what is held; eInvalidInput for no mass.
    KvMe::Status compute();
    // The principal moments about the centroid, smallest first, and their axes (a right-handed
    // set); eInvalidInput for no mass.
    KvMe::Status computePrincipals();

    double tolerance() const { return mTolerance; }
    double volume() const { return mVolume; }
    double mass() const { return mMass; }
    KvGePoint3d centroid() const { return mCentroid; }
    void moments(double out[3]) const;
    void products(double out[3]) const;
    void principalMoments(double out[3]) const;
    void principalAxes(KvGeVector3d out[3]) const;
    void radiiOfGyration(double out[3]) const;

private:
    double mTolerance;
    double mVolume = 0.0;
    double mMass = 0.0;
    KvGeVector3d mFirst; // mass times centroid
    KvGePoint3d mCentroid;
    double mMoments[3] = {0, 0, 0};
    double mProducts[3] = {0, 0, 0};
    double mPrincipal[3] = {0, 0, 0};
    KvGeVector3d mAxes[3] = {KvGeVector3d::kXAxis, KvGeVector3d::kYAxis, KvGeVector3d::kZAxis};
    double mRadii[3] = {0, 0, 0};
};
