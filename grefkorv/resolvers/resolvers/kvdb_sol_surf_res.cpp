/*
 * Turns a face of a solid into geometry and tells when that geometry has changed. Snapshots are
 * built from the bounded face that geomObject returns, while the typed getters copy out the
 * underlying surface from getBaseSurfaceGe after checking its kind. updateState compares a fresh
 * snapshot with the held one; attachReactor runs it before registering, so it has to work without
 * a notifying object. The concrete classes add a maker, a face check and a getter, and the
 * exported functions forward to the makers. New geometry objects belong to the method that asked
 * for them.
 */
#include "kvdb_sol_surf_res.h"

#include "kvdbfiler.h"
#include "kvge.h"
#include "kvgref_master.h"
#include "kvgref_solid_lib.h"
#include "kvmeclone.h"
#include "kvmeservice.h"
#include "kvrf_curve_states.h"
#include "kvrf_res_util.h"

#include <memory>
#include <new>

// The face base is registered as abstract and without a DXF name. Each concrete class has a
// creator and a name of its own, so that an empty object can be made from its class descriptor and
// then filled by dwgInFields.
KVGREF_RX_DEFINE_CLASS(KvDbSolSurfRes, KvDbSurfaceRes, 0, KVGREF_RX_ABSTRACT, KVGREF_RX_NO_DXF)
KVGREF_RX_DEFINE_CLASS(KvDbSolPlaneRes, KvDbSolSurfRes, 0, KVGREF_RX_NEW, "KVDBSOLPLANERES")
KVGREF_RX_DEFINE_CLASS(KvDbSphereRes, KvDbSolSurfRes, 0, KVGREF_RX_NEW, "KVDBSPHERERES")
KVGREF_RX_DEFINE_CLASS(KvDbConeRes, KvDbSolSurfRes, 0, KVGREF_RX_NEW, "KVDBCONERES")
KVGREF_RX_DEFINE_CLASS(KvDbCylinderRes, KvDbSolSurfRes, 0, KVGREF_RX_NEW, "KVDBCYLINDERRES")
KVGREF_RX_DEFINE_CLASS(KvDbTorusRes, KvDbSolSurfRes, 0, KVGREF_RX_NEW, "KVDBTORUSRES")
KVGREF_RX_DEFINE_CLASS(KvDbNurbSurfRes, KvDbSolSurfRes, 0, KVGREF_RX_NEW, "KVDBNURBSURFRES")
KVGREF_RX_DEFINE_INITIALIZER(KvDbConeRes, KvDbSolSurfRes, "KVDBCONERES")
KVGREF_RX_DEFINE_INITIALIZER(KvDbCylinderRes, KvDbSolSurfRes, "KVDBCYLINDERRES")
KVGREF_RX_DEFINE_INITIALIZER(KvDbNurbSurfRes, KvDbSolSurfRes, "KVDBNURBSURFRES")
KVGREF_RX_DEFINE_INITIALIZER(KvDbSphereRes, KvDbSolSurfRes, "KVDBSPHERERES")
KVGREF_RX_DEFINE_INITIALIZER(KvDbSolPlaneRes, KvDbSolSurfRes, "KVDBSOLPLANERES")
KVGREF_RX_DEFINE_INITIALIZER(KvDbTorusRes, KvDbSolSurfRes, "KVDBTORUSRES")

// The face base.

KvDbSolSurfRes::KvDbSolSurfRes(const DbRef__KvDbEntity& entity, const KvDbFullSubentPath& path)
    : KvDbSolidSurfaceBase(entity, path) {
    // An empty snapshot for the first updateState to compare with and fill. If the allocation
    // fails the resolver has none, and updateState makes one when it first runs.
    if (auto* state = new (std::nothrow) KvRfSurfState)
        setState(state);
}

KvMe::Status KvDbSolSurfRes::getNormalOrientation(KvRfNormOrient& orientation) {
    orientation = static_cast<KvRfNormOrient>(2);
    return KvMe::eOk;
}

KvMe::Status KvDbSolSurfRes::geomObject(KvGeEntity3d*& geometry, KvRfContext* context) {
    return KvGrefSolid::solSurfResGeomObject(this, geometry, context);
}

KvMe::Status KvDbSolSurfRes::getBaseSurfaceGe(KvGeSurface*& surface) const {
    return KvGrefSolid::solSurfResGetBaseSurfaceGe(this, surface);
}

// The typed getters share this path and differ in kind and assign. For example, a cone resolver on
// a cylindrical face gets a cylinder from getBaseSurfaceGe, isKindOf(kCone) is false, and the
// result is eFailure.
template <class G, class Assign>
KvMe::Status KvDbSolSurfRes::baseSurfaceOf(int kind, G& out, Assign assign) const {
    KvGeSurface* made = nullptr;
    KvMe::Status st = getBaseSurfaceGe(made);
    // Taken over before the status is looked at, so that a surface handed back beside an error is
    // deleted as well.
    std::unique_ptr<KvGeSurface> surface(made);
    if (st != KvMe::eOk)
        return st;
    if (!surface || !surface->isKindOf(static_cast<KvGe::EntityId>(kind)))
        return KvMe::eFailure;
    // The static_cast checks nothing itself and relies on the kind test above. assign has to copy,
    // because the surface is deleted on return.
    assign(static_cast<const G&>(*surface), out);
    return KvMe::eOk;
}

KvMe::Status KvDbSolSurfRes::getCurrentState(KvRfSurfState& state) {
    KvGeEntity3d* made = nullptr;
    KvMe::Status st = geomObject(made, nullptr);
    std::unique_ptr<KvGeEntity3d> surface(made);
    if (st != KvMe::eOk)
        return st;
    // geomObject promises no more than a 3D entity, but a snapshot is filled from an external
    // bounded surface. A null result fails this cast too, and state is not written in either case.
    auto* bounded = dynamic_cast<const KvGeExternalBoundedSurface*>(surface.get());
    if (!bounded)
        return KvMe::eFailure;
    state.setData(*bounded);
    return KvMe::eOk;
}

KvMe::Status KvDbSolSurfRes::updateState(int& changed, const KvDbObject* object, int, int quiet,
                                         KvRfContext*) {
    KvGrefTransactionScope scope;
    // Lets getCurrentState read the entity that the notifying writer still has open. Declared
    // after the transaction scope, it is destroyed before it, so mNotified is cleared again on
    // every return. A null object, as attachReactor passes, is allowed.
    NotifiedTarget notified(*this, object);
    if (KvMe::Status st = writable())
        return st;
    // From here changed stays 0 unless a difference is found in a call that is not quiet; a
    // refusal by writable leaves it untouched.
    changed = 0;
    KvRfSurfState fresh;
    // A face that cannot be evaluated returns here with the held snapshot as it was, so the next
    // call still compares with the last geometry taken.
    if (KvMe::Status st = getCurrentState(fresh))
        return st;
    KvRfStateObj* held = getState();
    if (held && held->isEqual(fresh))
        return KvMe::eOk;
    // A held surface snapshot is overwritten in place by set, so the object that getState returns
    // stays the same one. Only a missing or foreign snapshot is exchanged.
    if (!KvRfSurfState::cast(held)) {
        // No snapshot, or an old one of another class: a copy of the fresh one takes its place.
        auto* copy = new (std::nothrow) KvRfSurfState(fresh);
        if (!copy)
            return KvMe::eOutOfMemory;
        if (KvMe::Status st = setState(copy))
            return st;
        // The copy now belongs to the resolver; held has to follow it so that the change mark
        // below lands on the snapshot in use.
        held = copy;
    } else if (KvMe::Status st = held->set(fresh)) {
        return st;
    }
    // By now a quiet call has taken the new geometry as well. The next call that is not quiet
    // compares with that and reports 0, so the difference is absorbed rather than reported later.
    if (quiet == 0) {
        changed = 1;
        held->setChangedState(1);
    }
    return KvMe::eOk;
}

KvMe::Status KvDbSolSurfRes::isValid(KvRfContext*) {
    ENTITY* face = nullptr;
    KvGeMatrix3d xform;
    bool hasTransform = false;
    // Only the status matters; face and transform are dropped. The call ends in the concrete
    // class's isSubEntValid, so a face that exists but is of another kind is refused as well.
    return getSubentAndAdjusterXform(face, xform, hasTransform);
}

Korv::ErrorStatus KvDbSolSurfRes::deepClone(KvDbObject* owner, KvDbObject*& clone,
                                            KvDbIdMapping& map, bool isPrimary) const {
    return cloneChain(owner, clone, map, isPrimary);
}

// Makers, constructors and face checks.

#define KVGREF_SOLID_FACE_BASICS(CLASS, ENTRY)                                                     \
    KvMe::Status CLASS::make(KvDbDatabase* database, const DbRef__KvDbEntity& entity,              \
                             const KvDbFullSubentPath& path, KvRfGeom* geom) {                     \
        auto* resolver = new (std::nothrow) CLASS(entity, path);                                   \
        if (!resolver)                                                                             \
            return KvMe::eOutOfMemory;                                                             \
        return KvRfResUtil::addResolverToDatabase(database, resolver, geom);                       \
    }                                                                                              \
    CLASS::CLASS(const DbRef__KvDbEntity& entity, const KvDbFullSubentPath& path)                  \
        : KvDbSolSurfRes(entity, path) {}                                                          \
    KvMe::Status CLASS::isSubEntValid(const KvDbEntity* entity, ENTITY*& subent) const {           \
        return KvGrefSolid::ENTRY(this, entity, subent);                                           \
    }

// Each line defines a maker, a constructor and a face check, the second argument being the library
// function that does the check. A new face class also needs its registration above and an exported
// maker below.
KVGREF_SOLID_FACE_BASICS(KvDbSolPlaneRes, solPlaneResIsSubEntValid)
KVGREF_SOLID_FACE_BASICS(KvDbSphereRes, sphereResIsSubEntValid)
KVGREF_SOLID_FACE_BASICS(KvDbConeRes, coneResIsSubEntValid)
KVGREF_SOLID_FACE_BASICS(KvDbCylinderRes, cylinderResIsSubEntValid)
KVGREF_SOLID_FACE_BASICS(KvDbTorusRes, torusResIsSubEntValid)
KVGREF_SOLID_FACE_BASICS(KvDbNurbSurfRes, nurbSurfResIsSubEntValid)
#undef KVGREF_SOLID_FACE_BASICS

// Typed getters.

namespace {

// The assign step for kinds that copy by their own operator=. NURBS surfaces go through a library
// function instead.
template <class G> void plainAssign(const G& from, G& to) {
    to = from;
}

} // namespace

KvMe::Status KvDbSolPlaneRes::planeAr(KvGePlane& plane, KvRfContext*) {
    return baseSurfaceOf(KvGe::kPlane, plane, plainAssign<KvGePlane>);
}

KvMe::Status KvDbSphereRes::getSphere(KvGeSphere& sphere, KvRfContext*) {
    return baseSurfaceOf(KvGe::kSphere, sphere, plainAssign<KvGeSphere>);
}

KvMe::Status KvDbConeRes::getCone(KvGeCone& cone, KvRfContext*) {
    return baseSurfaceOf(KvGe::kCone, cone, plainAssign<KvGeCone>);
}

KvMe::Status KvDbCylinderRes::getCylinder(KvGeCylinder& cylinder, KvRfContext*) {
    return baseSurfaceOf(KvGe::kCylinder, cylinder, plainAssign<KvGeCylinder>);
}

KvMe::Status KvDbTorusRes::getTorus(KvGeTorus& torus, KvRfContext*) {
    return baseSurfaceOf(KvGe::kTorus, torus, plainAssign<KvGeTorus>);
}

KvMe::Status KvDbNurbSurfRes::getNurbsSurface(KvGeNurbSurface& surface, KvRfContext*) {
    return baseSurfaceOf(KvGe::kNurbSurface, surface,
                         [](const KvGeNurbSurface& from, KvGeNurbSurface& to) {
                             KvGrefSolid::assignGeNurbSurface(from, to);
                         });
}

Korv::ErrorStatus KvDbNurbSurfRes::deepClone(KvDbObject* owner, KvDbObject*& clone,
                                             KvDbIdMapping& map, bool isPrimary) const {
    // Its own level of the engine's chain, then the face base's.
    if (Korv::ErrorStatus es = DbUtil::deepCloneSelf(this, owner, clone, map, isPrimary))
        return es;
    KvDbObject* levelClone = nullptr;
    // Qualified, so that it runs the face base's level and does not come back here. Its clone goes
    // to a separate pointer, because the caller must get the one from the first call.
    Korv::ErrorStatus es = KvDbSolSurfRes::deepClone(owner, levelClone, map, isPrimary);
    if (levelClone && levelClone != clone)
        levelClone->close();
    return es;
}

// Old planar faces.

Korv::ErrorStatus KvDbSolPlaneRes::dwgInFields(KvDbDwgFiler* filer) {
    // The common read comes first: the conversion below needs the snapshot to test and the target
    // and subentity id to find the face by.
    Korv::ErrorStatus es = KvDbSolSurfRes::dwgInFields(filer);
    // Only a drawing file is converted. Another filer, such as undo, has to restore exactly the
    // state that was written, even a plane snapshot.
    if (es != Korv::eOk || filer->filerType() != KvDb::kFileFiler)
        return es;
    KvDbDatabase* db = filer->database() ? filer->database() : database();
    if (KvGrefMaster::databaseVersion(db).build() >= 2)
        return es;
    KvMeTransactionMgr* transactions = KvMeService::service()->transactionMgr();
    // The target is opened through its reference here, so the evaluation and the counter need a
    // transaction around them. There is no return before the close, which keeps the two calls
    // paired.
    transactions->openDRefTransaction();
    if (KvRfPlaneState::cast(getState())) {
        KvRfSurfState fresh;
        // If the face does not evaluate or memory runs out, the old plane snapshot stays and the
        // read still succeeds; updateState can replace it later.
        if (getCurrentState(fresh) == KvMe::eOk) {
            if (auto* copy = new (std::nothrow) KvRfSurfState(fresh))
                setState(copy);
        }
    }
    // The base read skipped the counter for this build, so it is fetched from the entity while the
    // transaction is still open.
    refreshNumChanges();
    transactions->closeDRefTransaction();
    return es;
}

// The exported makers.

extern "C" {
// C linkage keeps the exported name unmangled for lookup by name. The status is returned as its
// number, 0 for success.
int kvgrefMakeSolPlaneRes(KvDbDatabase* database, const DbRef__KvDbEntity& entity,
                          const KvDbFullSubentPath& path, KvRfGeom* geom) {
    return KvDbSolPlaneRes::make(database, entity, path, geom);
}
int kvgrefMakeSphereRes(KvDbDatabase* database, const DbRef__KvDbEntity& entity,
                        const KvDbFullSubentPath& path, KvRfGeom* geom) {
    return KvDbSphereRes::make(database, entity, path, geom);
}
int kvgrefMakeConeRes(KvDbDatabase* database, const DbRef__KvDbEntity& entity,
                      const KvDbFullSubentPath& path, KvRfGeom* geom) {
    return KvDbConeRes::make(database, entity, path, geom);
}
int kvgrefMakeCylinderRes(KvDbDatabase* database, const DbRef__KvDbEntity& entity,
                          const KvDbFullSubentPath& path, KvRfGeom* geom) {
    return KvDbCylinderRes::make(database, entity, path, geom);
}
int kvgrefMakeTorusRes(KvDbDatabase* database, const DbRef__KvDbEntity& entity,
                       const KvDbFullSubentPath& path, KvRfGeom* geom) {
    return KvDbTorusRes::make(database, entity, path, geom);
}
int kvgrefMakeNurbSurfRes(KvDbDatabase* database, const DbRef__KvDbEntity& entity,
                          const KvDbFullSubentPath& path, KvRfGeom* geom) {
    return KvDbNurbSurfRes::make(database, entity, path, geom);
}
}
