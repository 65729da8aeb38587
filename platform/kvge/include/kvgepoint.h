// Points, vectors and scale factors of the geometry library.
#pragma once

#include "kvgetol.h"

class KvGeVector3d;
class KvGeMatrix3d;
class KvGePlanarEnt;

class KvGePoint2d {
public:
    KvGePoint2d() = default;
    KvGePoint2d(double xx, double yy) : x(xx), y(yy) {}
    static const KvGePoint2d kOrigin;

    bool operator==(const KvGePoint2d& p) const { return x == p.x && y == p.y; }
    bool operator!=(const KvGePoint2d& p) const { return !(*this == p); }
    double distanceTo(const KvGePoint2d& p) const;
    bool isEqualTo(const KvGePoint2d& p, const KvGeTol& tol = KvGeContext::gTol) const;
    KvGePoint2d& set(double xx, double yy) {
        x = xx;
        y = yy;
        return *this;
    }
    double operator[](int i) const { return i == 0 ? x : y; }
    double& operator[](int i) { return i == 0 ? x : y; }

    double x = 0.0;
    double y = 0.0;
};

// A 2-D vector, as the filers carry it.
class KvGeVector2d {
public:
    KvGeVector2d() = default;
    KvGeVector2d(double xx, double yy) : x(xx), y(yy) {}
    bool operator==(const KvGeVector2d& v) const { return x == v.x && y == v.y; }
    bool operator!=(const KvGeVector2d& v) const { return !(*this == v); }

    double x = 0.0;
    double y = 0.0;
};

class KvGePoint3d {
public:
    KvGePoint3d() = default;
    KvGePoint3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}
    static const KvGePoint3d kOrigin;

    KvGePoint3d operator+(const KvGeVector3d& v) const;
    KvGePoint3d operator-(const KvGeVector3d& v) const;
    KvGeVector3d operator-(const KvGePoint3d& p) const;
    KvGePoint3d& operator+=(const KvGeVector3d& v);
    KvGePoint3d& operator-=(const KvGeVector3d& v);
    // Exact comparison; isEqualTo compares within a tolerance.
    bool operator==(const KvGePoint3d& p) const { return x == p.x && y == p.y && z == p.z; }
    bool operator!=(const KvGePoint3d& p) const { return !(*this == p); }
    double distanceTo(const KvGePoint3d& p) const;
    // Equal when the distance does not exceed the tolerance's equalPoint.
    bool isEqualTo(const KvGePoint3d& p, const KvGeTol& tol = KvGeContext::gTol) const;
    KvGePoint3d& transformBy(const KvGeMatrix3d& m);
    // The foot of the perpendicular on the plane.
    KvGePoint3d orthoProject(const KvGePlanarEnt& plane) const;
    // The point where the line through this point along dir meets the plane; this point itself
    // when dir is parallel to the plane.
    KvGePoint3d project(const KvGePlanarEnt& plane, const KvGeVector3d& dir) const;
    KvGeVector3d asVector() const;
    KvGePoint3d& set(double xx, double yy, double zz) {
        x = xx;
        y = yy;
        z = zz;
        return *this;
    }
    double operator[](int i) const { return i == 0 ? x : i == 1 ? y : z; }
    double& operator[](int i) { return i == 0 ? x : i == 1 ? y : z; }

    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

class KvGeVector3d {
public:
    KvGeVector3d() = default;
    KvGeVector3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}
    static const KvGeVector3d kIdentity;
    static const KvGeVector3d kXAxis;
    static const KvGeVector3d kYAxis;
    static const KvGeVector3d kZAxis;

    KvGeVector3d operator+(const KvGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
    KvGeVector3d operator-(const KvGeVector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
    KvGeVector3d operator-() const { return {-x, -y, -z}; }
    KvGeVector3d operator*(double s) const { return {x * s, y * s, z * s}; }
    KvGeVector3d operator/(double s) const { return {x / s, y / s, z / s}; }
    KvGeVector3d& operator+=(const KvGeVector3d& v) { return set(x + v.x, y + v.y, z + v.z); }
    KvGeVector3d& operator-=(const KvGeVector3d& v) { return set(x - v.x, y - v.y, z - v.z); }
    KvGeVector3d& operator*=(double s) { return set(x * s, y * s, z * s); }
    KvGeVector3d& operator/=(double s) { return set(x / s, y / s, z / s); }
    // Exact comparison; isEqualTo compares within a tolerance.
    bool operator==(const KvGeVector3d& v) const { return x == v.x && y == v.y && z == v.z; }
    bool operator!=(const KvGeVector3d& v) const { return !(*this == v); }
    double length() const;
    double lengthSqrd() const { return x * x + y * y + z * z; }
    double dotProduct(const KvGeVector3d& v) const { return x * v.x + y * v.y + z * v.z; }
    KvGeVector3d crossProduct(const KvGeVector3d& v) const {
        return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x};
    }
    KvGeVector3d& negate() { return set(-x, -y, -z); }

    // The unit vector of the same direction; a zero-length vector (length not above equalVector)
    // comes back unchanged.
    KvGeVector3d normal(const KvGeTol& tol = KvGeContext::gTol) const;
    KvGeVector3d& normalize(const KvGeTol& tol = KvGeContext::gTol);
    KvGeVector3d& normalize(const KvGeTol& tol, KvGe::ErrorCondition& flag);

    // Tolerance tests. A zero-length vector is parallel, codirectional or perpendicular to none.
    bool isZeroLength(const KvGeTol& tol = KvGeContext::gTol) const;
    bool isUnitLength(const KvGeTol& tol = KvGeContext::gTol) const;
    bool isEqualTo(const KvGeVector3d& v, const KvGeTol& tol = KvGeContext::gTol) const;
    bool isParallelTo(const KvGeVector3d& v, const KvGeTol& tol = KvGeContext::gTol) const;
    bool isCodirectionalTo(const KvGeVector3d& v, const KvGeTol& tol = KvGeContext::gTol) const;
    bool isPerpendicularTo(const KvGeVector3d& v, const KvGeTol& tol = KvGeContext::gTol) const;

    // A vector perpendicular to this one by the arbitrary-axis rule: the world y axis crossed
    // with it when its x and y are both below 1/64 in size, else the world z axis crossed with
    // it. Not rescaled.
    KvGeVector3d perpVector() const;
    // The angle to v in 0..pi; 0 when either is zero-length.
    double angleTo(const KvGeVector3d& v) const;
    // The angle from this to v counter-clockwise about ref, in 0..2pi.
    double angleTo(const KvGeVector3d& v, const KvGeVector3d& ref) const;
    // The linear part of the matrix applied (no translation).
    KvGeVector3d& transformBy(const KvGeMatrix3d& m);
    // Right-handed rotation about axis.
    KvGeVector3d& rotateBy(double angle, const KvGeVector3d& axis);
    KvGePoint3d asPoint() const { return {x, y, z}; }

    KvGeVector3d& set(double xx, double yy, double zz) {
        x = xx;
        y = yy;
        z = zz;
        return *this;
    }
    double operator[](int i) const { return i == 0 ? x : i == 1 ? y : z; }
    double& operator[](int i) { return i == 0 ? x : i == 1 ? y : z; }

    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

inline KvGeVector3d operator*(double s, const KvGeVector3d& v) {
    return v * s;
}

class KvGeScale3d {
public:
    KvGeScale3d() = default;
    explicit KvGeScale3d(double s) : sx(s), sy(s), sz(s) {}
    KvGeScale3d(double x, double y, double z) : sx(x), sy(y), sz(z) {}
    bool operator==(const KvGeScale3d& s) const { return sx == s.sx && sy == s.sy && sz == s.sz; }
    bool operator!=(const KvGeScale3d& s) const { return !(*this == s); }

    double sx = 1.0;
    double sy = 1.0;
    double sz = 1.0;
};
