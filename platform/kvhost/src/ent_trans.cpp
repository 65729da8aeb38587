// Points and displacements between the world, user, display and entity coordinate systems.
#include "db_internal.h"
#include "host_state.h"

#include <cmath>

namespace {

KvGeVector3d sysVarVector(const char* name) {
    double v[3];
    korvsim::sysVarPoint(name, v);
    return {v[0], v[1], v[2]};
}

} // namespace

namespace korvsim::detail {

// User coordinates to world: UCSORG and the axes UCSXDIR, UCSYDIR and their cross product.
bool userToWorld(KvGeMatrix3d& m) {
    KvGeVector3d x = sysVarVector("UCSXDIR"), y = sysVarVector("UCSYDIR");
    KvGeVector3d z = x.crossProduct(y);
    // Parallel axes, or a zero one, give no z direction, so the system counts as degenerate.
    // Otherwise z is scaled to unit length, while x and y go in as stored.
    if (z.isZeroLength())
        return false;
    m.setCoordSystem(sysVarVector("UCSORG").asPoint(), x, y, z.normal());
    return true;
}

bool displayAxes(const KvGeVector3d& worldDir, double twist, KvGeVector3d& x, KvGeVector3d& y,
                 KvGeVector3d& z) {
    KvGeVector3d ax, ay;
    if (!kvgeArbitraryAxes(worldDir, ax, ay, z))
        return false;
    double c = std::cos(twist), s = std::sin(twist);
    // At a twist of 90 degrees c is about 0 and s is 1, so x becomes -ay and y becomes ax.
    x = ax * c - ay * s;
    y = ax * s + ay * c;
    return true;
}

// Display coordinates to world: z along the current viewport's view direction (VIEWDIR, a user
// vector), x and y by the arbitrary-axis rule turned by minus VIEWTWIST.
bool displayToWorld(KvGeMatrix3d& m) {
    KvGeMatrix3d ucs;
    if (!userToWorld(ucs))
        return false;
    KvGeVector3d x, y, z;
    if (!displayAxes(ucs * sysVarVector("VIEWDIR"), sysVarReal("VIEWTWIST"), x, y, z))
        return false;
    // The display system keeps the world origin, so changing the view turns its axes but never
    // shifts it.
    m.setCoordSystem(KvGePoint3d::kOrigin, x, y, z);
    return true;
}

} // namespace korvsim::detail

namespace {

using korvsim::detail::displayToWorld;
using korvsim::detail::userToWorld;

// Gives the matrix from the coordinate system rb names to world: a short is a system code, a 3-D
// point a plane normal, an entity name that entity's own plane. Only rb itself is read, not what
// follows it.
bool toWorld(const resbuf* rb, KvGeMatrix3d& m) {
    if (!rb)
        return false;
    switch (rb->restype) {
    case KV_T_SHORT:
        switch (rb->resval.rint) {
        case 0:
            m.setToIdentity();
            return true;
        case 1:
            return userToWorld(m);
        case 2:
            return displayToWorld(m);
        default:
            return false;
        }
    case KV_T_3DPOINT: {
        KvGeVector3d n(rb->resval.rpoint[0], rb->resval.rpoint[1], rb->resval.rpoint[2]);
        if (n.isZeroLength())
            return false;
        m = KvGeMatrix3d::planeToWorld(n);
        return true;
    }
    case KV_T_ENAME: {
        KvDbObjectId id;
        if (kvdbGetObjectId(id, rb->resval.rlname) != Korv::eOk)
            return false;
        auto* ent = KvDbEntity::cast(KvDbAccess::object(id));
        if (!ent)
            return false;
        KvGeVector3d n;
        // An entity that reports no normal has its coordinates taken as world ones.
        if (ent->ecsNormal(n))
            m = KvGeMatrix3d::planeToWorld(n);
        else
            m.setToIdentity();
        return true;
    }
    default:
        return false;
    }
}

} // namespace

int kds_trans(const double* pt, const resbuf* from, const resbuf* to, int disp, double* result) {
    if (!pt || !result)
        return KV_ERROR;
    KvGeMatrix3d fromWorld, toWorldM, worldTo;
    // Both systems are resolved to world, and the target is then inverted. An error returns before
    // result is touched.
    if (!toWorld(from, fromWorld) || !toWorld(to, toWorldM) || !toWorldM.inverse(worldTo))
        return KV_ERROR;
    // The right factor applies first: source to world, then world to target. With UCSORG at
    // (10,0,0) and world-parallel axes, user point (1,2,0) becomes (11,2,0) in world; as a
    // displacement it stays (1,2,0).
    KvGeMatrix3d m = worldTo * fromWorld;
    KvGePoint3d p(pt[0], pt[1], pt[2]);
    KvGePoint3d out = disp ? (m * p.asVector()).asPoint() : m * p;
    // The input was copied into p beforehand, so pt and result may be the same array.
    result[0] = out.x;
    result[1] = out.y;
    result[2] = out.z;
    return KV_NORM;
}
