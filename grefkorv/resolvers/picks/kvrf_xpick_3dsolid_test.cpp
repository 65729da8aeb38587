/*
 * Runs the solid pick protocol on simulated solids and checks the status, the reported type and
 * the class of the resolver each reference ends up bound to. The fixture builds a pick from a
 * subentity path and a requested type, and reads the bound resolver's class back. A table drives
 * the single picks; separate tests take refusals, a surface of another kind than asked for, and
 * pairs of edges. A reference returned through the out parameter belongs to the test, while the
 * re-point form works on one the test already has.
 */
#include "kvrf_xpick_3dsolid.h"

#include "korvsim_solid.h"
#include "kvdb_sol_curve_res.h"
#include "kvdb_sol_surf_res.h"
#include "kvgref_solid_fixture.h"
#include "kvmegeomkinds.h"

#include <memory>

namespace {

// A cone reference that remembers the resolver it held when its resolvers were erased.
class ErasureSeenCone : public KvRfCone {
public:
    // The id is copied before the base class erases, because afterwards the reference is unbound
    // and can no longer name its resolver.
    KvMe::Status erase() override {
        erasedResolver = resolver().objectId();
        return KvRfCone::erase();
    }
    // Set only by erase(), so a non-null id shows that a resolver had been bound and that erase()
    // was reached.
    KvDbObjectId erasedResolver;
};

class SolidPick : public KvGrefSolidFixture {
protected:
    // The entity is the first id of the path, so the path needs at least one id; the test of an
    // empty pick passes a bare KvRfPickObj instead.
    static KvRfPickObj pickOn(const KvDbFullSubentPath& at, KvRfRefType type) {
        KvRfPickObj pick;
        pick.entity() = DbRef(at.objectIds()[0]);
        pick.path() = at;
        pick.setRefType(type);
        return pick;
    }
    // The class of the resolver the reference is bound to; null when unbound.
    static KvRxClass* resolverClass(const KvRfGeom* geom) {
        return geom && geom->isBound() ? geom->resolver().objectId().objectClass() : nullptr;
    }
    KvRfXPick3dSolid mPick;
};

// The request dispatch on the box with a hole: what each pick and requested kind gives.
TEST_F(SolidPick, TheRequestDispatchTable) {
    KvDbObjectId solid = korvsim::makeBoxWithHole();
    struct Case {
        const char* kind;
        const char* what;
        KvRfRefType asked;
        KvMe::Status status;
        // The expected type is compared only on success, so kRfAny in a failing row says nothing
        // about what setRef leaves in type.
        KvRfRefType type;
        // The desc function of the expected resolver class. Failing rows hold nullptr, which is
        // not called because the loop moves on before that comparison.
        KvRxClass* (*resolver)();
    };
    // A straight edge lies between two planar faces, so asking for any kind or a plane finds two
    // candidates and gives eManyPlanarFaces, while kRfCurve goes to the edge's own line. The edge
    // also decides the kind of curve: kRfLine asked on a circular edge gives kRfArc.
    const Case cases[] = {
        {"face", "plane", kRfAny, KvMe::eOk, kRfPlane, KvDbSolPlaneRes::desc},
        {"face", "plane", kRfPlane, KvMe::eOk, kRfPlane, KvDbSolPlaneRes::desc},
        {"face", "cylinder", kRfCylinder, KvMe::eOk, kRfCylinder, KvDbCylinderRes::desc},
        {"face", "cylinder", kRfSurface, KvMe::eOk, kRfCylinder, KvDbCylinderRes::desc},
        {"face", "cylinder", kRfAny, KvMe::eOk, kRfCylinder, KvDbCylinderRes::desc},
        {"face", "cylinder", kRfPlane, KvMe::eWrongKind, kRfAny, nullptr},
        {"edge", "line", kRfAny, KvMe::eManyPlanarFaces, kRfAny, nullptr},
        {"edge", "line", kRfPlane, KvMe::eManyPlanarFaces, kRfAny, nullptr},
        {"edge", "line", kRfCurve, KvMe::eOk, kRfLine, KvDbSolLinEdgRes::desc},
        {"edge", "circle", kRfLine, KvMe::eOk, kRfArc, KvDbSolCircArcRes::desc},
        // The circle lies between the top face and the hole: one planar face.
        {"edge", "circle", kRfPlane, KvMe::eOk, kRfPlane, KvDbSolPlaneRes::desc},
        {"edge", "line", kRfPoint, KvMe::eNotOnSolids, kRfAny, nullptr},
        {"face", "plane", kRfPolyline, KvMe::eWrongKind, kRfAny, nullptr},
        {"face", "plane", kRfAugline, KvMe::eWrongKind, kRfAny, nullptr},
        {"face", "plane", kRfVector, KvMe::eWrongKind, kRfAny, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.kind << " " << c.what << " asked " << c.asked);
        KvRfRefType type = kRfAny;
        KvRfGeom* made = nullptr;
        EXPECT_EQ(mPick.setRef(pickOn(path(solid, c.kind, c.what), c.asked), type, made), c.status);
        // Owned before the status is looked at, so that a reference left behind by a failing row
        // is freed as well.
        std::unique_ptr<KvRfGeom> geom(made);
        if (c.status != KvMe::eOk)
            continue;
        EXPECT_EQ(type, c.type);
        ASSERT_NE(geom, nullptr);
        EXPECT_EQ(geom->refType(), c.type);
        EXPECT_EQ(resolverClass(geom.get()), c.resolver());
    }
}

TEST_F(SolidPick, OtherEntitiesAndMissingOnesAreRefused) {
    KvDbObjectId line = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    KvRfRefType type = kRfAny;
    KvRfGeom* geom = nullptr;
    EXPECT_EQ(mPick.setRef(pickOn(KvDbFullSubentPath(line, KvDbSubentId()), kRfAny), type, geom),
              KvMe::eWrongKind);
    EXPECT_EQ(geom, nullptr);
    EXPECT_EQ(mPick.setRef(KvRfPickObj(), type, geom), KvMe::eFailure);
    // The picked entity is a line here too, yet the answer is eInvalidInput and not eWrongKind:
    // the null geom is refused ahead of the entity's class.
    EXPECT_EQ(mPick.setRef(pickOn(KvDbFullSubentPath(line, KvDbSubentId()), kRfAny), nullptr),
              KvMe::eInvalidInput);
}

// Asked for a cone where the library makes a cylinder: nothing is left, neither reference nor
// resolver; the re-point form keeps the caller's reference, unbound.
TEST_F(SolidPick, AnotherSurfaceKindThanAskedLeavesNothing) {
    KvDbObjectId solid = korvsim::makeBoxWithHole();
    const KvDbFullSubentPath face = path(solid, "face", "cylinder");
    KvRfRefType type = kRfAny;
    KvRfGeom* geom = nullptr;
    EXPECT_EQ(mPick.setRef(pickOn(face, kRfCone), type, geom), KvMe::eNotBuilt);
    EXPECT_EQ(geom, nullptr);

    // The recorded id makes the undoing visible: a cylinder resolver was bound to this reference
    // first, the kinds were compared after that, and the resolver was then erased.
    ErasureSeenCone mine;
    EXPECT_EQ(mPick.setRef(pickOn(face, kRfCone), &mine), KvMe::eNotBuilt);
    EXPECT_FALSE(mine.isBound());
    ASSERT_FALSE(mine.erasedResolver.isNull());
    EXPECT_EQ(mine.erasedResolver.objectClass(), KvDbCylinderRes::desc());
    EXPECT_TRUE(mine.erasedResolver.isErased());
    // The same reference can be bound again after the refusal. Its class is still a cone, so the
    // library's kind is matched against the pick's requested type, not against the class of geom.
    EXPECT_EQ(mPick.setRef(pickOn(face, kRfCylinder), &mine), KvMe::eOk);
    EXPECT_EQ(resolverClass(&mine), KvDbCylinderRes::desc());
}

TEST_F(SolidPick, TwoEdgesOfOneFaceGiveItsPlane) {
    KvDbObjectId box = korvsim::makeBox({0, 0, 0}, 4, 5, 6);
    KvDbObjectId other = korvsim::makeBox({10, 0, 0}, 1, 1, 1);
    // Two edges of the first face: each edge's faces, the first face in common.
    const KvDbSubentId firstFace(KvDb::kFaceSubentType, 1);
    std::vector<int> edges;
    // A box has 12 edges. The number e serves both as the marker whose faces are asked for and as
    // the edge index of the later pick; the search ends at two edges.
    for (int e = 1; e <= 12 && edges.size() < 2; ++e) {
        KvDbEntity* ent = nullptr;
        ASSERT_EQ(kvdbOpenObject(ent, box, KvDb::kForRead), Korv::eOk);
        int n = 0;
        KvDbFullSubentPath* faces = nullptr;
        ent->getSubentPathsAtGsMarker(KvDb::kFaceSubentType, e, {}, {}, n, faces);
        for (int i = 0; i < n; ++i)
            if (faces[i].subentId() == firstFace)
                edges.push_back(e);
        delete[] faces;
        // Closed in the same round, so the box is not left open for read when the picks are made.
        ent->close();
    }
    ASSERT_EQ(edges.size(), 2u);
    const KvRfPickObj a =
        pickOn(KvDbFullSubentPath(box, {KvDb::kEdgeSubentType, edges[0]}), kRfAny);
    const KvRfPickObj b =
        pickOn(KvDbFullSubentPath(box, {KvDb::kEdgeSubentType, edges[1]}), kRfAny);
    KvRfRefType type = kRfAny;
    KvRfGeom* made = nullptr;
    ASSERT_EQ(mPick.setRef(a, b, type, made), KvMe::eOk);
    std::unique_ptr<KvRfGeom> geom(made);
    EXPECT_EQ(type, kRfPlane);
    ASSERT_EQ(resolverClass(geom.get()), KvDbSolPlaneRes::desc());
    DbRef__KvDbEntity entity;
    int count = 0, flag = 0;
    KvDbFullSubentPath* paths = nullptr;
    ASSERT_EQ(geom->getEntity(entity, count, paths, flag), KvMe::eOk);
    std::unique_ptr<KvDbFullSubentPath[]> owned(paths);
    // Each edge bounds two faces, but two different edges of a box share at most one, so the plane
    // must come from face 1 and not from the other face of either edge.
    EXPECT_EQ(paths[0].subentId(), firstFace);

    // Subentity indices start anew in each solid, so a face of this box can have the same index as
    // one of the first; only comparing the entities tells them apart.
    const KvRfPickObj elsewhere =
        pickOn(KvDbFullSubentPath(other, {KvDb::kEdgeSubentType, 1}), kRfAny);
    made = nullptr;
    EXPECT_EQ(mPick.setRef(a, elsewhere, type, made), KvMe::eWrongKind);
    EXPECT_EQ(made, nullptr);
    // Only the first pick asks for a line; b still asks for any kind, so the refusal comes from
    // the first pick's type.
    KvRfPickObj asksLine = a;
    asksLine.setRefType(kRfLine);
    EXPECT_EQ(mPick.setRef(asksLine, b, type, made), KvMe::eWrongKind);
}

} // namespace
