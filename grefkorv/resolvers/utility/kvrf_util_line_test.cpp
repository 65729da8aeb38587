// References made through the engine front on real host lines, by the pick protocol of lines
// and the line resolver.
#include "kvgref_main.h"
#include "kvrf_util_imp.h"

#include "korvsim.h"
#include "kvdb.h"
#include "kvdb_line_res.h"
#include "kvgeline.h"
#include "kvgref_editor_reactor.h"
#include "kvmegeomprotocols.h"
#include "kvmeservice.h"
#include "kvmesim.h"
#include "kvrf_xcurve_imp.h"
#include "kvrf_xgeom_imp.h"
#include "kvrf_xline_imp.h"
#include "kvrf_xpick_line.h"
#include "kvrf_xutil_imp.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The pick protocol of lines, keeping the resolvers it made.
class RecordingLinePick : public KvRfXPickLine {
public:
    // Object ids are kept instead of pointers, so a test can still ask whether a resolver was
    // erased after its reference is gone. The vector is mutable because setRef is const.
    mutable std::vector<KvDbObjectId> made;
    // The base class does the real work and its status is returned unchanged, so recording does
    // not alter what callers see. The check comes after the call because geom is an output, and it
    // looks at geom itself, not at the status.
    KvMe::Status setRef(const KvRfPickObj& pick, KvRfRefType& type,
                        KvRfGeom*& geom) const override {
        KvMe::Status st = KvRfXPickLine::setRef(pick, type, geom);
        if (geom && geom->isBound())
            made.push_back(geom->resolver().objectId());
        return st;
    }
};

// The protocol objects are members of the fixture while the class descriptors they are attached to
// are global, so TearDown has to detach each one before the members are destroyed.
class LineRefMaking : public ::testing::Test {
protected:
    // Order matters: the simulators are reset first, then the classes are registered and the
    // hierarchy built, and only then are protocols attached to the descriptors.
    void SetUp() override {
        korvsim::reset();
        kvmesim::reset();
        kvgref::registerClasses();
        initKvMeClasses(kKvGrefClassGroup);
        kvrxBuildClassHierarchy();
        // An object handed back by addX is deleted here; where there is none, delete on null does
        // nothing.
        delete KvDbGeomRes::desc()->addX(KvRfXGeom::desc(), &mXGeom);
        delete KvDbCurveRes::desc()->addX(KvRfXCurve::desc(), &mXCurve);
        delete KvDbLineRes::desc()->addX(KvRfXLine::desc(), &mXLine);
        // This one hangs on the entity class KvDbLine, not on a resolver class, so picks on host
        // lines reach the recording protocol.
        delete KvDbLine::desc()->addX(KvRfXPick::desc(), &mXPick);
        delete RfUtilImp::desc()->addX(KvRfXUtil::desc(), &mXUtil);
        ASSERT_NE(KvMeService::service()->serviceRegistry()->registerService(
                      kKvGrefServiceName, nullptr, 0, "grefkorv", "1", &mEditor, nullptr, nullptr,
                      nullptr, ""),
                  nullptr);
        RfUtil::setUtils(&mUtil);
        transactions()->openTransaction();
    }
    void TearDown() override {
        transactions()->closeTransaction();
        RfUtil::setUtils(nullptr);
        // The results of delX are not deleted, unlike those of addX in SetUp, because these
        // objects are fixture members.
        KvDbGeomRes::desc()->delX(KvRfXGeom::desc());
        KvDbCurveRes::desc()->delX(KvRfXCurve::desc());
        KvDbLineRes::desc()->delX(KvRfXLine::desc());
        KvDbLine::desc()->delX(KvRfXPick::desc());
        RfUtilImp::desc()->delX(KvRfXUtil::desc());
        delete KvMeService::service()->serviceRegistry()->removeService(kKvGrefServiceName);
        std::string why;
        // The balance is checked once the transaction is closed and the protocols are detached.
        // EXPECT lets the last reset run even when the check fails.
        EXPECT_TRUE(korvsim::dbLedgerBalanced(&why)) << why;
        kvmesim::reset();
    }
    static KvMeTransactionMgr* transactions() { return KvMeService::service()->transactionMgr(); }
    static KvRfPickObj pickOn(KvDbObjectId entity, KvRfRefType type = kRfAny, int snap = 0) {
        KvRfPickObj pick;
        pick.entity() = DbRef(entity);
        pick.setRefType(type);
        pick.setSnapKind(snap);
        return pick;
    }

    KvRfXGeomImp mXGeom;
    KvRfXCurveImp mXCurve;
    KvRfXLineImp mXLine;
    RecordingLinePick mXPick;
    KvRfXUtilImp mXUtil;
    RfUtilImp mUtil;
    KvGrefEditorReactor mEditor;
};

TEST_F(LineRefMaking, ALineReferenceOnAHostLineThroughTheFront) {
    const KvDbObjectId id = korvsim::makeLine({0, 0, 0}, {2, 0, 0});
    KvRfPickObj pick = pickOn(id, kRfLine);
    KvRfLine* line = nullptr;
    ASSERT_EQ(RfUtil::makeLineRef(pick, line), KvMe::eOk);
    std::unique_ptr<KvRfLine> owned(line);
    ASSERT_EQ(line->isA(), KvRfLine::desc());
    ASSERT_NE(KvDbLineRes::cast(line->resolver().object()), nullptr);
    KvGePoint3d start;
    KvGePoint3d end;
    ASSERT_EQ(line->endPoints(start, end, nullptr), KvMe::eOk);
    EXPECT_EQ(start, KvGePoint3d(0, 0, 0));
    EXPECT_EQ(end, KvGePoint3d(2, 0, 0));
    EXPECT_EQ(line->isValid(nullptr), KvMe::eOk);

    // Erased, the reference's resolver is gone from the drawing.
    const KvDbObjectId res = line->resolver().objectId();
    // The id was copied beforehand so that it can be queried after the erase. The C++ object
    // itself stays with owned, which deletes it at the end of the test.
    ASSERT_EQ(line->erase(), KvMe::eOk);
    EXPECT_TRUE(res.isErased());
}

TEST_F(LineRefMaking, ALineThroughPointsOfTwoHostLines) {
    const KvDbObjectId first = korvsim::makeLine({0, 0, 0}, {2, 0, 0});
    const KvDbObjectId second = korvsim::makeLine({0, 1, 0}, {2, 1, 0});
    KvRfPickObj a = pickOn(first, kRfAny, 1);  // the start point
    KvRfPickObj b = pickOn(second, kRfAny, 2); // the end point
    KvRfLine* line = nullptr;
    // Each pick becomes one part of the result, in argument order: snap 1 on the first line gives
    // point type 0, snap 2 on the second gives point type 1.
    ASSERT_EQ(RfUtil::makeLineRef(a, b, line), KvMe::eOk);
    std::unique_ptr<KvRfLine> owned(line);
    ASSERT_EQ(line->isA(), KvRfLinePtPt::desc());
    ASSERT_EQ(line->numParts(), 2);
    const auto* p1 = static_cast<const KvRfPointLine*>(line->part(0));
    const auto* p2 = static_cast<const KvRfPointLine*>(line->part(1));
    ASSERT_EQ(p1->isA(), KvRfPointLine::desc());
    EXPECT_EQ(p1->pointType(), 0);
    EXPECT_EQ(p2->pointType(), 1);
    // The point part is itself built on a line reference, and it is that inner part which holds
    // the resolver.
    EXPECT_EQ(p1->part(0)->resolver().objectId().objectClass(), KvDbLineRes::desc());
    // The caller's picks keep the type they came with, although more specific references were made
    // from them.
    EXPECT_EQ(a.refType(), kRfAny);
    EXPECT_EQ(b.refType(), kRfAny);
}

TEST_F(LineRefMaking, APlaneFromAHostLineIsNotBuiltAndLeavesNoResolver) {
    const KvDbObjectId id = korvsim::makeLine({0, 0, 0}, {2, 0, 0});
    KvRfPickObj pick = pickOn(id, kRfLine);
    KvRfPlane* plane = nullptr;
    EXPECT_EQ(RfUtil::makePlaneRef(pick, plane), KvMe::eNotBuilt);
    EXPECT_EQ(plane, nullptr);
    // Every line made on the way (the line protocol answers a line whatever is asked) was
    // erased again.
    ASSERT_FALSE(mXPick.made.empty());
    // On an empty list this loop would pass without checking anything, hence the assertion before
    // it.
    for (const KvDbObjectId& res : mXPick.made)
        EXPECT_TRUE(res.isErased());
}

TEST_F(LineRefMaking, ARetargetedCopyOfAHostLineReference) {
    korvsim::makeBlock("PART");
    const KvDbObjectId inner = korvsim::makeLine({0, 0, 0}, {1, 0, 0}, "PART");
    const KvDbObjectId insert = korvsim::makeBlockReference("PART", {5, 0, 0});
    KvRfPickObj pick = pickOn(inner, kRfLine);
    KvRfLine* line = nullptr;
    ASSERT_EQ(RfUtil::makeLineRef(pick, line), KvMe::eOk);
    std::unique_ptr<KvRfLine> owned(line);

    KvDbObjectIdArray ids;
    // The path runs from the outside in: the block reference first, then the line inside the
    // block.
    ids.append(insert);
    ids.append(inner);
    KvDbFullSubentPath path(ids, KvDbSubentId());
    KvRfGeom* moved = nullptr;
    ASSERT_EQ(RfUtil::retargetRef(line, &path, 1, moved), KvMe::eOk);
    std::unique_ptr<KvRfGeom> ownedMoved(moved);
    ASSERT_EQ(moved->isA(), KvRfLine::desc());
    // The copy has a resolver of its own, so the two references can give different points for the
    // same inner line.
    EXPECT_NE(moved->resolver(), line->resolver());
    KvGePoint3d start;
    KvGePoint3d end;
    ASSERT_EQ(static_cast<KvRfLine*>(moved)->endPoints(start, end, nullptr), KvMe::eOk);
    // The insertion at x = 5 shifts the line's own 0 and 1 to 5 and 6.
    EXPECT_EQ(start, KvGePoint3d(5, 0, 0)) << "seen through the block reference";
    EXPECT_EQ(end, KvGePoint3d(6, 0, 0));
    // The same variables are filled again, this time from the original, which still answers in the
    // coordinates of the block.
    ASSERT_EQ(line->endPoints(start, end, nullptr), KvMe::eOk);
    EXPECT_EQ(start, KvGePoint3d(0, 0, 0)) << "the original stays where it was";
}

} // namespace
