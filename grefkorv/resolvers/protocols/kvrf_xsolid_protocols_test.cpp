/*
 * Tests the surface and edge protocols against real faces and edges of modelled solids. The
 * fixture turns a subentity path into a resolver bound to a geometry reference, and the tests hand
 * that resolver to protocol objects held on the stack. Each refusal is tried with a resolver of
 * another kind, and in one test with null as well. The last test goes the other way: it starts at
 * the reference and reaches the resolver through a protocol attached to the resolver's class.
 */
#include "kvdb_line_res.h"
#include "kvdb_sol_curve_res.h"
#include "kvdb_sol_surf_res.h"
#include "kvrf_xsolid_edge_imps.h"
#include "kvrf_xsurface_imps.h"

#include "korvsim_solid.h"
#include "kvgref_solid_fixture.h"
#include "kvmegeomkinds.h"

#include <functional>
#include <memory>

namespace {

class SolidProtocols : public KvGrefSolidFixture {
protected:
    // Res is the resolver class to build and Kind the geometry reference that it serves. The
    // path's first object id names the solid, and the subentity comes from the rest of the path.
    template <class Res, class Kind> Res* make(const KvDbFullSubentPath& at) {
        auto* geom = new Kind;
        mGeoms.emplace_back(geom);
        EXPECT_EQ(Res::make(kvdbCurDwg(), DbRef__KvDbEntity(at.objectIds()[0]), at, geom),
                  KvMe::eOk);
        // The reference learns its resolver's id during Res::make, so it can be asked for the id
        // only afterwards.
        return open<Res>(geom->resolver().objectId());
    }
    // Builds a resolver on a plain line entity, which the tests use as an object that belongs to
    // no solid.
    KvDbLineRes* makeLineRes() {
        auto* geom = new KvRfLine;
        mGeoms.emplace_back(geom);
        KvDbObjectId line = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
        EXPECT_EQ(KvDbLineRes::make(kvdbCurDwg(), DbRef__KvDbEntity(line), geom), KvMe::eOk);
        return open<KvDbLineRes>(geom->resolver().objectId());
    }
    // Owns the references for as long as the fixture lives, since the resolvers are bound to them.
    // The newest is last, which the attached-protocol test relies on.
    std::vector<std::unique_ptr<KvRfGeom>> mGeoms;
};

// The sphere, cone, cylinder and torus protocols answer eWrongKind for any other object.
TEST_F(SolidProtocols, TheAnalyticSurfaceProtocolsRefuseOtherObjects) {
    KvDbObjectId solid = korvsim::makeBoxWithHole();
    KvRxObject* cylinder = make<KvDbCylinderRes, KvRfCylinder>(path(solid, "face", "cylinder"));
    KvRxObject* line = makeLineRes();
    KvRfXSphereImp sphereX;
    KvRfXConeImp coneX;
    KvRfXCylinderImp cylinderX;
    KvRfXTorusImp torusX;
    KvGeSphere sphere;
    KvGeCone cone;
    KvGeCylinder cyl;
    KvGeTorus torus;
    // Null takes the same path as a resolver of another kind, so callers need no check of their
    // own.
    for (KvRxObject* other : {line, static_cast<KvRxObject*>(nullptr)}) {
        EXPECT_EQ(sphereX.getSphere(other, sphere, nullptr), KvMe::eWrongKind);
        EXPECT_EQ(coneX.getCone(other, cone, nullptr), KvMe::eWrongKind);
        EXPECT_EQ(cylinderX.getCylinder(other, cyl, nullptr), KvMe::eWrongKind);
        EXPECT_EQ(torusX.getTorus(other, torus, nullptr), KvMe::eWrongKind);
    }
    // A cylinder resolver is also a face resolver of a solid, yet the cone and torus protocols
    // refuse it: being a face is not enough.
    EXPECT_EQ(coneX.getCone(cylinder, cone, nullptr), KvMe::eWrongKind);
    EXPECT_EQ(torusX.getTorus(cylinder, torus, nullptr), KvMe::eWrongKind);
    // The accepting case shows that the refusals above come from the kind of object and not from a
    // protocol that refuses everything. The assertion stops the test before a radius that was
    // never filled is compared.
    ASSERT_EQ(cylinderX.getCylinder(cylinder, cyl, nullptr), KvMe::eOk);
    EXPECT_NEAR(cyl.radius(), 2.0, 1e-9);
}

TEST_F(SolidProtocols, EachProtocolReachesItsResolver) {
    KvDbObjectId solid = korvsim::makeBoxWithHole();
    auto* plane = make<KvDbSolPlaneRes, KvRfPlane>(path(solid, "face", "plane"));
    auto* lineEdge = make<KvDbSolLinEdgRes, KvRfLine>(path(solid, "edge", "line"));
    auto* circle = make<KvDbSolCircArcRes, KvRfCircArc>(path(solid, "edge", "circle"));

    KvRfXSurfaceImp surfaceX;
    // Starting from 0 makes the later check meaningful, because the expected 2 can then only come
    // from the call.
    KvRfNormOrient orientation = static_cast<KvRfNormOrient>(0);
    EXPECT_EQ(surfaceX.getNormalOrientation(plane, orientation), KvMe::eOk);
    EXPECT_EQ(static_cast<int>(orientation), 2);
    EXPECT_EQ(surfaceX.getNormalOrientation(lineEdge, orientation), KvMe::eInvalidInput);

    KvRfXPlaneImp planeX;
    KvGePlane p;
    EXPECT_EQ(planeX.planeAr(plane, p, nullptr), KvMe::eOk);
    EXPECT_EQ(planeX.planeAr(circle, p, nullptr), KvMe::eInvalidInput);

    KvRfXSolLinEdgImp lineX;
    KvGeLine3d l;
    EXPECT_EQ(lineX.lineAr(lineEdge, l, nullptr), KvMe::eOk);
    // Both resolvers describe straight lines, but this protocol serves the edges of solids only.
    // The class of the resolver decides, not the shape of its geometry.
    EXPECT_EQ(lineX.lineAr(makeLineRes(), l, nullptr), KvMe::eInvalidInput);

    KvRfXSolCircArcImp arcX;
    KvGeCircArc3d arc;
    ASSERT_EQ(arcX.arc(circle, arc, nullptr), KvMe::eOk);
    EXPECT_NEAR(arc.radius(), 2.0, 1e-9);
    EXPECT_EQ(arcX.arc(lineEdge, arc, nullptr), KvMe::eInvalidInput);

    // The elliptical edge is taken from a second solid, whose path is looked up by the edge's kind
    // in the same way.
    KvDbObjectId cut = korvsim::makeTiltedCut();
    KvRfXSolEllipEdgeImp ellipseX;
    KvGeEllipArc3d ell;
    EXPECT_EQ(ellipseX.ellipse(make<KvDbSolEllipEdgeRes, KvRfEllipse>(path(cut, "edge", "ellipse")),
                               ell, nullptr),
              KvMe::eOk);
}

// The loft is a case of its own: the modeller's lofting leaks inside Open CASCADE.
TEST_F(SolidProtocols, TheSplineProtocolsReachTheLoftsEdgeAndFace) {
    KvDbObjectId loft = korvsim::makeLoftedSolid();
    KvRfXSolSplineEdgeImp splineX;
    KvGeNurbCurve3d curve;
    EXPECT_EQ(
        splineX.spline(make<KvDbSolSplineEdgeRes, KvRfSplineCrv>(path(loft, "edge", "spline")),
                       curve, nullptr),
        KvMe::eOk);
    // A line-edge resolver can be made even on a spline edge, since make is expected to return eOk
    // here. It serves below only as an object of the wrong kind for the surface protocol.
    KvRxObject* edge = make<KvDbSolLinEdgRes, KvRfLine>(path(loft, "edge", "spline"));
    KvRfXSplineSurfImp nurbX;
    KvGeNurbSurface surface;
    EXPECT_EQ(nurbX.getNurbsSurface(
                  make<KvDbNurbSurfRes, KvRfSplineSurf>(path(loft, "face", "spline surface")),
                  surface, nullptr),
              KvMe::eOk);
    EXPECT_EQ(nurbX.getNurbsSurface(edge, surface, nullptr), KvMe::eInvalidInput);
}

// Through the engine: a cylinder reference's typed geometry reaches the face resolver through
// the protocol attached to its class.
TEST_F(SolidProtocols, AReferenceAsksItsFaceThroughTheAttachedProtocol) {
    // The protocol object lives on the stack while the class descriptor holds its address, so it
    // must be detached before the test returns.
    KvRfXCylinderImp cylinderX;
    delete KvDbCylinderRes::desc()->addX(KvRfXCylinder::desc(), &cylinderX);
    KvDbObjectId solid = korvsim::makeBoxWithHole();
    make<KvDbCylinderRes, KvRfCylinder>(path(solid, "face", "cylinder"));
    KvGeCylinder cyl;
    // The cast is valid because make has just put a KvRfCylinder at the back of mGeoms. A failed
    // expectation does not leave the test, so the detaching below is still reached.
    EXPECT_EQ(static_cast<KvRfCylinder*>(mGeoms.back().get())->getCylinder(cyl, nullptr),
              KvMe::eOk);
    EXPECT_NEAR(cyl.radius(), 2.0, 1e-9);
    KvDbCylinderRes::desc()->delX(KvRfXCylinder::desc());
}

} // namespace
