/*
 * Checks the resolvers' shared operations against a simulated host, in two groups. The first hands
 * open entity pointers and plain geometry to the helpers, and its fixture closes the entities it
 * opened. The second goes through object references inside a transaction, which closes what the
 * references opened, so erasing an object for a test case happens in a transaction of its own.
 * Both fixtures end by checking that no object stays open and that the database ledger balances,
 * so a helper that leaves something open fails its test even when its results are right.
 */
#include "kvrf_res_util.h"

#include "korvsim.h"
#include "kvbr.h"
#include "kvmeadjuster.h"
#include "kvmegeom.h"
#include "kvmeresobject.h"
#include "kvmeservice.h"
#include "kvmesim.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace res_util_test {

// The smallest resolver a reference binds to.
class ResUtilTestRes : public KvDbResObject {
public:
    KVDB_DECLARE_MEMBERS(ResUtilTestRes);
};

// The unary plus turns the captureless lambda into a plain function pointer that makes new
// instances.
KVDB_DEFINE_MEMBERS(
    ResUtilTestRes, KvDbResObject, "KVRESUTILTESTRES",
    +[]() -> KvRxObject* { return new ResUtilTestRes; })

} // namespace res_util_test

namespace {

using res_util_test::ResUtilTestRes;

// For tests that work on bare pointers. There is no transaction here, so whatever a test opens has
// to go through open() to be closed at the end.
class ResUtil : public ::testing::Test {
protected:
    void SetUp() override {
        korvsim::reset();
        korvsim::setSearchPath({KV_BIN_DIR});
    }
    // The entities are closed before the check for open objects, which would otherwise report
    // them. The ledger puts its reason into why, which is printed when the check fails.
    void TearDown() override {
        for (KvDbEntity* e : opened)
            e->close();
        EXPECT_TRUE(korvsim::openObjects().empty());
        std::string why;
        EXPECT_TRUE(korvsim::dbLedgerBalanced(&why)) << why;
    }
    // Gives null when the open fails, after recording a test failure; the fatal ASSERT macros
    // cannot be used because the function returns a value. A successful open is noted for
    // TearDown, so callers must not close the entity themselves.
    KvDbEntity* open(KvDbObjectId id) {
        KvDbEntity* e = nullptr;
        EXPECT_EQ(kvdbOpenObject(e, id, KvDb::kForRead), Korv::eOk);
        if (e)
            opened.push_back(e);
        return e;
    }
    std::vector<KvDbEntity*> opened;
};

// A solid, a region and a body have a counter to give; a line stands for the other classes. The
// fresh body is the telling case: its valid count is 0, so only the status separates it from the
// refusals, which also leave 0.
TEST_F(ResUtil, ChangeCountersOfSolidsBodiesAndRegionsOnly) {
    KvDbEntity* box = open(korvsim::makeBox({0, 0, 0}, 1, 2, 3));
    KvDbEntity* region = open(korvsim::makeFlatRegion({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}));
    KvDbEntity* body = open(korvsim::makeBody());
    KvDbEntity* line = open(korvsim::makeLine({0, 0, 0}, {1, 0, 0}));
    // The count is set to 99 again before each call that should give 0, so that a 0 cannot be left
    // over from the call before.
    unsigned long count = 99;
    ASSERT_EQ(KvRfResUtil::getNumChanges(box, count), KvMe::eOk);
    EXPECT_EQ(count, KvDb3dSolid::cast(box)->numChanges());
    EXPECT_GT(count, 0u);
    ASSERT_EQ(KvRfResUtil::getNumChanges(region, count), KvMe::eOk);
    EXPECT_EQ(count, KvDbRegion::cast(region)->numChanges());
    count = 99;
    ASSERT_EQ(KvRfResUtil::getNumChanges(body, count), KvMe::eOk);
    EXPECT_EQ(count, 0u);
    count = 99;
    EXPECT_EQ(KvRfResUtil::getNumChanges(line, count), KvMe::eWrongKind);
    EXPECT_EQ(count, 0u);
    count = 99;
    EXPECT_EQ(KvRfResUtil::getNumChanges(nullptr, count), KvMe::eWrongKind);
    EXPECT_EQ(count, 0u);
}

TEST_F(ResUtil, SubentitiesOfASolid) {
    KvDbEntity* box = open(korvsim::makeBox({0, 0, 0}, 1, 2, 3));
    KvDbEntity* line = open(korvsim::makeLine({0, 0, 0}, {1, 0, 0}));
    // An id pairs a subentity type with an index counted from 1. A box has six faces, so face 99
    // names nothing and must give the failure for a missing subentity, not the one for a wrong
    // class.
    const KvDbSubentId face(KvDb::kFaceSubentType, 1), edge(KvDb::kEdgeSubentType, 1),
        none(KvDb::kFaceSubentType, 99);

    // The variable's own address serves as a non-null marker and is never dereferenced. With a
    // null start, a helper that failed without touching the output would still seem to have
    // cleared it.
    ENTITY* m = reinterpret_cast<ENTITY*>(&m);
    ASSERT_EQ(KvRfResUtil::getInternalSubentPtr(box, face, m), KvMe::eOk);
    EXPECT_EQ(m, KvDb3dSolid::cast(box)->internalSubentPtr(face));
    EXPECT_NE(m, nullptr);
    EXPECT_EQ(KvRfResUtil::getInternalSubentPtr(box, none, m), KvMe::eFailure);
    EXPECT_EQ(m, nullptr);
    m = reinterpret_cast<ENTITY*>(&m);
    EXPECT_EQ(KvRfResUtil::getInternalSubentPtr(line, face, m), KvMe::eWrongKind);
    EXPECT_EQ(m, nullptr);
    EXPECT_EQ(KvRfResUtil::getInternalSubentPtr(nullptr, face, m), KvMe::eWrongKind);

    KvDbEntity* sub = nullptr;
    ASSERT_EQ(KvRfResUtil::getSubentPtr(box, edge, sub), KvMe::eOk);
    // The helper hands over a new entity, so ownership is taken before sub is used again: the next
    // call overwrites sub with null and the only pointer would be lost. The entity is deleted and
    // not closed, so it does not go into opened.
    std::unique_ptr<KvDbEntity> owned(sub);
    EXPECT_NE(KvDbLine::cast(sub), nullptr) << "a straight edge comes as a line";
    EXPECT_EQ(KvRfResUtil::getSubentPtr(box, none, sub), KvMe::eFailure);
    EXPECT_EQ(sub, nullptr);
    EXPECT_EQ(KvRfResUtil::getSubentPtr(line, edge, sub), KvMe::eWrongKind);
    EXPECT_EQ(sub, nullptr);
}

TEST_F(ResUtil, HostEllipseAsAnEllipticalArc) {
    // The major axis (0, 4, 0) has length 4, which is the major radius, and the ratio 0.5 makes
    // the minor radius 4 x 0.5 = 2. The normal (0, 0, 1) crossed with the direction (0, 1, 0)
    // gives the minor axis (-1, 0, 0); the opposite order would give (1, 0, 0). The angles pass
    // through unchanged.
    KvDbEllipse ellipse({1, 2, 3}, {0, 0, 1}, {0, 4, 0}, 0.5, 0.25, 3.0);
    KvGeEllipArc3d arc;
    ASSERT_EQ(KvRfResUtil::convertKvDbEllipseToKvGe(&ellipse, arc), KvMe::eOk);
    EXPECT_EQ(arc.center(), KvGePoint3d(1, 2, 3));
    EXPECT_DOUBLE_EQ(arc.majorRadius(), 4);
    EXPECT_DOUBLE_EQ(arc.minorRadius(), 2);
    EXPECT_TRUE(arc.majorAxis().isEqualTo({0, 1, 0}));
    EXPECT_TRUE(arc.minorAxis().isEqualTo({-1, 0, 0})) << "normal x major axis";
    EXPECT_EQ(arc.startAng(), 0.25);
    EXPECT_EQ(arc.endAng(), 3.0);
    EXPECT_EQ(KvRfResUtil::convertKvDbEllipseToKvGe(nullptr, arc), KvMe::eWrongKind);
}

TEST_F(ResUtil, HostSplineAsANonPeriodicNurbsCurve) {
    const std::vector<KvGePoint3d> points = {{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}};
    // Seven knots fit four control points of degree 2, since 4 + 2 + 1 = 7. They are expected back
    // unchanged, as are the points: making the curve non-periodic must not alter its data.
    const std::vector<double> knots = {0, 1, 2, 3, 4, 5, 6};
    KvDbSpline periodic;
    ASSERT_EQ(periodic.setNurbsData(2, false, true, true, points, knots, {}), Korv::eOk);
    KvGeNurbCurve3d curve;
    ASSERT_EQ(KvRfResUtil::convertKvDbSplineToKvGe(&periodic, curve), KvMe::eOk);
    EXPECT_FALSE(curve.isPeriodic());
    EXPECT_EQ(curve.degree(), 2);
    EXPECT_EQ(curve.knots().asVector(), knots);
    EXPECT_EQ(curve.knots().tolerance(), 1e-9);
    EXPECT_EQ(curve.controlPoints(), points);
    EXPECT_FALSE(curve.isRational());

    KvDbSpline rational;
    // Eight knots go with degree 3, since 4 + 3 + 1 = 8, and each of the four points has a weight.
    // The same curve object is filled a second time, so the conversion has to replace the degree 2
    // data completely.
    ASSERT_EQ(rational.setNurbsData(3, true, false, false, points, {0, 0, 0, 0, 1, 1, 1, 1},
                                    {1, 0.5, 0.5, 1}),
              Korv::eOk);
    ASSERT_EQ(KvRfResUtil::convertKvDbSplineToKvGe(&rational, curve), KvMe::eOk);
    EXPECT_EQ(curve.weights(), (std::vector<double>{1, 0.5, 0.5, 1}));
    EXPECT_TRUE(curve.isValid());
    EXPECT_EQ(KvRfResUtil::convertKvDbSplineToKvGe(nullptr, curve), KvMe::eWrongKind);
}

// Takes two ways to each edge of a cylinder of radius 2 and height 5: the type of the new curve
// must agree with whether the arc conversion accepts the edge.
TEST_F(ResUtil, ModellerEdgesThroughTheSolidReferenceLibrary) {
    KvDbEntity* cyl = open(korvsim::makeCylinder({0, 0, 0}, 2, 5));
    const auto* solid = KvDb3dSolid::cast(cyl);
    const int edges = solid->body()->numEdges();
    int circles = 0, others = 0;
    // Subentity indices count from 1, so the loop includes the edge count itself.
    for (int i = 1; i <= edges; ++i) {
        ENTITY* edge = solid->internalSubentPtr({KvDb::kEdgeSubentType, i});
        ASSERT_NE(edge, nullptr);
        KvGeCircArc3d arc;
        // The curve is a new object that belongs to the caller. The unique_ptr deletes it at the
        // end of each pass, also when an assertion leaves the test early.
        std::unique_ptr<KvGeEntity3d> curve(KvRfResUtil::getGeExternalCurve(edge, interval()));
        ASSERT_NE(curve, nullptr);
        if (KvRfResUtil::convertAcisArcEdgeToKvGe(edge, arc) == KvMe::eOk) {
            ++circles;
            EXPECT_NEAR(arc.radius(), 2, 1e-9);
            EXPECT_EQ(curve->type(), KvGe::kCircArc3d);
        } else {
            ++others;
            EXPECT_NE(curve->type(), KvGe::kCircArc3d);
        }
    }
    EXPECT_EQ(circles, 2) << "the top and the bottom";
    EXPECT_GE(others, 1) << "the seam";
    KvGeEllipArc3d ell;
    KvGeNurbCurve3d nurbs;
    KvGeCircArc3d arc;
    // A missing library or entry would give eFailure, so eWrongKind for a null edge also shows
    // that the call got through to the library.
    EXPECT_EQ(KvRfResUtil::convertAcisArcEdgeToKvGe(nullptr, arc), KvMe::eWrongKind);
    EXPECT_EQ(KvRfResUtil::convertAcisEllipseEdgeToKvGe(nullptr, ell), KvMe::eWrongKind);
    EXPECT_EQ(KvRfResUtil::convertAcisSplineEdgeToKvGe(nullptr, nurbs), KvMe::eWrongKind);
    EXPECT_EQ(KvRfResUtil::getGeExternalCurve(nullptr, interval()), nullptr);
}

// The forms on references, inside a transaction that closes what they open.
class ResUtilRefs : public ::testing::Test {
protected:
    // The transaction has to be open before a test uses a reference, since it is what closes the
    // objects afterwards. It is opened after both resets so that it belongs to the state the test
    // runs in.
    void SetUp() override {
        korvsim::reset();
        korvsim::setSearchPath({KV_BIN_DIR});
        kvmesim::reset();
        ASSERT_EQ(transactions()->openTransaction(), KvMe::eOk);
    }
    // Closing the transaction comes first because it closes what the references opened; checking
    // for open objects earlier would fail even after a correct test.
    void TearDown() override {
        transactions()->closeTransaction();
        EXPECT_TRUE(korvsim::openObjects().empty());
        std::string why;
        EXPECT_TRUE(korvsim::dbLedgerBalanced(&why)) << why;
        kvmesim::reset();
    }
    static KvMeTransactionMgr* transactions() { return KvMeService::service()->transactionMgr(); }
    // Erases (or unerases) the object in a transaction of its own, so that a later open sees
    // the erase state without the toggle.
    static void setErased(KvDbObjectId id, bool erased) {
        // The test's own transaction ends here and a new one is open on return, so pointers taken
        // before the call are closed by then and have to be fetched again from their references. A
        // failing ASSERT leaves only this helper, with a transaction still open for TearDown to
        // close.
        transactions()->closeTransaction();
        transactions()->openTransaction();
        KvDbObject* obj = DbRef(id).object();
        ASSERT_NE(obj, nullptr);
        ASSERT_EQ(obj->assertWriteEnabled(false, true), Korv::eOk);
        ASSERT_EQ(obj->erase(erased), Korv::eOk);
        transactions()->closeTransaction();
        transactions()->openTransaction();
    }
    // Makes an adjuster over two nested inserts, given from the inner one outwards. The drawing
    // keeps the object, so it is not deleted here. The ids are not checked, which lets tests build
    // paths that give no transform.
    static KvDbObjectId addAdjuster(KvDbObjectId inner, KvDbObjectId outer) {
        auto* adj = new KvRfInsAdjuster;
        KvDbObjectIdArray path;
        path.append(inner);
        path.append(outer);
        adj->setInserts(path);
        EXPECT_EQ(adj->addToDatabase(0), adj);
        return adj->objectId();
    }
};

TEST_F(ResUtilRefs, EntityPointerByEraseState) {
    const KvDbObjectId live = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    const KvDbObjectId erased = korvsim::makeLine({0, 0, 0}, {2, 0, 0});
    const KvDbObjectId unerased = korvsim::makeLine({0, 0, 0}, {3, 0, 0});
    // The adjuster serves as a drawing object that is not an entity. Its path of two lines does
    // not matter, since no transform is asked of it.
    const KvDbObjectId notEntity = addAdjuster(live, live);
    setErased(erased, true);
    setErased(unerased, true);
    // Unerased in this transaction: the toggle still counts as a deleted target.
    KvDbObject* back = DbRef(unerased).object();
    // This has to come after the last setErased call. That helper closes the running transaction,
    // so the toggle would be over and the line would count as live.
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->assertWriteEnabled(false, true), Korv::eOk);
    ASSERT_EQ(back->erase(false), Korv::eOk);

    const struct {
        const char* what;
        KvDbObjectId id;
        KvMe::Status status;
        bool pointer;
    } cases[] = {
        {"live", live, KvMe::eOk, true},
        {"erased", erased, KvMe::eTargetDeleted, true},
        {"unerased in this open", unerased, KvMe::eTargetDeleted, true},
        {"null", KvDbObjectId(), KvMe::eFailure, false},
        {"not an entity", notEntity, KvMe::eFailure, false},
    };
    for (const auto& c : cases) {
        // The marker is set anew for each row, so the null expected in the last two rows must be
        // written by the helper. In the deleted rows the pointer has to be real, which the id
        // check below confirms.
        KvDbEntity* ent = reinterpret_cast<KvDbEntity*>(&ent);
        EXPECT_EQ(KvRfResUtil::getEntityPtr(DbRef__KvDbEntity(c.id), ent), c.status) << c.what;
        EXPECT_EQ(ent != nullptr, c.pointer) << c.what;
        if (ent) {
            EXPECT_EQ(ent->objectId(), c.id) << c.what;
        }
    }
}

TEST_F(ResUtilRefs, AdjusterTransformsAndTheirChecks) {
    korvsim::makeLine({0, 0, 0}, {1, 0, 0}, "INNER");
    // INNER is inserted into OUTER at x = 5, and this insert is the inner step of each path below.
    // The inserts of OUTER differ: one doubles and turns, which stays uniform, and one stretches x
    // alone, which must be refused.
    const KvDbObjectId inner = korvsim::makeBlockReference("INNER", {5, 0, 0}, KvGeScale3d(), 0.0,
                                                           KvGeVector3d::kZAxis, "OUTER");
    const KvDbObjectId outer =
        korvsim::makeBlockReference("OUTER", {0, 0, 0}, KvGeScale3d(2), 1.5707963267948966);
    const KvDbObjectId stretched =
        korvsim::makeBlockReference("OUTER", {0, 0, 0}, KvGeScale3d(2, 1, 1));
    const KvDbObjectId gone = korvsim::makeBlockReference("OUTER", {1, 1, 0});
    const KvDbObjectId placed = addAdjuster(inner, outer);
    const KvDbObjectId skewed = addAdjuster(inner, stretched);
    const KvDbObjectId broken = addAdjuster(inner, gone);
    const KvDbObjectId erasedAdj = addAdjuster(inner, outer);
    // The insert is erased only after the adjuster over it is made, so a live adjuster ends up
    // with a broken path. It fails with the same status as an erased adjuster, though for being
    // not valid.
    setErased(gone, true);
    setErased(erasedAdj, true);
    const KvDbObjectId line = korvsim::makeLine({0, 0, 0}, {1, 0, 0});

    const struct {
        const char* what;
        KvDbObjectId adjuster;
        KvMe::Status status;
    } cases[] = {
        {"placed", placed, KvMe::eOk},
        {"not uniformly scaled", skewed, KvMe::eNotSupported},
        {"an insert erased", broken, KvMe::eFailure},
        {"adjuster erased", erasedAdj, KvMe::eFailure},
        {"not an adjuster", line, KvMe::eFailure},
        {"null", KvDbObjectId(), KvMe::eFailure},
    };
    for (const auto& c : cases) {
        KvGeMatrix3d xform;
        EXPECT_EQ(KvRfResUtil::getAdjusterXform(DbRef__KvRfInsAdjuster(c.adjuster), xform),
                  c.status)
            << c.what;
    }
    KvGeMatrix3d xform;
    // The point also tells the order of the two inserts. Taken the other way round, (1, 0, 0)
    // would be doubled and turned to (0, 2, 0) and then moved to (5, 2, 0), not to (0, 12, 0).
    ASSERT_EQ(KvRfResUtil::getAdjusterXform(DbRef__KvRfInsAdjuster(placed), xform), KvMe::eOk);
    // (1, 0, 0) of INNER: (6, 0, 0) in OUTER, doubled and turned a quarter.
    EXPECT_TRUE((xform * KvGePoint3d(1, 0, 0)).isEqualTo({0, 12, 0}));
}

TEST_F(ResUtilRefs, EntityAndAdjusterTogether) {
    korvsim::makeLine({0, 0, 0}, {1, 0, 0}, "INNER");
    // The inner insert leaves points where they are, so the whole path comes to the outer shift of
    // 4 along z.
    const KvDbObjectId inner = korvsim::makeBlockReference("INNER", {0, 0, 0}, KvGeScale3d(), 0.0,
                                                           KvGeVector3d::kZAxis, "OUTER");
    const KvDbObjectId outer = korvsim::makeBlockReference("OUTER", {0, 0, 4});
    const DbRef__KvRfInsAdjuster adjuster(addAdjuster(inner, outer));
    const DbRef__KvDbEntity line(korvsim::makeLine({0, 0, 0}, {1, 0, 0}));
    const DbRef__KvDbEntity erased(korvsim::makeLine({0, 0, 0}, {2, 0, 0}));
    setErased(erased.objectId(), true);
    // No path here scales, so a transform that equals this scaling by 7 is one the helper did not
    // touch.
    const KvGeMatrix3d mark = KvGeMatrix3d::scaling(7);

    KvDbEntity* ent = nullptr;
    KvGeMatrix3d xform = mark;
    EXPECT_EQ(KvRfResUtil::isValidEntityAndAdjuster(line, ent, DbRef__KvRfInsAdjuster(), xform),
              KvMe::eOk);
    EXPECT_EQ(ent->objectId(), line.objectId());
    EXPECT_TRUE(xform.isEqualTo(mark)) << "no adjuster: the transform is left alone";

    EXPECT_EQ(KvRfResUtil::isValidEntityAndAdjuster(line, ent, adjuster, xform), KvMe::eOk);
    EXPECT_TRUE(xform.isEqualTo(KvGeMatrix3d::translation({0, 0, 4})));

    xform = mark;
    // The erased line still gives its pointer, but the adjuster is not applied: this one is valid
    // and would have replaced mark with the shift.
    EXPECT_EQ(KvRfResUtil::isValidEntityAndAdjuster(erased, ent, adjuster, xform),
              KvMe::eTargetDeleted);
    EXPECT_NE(ent, nullptr);
    EXPECT_TRUE(xform.isEqualTo(mark)) << "the target fails first";
    // At this point ent still holds the erased line from the call above, so the null has to come
    // from this call.
    EXPECT_EQ(KvRfResUtil::isValidEntityAndAdjuster(DbRef__KvDbEntity(), ent, adjuster, xform),
              KvMe::eFailure);
    EXPECT_EQ(ent, nullptr);
}

TEST_F(ResUtilRefs, CountersAndSubentitiesThroughReferences) {
    const DbRef__KvDbEntity box(korvsim::makeBox({0, 0, 0}, 1, 2, 3));
    const DbRef__KvDbEntity erasedBox(korvsim::makeBox({5, 0, 0}, 1, 1, 1));
    const DbRef__KvDbEntity line(korvsim::makeLine({0, 0, 0}, {1, 0, 0}));
    setErased(erasedBox.objectId(), true);
    const KvDbSubentId face(KvDb::kFaceSubentType, 1), edge(KvDb::kEdgeSubentType, 1);

    unsigned long count = 99;
    ASSERT_EQ(KvRfResUtil::getNumChanges(box, count), KvMe::eOk);
    EXPECT_EQ(count, KvDb3dSolid::cast(box.object())->numChanges());
    EXPECT_GT(count, 0u);
    // The counter form only needs the entity to open, so an erased box has a count, while the
    // subentity forms below give eTargetDeleted for the same reference.
    EXPECT_EQ(KvRfResUtil::getNumChanges(erasedBox, count), KvMe::eOk) << "erased still counts";
    count = 99;
    EXPECT_EQ(KvRfResUtil::getNumChanges(line, count), KvMe::eWrongKind);
    EXPECT_EQ(count, 0u);
    count = 99;
    // A reference that does not open gives eWrongKind for the counter but eFailure for the
    // subentity forms, so the two statuses cannot be read alike.
    EXPECT_EQ(KvRfResUtil::getNumChanges(DbRef__KvDbEntity(), count), KvMe::eWrongKind);
    EXPECT_EQ(count, 0u);

    ENTITY* m = nullptr;
    ASSERT_EQ(KvRfResUtil::getInternalSubentPtr(box, face, m), KvMe::eOk);
    EXPECT_EQ(m, KvDb3dSolid::cast(box.object())->internalSubentPtr(face));
    m = reinterpret_cast<ENTITY*>(&m);
    EXPECT_EQ(KvRfResUtil::getInternalSubentPtr(erasedBox, face, m), KvMe::eTargetDeleted);
    EXPECT_EQ(m, nullptr);
    EXPECT_EQ(KvRfResUtil::getInternalSubentPtr(DbRef__KvDbEntity(), face, m), KvMe::eFailure);
    EXPECT_EQ(KvRfResUtil::getInternalSubentPtr(line, face, m), KvMe::eWrongKind);

    KvDbEntity* sub = nullptr;
    ASSERT_EQ(KvRfResUtil::getSubentPtr(box, edge, sub), KvMe::eOk);
    std::unique_ptr<KvDbEntity> owned(sub);
    EXPECT_NE(KvDbLine::cast(sub), nullptr);
    EXPECT_EQ(KvRfResUtil::getSubentPtr(erasedBox, edge, sub), KvMe::eTargetDeleted);
    EXPECT_EQ(sub, nullptr);
    EXPECT_EQ(KvRfResUtil::getSubentPtr(line, edge, sub), KvMe::eWrongKind);
    EXPECT_EQ(KvRfResUtil::getSubentPtr(DbRef__KvDbEntity(), edge, sub), KvMe::eFailure);
}

TEST_F(ResUtilRefs, AddingAResolverBindsTheReferenceOrErasesItAgain) {
    KvRfGeom ref;
    // The helper settles what becomes of this raw pointer. A resolver that cannot be added is
    // deleted, but one that got into the drawing stays there, erased or not, which is why the test
    // may still use res and unbound after their calls.
    auto* res = new ResUtilTestRes;
    ASSERT_EQ(KvRfResUtil::addResolverToDatabase(kvdbCurDwg(), res, &ref), KvMe::eOk);
    const KvDbObjectId id = res->objectId();
    EXPECT_FALSE(id.isNull());
    EXPECT_EQ(ref.resolver().objectId(), id);
    EXPECT_FALSE(res->isReadEnabled()) << "closed for the caller";
    EXPECT_FALSE(id.isErased());

    // In the drawing already: refused, and left to the drawing.
    EXPECT_EQ(KvRfResUtil::addResolverToDatabase(kvdbCurDwg(), res, &ref), KvMe::eFailure);
    // Deletion on failure applies only to a resolver outside a drawing. This one was filed by the
    // first call, so the refusal must neither delete nor erase it.
    EXPECT_FALSE(id.isErased());
    EXPECT_NE(DbRef(id).object(), nullptr);

    // Binding refused: the new resolver goes again, the old binding stays.
    auto* unbound = new ResUtilTestRes;
    EXPECT_EQ(KvRfResUtil::addResolverToDatabase(kvdbCurDwg(), unbound, nullptr),
              KvMe::eInvalidInput);
    // The id shows that the resolver had entered the drawing before the binding failed, so undoing
    // the addition means erasing the object and not deleting it.
    ASSERT_FALSE(unbound->objectId().isNull());
    EXPECT_TRUE(unbound->objectId().isErased());
    EXPECT_FALSE(unbound->isReadEnabled());
    EXPECT_EQ(KvRfResUtil::addResolverToDatabase(kvdbCurDwg(), nullptr, &ref), KvMe::eFailure);
    EXPECT_EQ(ref.resolver().objectId(), id);
}

} // namespace
