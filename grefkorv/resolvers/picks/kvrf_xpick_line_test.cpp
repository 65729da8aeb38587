/*
 * Tests the line pick protocol together with the resolvers it makes, on a simulated drawing. The
 * fixture registers the classes, attaches the protocol extensions to them, registers the service
 * and keeps one transaction open through the test. The tests call the pick protocol for new
 * references, re-pointed ones and points, then read the target back through the resolver. The last
 * one goes through the block reference's own pick protocol and follows the line as the block
 * reference moves.
 */
#include "kvgref_main.h"
#include "kvrf_xpick_line.h"

#include "korvsim.h"
#include "kvdb.h"
#include "kvdb_line_res.h"
#include "kvgref_editor_reactor.h"
#include "kvgref_failing_alloc.h"
#include "kvmeadjuster.h"
#include "kvmegeomkinds.h"
#include "kvmegeomprotocol.h"
#include "kvmegeomprotocols.h"
#include "kvmeinsertpick.h"
#include "kvmeservice.h"
#include "kvmesim.h"
#include "kvrf_xcurve_imp.h"
#include "kvrf_xgeom_imp.h"
#include "kvrf_xline_imp.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Holds the extensions and the editor reactor as members, so TearDown has to take them off the
// classes and out of the service registry before the fixture is destroyed.
class LinePick : public ::testing::Test {
protected:
    void SetUp() override {
        korvsim::reset();
        kvmesim::reset();
        // The order matters: classes are registered first, then linked into the hierarchy, and
        // only then are extensions attached to their descriptors.
        kvgref::registerClasses();
        initKvMeClasses(kKvGrefClassGroup);
        kvrxBuildClassHierarchy();
        // addX returns the extension it replaces, if there was one, and that object is deleted
        // here. The new one stays a member of the fixture.
        delete KvDbGeomRes::desc()->addX(KvRfXGeom::desc(), &mXGeom);
        delete KvDbCurveRes::desc()->addX(KvRfXCurve::desc(), &mXCurve);
        delete KvDbLineRes::desc()->addX(KvRfXLine::desc(), &mXLine);
        delete KvDbLine::desc()->addX(KvRfXPick::desc(), &mXPick);
        ASSERT_NE(KvMeService::service()->serviceRegistry()->registerService(
                      kKvGrefServiceName, nullptr, 0, "grefkorv", "1", &mEditor, nullptr, nullptr,
                      nullptr, ""),
                  nullptr);
        // Stays open until TearDown, so the pointers from resolverOf can be used throughout a
        // test.
        transactions()->openTransaction();
    }
    void TearDown() override {
        // Disarms an allocation failure that a test set up but did not use, before the teardown
        // goes on.
        kvgref_test::failNextAllocation(0);
        transactions()->closeTransaction();
        // The results of delX are dropped and not deleted, because these extensions are fixture
        // members. The class descriptors outlive the test and would otherwise keep pointers to
        // destroyed objects.
        KvDbGeomRes::desc()->delX(KvRfXGeom::desc());
        KvDbCurveRes::desc()->delX(KvRfXCurve::desc());
        KvDbLineRes::desc()->delX(KvRfXLine::desc());
        KvDbLine::desc()->delX(KvRfXPick::desc());
        delete KvMeService::service()->serviceRegistry()->removeService(kKvGrefServiceName);
        std::string why;
        // Checked after the transaction has closed, so that objects it held open are no longer
        // counted.
        EXPECT_TRUE(korvsim::dbLedgerBalanced(&why)) << why;
        kvmesim::reset();
    }
    static KvMeTransactionMgr* transactions() { return KvMeService::service()->transactionMgr(); }
    // Fills in neither a path nor the block references; a test of a nested line appends those
    // itself.
    static KvRfPickObj pickOn(KvDbObjectId entity, KvRfRefType type = kRfAny) {
        KvRfPickObj pick;
        pick.entity() = DbRef(entity);
        pick.setRefType(type);
        return pick;
    }
    // The resolver the reference is bound to, held by the fixture's transaction.
    static KvDbLineRes* resolverOf(const KvRfGeom& geom) {
        return KvDbLineRes::cast(geom.resolver().object());
    }
    // The handle the drawing gives the next object.
    static uint32_t nextHandle() { return korvsim::makePoint({0, 0, 0}).handle() + 1; }

    KvRfXGeomImp mXGeom;
    KvRfXCurveImp mXCurve;
    KvRfXLineImp mXLine;
    KvRfXPickLine mXPick;
    KvGrefEditorReactor mEditor;
};

TEST_F(LinePick, APickOnALineMakesALineReferenceWhateverTheRequestedType) {
    KvDbObjectId line = korvsim::makeLine({0, 0, 0}, {2, 0, 0});
    for (int t = kRfAny; t <= kRfVector; ++t) {
        const auto requested = static_cast<KvRfRefType>(t);
        SCOPED_TRACE(t);
        KvRfRefType type = kRfTorus;
        KvRfGeom* made = nullptr;
        KvMe::Status st = mXPick.setRef(pickOn(line, requested), type, made);
        std::unique_ptr<KvRfGeom> geom(made);
        ASSERT_EQ(st, KvMe::eOk);
        EXPECT_EQ(type, kRfLine);
        ASSERT_NE(geom, nullptr);
        EXPECT_EQ(geom->isA(), KvRfLine::desc());
        KvDbLineRes* res = resolverOf(*geom);
        ASSERT_NE(res, nullptr);
        EXPECT_EQ(res->target().objectId(), line);
        EXPECT_EQ(res->database(), kvdbCurDwg());
    }
}

TEST_F(LinePick, TheOtherFormsOnALine) {
    KvDbObjectId first = korvsim::makeLine({0, 0, 0}, {2, 0, 0});
    KvDbObjectId second = korvsim::makeLine({0, 1, 0}, {2, 1, 0});
    // A line pick does not report kRfTorus, so finding it unchanged after the call shows that type
    // was not written.
    KvRfRefType type = kRfTorus;
    KvRfGeom* untouched = nullptr;
    EXPECT_EQ(mXPick.setRef(pickOn(first), pickOn(second), type, untouched), KvMe::eNotSupported);
    EXPECT_EQ(type, kRfTorus);
    EXPECT_EQ(untouched, nullptr);

    // Re-pointing binds the caller's reference to a new resolver of the new line, whatever the
    // requested type.
    KvRfGeom* made = nullptr;
    ASSERT_EQ(mXPick.setRef(pickOn(first), type, made), KvMe::eOk);
    std::unique_ptr<KvRfGeom> geom(made);
    // A copy of the old resolver reference, since re-pointing replaces the one inside geom.
    const DbRef was = geom->resolver();
    ASSERT_EQ(mXPick.setRef(pickOn(second, kRfTorus), geom.get()), KvMe::eOk);
    EXPECT_NE(geom->resolver(), was);
    EXPECT_EQ(geom->isA(), KvRfLine::desc());
    EXPECT_EQ(resolverOf(*geom)->target().objectId(), second);

    // Aimed at the one allocation of a KvRfLine that setRef makes for the new reference.
    kvgref_test::failNextAllocation(sizeof(KvRfLine));
    type = kRfAny;
    // A non-null marker that is not dereferenced: starting from null, the test could not tell
    // whether setRef had cleared made.
    made = reinterpret_cast<KvRfGeom*>(&type);
    EXPECT_EQ(mXPick.setRef(pickOn(first), type, made), KvMe::eOutOfMemory);
    EXPECT_EQ(made, nullptr);
    // type is written before the allocation, so it reads kRfLine even though no reference was
    // made.
    EXPECT_EQ(type, kRfLine);
}

TEST_F(LinePick, APointOnTheLineThePathNames) {
    korvsim::makeBlock("PART");
    KvDbObjectId line = korvsim::makeLine({1, 2, 3}, {4, 5, 6}, "PART");
    KvDbObjectId insert = korvsim::makeBlockReference("PART", {10, 0, 0});
    KvDbObjectId circle = korvsim::makeCircle({0, 0, 0}, 1.0);
    KvDbObjectIdArray nested;
    // The block reference goes first and the line last, because getPointOnEntity opens the last
    // id. The expected point is (1, 2, 3) and not (11, 2, 3): the placement of the block reference
    // is not applied.
    nested.append(insert);
    nested.append(line);
    struct Case {
        const char* name;
        KvDbFullSubentPath path;
        KvMe::Status expected;
        KvGePoint3d point;
    };
    // The value point holds before each call; the failing cases expect it back, which shows that
    // point is written only on success.
    const KvGePoint3d kept(7, 7, 7);
    const Case cases[] = {
        {"the line", KvDbFullSubentPath(line, KvDbSubentId()), KvMe::eOk, {1, 2, 3}},
        {"the line in its block", KvDbFullSubentPath(nested, KvDbSubentId()), KvMe::eOk, {1, 2, 3}},
        {"a circle", KvDbFullSubentPath(circle, KvDbSubentId()), KvMe::eWrongKind, kept},
        {"no ids", KvDbFullSubentPath(), KvMe::eFailure, kept},
        {"an id that opens nothing", KvDbFullSubentPath(KvDbObjectId(), KvDbSubentId()),
         KvMe::eFailure, kept},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KvGePoint3d point = kept;
        EXPECT_EQ(mXPick.getPointOnEntity(c.path, point), c.expected);
        EXPECT_EQ(point, c.point);
    }
}

TEST_F(LinePick, ALineInAMovedBlockReferenceIsReadThroughTheInsertProtocol) {
    korvsim::makeBlock("PART");
    KvDbObjectId line = korvsim::makeLine({1, 0, 0}, {3, 0, 0}, "PART");
    KvDbObjectId insert = korvsim::makeBlockReference("PART", {10, 0, 0});
    KvRfPickObj pick = pickOn(line, kRfCurve);
    // The picked entity is the line inside the block, and the block reference that places it
    // travels separately in inserts.
    pick.inserts().append(DbRef(insert));
    // The fixture attaches no pick extension to block references itself, so the query also checks
    // that one is in place.
    auto* xpick =
        static_cast<const KvRfXPick*>(KvDbBlockReference::desc()->queryX(KvRfXPick::desc()));
    ASSERT_NE(xpick, nullptr);
    KvRfRefType type = kRfAny;
    KvRfGeom* made = nullptr;
    ASSERT_EQ(xpick->setRef(pick, type, made), KvMe::eOk);
    std::unique_ptr<KvRfGeom> geom(made);
    EXPECT_EQ(type, kRfLine);
    ASSERT_EQ(geom->isA(), KvRfLine::desc());
    KvDbLineRes* res = resolverOf(*geom);
    ASSERT_NE(res, nullptr);

    // The engine reaches the resolver through the protocols of its classes.
    auto* xgeom = static_cast<KvRfXGeom*>(res->queryX(KvRfXGeom::desc()));
    auto* xcurve = static_cast<KvRfXCurve*>(res->queryX(KvRfXCurve::desc()));
    auto* xline = static_cast<KvRfXLine*>(res->queryX(KvRfXLine::desc()));
    // Comparing addresses shows that the extensions found are the fixture's own, including the two
    // attached to KvDbGeomRes and KvDbCurveRes rather than to KvDbLineRes.
    ASSERT_EQ(xgeom, &mXGeom);
    ASSERT_EQ(xcurve, &mXCurve);
    ASSERT_EQ(xline, &mXLine);
    KvGePoint3d s, e;
    ASSERT_EQ(xcurve->endPoints(res, s, e, nullptr), KvMe::eOk);
    // The resolver answers in the drawing's coordinates: x = 1 and x = 3 in the block, moved by
    // 10, give 11 and 13.
    EXPECT_EQ(s, KvGePoint3d(11, 0, 0));
    EXPECT_EQ(e, KvGePoint3d(13, 0, 0));
    KvGeLine3d axis;
    ASSERT_EQ(xline->lineAr(res, axis, nullptr), KvMe::eOk);
    EXPECT_TRUE(axis.isOn(KvGePoint3d(12, 0, 0)));
    // Neither 0 nor 1, so the check that follows cannot pass on a value that was not written.
    int changed = -1;
    ASSERT_EQ(xgeom->objectHasChanged(res, changed, 0, nullptr), KvMe::eOk);
    EXPECT_EQ(changed, 0) << "taken as placed";
    DbRef__KvDbEntity entity;
    int count = 0, flag = 0;
    KvDbFullSubentPath* paths = nullptr;
    ASSERT_EQ(xgeom->getEntity(res, entity, count, paths, flag), KvMe::eOk);
    // getEntity hands over an array, which therefore needs the array form of unique_ptr.
    std::unique_ptr<KvDbFullSubentPath[]> owned(paths);
    ASSERT_EQ(count, 1);
    KvDbObjectIdArray expected;
    expected.append(insert);
    expected.append(line);
    EXPECT_EQ(paths[0].objectIds(), expected);

    // The block reference moves: the line is seen where it went, as a change.
    KvDbBlockReference* moved = nullptr;
    ASSERT_EQ(kvdbOpenObject(moved, insert, KvDb::kForWrite), Korv::eOk);
    moved->setPosition({20, 0, 0});
    // Closed before the resolver is asked again, as the block reference is open for write until
    // then.
    moved->close();
    ASSERT_EQ(xgeom->objectHasChanged(res, changed, 0, nullptr), KvMe::eOk);
    EXPECT_EQ(changed, 1);
    ASSERT_EQ(xcurve->endPoints(res, s, e, nullptr), KvMe::eOk);
    // The block reference now stands at x = 20, so the start is 1 + 20 = 21; the end checked
    // further down is 3 + 20 = 23.
    EXPECT_EQ(s, KvGePoint3d(21, 0, 0));

    // And so does the engine's line reference itself.
    const auto* lineRef = static_cast<const KvRfLine*>(geom.get());
    // These calls go through the reference's own methods instead of the extensions. The cast to
    // KvRfLine rests on the isA() assertion made above.
    ASSERT_EQ(lineRef->endPoints(s, e, nullptr), KvMe::eOk);
    EXPECT_EQ(e, KvGePoint3d(23, 0, 0));
    ASSERT_EQ(lineRef->lineAr(axis, nullptr), KvMe::eOk);
    EXPECT_TRUE(axis.isOn(KvGePoint3d(22, 0, 0)));
    EXPECT_EQ(geom->isValid(nullptr), KvMe::eOk);
    ASSERT_EQ(geom->erase(), KvMe::eOk);
    // Asked of the id, which can still be queried once its object is erased.
    EXPECT_TRUE(geom->resolver().objectId().isErased());

    // A plain KvRxObject is no resolver. The extensions are called directly because a query on
    // this object would not lead to them, and they must check the class before using it.
    KvRxObject other;
    EXPECT_EQ(mXCurve.endPoints(&other, s, e, nullptr), KvMe::eWrongKind);
    EXPECT_EQ(mXLine.lineAr(&other, axis, nullptr), KvMe::eWrongKind);
}

} // namespace
