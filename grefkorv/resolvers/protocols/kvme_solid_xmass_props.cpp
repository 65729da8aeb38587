/*
 * Forwards single-entity mass properties and body extents to KvGrefSolid and hands back its status
 * unchanged, while the form for several entities is refused.
 */
#include "kvme_solid_xmass_props.h"

#include "kvgref_solid_lib.h"

// The parameters are unnamed because none is read or written, so the caller's outputs keep their
// values.
int KvMeSolidXMassProps::massProperties(const KvDbEntity**, int, const double*, PropertyCalc,
                                        double, double&, double&, KvGePoint3d&, KvGeMatrix3d&,
                                        KvGeVector3d*, double*, double*) {
    return 1;
}

int KvMeSolidXMassProps::massProperties(const KvDbEntity* entity, double density, PropertyCalc calc,
                                        double accuracy, double& mass, double& volume,
                                        KvGePoint3d& centroid, KvGeMatrix3d& inertia,
                                        KvGeVector3d* principalAxes, double* principalMoments,
                                        double* radiiOfGyration) {
    // The protocol object itself goes along as the first argument, and density now precedes calc
    // as in this overload; bodyExtents needs no such object.
    return KvGrefSolid::solidXMassPropsMassProperties(this, entity, density, calc, accuracy, mass,
                                                      volume, centroid, inertia, principalAxes,
                                                      principalMoments, radiiOfGyration);
}

int KvMeSolidXMassProps::bodyExtents(const KvDbEntity* entity, KvDbExtents& extents) {
    return KvGrefSolid::solidXMassPropsBodyExtents(entity, extents);
}
