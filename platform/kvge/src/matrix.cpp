// 4 x 4 transformation matrices.
#include "kvge.h"

#include <cmath>
#include <utility>

// The default constructor already fills in the identity, so the constant needs no arguments.
const KvGeMatrix3d KvGeMatrix3d::kIdentity;

// A new matrix is the identity, not zero. inverse() relies on this for its starting right-hand
// side, and projection() for its fallback.
KvGeMatrix3d::KvGeMatrix3d() {
    setToIdentity();
}

KvGeMatrix3d& KvGeMatrix3d::setToIdentity() {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            entry[r][c] = r == c ? 1.0 : 0.0;
    return *this;
}

bool KvGeMatrix3d::isIdentity(const KvGeTol& tol) const {
    return isEqualTo(kIdentity, tol);
}

// Row times column, so with column vectors a * b applies b first and then a. The sum goes into a
// separate matrix because both operands are still being read; this is also what lets the callers
// below assign the product back to an operand.
KvGeMatrix3d KvGeMatrix3d::operator*(const KvGeMatrix3d& m) const {
    KvGeMatrix3d out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            double s = 0.0;
            for (int k = 0; k < 4; ++k)
                s += entry[r][k] * m.entry[k][c];
            out.entry[r][c] = s;
        }
    return out;
}

// left takes effect after the present transform, while postMultBy's argument takes effect before
// it. The product is complete before the assignment, so left may be this very matrix.
KvGeMatrix3d& KvGeMatrix3d::preMultBy(const KvGeMatrix3d& left) {
    return *this = left * *this;
}
KvGeMatrix3d& KvGeMatrix3d::postMultBy(const KvGeMatrix3d& right) {
    return *this = *this * right;
}

KvGeMatrix3d& KvGeMatrix3d::setToProduct(const KvGeMatrix3d& a, const KvGeMatrix3d& b) {
    return *this = a * b;
}

// Gauss-Jordan elimination with partial pivoting: a is reduced to the identity while inv, which
// starts as the identity, goes through the same row operations and ends as the inverse. out is
// written only on success, so it may be this matrix, and it keeps its old value when the result is
// false.
bool KvGeMatrix3d::inverse(KvGeMatrix3d& out, double tol) const {
    double a[4][4];
    KvGeMatrix3d inv;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            a[r][c] = entry[r][c];
    for (int col = 0; col < 4; ++col) {
        int pivot = col;
        for (int r = col + 1; r < 4; ++r)
            if (std::fabs(a[r][col]) > std::fabs(a[pivot][col]))
                pivot = r;
        // Negating the comparison makes a NaN pivot fail as well as a small one. tol is an
        // absolute bound on the pivot, not one relative to the other entries.
        if (!(std::fabs(a[pivot][col]) > tol))
            return false;
        // Both halves must swap the same rows, or inv would no longer record the operations done
        // on a.
        if (pivot != col)
            for (int c = 0; c < 4; ++c) {
                std::swap(a[pivot][c], a[col][c]);
                std::swap(inv.entry[pivot][c], inv.entry[col][c]);
            }
        // A copy is needed: a[col][col] itself becomes 1 during the loop, and the later columns
        // would then be divided by 1.
        double p = a[col][col];
        for (int c = 0; c < 4; ++c) {
            a[col][c] /= p;
            inv.entry[col][c] /= p;
        }
        // Rows above the pivot are cleared as well as those below, so no back substitution is
        // needed afterwards.
        for (int r = 0; r < 4; ++r) {
            if (r == col || a[r][col] == 0.0)
                continue;
            // Copied for the same reason as the pivot: a[r][col] turns to zero when c reaches col,
            // while later columns still need the factor.
            double f = a[r][col];
            for (int c = 0; c < 4; ++c) {
                a[r][c] -= f * a[col][c];
                inv.entry[r][c] -= f * inv.entry[col][c];
            }
        }
    }
    out = inv;
    return true;
}

// out starts as a copy of this matrix, so a singular matrix comes back unchanged. Callers that
// must tell the cases apart use the overload that returns bool.
KvGeMatrix3d KvGeMatrix3d::inverse() const {
    KvGeMatrix3d out = *this;
    inverse(out);
    return out;
}

// Passing the matrix as its own output works because the elimination runs on copies. A singular
// matrix stays as it was.
KvGeMatrix3d& KvGeMatrix3d::invert() {
    inverse(*this);
    return *this;
}

bool KvGeMatrix3d::isSingular(double tol) const {
    KvGeMatrix3d scratch;
    return !inverse(scratch, tol);
}

// Reduces a copy to upper triangular form and multiplies the pivots. Each row swap flips the sign:
// for the identity with its first two rows exchanged, one swap gives d = -1, the four pivots are
// 1, and the result is -1.
double KvGeMatrix3d::det() const {
    double a[4][4];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            a[r][c] = entry[r][c];
    double d = 1.0;
    for (int col = 0; col < 4; ++col) {
        int pivot = col;
        for (int r = col + 1; r < 4; ++r)
            if (std::fabs(a[r][col]) > std::fabs(a[pivot][col]))
                pivot = r;
        // The pivot is the largest entry left in the column, so zero here means the whole rest is
        // zero and so is the determinant. The test is exact, without a tolerance, and keeps the
        // division below from meeting a zero.
        if (a[pivot][col] == 0.0)
            return 0.0;
        if (pivot != col) {
            for (int c = 0; c < 4; ++c)
                std::swap(a[pivot][c], a[col][c]);
            d = -d;
        }
        d *= a[col][col];
        for (int r = col + 1; r < 4; ++r) {
            double f = a[r][col] / a[col][col];
            for (int c = col; c < 4; ++c)
                a[r][c] -= f * a[col][c];
        }
    }
    return d;
}

KvGeMatrix3d KvGeMatrix3d::transpose() const {
    KvGeMatrix3d t;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            t.entry[r][c] = entry[c][r];
    return t;
}

// Goes through a temporary, since writing entries in place would overwrite values still to be read
// from the other side of the diagonal.
KvGeMatrix3d& KvGeMatrix3d::transposeIt() {
    return *this = transpose();
}

// True for an affine matrix whose three axis columns have one common non-zero length and are
// mutually perpendicular. Translation is ignored, and handedness is not tested, so a mirroring
// matrix passes too.
bool KvGeMatrix3d::isUniScaledOrtho(const KvGeTol& tol) const {
    const double e = tol.equalVector();
    if (std::fabs(entry[3][0]) > e || std::fabs(entry[3][1]) > e || std::fabs(entry[3][2]) > e ||
        std::fabs(entry[3][3] - 1.0) > e)
        return false;
    KvGeVector3d axis[3];
    for (int c = 0; c < 3; ++c)
        axis[c].set(entry[0][c], entry[1][c], entry[2][c]);
    double len = axis[0].length();
    if (len <= e)
        return false;
    // Taking each column with its successor modulo 3 covers the pairs 0-1, 1-2 and 2-0. The dot
    // product grows with the square of the scale, hence the len * len: at scale 2 the bound is 4 *
    // e.
    for (int c = 0; c < 3; ++c) {
        if (std::fabs(axis[c].length() - len) > e)
            return false;
        // Perpendicular: the cosine of the angle, scaled back to unit axes.
        if (std::fabs(axis[c].dotProduct(axis[(c + 1) % 3])) > e * len * len)
            return false;
    }
    return true;
}

// Compares entry by entry, so the same absolute tolerance holds for the translation column as for
// the axes.
bool KvGeMatrix3d::isEqualTo(const KvGeMatrix3d& m, const KvGeTol& tol) const {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (std::fabs(entry[r][c] - m.entry[r][c]) > tol.equalVector())
                return false;
    return true;
}

// The axes become the first three columns and the origin the fourth, so the matrix takes (1, 0, 0)
// to origin + xAxis. The axes are stored as given, neither normalized nor checked for being
// perpendicular.
KvGeMatrix3d& KvGeMatrix3d::setCoordSystem(const KvGePoint3d& origin, const KvGeVector3d& xAxis,
                                           const KvGeVector3d& yAxis, const KvGeVector3d& zAxis) {
    setToIdentity();
    for (int r = 0; r < 3; ++r) {
        entry[r][0] = xAxis[r];
        entry[r][1] = yAxis[r];
        entry[r][2] = zAxis[r];
        entry[r][3] = origin[r];
    }
    return *this;
}

// Reads back what setCoordSystem stores; the bottom row is not looked at.
void KvGeMatrix3d::getCoordSystem(KvGePoint3d& origin, KvGeVector3d& xAxis, KvGeVector3d& yAxis,
                                  KvGeVector3d& zAxis) const {
    for (int r = 0; r < 3; ++r) {
        xAxis[r] = entry[r][0];
        yAxis[r] = entry[r][1];
        zAxis[r] = entry[r][2];
        origin[r] = entry[r][3];
    }
}

KvGeVector3d KvGeMatrix3d::translation() const {
    return {entry[0][3], entry[1][3], entry[2][3]};
}

// Replaces the fourth column only and keeps the rotation and scale, which the setters below depend
// on when they call this last. setToTranslation clears the rest first.
KvGeMatrix3d& KvGeMatrix3d::setTranslation(const KvGeVector3d& v) {
    for (int r = 0; r < 3; ++r)
        entry[r][3] = v[r];
    return *this;
}

KvGeMatrix3d& KvGeMatrix3d::setToTranslation(const KvGeVector3d& v) {
    setToIdentity();
    return setTranslation(v);
}

// Builds the axis-angle matrix, turning counter-clockwise when the axis points at the viewer. For
// a quarter turn about z, c = 0, s = 1 and t = 1, so the first column is (0, 1, 0) and x goes to
// y.
KvGeMatrix3d& KvGeMatrix3d::setToRotation(double angle, const KvGeVector3d& axis,
                                          const KvGePoint3d& center) {
    setToIdentity();
    KvGeVector3d u = axis.normal();
    // normal() returns a too short vector as it is, so the test still catches it here; without an
    // axis the result is the identity.
    if (u.isZeroLength())
        return *this;
    double c = std::cos(angle), s = std::sin(angle), t = 1.0 - c;
    double x = u.x, y = u.y, z = u.z;
    double r[3][3] = {{t * x * x + c, t * x * y - s * z, t * x * z + s * y},
                      {t * x * y + s * z, t * y * y + c, t * y * z - s * x},
                      {t * x * z - s * y, t * y * z + s * x, t * z * z + c}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            entry[i][j] = r[i][j];
    // Rotation about center: p' = R (p - c) + c.
    KvGeVector3d cv = center.asVector();
    // The vector product uses the 3 x 3 part alone, which gives c - R c. With center (1, 0, 0) and
    // a quarter turn about z, R c is (0, 1, 0) and the translation (1, -1, 0), which keeps the
    // center in place.
    KvGeVector3d moved = cv - (*this * cv);
    return setTranslation(moved);
}

KvGeMatrix3d& KvGeMatrix3d::setToScaling(double scale, const KvGePoint3d& center) {
    return setToScaling(KvGeScale3d(scale), center);
}

// Scaling about center is p' = s p + c (1 - s) on each axis. With center.x = 10 and sx = 2 the
// translation is -10, so x = 10 goes to 20 - 10 = 10 and stays put.
KvGeMatrix3d& KvGeMatrix3d::setToScaling(const KvGeScale3d& scale, const KvGePoint3d& center) {
    setToIdentity();
    entry[0][0] = scale.sx;
    entry[1][1] = scale.sy;
    entry[2][2] = scale.sz;
    return setTranslation(
        {center.x * (1.0 - scale.sx), center.y * (1.0 - scale.sy), center.z * (1.0 - scale.sz)});
}

// Derives a repeatable right-handed set of unit axes from a normal alone. The outputs are written
// only on success, and only after normal has been read, so normal may be one of them.
bool kvgeArbitraryAxes(const KvGeVector3d& normal, KvGeVector3d& xAxis, KvGeVector3d& yAxis,
                       KvGeVector3d& zAxis) {
    double len = normal.length();
    // The negated test rejects NaN together with zero, and isfinite rejects a length that is
    // infinite or has overflowed.
    if (!(len > 0.0) || !std::isfinite(len))
        return false;
    KvGeVector3d n = normal / len;
    // Near the world z axis, z x n would be too short to give a reliable direction, so y is used
    // instead. Normal (0, 0, 1) gives y x z = x and then y, the world axes; normal (1, 0, 0) gives
    // z x x = y for the x axis and z for the y axis.
    const double limit = 1.0 / 64.0;
    const KvGeVector3d& w = std::fabs(n.x) < limit && std::fabs(n.y) < limit ? KvGeVector3d::kYAxis
                                                                             : KvGeVector3d::kZAxis;
    KvGeVector3d ax = w.crossProduct(n);
    ax /= ax.length();
    KvGeVector3d ay = n.crossProduct(ax);
    ay /= ay.length();
    xAxis = ax;
    yAxis = ay;
    zAxis = n;
    return true;
}

// A normal that yields no axes gives the identity; otherwise this is a pure rotation about the
// world origin.
KvGeMatrix3d& KvGeMatrix3d::setToPlaneToWorld(const KvGeVector3d& normal) {
    KvGeVector3d x, y, z;
    if (!kvgeArbitraryAxes(normal, x, y, z))
        return setToIdentity();
    return setCoordSystem(KvGePoint3d::kOrigin, x, y, z);
}

// Only the plane's normal and point are used: the in-plane axes are derived afresh and may differ
// from the plane's own u and v. The translation must come second, as the call before it resets the
// whole matrix.
KvGeMatrix3d& KvGeMatrix3d::setToPlaneToWorld(const KvGePlane& plane) {
    setToPlaneToWorld(plane.normal());
    return setTranslation(plane.pointOnPlane().asVector());
}

KvGeMatrix3d& KvGeMatrix3d::setToWorldToPlane(const KvGeVector3d& normal) {
    setToPlaneToWorld(normal);
    return invert();
}

KvGeMatrix3d& KvGeMatrix3d::setToWorldToPlane(const KvGePlane& plane) {
    setToPlaneToWorld(plane);
    return invert();
}

// from.inverse() turns world coordinates into coordinates of the source system, and to places them
// in the target. With equal axes and origins at x = 1 and x = 5, the point x = 2 becomes 1 and
// then 6. The source axes must be linearly independent, since from is inverted.
KvGeMatrix3d& KvGeMatrix3d::setToAlignCoordSys(const KvGePoint3d& fromOrigin,
                                               const KvGeVector3d& fromX, const KvGeVector3d& fromY,
                                               const KvGeVector3d& fromZ,
                                               const KvGePoint3d& toOrigin, const KvGeVector3d& toX,
                                               const KvGeVector3d& toY, const KvGeVector3d& toZ) {
    KvGeMatrix3d from, to;
    from.setCoordSystem(fromOrigin, fromX, fromY, fromZ);
    to.setCoordSystem(toOrigin, toX, toY, toZ);
    return *this = to * from.inverse();
}

// The setters return a reference to the temporary, but returning by value copies the matrix before
// the temporary ends. The other factories below work the same way.
KvGeMatrix3d KvGeMatrix3d::translation(const KvGeVector3d& v) {
    return KvGeMatrix3d().setToTranslation(v);
}

KvGeMatrix3d KvGeMatrix3d::rotation(double angle, const KvGeVector3d& axis,
                                    const KvGePoint3d& center) {
    return KvGeMatrix3d().setToRotation(angle, axis, center);
}

KvGeMatrix3d KvGeMatrix3d::scaling(double scale, const KvGePoint3d& center) {
    return KvGeMatrix3d().setToScaling(scale, center);
}

KvGeMatrix3d KvGeMatrix3d::scaling(const KvGeScale3d& scale, const KvGePoint3d& center) {
    return KvGeMatrix3d().setToScaling(scale, center);
}

KvGeMatrix3d KvGeMatrix3d::planeToWorld(const KvGeVector3d& normal) {
    return KvGeMatrix3d().setToPlaneToWorld(normal);
}

KvGeMatrix3d KvGeMatrix3d::planeToWorld(const KvGePlane& plane) {
    return KvGeMatrix3d().setToPlaneToWorld(plane);
}

KvGeMatrix3d KvGeMatrix3d::worldToPlane(const KvGeVector3d& normal) {
    return KvGeMatrix3d().setToWorldToPlane(normal);
}

KvGeMatrix3d KvGeMatrix3d::worldToPlane(const KvGePlane& plane) {
    return KvGeMatrix3d().setToWorldToPlane(plane);
}

KvGeMatrix3d KvGeMatrix3d::alignCoordSys(const KvGePoint3d& fromOrigin, const KvGeVector3d& fromX,
                                         const KvGeVector3d& fromY, const KvGeVector3d& fromZ,
                                         const KvGePoint3d& toOrigin, const KvGeVector3d& toX,
                                         const KvGeVector3d& toY, const KvGeVector3d& toZ) {
    return KvGeMatrix3d().setToAlignCoordSys(fromOrigin, fromX, fromY, fromZ, toOrigin, toX, toY,
                                             toZ);
}

// A point takes the translation and, for a matrix with a perspective row, the division by w. An
// affine matrix has w = 1 and skips the division; w = 0 leaves the coordinates undivided.
KvGePoint3d operator*(const KvGeMatrix3d& m, const KvGePoint3d& p) {
    KvGePoint3d out;
    for (int r = 0; r < 3; ++r)
        out[r] = m.entry[r][0] * p.x + m.entry[r][1] * p.y + m.entry[r][2] * p.z + m.entry[r][3];
    double w = m.entry[3][0] * p.x + m.entry[3][1] * p.y + m.entry[3][2] * p.z + m.entry[3][3];
    if (w != 1.0 && w != 0.0)
        for (int r = 0; r < 3; ++r)
            out[r] /= w;
    return out;
}

// A vector has no position, so the translation column and the bottom row play no part.
KvGeVector3d operator*(const KvGeMatrix3d& m, const KvGeVector3d& v) {
    KvGeVector3d out;
    for (int r = 0; r < 3; ++r)
        out[r] = m.entry[r][0] * v.x + m.entry[r][1] * v.y + m.entry[r][2] * v.z;
    return out;
}

// Parallel projection onto the plane along dir, which may have any length above the tolerance and
// either sense. The matrix is changed only after all checks pass, so a false result leaves it as
// it was.
bool KvGeMatrix3d::setToProjection(const KvGePlane& plane, const KvGeVector3d& dir,
                                   const KvGeTol& tol) {
    KvGeVector3d n = plane.normal();
    if (dir.isZeroLength(tol) || n.isZeroLength(tol))
        return false;
    // The unit direction makes this test depend on the angle to the plane alone, not on the length
    // of dir. A direction lying in the plane never meets it.
    double dn = dir.normal(tol).dotProduct(n);
    if (std::fabs(dn) <= tol.equalVector())
        return false;
    // p' = p - d (n . (p - o)) / (d . n)
    double scale = 1.0 / dir.dotProduct(n);
    KvGeVector3d o = plane.pointOnPlane() - KvGePoint3d::kOrigin;
    // For the plane z = 5 and dir (0, 0, -2), scale is -0.5 and shift -2.5. The z row then becomes
    // 1 - 1 = 0 with translation -2 * -2.5 = 5, so every point lands on z = 5.
    double shift = n.dotProduct(o) * scale;
    setToIdentity();
    const double d[3] = {dir.x, dir.y, dir.z};
    const double nn[3] = {n.x, n.y, n.z};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            entry[r][c] -= d[r] * nn[c] * scale;
        entry[r][3] = d[r] * shift;
    }
    return true;
}

// The success flag is dropped: when no projection exists, the result is the identity m was
// constructed with.
KvGeMatrix3d KvGeMatrix3d::projection(const KvGePlane& plane, const KvGeVector3d& dir) {
    KvGeMatrix3d m;
    m.setToProjection(plane, dir);
    return m;
}
