// The host's geometry library: points and vectors.
#pragma once

class KvGeVector3d;

class KvGePoint3d {
public:
    KvGePoint3d() = default;
    KvGePoint3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}
    static const KvGePoint3d kOrigin;

    KvGePoint3d operator+(const KvGeVector3d& v) const;
    KvGePoint3d operator-(const KvGeVector3d& v) const;
    KvGeVector3d operator-(const KvGePoint3d& p) const;
    bool operator==(const KvGePoint3d& p) const { return x == p.x && y == p.y && z == p.z; }
    bool operator!=(const KvGePoint3d& p) const { return !(*this == p); }
    double distanceTo(const KvGePoint3d& p) const;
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
    bool operator==(const KvGeVector3d& v) const { return x == v.x && y == v.y && z == v.z; }
    bool operator!=(const KvGeVector3d& v) const { return !(*this == v); }
    double length() const;
    double dotProduct(const KvGeVector3d& v) const { return x * v.x + y * v.y + z * v.z; }
    KvGeVector3d crossProduct(const KvGeVector3d& v) const {
        return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x};
    }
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
