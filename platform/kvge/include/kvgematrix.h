// 4 x 4 transformation matrices of the geometry library. Points are column vectors: a point p
// maps to M p, the translation sits in the last column.
#pragma once

#include "kvgepoint.h"

class KvGePlane;

class KvGeMatrix3d {
public:
    // The identity.
    KvGeMatrix3d();
    static const KvGeMatrix3d kIdentity;

    KvGeMatrix3d& setToIdentity();
    bool isIdentity(const KvGeTol& tol = KvGeContext::gTol) const;

    KvGeMatrix3d operator*(const KvGeMatrix3d& m) const;
    KvGeMatrix3d& operator*=(const KvGeMatrix3d& m) { return postMultBy(m); }
    // this = left * this
    KvGeMatrix3d& preMultBy(const KvGeMatrix3d& left);
    // this = this * right
    KvGeMatrix3d& postMultBy(const KvGeMatrix3d& right);
    KvGeMatrix3d& setToProduct(const KvGeMatrix3d& a, const KvGeMatrix3d& b);

    // Inversion by Gauss-Jordan elimination with partial pivoting. A matrix whose pivot falls to
    // the tolerance or below is singular: inverse(out, tol) gives false and leaves out alone,
    // inverse() gives the matrix itself and invert() leaves it unchanged.
    bool inverse(KvGeMatrix3d& out, double tol = 1e-12) const;
    KvGeMatrix3d inverse() const;
    KvGeMatrix3d& invert();
    bool isSingular(double tol = 1e-12) const;
    double det() const;
    KvGeMatrix3d transpose() const;
    KvGeMatrix3d& transposeIt();

    // The three axes are perpendicular and of one length (not zero) within the tolerance's
    // equalVector, and the last row is (0, 0, 0, 1): a rotation, reflection or uniform scaling
    // with a translation.
    bool isUniScaledOrtho(const KvGeTol& tol = KvGeContext::gTol) const;

    // Entry by entry within the tolerance's equalVector.
    bool isEqualTo(const KvGeMatrix3d& m, const KvGeTol& tol = KvGeContext::gTol) const;
    bool operator==(const KvGeMatrix3d& m) const { return isEqualTo(m); }
    bool operator!=(const KvGeMatrix3d& m) const { return !isEqualTo(m); }

    // The columns are the three axes and the origin; the last row is (0, 0, 0, 1).
    KvGeMatrix3d& setCoordSystem(const KvGePoint3d& origin, const KvGeVector3d& xAxis,
                                 const KvGeVector3d& yAxis, const KvGeVector3d& zAxis);
    void getCoordSystem(KvGePoint3d& origin, KvGeVector3d& xAxis, KvGeVector3d& yAxis,
                        KvGeVector3d& zAxis) const;
    KvGeVector3d translation() const;
    // Replaces the translation column only.
    KvGeMatrix3d& setTranslation(const KvGeVector3d& v);

    KvGeMatrix3d& setToTranslation(const KvGeVector3d& v);
    // Right-handed rotation by angle (radians) about the axis through center.
    KvGeMatrix3d& setToRotation(double angle, const KvGeVector3d& axis,
                                const KvGePoint3d& center = KvGePoint3d::kOrigin);
    KvGeMatrix3d& setToScaling(double scale, const KvGePoint3d& center = KvGePoint3d::kOrigin);
    KvGeMatrix3d& setToScaling(const KvGeScale3d& scale,
                               const KvGePoint3d& center = KvGePoint3d::kOrigin);
    // The plane's coordinate system to world: the x-y plane onto the plane through the origin
    // with that normal, axes by the arbitrary-axis rule. A zero normal gives the identity.
    KvGeMatrix3d& setToPlaneToWorld(const KvGeVector3d& normal);
    // The same through the plane's origin point, with the arbitrary-axis rule on its normal.
    KvGeMatrix3d& setToPlaneToWorld(const KvGePlane& plane);
    KvGeMatrix3d& setToWorldToPlane(const KvGeVector3d& normal);
    KvGeMatrix3d& setToWorldToPlane(const KvGePlane& plane);
    // The parallel projection along dir onto the plane: p goes to
    // p - ((p - origin) . n / (dir . n)) dir, n the plane's normal. A zero dir, or one parallel
    // to the plane (dir . n within equalVector of zero for the unit vectors), projects nothing:
    // the matrix is left as it was and false comes back.
    bool setToProjection(const KvGePlane& plane, const KvGeVector3d& dir,
                         const KvGeTol& tol = KvGeContext::gTol);
    // Maps the first coordinate system onto the second.
    KvGeMatrix3d& setToAlignCoordSys(const KvGePoint3d& fromOrigin, const KvGeVector3d& fromX,
                                     const KvGeVector3d& fromY, const KvGeVector3d& fromZ,
                                     const KvGePoint3d& toOrigin, const KvGeVector3d& toX,
                                     const KvGeVector3d& toY, const KvGeVector3d& toZ);

    static KvGeMatrix3d translation(const KvGeVector3d& v);
    static KvGeMatrix3d rotation(double angle, const KvGeVector3d& axis,
                                 const KvGePoint3d& center = KvGePoint3d::kOrigin);
    static KvGeMatrix3d scaling(double scale, const KvGePoint3d& center = KvGePoint3d::kOrigin);
    static KvGeMatrix3d scaling(const KvGeScale3d& scale,
                                const KvGePoint3d& center = KvGePoint3d::kOrigin);
    static KvGeMatrix3d planeToWorld(const KvGeVector3d& normal);
    static KvGeMatrix3d planeToWorld(const KvGePlane& plane);
    static KvGeMatrix3d worldToPlane(const KvGeVector3d& normal);
    static KvGeMatrix3d worldToPlane(const KvGePlane& plane);
    // The projection along dir onto the plane; the identity where setToProjection projects
    // nothing.
    static KvGeMatrix3d projection(const KvGePlane& plane, const KvGeVector3d& dir);
    static KvGeMatrix3d alignCoordSys(const KvGePoint3d& fromOrigin, const KvGeVector3d& fromX,
                                      const KvGeVector3d& fromY, const KvGeVector3d& fromZ,
                                      const KvGePoint3d& toOrigin, const KvGeVector3d& toX,
                                      const KvGeVector3d& toY, const KvGeVector3d& toZ);

    double operator()(int row, int col) const { return entry[row][col]; }
    double& operator()(int row, int col) { return entry[row][col]; }

    double entry[4][4];
};

KvGePoint3d operator*(const KvGeMatrix3d& m, const KvGePoint3d& p);
KvGeVector3d operator*(const KvGeMatrix3d& m, const KvGeVector3d& v);

// The arbitrary-axis rule: the x and y axes of the coordinate system whose z axis is the unit
// vector of normal. When both |x| and |y| of the unit normal are below 1/64 the x axis is the
// world y axis crossed with the normal, otherwise the world z axis crossed with it; the y axis is
// the normal crossed with the x axis. Gives false for a zero normal (axes untouched).
bool kvgeArbitraryAxes(const KvGeVector3d& normal, KvGeVector3d& xAxis, KvGeVector3d& yAxis,
                       KvGeVector3d& zAxis);
