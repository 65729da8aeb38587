// The engine's mass-property protocol on host solids and bodies, answered by the solid-reference
// library.
#pragma once

#include "kvmemassprops.h"

class KvDbExtents;

class KvMeSolidXMassProps : public KvMeXMassProps {
public:
    // Several entities at once are not served: 1, nothing computed.
    int massProperties(const KvDbEntity** entities, int count, const double* densities,
                       PropertyCalc calc, double accuracy, double& mass, double& volume,
                       KvGePoint3d& centroid, KvGeMatrix3d& inertia, KvGeVector3d* principalAxes,
                       double* principalMoments, double* radiiOfGyration) override;
    // The library's mass properties of the entity; KvMe::eFailure while the library is missing.
    int massProperties(const KvDbEntity* entity, double density, PropertyCalc calc, double accuracy,
                       double& mass, double& volume, KvGePoint3d& centroid, KvGeMatrix3d& inertia,
                       KvGeVector3d* principalAxes, double* principalMoments,
                       double* radiiOfGyration) override;
    // The library's extents of the entity's body; KvMe::eFailure while the library is missing.
    int bodyExtents(const KvDbEntity* entity, KvDbExtents& extents);
};
