// The resolvers of a solid's, body's or region's faces: a plane, sphere, cone, cylinder, torus or
// NURBS surface face named by its subentity id, kept as a surface snapshot of the face and
// answered by the solid-reference library.
#pragma once

#include "kvdb_sol_curve_res.h"
#include "kvdb_sol_res.h"
#include "kvrf_surf_state.h"

class KvGeSurface;

class KvDbSolSurfRes : public KvDbSolidSurfaceBase {
public:
    KVGREF_RX_DECLARE_MEMBERS(KvDbSolSurfRes);

    // Every face answers orientation 2.
    KvMe::Status getNormalOrientation(KvRfNormOrient& orientation) override;
    // The face's bounded surface into the state; geomObject's failure is returned.
    virtual KvMe::Status getCurrentState(KvRfSurfState& state);

    // A fresh surface snapshot compared with the one held: a difference is taken over (a held
    // snapshot of another class is replaced) and, unless quiet, marks it changed and sets
    // changed.
    KvMe::Status updateState(int& changed, const KvDbObject* object, int flag, int quiet,
                             KvRfContext* context) override;
    // The face's check with the identity transform: eFailure for a missing target,
    // eTargetDeleted for an erased one.
    KvMe::Status isValid(KvRfContext* context) override;
    // A new external bounded surface of the face, the caller's.
    KvMe::Status geomObject(KvGeEntity3d*& geometry, KvRfContext* context) override;

    Korv::ErrorStatus deepClone(KvDbObject* owner, KvDbObject*& clone, KvDbIdMapping& map,
                                bool isPrimary = true) const override;

protected:
    KvDbSolSurfRes() = default;
    KvDbSolSurfRes(const DbRef__KvDbEntity& entity, const KvDbFullSubentPath& path);
    // A new surface the face lies on, the caller's.
    KvMe::Status getBaseSurfaceGe(KvGeSurface*& surface) const;
    // The underlying surface when it is of the kind (KvGe::EntityId), assigned by assign; eFailure
    // for another kind, the output untouched.
    template <class G, class Assign>
    KvMe::Status baseSurfaceOf(int kind, G& out, Assign assign) const;
};

class KvDbSolPlaneRes : public KvDbSolSurfRes {
    KVGREF_SOLID_RES_MEMBERS(KvDbSolPlaneRes, KvDbSolSurfRes)
    virtual KvMe::Status planeAr(KvGePlane& plane, KvRfContext* context);
    // Read as every face resolver; from a drawing file of build 0 or 1 an old plane snapshot
    // becomes a surface snapshot of the face (when the face evaluates) and the counter is taken
    // from the entity afresh.
    Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
};

class KvDbSphereRes : public KvDbSolSurfRes {
    KVGREF_SOLID_RES_MEMBERS(KvDbSphereRes, KvDbSolSurfRes)
    virtual KvMe::Status getSphere(KvGeSphere& sphere, KvRfContext* context);
};

class KvDbConeRes : public KvDbSolSurfRes {
    KVGREF_SOLID_RES_MEMBERS(KvDbConeRes, KvDbSolSurfRes)
    virtual KvMe::Status getCone(KvGeCone& cone, KvRfContext* context);
};

class KvDbCylinderRes : public KvDbSolSurfRes {
    KVGREF_SOLID_RES_MEMBERS(KvDbCylinderRes, KvDbSolSurfRes)
    virtual KvMe::Status getCylinder(KvGeCylinder& cylinder, KvRfContext* context);
};

class KvDbTorusRes : public KvDbSolSurfRes {
    KVGREF_SOLID_RES_MEMBERS(KvDbTorusRes, KvDbSolSurfRes)
    virtual KvMe::Status getTorus(KvGeTorus& torus, KvRfContext* context);
};

class KvDbNurbSurfRes : public KvDbSolSurfRes {
    KVGREF_SOLID_RES_MEMBERS(KvDbNurbSurfRes, KvDbSolSurfRes)
    virtual KvMe::Status getNurbsSurface(KvGeNurbSurface& surface, KvRfContext* context);
    Korv::ErrorStatus deepClone(KvDbObject* owner, KvDbObject*& clone, KvDbIdMapping& map,
                                bool isPrimary = true) const override;
};

// The makers of the face resolvers, exported by name for the solid-reference library's face
// maker; each is the class's make.
extern "C" {
int kvgrefMakeSolPlaneRes(KvDbDatabase* database, const DbRef__KvDbEntity& entity,
                          const KvDbFullSubentPath& path, KvRfGeom* geom);
int kvgrefMakeSphereRes(KvDbDatabase* database, const DbRef__KvDbEntity& entity,
                        const KvDbFullSubentPath& path, KvRfGeom* geom);
int kvgrefMakeConeRes(KvDbDatabase* database, const DbRef__KvDbEntity& entity,
                      const KvDbFullSubentPath& path, KvRfGeom* geom);
int kvgrefMakeCylinderRes(KvDbDatabase* database, const DbRef__KvDbEntity& entity,
                          const KvDbFullSubentPath& path, KvRfGeom* geom);
int kvgrefMakeTorusRes(KvDbDatabase* database, const DbRef__KvDbEntity& entity,
                       const KvDbFullSubentPath& path, KvRfGeom* geom);
int kvgrefMakeNurbSurfRes(KvDbDatabase* database, const DbRef__KvDbEntity& entity,
                          const KvDbFullSubentPath& path, KvRfGeom* geom);
}
