/*
 * Calls the entries for faces and edges through a small resolver that opens a solid, names one of
 * its subentities and supplies a transform. Subentities are looked up by the kind of their
 * geometry or by their extents, so most tests don't depend on how a solid numbers them. The
 * resolver keeps each entity it opened until it is destroyed, which has to happen before teardown
 * checks the ledger; resolvers local to a test or a loop see to that. The remaining tests compare
 * stored faces, turn picks into faces and check mass properties against values worked out by hand.
 */
#include "grefsolid.h"
#include "korvsim.h"
#include "kvmepick.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// A solid resolver as the library reads it: a target, a subentity and an adjuster's transform.
class FakeRes : public KvGrefSolidRes {
public:
    FakeRes(KvDbObjectId target, KvDbSubentId subent) : mTarget(target), mSubent(subent) {}
    // The entries don't close what they are handed, so the resolver does it here.
    ~FakeRes() {
        for (KvDbEntity* e : mOpened)
            e->close();
    }
    KvDbSubentId solidSubentId() const override { return mSubent; }
    KvMe::Status solidTarget(KvDbEntity*& entity, KvGeMatrix3d& xform) const override {
        // Returned before anything is opened, so a forced failure leaves nothing to close.
        if (mTargetStatus != KvMe::eOk)
            return mTargetStatus;
        if (kvdbOpenObject(entity, mTarget, KvDb::kForRead) != Korv::eOk)
            return KvMe::eFailure;
        // Each call opens the target again and records it; a resolver asked three times closes
        // three times.
        mOpened.push_back(entity);
        xform = mXform;
        return KvMe::eOk;
    }
    // The snapshot's class belongs to the reference server: the segment is kept here and a
    // stand-in pointer, never dereferenced, handed out.
    KvRfStateObj* newLineState(const KvGeLineSeg3d& seg) const override {
        // Plays a resolver that can make no state, which the entry must turn into a failure.
        if (!mMakesStates)
            return nullptr;
        // Copied, because the entry's segment is gone once the entry returns; the tests read this
        // copy.
        mStateSeg = seg;
        return reinterpret_cast<KvRfStateObj*>(&mStateSeg);
    }

    KvDbObjectId mTarget;
    KvDbSubentId mSubent;
    KvGeMatrix3d mXform;
    KvMe::Status mTargetStatus = KvMe::eOk;
    bool mMakesStates = true;
    // Mutable, as the overrides are const but still have to record what passed through them.
    mutable KvGeLineSeg3d mStateSeg;
    mutable std::vector<KvDbEntity*> mOpened;
};

class SolidEntries : public ::testing::Test {
protected:
    void SetUp() override { korvsim::reset(); }
    void TearDown() override {
        std::string why;
        EXPECT_TRUE(korvsim::dbLedgerBalanced(&why)) << why;
    }
    // The subentities of the solid whose geometry is of the kind.
    static std::vector<KvDbSubentId> find(KvDbObjectId id, KvDb::SubentType type,
                                          KvGe::EntityId kind) {
        std::vector<KvDbSubentId> out;
        KvDbEntity* ent = nullptr;
        if (kvdbOpenObject(ent, id, KvDb::kForRead) != Korv::eOk)
            return out;
        // Indices start at 1 and no count is asked for: the first index that names nothing gives
        // eFailure and ends the loop. Another status only skips that subentity.
        for (int i = 1;; ++i) {
            KvGeEntity3d* g = nullptr;
            int es = subentGeometry(ent, {type, i}, g);
            if (es == KvMe::eFailure)
                break;
            // Owned before its kind is looked at, so geometry of other kinds is freed too.
            std::unique_ptr<KvGeEntity3d> owned(g);
            if (es == KvMe::eOk && g->type() == kind)
                out.emplace_back(type, i);
        }
        ent->close();
        return out;
    }
    static KvDbSubentId first(KvDbObjectId id, KvDb::SubentType type, KvGe::EntityId kind) {
        // Without a match the result is a default id of index 0, which callers test before relying
        // on it.
        std::vector<KvDbSubentId> all = find(id, type, kind);
        return all.empty() ? KvDbSubentId() : all.front();
    }
};

using IsValid = int (*)(const KvGrefSolidRes*, const KvDbEntity*, ENTITY*&);

TEST_F(SolidEntries, EachResolverClassTakesItsKindOfSubentity) {
    // Each row ties a solid to the kind of subentity it must contain and the entry that accepts
    // it. Makers that take arguments, defaulted ones included, are wrapped in lambdas without
    // captures, which convert to the plain function pointer of this column.
    const struct {
        const char* name;
        KvDbObjectId (*make)();
        KvDb::SubentType type;
        KvGe::EntityId kind;
        IsValid check;
    } rows[] = {
        {"plane", [] { return korvsim::makeBoxWithHole(); }, KvDb::kFaceSubentType, KvGe::kPlane,
         solPlaneResIsSubEntValid},
        {"cylinder", [] { return korvsim::makeBoxWithHole(); }, KvDb::kFaceSubentType,
         KvGe::kCylinder, cylinderResIsSubEntValid},
        {"cone",
         [] {
             return korvsim::makeCone({0, 0, 0}, 3, 1, 4);
         },
         KvDb::kFaceSubentType, KvGe::kCone, coneResIsSubEntValid},
        {"sphere",
         [] {
             return korvsim::makeSphere({0, 0, 0}, 2);
         },
         KvDb::kFaceSubentType, KvGe::kSphere, sphereResIsSubEntValid},
        {"torus", korvsim::makeRoundedCylinder, KvDb::kFaceSubentType, KvGe::kTorus,
         torusResIsSubEntValid},
        {"spline surface", korvsim::makeLoftedSolid, KvDb::kFaceSubentType, KvGe::kNurbSurface,
         nurbSurfResIsSubEntValid},
        {"line", [] { return korvsim::makeBoxWithHole(); }, KvDb::kEdgeSubentType, KvGe::kLineSeg3d,
         solLinEdgResIsSubEntValid},
        {"circle", [] { return korvsim::makeBoxWithHole(); }, KvDb::kEdgeSubentType,
         KvGe::kCircArc3d, solCircArcResIsSubEntValid},
        {"ellipse", korvsim::makeTiltedCut, KvDb::kEdgeSubentType, KvGe::kEllipArc3d,
         solEllipEdgeResIsSubEntValid},
        {"spline", korvsim::makeLoftedSolid, KvDb::kEdgeSubentType, KvGe::kNurbCurve3d,
         solSplineEdgeResIsSubEntValid},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        KvDbObjectId id = row.make();
        ASSERT_FALSE(id.isNull());
        KvDbSubentId sub = first(id, row.type, row.kind);
        // Index 0 would mean that the solid has no subentity of the kind, and the checks below
        // would prove nothing.
        ASSERT_NE(sub.index(), 0);
        KvDbEntity* ent = nullptr;
        ASSERT_EQ(kvdbOpenObject(ent, id, KvDb::kForRead), Korv::eOk);
        ENTITY* m = nullptr;
        FakeRes res(id, sub);
        EXPECT_EQ(row.check(&res, ent, m), KvMe::eOk);
        // The entry must give the solid's own modeller entity, not a copy of it.
        EXPECT_EQ(m, dynamic_cast<KvDbMarkedEntity*>(ent)->internalSubentPtr(sub));
        // Another kind of subentity, and none.
        KvDbSubentId other(
            row.type,
            row.kind == KvGe::kPlane || row.kind == KvGe::kLineSeg3d
                ? first(id, row.type,
                        row.type == KvDb::kFaceSubentType ? KvGe::kCylinder : KvGe::kCircArc3d)
                      .index()
                : first(id, row.type,
                        row.type == KvDb::kFaceSubentType ? KvGe::kPlane : KvGe::kLineSeg3d)
                      .index());
        // The plane row tries a cylinder and the other face rows a plane; edges swap line and
        // circle in the same way. A solid without the second kind, such as the sphere with no
        // plane face, skips this step.
        if (other.index() != 0) {
            FakeRes wrong(id, other);
            EXPECT_EQ(row.check(&wrong, ent, m), KvMe::eWrongKind);
            // The pointer still held the good entity from the call before, so null shows that a
            // refusal clears it.
            EXPECT_EQ(m, nullptr);
        }
        // No solid here has 999 faces or edges, so the lookup finds nothing; a null resolver ends
        // in the same status.
        FakeRes gone(id, {row.type, 999});
        EXPECT_EQ(row.check(&gone, ent, m), KvMe::eFailure);
        EXPECT_EQ(row.check(nullptr, ent, m), KvMe::eFailure);
        ent->close();
    }
}

TEST_F(SolidEntries, EdgesComeMovedByTheAdjuster) {
    KvDbObjectId id = korvsim::makeBoxWithHole();
    KvDbSubentId line = first(id, KvDb::kEdgeSubentType, KvGe::kLineSeg3d);
    KvDbSubentId circle = first(id, KvDb::kEdgeSubentType, KvGe::kCircArc3d);
    FakeRes res(id, line);
    KvGePoint3d s, t;
    ASSERT_EQ(solLinEdgResEndPoints(&res, s, t, nullptr, nullptr), KvMe::eOk);
    EXPECT_NEAR(s.distanceTo(t), 10, 1e-9);
    // Set on the same resolver after its first use: the transform is asked for at each call, not
    // remembered.
    res.mXform.setToTranslation({100, 0, 0});
    KvGePoint3d s2, t2;
    ASSERT_EQ(solLinEdgResEndPoints(&res, s2, t2, nullptr, nullptr), KvMe::eOk);
    EXPECT_TRUE(s2.isEqualTo(s + KvGeVector3d(100, 0, 0)));
    EXPECT_TRUE(t2.isEqualTo(t + KvGeVector3d(100, 0, 0)));
    KvRfStateObj* state = nullptr;
    ASSERT_EQ(solLinEdgResGetCurrentState(&res, state), KvMe::eOk);
    EXPECT_NE(state, nullptr);
    // The state must get the moved segment, the same one the end points came from.
    EXPECT_TRUE(res.mStateSeg.startPoint().isEqualTo(s2));
    res.mMakesStates = false;
    EXPECT_EQ(solLinEdgResGetCurrentState(&res, state), KvMe::eFailure);
    // The earlier call left a pointer in it, so this shows that the output is cleared on failure.
    EXPECT_EQ(state, nullptr);

    FakeRes arc(id, circle);
    arc.mXform.setToTranslation({0, 0, 5});
    KvGeEntity3d* g = nullptr;
    ASSERT_EQ(solCurveResGeomObject(&arc, g, nullptr), KvMe::eOk);
    std::unique_ptr<KvGeEntity3d> owned(g);
    ASSERT_EQ(g->type(), KvGe::kCircArc3d);
    auto* c = static_cast<KvGeCircArc3d*>(g);
    EXPECT_NEAR(c->radius(), 2, 1e-9);
    EXPECT_TRUE(c->isClosed());
    // The hole's two circles lie at z = 0 and z = 10, and the shift by 5 takes them to 5 and 15.
    // Which of them is found first doesn't matter.
    EXPECT_TRUE(std::fabs(c->center().z - 5) < 1e-9 || std::fabs(c->center().z - 15) < 1e-9);
    EXPECT_EQ(solLinEdgResEndPoints(&arc, s, t, nullptr, nullptr), KvMe::eWrongKind)
        << "not a straight edge";

    // The resolver's own failures come first.
    res.mTargetStatus = KvMe::eTargetDeleted;
    // The status comes back as the resolver gave it, not turned into a general failure.
    EXPECT_EQ(solLinEdgResEndPoints(&res, s, t, nullptr, nullptr), KvMe::eTargetDeleted);
    EXPECT_EQ(solCurveResGeomObject(&res, g, nullptr), KvMe::eTargetDeleted);
    // Nulling this pointer loses nothing, as the circle it held has an owner above.
    EXPECT_EQ(g, nullptr);
    FakeRes face(id, {KvDb::kFaceSubentType, 1});
    // The face exists but is no edge, hence the wrong kind; edge 99 below doesn't exist, hence a
    // failure.
    EXPECT_EQ(solCurveResGeomObject(&face, g, nullptr), KvMe::eWrongKind);
    FakeRes gone(id, {KvDb::kEdgeSubentType, 99});
    EXPECT_EQ(solCurveResGeomObject(&gone, g, nullptr), KvMe::eFailure);
}

TEST_F(SolidEntries, TheTiltedCutsEllipseAndTheLoftsSpline) {
    KvDbObjectId cut = korvsim::makeTiltedCut();
    FakeRes ell(cut, first(cut, KvDb::kEdgeSubentType, KvGe::kEllipArc3d));
    KvGeEntity3d* g = nullptr;
    ASSERT_EQ(solCurveResGeomObject(&ell, g, nullptr), KvMe::eOk);
    std::unique_ptr<KvGeEntity3d> owned(g);
    auto* e = static_cast<KvGeEllipArc3d*>(g);
    // Across the tilt the ellipse keeps the cylinder's radius of 2; along it the radius grows to 2
    // / cos 30, about 2.309.
    EXPECT_NEAR(e->minorRadius(), 2, 1e-9);
    EXPECT_NEAR(e->majorRadius(), 2 / std::cos(M_PI / 6), 1e-9);
    KvDbObjectId loft = korvsim::makeLoftedSolid();
    FakeRes spline(loft, first(loft, KvDb::kEdgeSubentType, KvGe::kNurbCurve3d));
    ASSERT_EQ(solCurveResGeomObject(&spline, g, nullptr), KvMe::eOk);
    // Deletes the ellipse, so the pointer to it must not be used from here on.
    owned.reset(g);
    EXPECT_TRUE(static_cast<KvGeNurbCurve3d*>(g)->isValid());
}

TEST_F(SolidEntries, FacesGiveTheirBaseSurfaceUnmoved) {
    const struct {
        const char* name;
        KvDbObjectId (*make)();
        KvGe::EntityId kind;
    } rows[] = {
        {"plane", [] { return korvsim::makeBoxWithHole(); }, KvGe::kPlane},
        {"cylinder", [] { return korvsim::makeBoxWithHole(); }, KvGe::kCylinder},
        {"cone",
         [] {
             return korvsim::makeCone({0, 0, 0}, 3, 1, 4);
         },
         KvGe::kCone},
        {"sphere",
         [] {
             return korvsim::makeSphere({1, 2, 3}, 2);
         },
         KvGe::kSphere},
        {"torus", korvsim::makeRoundedCylinder, KvGe::kTorus},
        {"spline surface", korvsim::makeLoftedSolid, KvGe::kNurbSurface},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        KvDbObjectId id = row.make();
        FakeRes res(id, first(id, KvDb::kFaceSubentType, row.kind));
        res.mXform.setToTranslation({50, 0, 0});
        KvGeSurface* s = nullptr;
        ASSERT_EQ(solSurfResGetBaseSurfaceGe(&res, s), KvMe::eOk);
        std::unique_ptr<KvGeSurface> owned(s);
        EXPECT_EQ(s->type(), row.kind);
        KvGeEntity3d* g = nullptr;
        ASSERT_EQ(solSurfResGeomObject(&res, g, nullptr), KvMe::eOk);
        std::unique_ptr<KvGeEntity3d> bounded(g);
        // The entry promises only a geometry entity, so the type is checked before the surface's
        // own members are used.
        auto* x = dynamic_cast<KvGeExternalBoundedSurface*>(g);
        ASSERT_NE(x, nullptr);
        EXPECT_TRUE(x->isDefined());
        EXPECT_EQ(areXBndSurfacesEqual(*x, *x), 1);
    }
    // The torus about z at height 9, radii 4 and 1; the sphere about its centre.
    KvDbObjectId round = korvsim::makeRoundedCylinder();
    FakeRes torus(round, first(round, KvDb::kFaceSubentType, KvGe::kTorus));
    KvGeSurface* s = nullptr;
    ASSERT_EQ(solSurfResGetBaseSurfaceGe(&torus, s), KvMe::eOk);
    std::unique_ptr<KvGeSurface> owned(s);
    auto* t = static_cast<KvGeTorus*>(s);
    // These radii make the torus reach 4 + 1 = 5 out from the axis and up to z = 9 + 1 = 10.
    EXPECT_NEAR(t->majorRadius(), 4, 1e-9);
    EXPECT_NEAR(t->minorRadius(), 1, 1e-9);
    EXPECT_LT(t->center().distanceTo({0, 0, 9}), 1e-9);
    FakeRes edge(round, {KvDb::kEdgeSubentType, 1});
    EXPECT_EQ(solSurfResGetBaseSurfaceGe(&edge, s), KvMe::eWrongKind);
    // Cleared by the refusal; the torus it pointed to is still held by its owner.
    EXPECT_EQ(s, nullptr);
}

// The face of the solid whose extents are those given.
KvDbSubentId faceWithin(KvDbObjectId id, const KvGePoint3d& lo, const KvGePoint3d& hi) {
    KvDbEntity* ent = nullptr;
    KvDbSubentId found;
    if (kvdbOpenObject(ent, id, KvDb::kForRead) != Korv::eOk)
        return found;
    // Ends at the first match or at the first index without extents, so a solid with no such face
    // gives a default id of index 0.
    for (int i = 1; found.index() == 0; ++i) {
        KvDbExtents ext;
        if (subentExtents(ent, {KvDb::kFaceSubentType, i}, ext) != KvMe::eOk)
            break;
        // Both corners must match. For a flat face the box has no thickness: the side at x = 0 has
        // x = 0 in both corners.
        if (ext.minPoint().distanceTo(lo) < 1e-6 && ext.maxPoint().distanceTo(hi) < 1e-6)
            found = KvDbSubentId(KvDb::kFaceSubentType, i);
    }
    ent->close();
    return found;
}

TEST_F(SolidEntries, BoundedSurfacesAreEqualWhileTheFaceStaysAsItWas) {
    KvDbObjectId a = korvsim::makeBoxWithHole(), b = korvsim::makeBoxWithHole(4, 5);
    // The resolver ends with this lambda and closes the solid, while the surface lives on, because
    // it carries the face as text.
    auto bounded = [](KvDbObjectId id, const KvDbSubentId& face) {
        FakeRes res(id, face);
        KvGeEntity3d* g = nullptr;
        EXPECT_EQ(solSurfResGeomObject(&res, g, nullptr), KvMe::eOk);
        return std::unique_ptr<KvGeExternalBoundedSurface>(
            dynamic_cast<KvGeExternalBoundedSurface*>(g));
    };
    // The side at x = 0 is the same after the hole moved; the top is not.
    auto sideA = bounded(a, faceWithin(a, {0, 0, 0}, {0, 10, 10}));
    auto sideB = bounded(b, faceWithin(b, {0, 0, 0}, {0, 10, 10}));
    auto topA = bounded(a, faceWithin(a, {0, 0, 10}, {10, 10, 10}));
    auto topB = bounded(b, faceWithin(b, {0, 0, 10}, {10, 10, 10}));
    ASSERT_TRUE(sideA && sideB && topA && topB);
    EXPECT_EQ(areXBndSurfacesEqual(*sideA, *sideB), 1);
    // Moving the hole changes neither the kind of the top, nor its area of 100 - 4 pi, nor its
    // extents. Only the points on the hole's circle tell the two apart.
    EXPECT_EQ(areXBndSurfacesEqual(*topA, *topB), 0);
    // Both are planes, so here it is the area, the extents and the boundary that differ.
    EXPECT_EQ(areXBndSurfacesEqual(*topA, *sideA), 0);

    // The snapshot's operations on them.
    KvGeExternalBoundedSurface* fresh = getNewDefaultXBndSurface();
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->isDefined());
    EXPECT_EQ(areXBndSurfacesEqual(*fresh, *fresh), 0) << "an empty one equals nothing";
    assignXBndSurface(*topA, *fresh);
    // The assignment carries the face's data over, so the two count as one from then on.
    EXPECT_EQ(areXBndSurfacesEqual(*fresh, *topA), 1);
    deleteXBndSurface(fresh);
    // Such a surface counts as defined, since it holds text, but no face can be rebuilt from it,
    // and the comparison must answer 0 and not throw.
    KvGeExternalBoundedSurface junk("not a face");
    EXPECT_EQ(areXBndSurfacesEqual(junk, *topA), 0);
}

TEST_F(SolidEntries, FaceSelectionOfPicks) {
    KvDbObjectId id = korvsim::makeBoxWithHole();
    KvDbSubentId top = faceWithin(id, {0, 0, 10}, {10, 10, 10});
    ASSERT_NE(top.index(), 0);
    auto pickAt = [&](KvDbObjectId entity, const KvDbSubentId& sub) {
        auto p = std::make_unique<KvRfPickObj>();
        p->entity() = DbRef(entity);
        // The list of objects is left empty, so that the entry has to fill in the picked entity.
        p->path() = KvDbFullSubentPath(KvDbObjectIdArray(), sub);
        // A line along z through (1, 1) stays clear of the hole, which has radius 2 about (5, 5),
        // and so meets both the top and the bottom.
        p->pickPoint() = {1, 1, 3};
        p->viewDir() = {0, 0, 1};
        return p;
    };
    auto pick = pickAt(id, {});
    ASSERT_EQ(selectFace(*pick, 0), 0);
    EXPECT_EQ(pick->path().subentId(), top) << "the face nearest the viewer";
    ASSERT_EQ(pick->path().objectIds().length(), 1);
    EXPECT_EQ(pick->path().objectIds()[0], id);
    // An edge pick stays an edge unless a face is wanted.
    KvDbSubentId edge(KvDb::kEdgeSubentType, 1);
    pick = pickAt(id, edge);
    // 1 is no error: the edge pick is good as it stands and its path must stay untouched.
    EXPECT_EQ(selectFace(*pick, 0), 1);
    EXPECT_EQ(pick->path().subentId(), edge);
    // The same pick with the flag set: the edge in its path is now replaced by the face under the
    // pick point.
    EXPECT_EQ(selectFace(*pick, 1), 0);
    EXPECT_EQ(pick->path().subentId(), top);
    // Looking at the hole, an edge pick takes one of the edge's own faces.
    KvDbSubentId circle = first(id, KvDb::kEdgeSubentType, KvGe::kCircArc3d);
    pick = pickAt(id, circle);
    // On the hole's axis the line of sight passes through the solid without meeting a face, so the
    // entry falls back on the faces of the picked edge.
    pick->pickPoint() = {5, 5, 0};
    EXPECT_EQ(selectFace(*pick, 1), 0);
    // The circle borders a flat face and the hole's wall, and either will do, so only the type is
    // checked.
    EXPECT_EQ(pick->path().subentId().type(), KvDb::kFaceSubentType);

    // Three ways to have no face: a line is no solid, a new solid has no body yet, and a null id
    // can't be opened.
    pick = pickAt(korvsim::makeLine({0, 0, 0}, {1, 0, 0}), {});
    EXPECT_EQ(selectFace(*pick, 0), KvMe::eWrongKind);
    pick = pickAt(korvsim::make3dSolid(), {});
    EXPECT_EQ(selectFace(*pick, 0), KvMe::eFailure);
    pick = pickAt(KvDbObjectId(), {});
    EXPECT_EQ(selectFace(*pick, 0), KvMe::eFailure);
}

TEST_F(SolidEntries, MassPropertiesOfTheBoxWithAHole) {
    KvDbObjectId id = korvsim::makeBoxWithHole();
    KvDbEntity* ent = nullptr;
    ASSERT_EQ(kvdbOpenObject(ent, id, KvDb::kForRead), Korv::eOk);
    double mass = 0, volume = 0, moments[3], radii[3];
    KvGePoint3d c;
    KvGeMatrix3d inertia;
    KvGeVector3d axes[3];
    ASSERT_EQ(solidXMassPropsMassProperties(nullptr, ent, 2.0, kPrincipalProperties, 0.01, mass,
                                            volume, c, inertia, axes, moments, radii),
              KvMe::eOk);
    KvDbExtents ext;
    ASSERT_EQ(solidXMassPropsBodyExtents(ent, ext), KvMe::eOk);
    ent->close();
    // The hole has radius 2 and runs through the height of 10: pi * 4 * 10, about 125.66, which
    // leaves a volume of about 874.34.
    const double hole = 40 * M_PI, v = 1000 - hole;
    EXPECT_NEAR(volume, v, 1e-6);
    EXPECT_NEAR(mass, 2 * v, 1e-6) << "at density 2";
    // The hole is centred in the box, so taking it out doesn't move the centroid.
    EXPECT_LT(c.distanceTo({5, 5, 5}), 1e-9);
    // About the centroid: the box's 1000 * 200 / 12 less the hole's own, at density 2.
    const double across = 2 * (1000 * 200 / 12.0 - hole * (1 + 100 / 12.0));
    // Per unit of mass a cylinder has r * r / 2 = 2 about its own axis and r * r / 4 + h * h / 12
    // = 1 + 100 / 12 across it. At density 2 this makes about 32831 along the hole and 30988
    // across.
    const double along = 2 * (1000 * 200 / 12.0 - hole * 2);
    EXPECT_NEAR(inertia(0, 0), across, 1e-4);
    EXPECT_NEAR(inertia(2, 2), along, 1e-4);
    EXPECT_NEAR(inertia(0, 1), 0, 1e-6);
    EXPECT_NEAR(moments[0], across, 1e-4);
    EXPECT_NEAR(moments[1], across, 1e-4);
    EXPECT_NEAR(moments[2], along, 1e-4);
    // The first two moments are equal, so their axes may lie anywhere in the xy plane; only the
    // third axis is fixed by the shape.
    EXPECT_TRUE(axes[2].isParallelTo(KvGeVector3d::kZAxis));
    // The radius of gyration is the root of moment over mass: 32831 / 1748.7 gives about 18.77,
    // and its root about 4.33.
    EXPECT_NEAR(radii[2], std::sqrt(along / mass), 1e-9);
    EXPECT_LT(ext.maxPoint().distanceTo({10, 10, 10}), 1e-6);
}

} // namespace
