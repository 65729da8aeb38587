// Point entities of the geometry library.
#pragma once

#include "kvgeentity.h"
#include "kvgematrix.h"

// The root of the point entities.
class KvGePointEnt3d : public KvGeEntity3d {
public:
    virtual KvGePoint3d point3d() const = 0;
    virtual KvGePointEnt3d& transformBy(const KvGeMatrix3d& m) = 0;

protected:
    KvGePointEnt3d() = default;
};

// A point as a geometry entity.
class KvGePosition3d : public KvGePointEnt3d {
public:
    KvGe::EntityId type() const override { return KvGe::kPosition3d; }
    KvGeEntity3d* copy() const override { return new KvGePosition3d(*this); }
    // Another position at the same point within equalPoint.
    bool isEqualTo(const KvGeEntity3d& other,
                   const KvGeTol& tol = KvGeContext::gTol) const override;
    // The origin.
    KvGePosition3d() = default;
    explicit KvGePosition3d(const KvGePoint3d& point) : mPoint(point) {}
    KvGePosition3d(double x, double y, double z) : mPoint(x, y, z) {}
    KvGePosition3d& set(const KvGePoint3d& point) {
        mPoint = point;
        return *this;
    }
    KvGePoint3d point3d() const override { return mPoint; }
    KvGePosition3d& transformBy(const KvGeMatrix3d& m) override;

private:
    KvGePoint3d mPoint;
};
