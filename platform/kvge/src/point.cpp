#include "kvge.h"

#include <cmath>

const KvGePoint3d KvGePoint3d::kOrigin(0.0, 0.0, 0.0);
const KvGeVector3d KvGeVector3d::kIdentity(0.0, 0.0, 0.0);
const KvGeVector3d KvGeVector3d::kXAxis(1.0, 0.0, 0.0);
const KvGeVector3d KvGeVector3d::kYAxis(0.0, 1.0, 0.0);
const KvGeVector3d KvGeVector3d::kZAxis(0.0, 0.0, 1.0);

KvGePoint3d KvGePoint3d::operator+(const KvGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
KvGePoint3d KvGePoint3d::operator-(const KvGeVector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
KvGeVector3d KvGePoint3d::operator-(const KvGePoint3d& p) const { return {x - p.x, y - p.y, z - p.z}; }
double KvGePoint3d::distanceTo(const KvGePoint3d& p) const { return (*this - p).length(); }
double KvGeVector3d::length() const { return std::sqrt(x * x + y * y + z * z); }
