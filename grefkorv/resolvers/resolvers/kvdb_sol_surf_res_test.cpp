/*
 * Exercises the face resolvers on solids built by the simulated modeller: getters, wrong and
 * erased targets, change detection, snapshot comparison and filing, and the conversion of older
 * planar faces. The fixture's make sends each resolver through its class's own make and opens it
 * again from the database, so the tests work on the stored object. Most checks then call the
 * resolver directly and compare with the numbers the solid was built from. The last test does
 * without the fixture, because it needs a process in which the solid library has not been loaded.
 */
#include "kvdb_sol_surf_res.h"

#include "korvsim_solid.h"
#include "kvge.h"
#include "kvgref_solid_fixture.h"
#include "kvmegeomkinds.h"
#include "kvrf_curve_states.h"
#include "kvrf_dwg_io.h"

#include <cmath>
#include <functional>
#include <memory>

namespace {

class SolidFaceResolver : public KvGrefSolidFixture {
public:
    // Res is the resolver class and Kind the geometry object that will refer to it; the two have
    // to match, as in KvDbConeRes with KvRfCone.
    template <class Res, class Kind> Res* make(const KvDbFullSubentPath& face) {
        auto* geom = new Kind;
        // The fixture owns the geometry object, so it stays alive for as long as the test uses the
        // returned resolver.
        mGeoms.emplace_back(geom);
        const DbRef__KvDbEntity entity(face.objectIds()[0]);
        // EXPECT rather than ASSERT: a fatal check returns without a value, which a function
        // returning a pointer cannot do.
        EXPECT_EQ(Res::make(kvdbCurDwg(), entity, face, geom), KvMe::eOk);
        return open<Res>(geom->resolver().objectId());
    }
    std::vector<std::unique_ptr<KvRfGeom>> mGeoms;
};

// Each face kind's getter gives the face's surface, and every face answers orientation 2.
TEST_F(SolidFaceResolver, EachKindGivesItsSurfaceAndOrientationTwo) {
    // One row per surface kind. make returns the common base so that the rows can share a type,
    // and check casts back to the class that its own row made. The solid comes from a function, so
    // it is built only when the row's turn comes.
    struct Case {
        const char* name;
        std::function<KvDbObjectId()> solid;
        const char* face;
        std::function<KvDbSolSurfRes*(SolidFaceResolver&, const KvDbFullSubentPath&)> make;
        std::function<void(KvDbSolSurfRes*)> check;
    };
    const Case cases[] = {
        {"plane", [] { return korvsim::makeBoxWithHole(); }, "plane",
         [](SolidFaceResolver& f, const KvDbFullSubentPath& p) -> KvDbSolSurfRes* {
             return f.make<KvDbSolPlaneRes, KvRfPlane>(p);
         },
         [](KvDbSolSurfRes* r) {
             KvGePlane plane;
             ASSERT_EQ(static_cast<KvDbSolPlaneRes*>(r)->planeAr(plane, nullptr), KvMe::eOk);
             const KvGeVector3d n = plane.normal();
             // For a unit normal along an axis the absolute components add up to 1, whichever way
             // it points: (0, 0, -1) gives 1. A slanted one gives more, such as 0.6 + 0.8 = 1.4.
             EXPECT_NEAR(std::fabs(n.x) + std::fabs(n.y) + std::fabs(n.z), 1.0, 1e-9);
         }},
        {"cylinder", [] { return korvsim::makeBoxWithHole(); }, "cylinder",
         [](SolidFaceResolver& f, const KvDbFullSubentPath& p) -> KvDbSolSurfRes* {
             return f.make<KvDbCylinderRes, KvRfCylinder>(p);
         },
         [](KvDbSolSurfRes* r) {
             KvGeCylinder c;
             ASSERT_EQ(static_cast<KvDbCylinderRes*>(r)->getCylinder(c, nullptr), KvMe::eOk);
             EXPECT_NEAR(c.radius(), 2.0, 1e-9);
         }},
        {"torus", korvsim::makeRoundedCylinder, "torus",
         [](SolidFaceResolver& f, const KvDbFullSubentPath& p) -> KvDbSolSurfRes* {
             return f.make<KvDbTorusRes, KvRfTorus>(p);
         },
         [](KvDbSolSurfRes* r) {
             KvGeTorus t;
             ASSERT_EQ(static_cast<KvDbTorusRes*>(r)->getTorus(t, nullptr), KvMe::eOk);
             EXPECT_NEAR(t.majorRadius(), 4.0, 1e-9);
             EXPECT_NEAR(t.minorRadius(), 1.0, 1e-9);
         }},
        {"cone",
         [] {
             // The radius goes from 4 to 2 over a height of 6, so the side moves in by 2 and the
             // tangent of the half angle is 2/6, about 0.333.
             return korvsim::makeCone({0, 0, 0}, 4, 2, 6);
         },
         "cone",
         [](SolidFaceResolver& f, const KvDbFullSubentPath& p) -> KvDbSolSurfRes* {
             return f.make<KvDbConeRes, KvRfCone>(p);
         },
         [](KvDbSolSurfRes* r) {
             KvGeCone c;
             ASSERT_EQ(static_cast<KvDbConeRes*>(r)->getCone(c, nullptr), KvMe::eOk);
             // Narrowing upwards: the modeller gives the angle negative.
             EXPECT_NEAR(std::fabs(std::tan(c.halfAngle())), 2.0 / 6.0, 1e-9);
         }},
        {"sphere",
         [] {
             return korvsim::makeSphere({1, 2, 3}, 5);
         },
         "sphere",
         [](SolidFaceResolver& f, const KvDbFullSubentPath& p) -> KvDbSolSurfRes* {
             return f.make<KvDbSphereRes, KvRfSphere>(p);
         },
         [](KvDbSolSurfRes* r) {
             KvGeSphere s;
             ASSERT_EQ(static_cast<KvDbSphereRes*>(r)->getSphere(s, nullptr), KvMe::eOk);
             EXPECT_NEAR(s.radius(), 5.0, 1e-9);
             EXPECT_TRUE(s.center().isEqualTo({1, 2, 3}));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KvDbObjectId solid = c.solid();
        KvDbSolSurfRes* res = c.make(*this, path(solid, "face", c.face));
        ASSERT_NE(res, nullptr);
        EXPECT_EQ(res->isValid(nullptr), KvMe::eOk);
        c.check(res);
        // Starts at 0 so that the 2 expected below can only come from the call.
        KvRfNormOrient orientation = static_cast<KvRfNormOrient>(0);
        EXPECT_EQ(res->getNormalOrientation(orientation), KvMe::eOk);
        EXPECT_EQ(static_cast<int>(orientation), 2);
        KvGeEntity3d* g = nullptr;
        ASSERT_EQ(res->geomObject(g, nullptr), KvMe::eOk);
        // geomObject hands its result to the caller, so the test has to delete it.
        std::unique_ptr<KvGeEntity3d> owned(g);
        // getCurrentState accepts no other type, so a different one here would also stop
        // updateState.
        EXPECT_NE(dynamic_cast<KvGeExternalBoundedSurface*>(g), nullptr);
    }
}

// The loft is a case of its own: the modeller's lofting leaks inside Open CASCADE.
TEST_F(SolidFaceResolver, ANurbsFaceGivesItsSurface) {
    KvDbObjectId loft = korvsim::makeLoftedSolid();
    auto* res = make<KvDbNurbSurfRes, KvRfSplineSurf>(path(loft, "face", "spline surface"));
    ASSERT_NE(res, nullptr);
    EXPECT_EQ(res->isValid(nullptr), KvMe::eOk);
    KvGeNurbSurface s;
    ASSERT_EQ(res->getNurbsSurface(s, nullptr), KvMe::eOk);
    EXPECT_TRUE(s.isKindOf(KvGe::kNurbSurface));
    KvGePlane plane;
    // Making a plane resolver on a spline face succeeds, because make does not check the kind. The
    // mismatch shows only when the getter asks for a plane.
    auto* wrong = make<KvDbSolPlaneRes, KvRfPlane>(path(loft, "face", "spline surface"));
    EXPECT_EQ(wrong->planeAr(plane, nullptr), KvMe::eFailure);
}

TEST_F(SolidFaceResolver, AFaceOfAnotherKindGivesFailureWithTheOutputUntouched) {
    KvDbObjectId solid = korvsim::makeBoxWithHole();
    // A cone resolver on the hole's cylinder.
    auto* res = make<KvDbConeRes, KvRfCone>(path(solid, "face", "cylinder"));
    ASSERT_NE(res, nullptr);
    // A base radius of 3 and a centre at (1, 2, 3) are values the hole's cylinder of radius 2
    // would not produce, so a stray write to the output would be noticed.
    const KvGeCone before(0.25, 3.0, {1, 2, 3}, KvGeVector3d::kXAxis);
    KvGeCone cone = before;
    EXPECT_EQ(res->getCone(cone, nullptr), KvMe::eFailure);
    EXPECT_EQ(cone.baseRadius(), 3.0);
    EXPECT_TRUE(cone.baseCenter().isEqualTo({1, 2, 3}));
    // The two calls fail differently: isValid passes on the status of the library's face check,
    // while the getter's eFailure comes from the kind test in baseSurfaceOf.
    EXPECT_EQ(res->isValid(nullptr), KvMe::eWrongKind);
}

TEST_F(SolidFaceResolver, AFaceOfAnErasedSolidIsDeleted) {
    KvDbObjectId solid = korvsim::makeBoxWithHole();
    auto* res = make<KvDbCylinderRes, KvRfCylinder>(path(solid, "face", "cylinder"));
    ASSERT_EQ(open<KvDbObject>(solid)->erase(), Korv::eOk);
    // An erased target has a status of its own, distinct from the eFailure of a missing one.
    EXPECT_EQ(res->isValid(nullptr), KvMe::eTargetDeleted);
}

// The hole moves: the cylinder and the top and bottom faces change, the four sides do not.
TEST_F(SolidFaceResolver, MovingTheHoleChangesTheFacesAroundIt) {
    // The two boxes differ only in where the hole stands, so every difference found later comes
    // from moving it.
    KvDbObjectId solid = korvsim::makeBoxWithHole(5, 5);
    KvDbObjectId moved = korvsim::makeBoxWithHole(3, 5);
    std::vector<KvDbSolSurfRes*> planes;
    // Picks the planar faces out of the text listing. rfind with position 0 tests for a prefix,
    // and the face's index starts at offset 5, right after "face "; stoi stops at the first
    // character that is not a digit.
    for (const std::string& line : korvsim::subentityListing(solid))
        if (line.rfind("face ", 0) == 0 && line.find(" plane") != std::string::npos)
            planes.push_back(make<KvDbSolPlaneRes, KvRfPlane>(
                KvDbFullSubentPath(solid, {KvDb::kFaceSubentType, std::stoi(line.substr(5))})));
    // A box has four sides, a top and a bottom; the hole adds no plane.
    ASSERT_EQ(planes.size(), 6u);
    auto* hole = make<KvDbCylinderRes, KvRfCylinder>(path(solid, "face", "cylinder"));
    int changed = 0;
    // The constructor leaves the snapshots empty. Without this quiet round the first reporting one
    // would find all six planes changed, not just two.
    for (KvDbSolSurfRes* r : planes)
        ASSERT_EQ(r->updateState(changed, nullptr, 0, 1, nullptr), KvMe::eOk);
    ASSERT_EQ(hole->updateState(changed, nullptr, 0, 1, nullptr), KvMe::eOk);
    ASSERT_EQ(changed, 0); // quiet: taken, not reported

    KvDb3dSolid* from = open<KvDb3dSolid>(moved);
    KvDb3dSolid* to = open<KvDb3dSolid>(solid);
    // The body is exchanged inside the same solid, so the resolvers' target and subentity ids
    // still apply. It takes a copy, which leaves the second solid with its own body.
    ASSERT_EQ(to->setBody(from->body()->copy()), Korv::eOk);

    int count = 0;
    for (KvDbSolSurfRes* r : planes) {
        ASSERT_EQ(r->updateState(changed, nullptr, 0, 0, nullptr), KvMe::eOk);
        // Each call sets changed to 0 or 1, so the sum is the number of changed planes: the top
        // and the bottom, which carry the hole's rim, give 2 and the sides 0.
        count += changed;
    }
    EXPECT_EQ(count, 2);
    ASSERT_EQ(hole->updateState(changed, nullptr, 0, 0, nullptr), KvMe::eOk);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(hole->getState()->getChangedState(), 1);
    // The call before took over the new geometry, so with no further edit there is nothing left to
    // report.
    ASSERT_EQ(hole->updateState(changed, nullptr, 0, 0, nullptr), KvMe::eOk);
    EXPECT_EQ(changed, 0);
}

TEST_F(SolidFaceResolver, SurfaceSnapshotsAreEqualOnlyWithSurfacesTheLibraryFindsEqual) {
    KvDbObjectId solid = korvsim::makeBoxWithHole();
    auto* res = make<KvDbCylinderRes, KvRfCylinder>(path(solid, "face", "cylinder"));
    KvRfSurfState a, b;
    ASSERT_TRUE(a.hasSurface());
    EXPECT_FALSE(a.isEqual(b)); // empty surfaces
    ASSERT_EQ(res->getCurrentState(a), KvMe::eOk);
    EXPECT_FALSE(a.isEqual(b));
    // set copies the surface across, after which the two snapshots compare equal although they are
    // separate objects.
    ASSERT_EQ(b.set(a), KvMe::eOk);
    EXPECT_TRUE(a.isEqual(b));
    KvRfSurfState copy(a);
    EXPECT_TRUE(copy.isEqual(a));
    KvRfPlaneState plane;
    EXPECT_FALSE(a.isEqual(plane));
    // set refuses a snapshot of another class, which is why updateState exchanges such a snapshot
    // instead of filling it.
    EXPECT_EQ(a.set(plane), KvMe::eWrongKind);

    KvDbTapeFiler tape(KvDb::kUndoFiler);
    ASSERT_EQ(a.dwgOutFields(&tape), Korv::eOk);
    tape.rewind();
    KvRfSurfState back;
    ASSERT_EQ(back.dwgInFields(&tape, kvdbCurDwg()), Korv::eOk);
    // Ending exactly at the tape's end shows that the reader takes as many items as the writer
    // filed, so fields that follow would not be shifted.
    EXPECT_EQ(tape.readPosition(), tape.size());
    EXPECT_TRUE(back.isEqual(a));
}

// A planar face resolver of an older drawing held a plane snapshot: read from its file it holds
// a surface snapshot of the face and the solid's counter; read by an undo filer nothing changes.
TEST_F(SolidFaceResolver, AnOlderPlanarFaceIsConvertedOnReadNotOnUndo) {
    KvDbObjectId solid = korvsim::makeBoxWithHole();
    auto* res = make<KvDbSolPlaneRes, KvRfPlane>(path(solid, "face", "plane"));
    ASSERT_NE(res, nullptr);
    const uint32_t changes = res->numChanges();
    // It must not be 0, because a newly created resolver starts with 0 and the comparison after
    // the read would then prove nothing.
    ASSERT_GT(changes, 0u);
    ASSERT_EQ(res->setState(new KvRfPlaneState), KvMe::eOk);
    // Build 1 is below the 2 that both dwgInFields methods ask for. It stays set for the undo pass
    // too, showing that the filer type decides there.
    masterOfBuild(1);
    for (int type : {KvDb::kFileFiler, KvDb::kUndoFiler}) {
        SCOPED_TRACE(type);
        KvDbTapeFiler tape(type);
        ASSERT_EQ(res->dwgOutFields(&tape), Korv::eOk);
        tape.rewind();
        // Created empty from the class descriptor, so target, subentity, snapshot and counter can
        // come only from the read.
        std::unique_ptr<KvRxObject> made(KvDbSolPlaneRes::desc()->create());
        auto* back = KvDbSolPlaneRes::cast(made.get());
        ASSERT_NE(back, nullptr);
        ASSERT_EQ(back->dwgInFields(&tape), Korv::eOk);
        ASSERT_NE(back->getState(), nullptr);
        if (type == KvDb::kFileFiler) {
            EXPECT_EQ(back->getState()->isA(), KvRfSurfState::desc());
            EXPECT_EQ(back->numChanges(), changes); // fetched, not in the file
            // dwgOutFields files the counter whatever the build, but a reader of build 1 leaves
            // it. That is the one item remaining on the tape.
            EXPECT_EQ(tape.readPosition(), tape.size() - 1);
        } else {
            EXPECT_EQ(back->getState()->isA(), KvRfPlaneState::desc());
            // Here the counter was read from the tape, which is why the undo pass ends at the
            // tape's end.
            EXPECT_EQ(back->numChanges(), changes);
            EXPECT_EQ(tape.readPosition(), tape.size());
        }
    }
}

// Without the library a snapshot holds no surface and cannot take the surface filed after it:
// the read fails rather than leave the surface's items for the fields that follow.
TEST(SurfaceSnapshotWithoutLibrary, ReadingASurfaceFails) {
    korvsim::reset();
    kvwin32sim::hideLibrary("grefsolid.dll");
    KvRfSurfState empty;
    // A library already loaded by an earlier test cannot be hidden any more, so the outcome
    // depends on the order of tests. The hiding is taken back before skipping.
    if (empty.hasSurface()) {
        kvwin32sim::hideLibrary("grefsolid.dll", false);
        GTEST_SKIP() << "the library was loaded before in this process";
    }
    KvDbTapeFiler tape;
    // Puts together by hand what a snapshot with a surface files, the base part and then the
    // surface, because this empty one would write the base part alone.
    ASSERT_EQ(empty.KvRfStateObj::dwgOutFields(&tape), Korv::eOk);
    KvRfDwgIO io(&tape);
    ASSERT_EQ(KvGeFileIO::outFields(&io, KvGeExternalBoundedSurface("face bytes")), 0);
    tape.rewind();
    KvRfSurfState back;
    // The snapshot's failure is a KvMe status passed through a Korv return type, so the expected
    // value is cast to match.
    EXPECT_EQ(back.dwgInFields(&tape, kvdbCurDwg()),
              static_cast<Korv::ErrorStatus>(KvMe::eFailure));
    // Written without surface, it writes the base part alone.
    KvDbTapeFiler out;
    ASSERT_EQ(empty.dwgOutFields(&out), Korv::eOk);
    EXPECT_EQ(out.size(), 1u);
    // Undoes the hiding, so that later tests in this process can load the library.
    kvwin32sim::hideLibrary("grefsolid.dll", false);
}

} // namespace
