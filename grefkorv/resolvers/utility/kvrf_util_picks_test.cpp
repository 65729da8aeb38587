// Picks and highlighting of the reference-utility object: pick records from the scripted
// selection prompt and from host lists, references and markers drawn as temporary vectors.
#include "kvgref_main.h"
#include "kvrf_util_imp.h"

#include "kds.h"
#include "kds_ss.h"
#include "korvsim.h"
#include "kvdbent.h"
#include "kvdbsymtb.h"
#include "kvmegeomprotocols.h"
#include "kvmesim.h"
#include "kvrf_xutil_imp.h"
#include "kvwin32_library.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

// A reference whose entity query and display points the test sets.
class ShownRef : public KvRfLine {
public:
    KvMe::Status entityStatus = KvMe::eOk;
    int direct = 1;
    KvDbObjectId entity;
    std::vector<KvDbFullSubentPath> paths;
    std::vector<KvGePoint3d> display;
    KvMe::Status displayStatus = KvMe::eOk;
    int mode = 0;

    // Hands out its results whatever entityStatus says, so a test can make the query fail and
    // still leave highlight an array to free.
    KvMe::Status getEntity(DbRef__KvDbEntity& ent, int& count, KvDbFullSubentPath*& out,
                           int& isDirect) const override {
        ent.setObjectId(entity);
        count = static_cast<int>(paths.size());
        // Allocates at least one element, so the caller receives a real array even when count is
        // 0.
        out = new KvDbFullSubentPath[paths.empty() ? 1 : paths.size()];
        for (size_t i = 0; i < paths.size(); ++i)
            out[i] = paths[i];
        isDirect = direct;
        return entityStatus;
    }
    KvMe::Status displayRep(double, KvDbVoidPtrArray& points) const override {
        // The points are appended before displayStatus is returned; a failing status therefore
        // leaves points that the caller has to delete.
        for (const KvGePoint3d& p : display)
            points.append(new KvGePoint3d(p));
        return displayStatus;
    }
    // Reaches highlightPointSet as its mode, where 1 selects erasing in colour 0.
    int highLightType() const override { return mode; }
};

// One expected vector in the coordinates passed to the draw call.
struct Seg {
    KvGePoint3d from;
    KvGePoint3d to;
};

// The ids go outermost first with the entity last, the order in which fillPickObj builds its path.
KvDbFullSubentPath pathOf(std::initializer_list<KvDbObjectId> ids, const KvDbSubentId& subent) {
    KvDbObjectIdArray array;
    for (const KvDbObjectId& id : ids)
        array.append(id);
    return KvDbFullSubentPath(array, subent);
}

// Starts each test from reset simulators with mUtil installed behind the RfUtil front, so a test
// may call through the front or the object directly. The teardown doubles as a leak check on
// selection sets and database objects for every test in this fixture.
class UtilPicks : public ::testing::Test {
protected:
    void SetUp() override {
        korvsim::reset();
        kvmesim::reset();
        // The classes are registered and the hierarchy built before the protocol object is
        // attached to a class descriptor.
        kvgref::registerClasses();
        initKvMeClasses(kKvGrefClassGroup);
        kvrxBuildClassHierarchy();
        // addX hands back the protocol object it displaces, which is deleted here. mXUtil itself
        // is a member, so TearDown detaches it with delX and nothing may delete it.
        delete RfUtilImp::desc()->addX(KvRfXUtil::desc(), &mXUtil);
        RfUtil::setUtils(&mUtil);
    }
    void TearDown() override {
        // The front and the class descriptor both refer to members of this fixture, so they are
        // cleared before those members are destroyed.
        RfUtil::setUtils(nullptr);
        RfUtilImp::desc()->delX(KvRfXUtil::desc());
        // Fails a test whose picks left a selection set unfreed, which covers the early returns of
        // pickEntity as well.
        EXPECT_EQ(korvsim::liveSelectionSets(), 0u);
        std::string why;
        EXPECT_TRUE(korvsim::dbLedgerBalanced(&why)) << why;
        kvmesim::reset();
    }
    // Looks at viewport 2, so drawing made in another viewport does not show up here.
    static std::vector<korvsim::Vector> onScreen() { return korvsim::vectorsOnScreen(2); }
    // Compares the vectors in drawing order, so the order of the calls is part of what is tested.
    // One colour and one highlight flag are expected for the whole set.
    static void expectVectors(const std::vector<Seg>& want, int colour, int highlight,
                              const std::string& what) {
        const std::vector<korvsim::Vector> got = onScreen();
        // Stops the helper on a count mismatch, since the loop below indexes got by the length of
        // want.
        ASSERT_EQ(got.size(), want.size()) << what;
        for (size_t i = 0; i < want.size(); ++i) {
            const double w[6] = {want[i].from.x, want[i].from.y, want[i].from.z,
                                 want[i].to.x,   want[i].to.y,   want[i].to.z};
            for (int k = 0; k < 3; ++k) {
                EXPECT_NEAR(got[i].from[k], w[k], 1e-12) << what << " vector " << i;
                EXPECT_NEAR(got[i].to[k], w[3 + k], 1e-12) << what << " vector " << i;
            }
            EXPECT_EQ(got[i].colour, colour) << what;
            EXPECT_EQ(got[i].highlight, highlight) << what;
        }
    }
    static KvDbObjectId layerWithColour(const char* name, int colour, bool off = false) {
        KvDbObjectId id = korvsim::makeLayer(name, false, false, off);
        KvDbLayerTableRecord* layer = nullptr;
        EXPECT_EQ(kvdbOpenObject(layer, id, KvDb::kForWrite), Korv::eOk);
        if (layer) {
            layer->setColorIndex(static_cast<uint16_t>(colour));
            // The layer must be closed again, or the ledger check in TearDown reports it.
            layer->close();
        }
        return id;
    }

    KvRfXUtilImp mXUtil;
    RfUtilImp mUtil;
};

// Picks through the selection prompt.

TEST_F(UtilPicks, APickAtTheSelectionPromptFillsThePickRecord) {
    const KvDbObjectId line = korvsim::makeLine({0, 0, 0}, {4, 0, 0});
    const std::string h = korvsim::handleText(line);
    // The view direction (0, 0, 5) is deliberately not of unit length, so the check on viewDir
    // shows that it was normalised.
    korvsim::pushAnswers({("^S " + h + " marker=3 at=1,2,0 view=0,0,5").c_str()});
    KvRfPickObj pick;
    ASSERT_EQ(RfUtil::pickEntity(pick, "Select a line: ", kRfLine, nullptr, 7, nullptr), KvMe::eOk);
    ASSERT_EQ(korvsim::ssgets().size(), 1u);
    // Pins the exact mode string given to the host, along with the prompt text.
    EXPECT_EQ(korvsim::ssgets()[0].mode, "_+.:N:S:$");
    EXPECT_EQ(korvsim::ssgets()[0].prompts[0], "Select a line: ");
    EXPECT_EQ(pick.entity().objectId(), line);
    EXPECT_EQ(pick.refType(), kRfLine);
    EXPECT_EQ(pick.flag(), 7);
    EXPECT_EQ(pick.pickPoint(), KvGePoint3d(1, 2, 0));
    EXPECT_EQ(pick.viewDir(), KvGeVector3d(0, 0, 1));
    KvGePoint3d origin;
    KvGeVector3d x, y, z;
    // For a view along z the frame has to come out as the world axes at the world origin.
    pick.transform().getCoordSystem(origin, x, y, z);
    EXPECT_EQ(origin, KvGePoint3d::kOrigin);
    EXPECT_TRUE(z.isEqualTo(KvGeVector3d(0, 0, 1)));
    EXPECT_TRUE(x.isEqualTo(KvGeVector3d(1, 0, 0)));
    EXPECT_TRUE(y.isEqualTo(KvGeVector3d(0, 1, 0)));
    EXPECT_EQ(pick.inserts().length(), 0);
    ASSERT_EQ(pick.path().objectIds().length(), 1);
    EXPECT_EQ(pick.path().objectIds()[0], line);
    // Marker 3 is positive and so names edge 3.
    EXPECT_EQ(pick.path().subentId(), KvDbSubentId(KvDb::kEdgeSubentType, 3));

    // A pick line is a pick at the selection prompt too.
    korvsim::pushAnswers({("^P " + h + " 3,0").c_str()});
    KvRfPickObj picked;
    ASSERT_EQ(mUtil.pickEntity(picked, "Select a line: ", kRfCurve, nullptr, 0, nullptr),
              KvMe::eOk);
    EXPECT_EQ(picked.entity().objectId(), line);
    EXPECT_EQ(picked.pickPoint(), KvGePoint3d(3, 0, 0));
    // The answer names no marker; the expected path holds edge 0, the kind that marker 0 maps to.
    EXPECT_EQ(picked.path(), pathOf({line}, KvDbSubentId(KvDb::kEdgeSubentType, 0)));
}

// The line lies in INNER, and INNER is inserted in OUTER. The answer lists the references from the
// inside out, inserts keeps that order and the path reverses it. The negative marker -2 must
// become face 2.
TEST_F(UtilPicks, ANestedPickAddsItsBlockReferencesToTheInsertPath) {
    korvsim::makeBlock("INNER");
    korvsim::makeBlock("OUTER");
    const KvDbObjectId line = korvsim::makeLine({0, 0, 0}, {1, 0, 0}, "INNER");
    const KvDbObjectId inner = korvsim::makeBlockReference("INNER", {0, 0, 0}, KvGeScale3d(), 0.0,
                                                           KvGeVector3d::kZAxis, "OUTER");
    const KvDbObjectId outer = korvsim::makeBlockReference("OUTER", {5, 0, 0});
    const std::string line_ = "^S " + korvsim::handleText(line) + " " + korvsim::handleText(inner) +
                              " " + korvsim::handleText(outer) + " marker=-2 at=5.5,0,0";
    korvsim::pushAnswers({line_.c_str()});
    KvRfPickObj pick;
    ASSERT_EQ(mUtil.pickEntity(pick, "Pick: ", kRfCurve, nullptr, 0, nullptr), KvMe::eOk);
    ASSERT_EQ(pick.inserts().length(), 2);
    EXPECT_EQ(pick.inserts().at(0).objectId(), inner);
    EXPECT_EQ(pick.inserts().at(1).objectId(), outer);
    // The path runs from the outermost reference down to the entity.
    EXPECT_EQ(pick.path(), pathOf({outer, inner, line}, KvDbSubentId(KvDb::kFaceSubentType, 2)));
    EXPECT_EQ(pick.entity().objectId(), line);
}

TEST_F(UtilPicks, APromptThatDoesNotPickLeavesThePickAsItWas) {
    const KvDbObjectId line = korvsim::makeLine({0, 0, 0}, {4, 0, 0});
    korvsim::makeBlock("B");
    const KvDbObjectId insert = korvsim::makeBlockReference("B", {0, 0, 0});
    // Each answer ends in pickEntity before a selection set exists, so no name list is read.
    struct Case {
        std::string answer;
        KvMe::Status want;
    } cases[] = {
        {"^C", KvMe::eCancelled},
        {"^E", KvMe::eWrongKind},
        {"", KvMe::eWrongKind},    // Enter at a single selection is the host's error
        {"3,4", KvMe::eWrongKind}, // a typed point picks nothing
    };
    for (const Case& c : cases) {
        korvsim::pushAnswers({c.answer.c_str()});
        KvRfPickObj pick;
        // Values that differ from the request (kRfLine, flag 0) show that fillPickObj was not
        // reached, as it stores type and flag before anything else.
        pick.setRefType(kRfPlane);
        pick.setFlag(5);
        EXPECT_EQ(mUtil.pickEntity(pick, "Pick: ", kRfLine, nullptr, 0, nullptr), c.want)
            << c.answer;
        EXPECT_TRUE(pick.entity().isNull()) << c.answer;
        EXPECT_EQ(pick.refType(), kRfPlane) << c.answer;
        EXPECT_EQ(pick.flag(), 5) << c.answer;
    }
    // A block reference picked whole is no pick of geometry.
    korvsim::pushAnswers({("^S " + korvsim::handleText(insert)).c_str()});
    KvRfPickObj pick;
    // Here the host does deliver a set, and the refusal comes from fillPickObj, hence eFailure
    // where the prompts above gave eWrongKind. The entity stays null because it is stored only
    // after the check.
    EXPECT_EQ(mUtil.pickEntity(pick, "Pick: ", kRfLine, nullptr, 0, nullptr), KvMe::eFailure);
    EXPECT_TRUE(pick.entity().isNull());
    // Without the utility behind the front the list is not read, and the set is freed still.
    RfUtil::setUtils(nullptr);
    korvsim::pushAnswers({("^S " + korvsim::handleText(line)).c_str()});
    // The call is made on mUtil itself, yet it reads the list through the front, which has no
    // object now. TearDown's count of live sets confirms the freeing.
    EXPECT_EQ(mUtil.pickEntity(pick, "Pick: ", kRfLine, nullptr, 0, nullptr), KvMe::eFailure);
}

// Method 4 must deliver the point and direction but no inserts, and method 2 must deliver the
// entity and leave the point alone.
TEST_F(UtilPicks, FencesKeepThePointAndWindowsOnlyTheEntity) {
    // Picks-only prompts refuse other methods, so the host's lists are handed in directly.
    const KvDbObjectId line = korvsim::makeLine({0, 0, 0}, {4, 0, 0});
    const std::array<long, 2> name = korvsim::entityName(line);
    const double pt[3] = {2, 0, 0};
    const double view[3] = {0, 3, 4};
    // The entity name after the descriptor is a decoy: with method 1 it would be read as an
    // insert, with method 4 the walk is skipped.
    resbuf* list = kds_buildlist(KV_T_LB, KV_T_SHORT, 4, KV_T_ENAME, name.data(), KV_T_LONG,
                                 int32_t{0}, KV_T_LB, KV_T_SHORT, 0, KV_T_3DPOINT, pt, KV_T_3DPOINT,
                                 view, KV_T_LE, KV_T_ENAME, name.data(), KV_T_LE, 0);
    KvRfPickObj fence;
    ASSERT_EQ(mUtil.fillPickObj(fence, list, kRfLine, 0, nullptr, 0), KvMe::eOk);
    kds_relrb(list);
    EXPECT_EQ(fence.pickPoint(), KvGePoint3d(2, 0, 0));
    // (0, 3, 4) has length 5, so the unit direction is (0, 0.6, 0.8).
    EXPECT_TRUE(fence.viewDir().isEqualTo(KvGeVector3d(0, 0.6, 0.8)));
    EXPECT_EQ(fence.inserts().length(), 0) << "only picks carry block references";

    // The descriptor has no point in it. That would be a failure for methods 1 and 4, but method 2
    // does not look at it.
    list = kds_buildlist(KV_T_LB, KV_T_SHORT, 2, KV_T_ENAME, name.data(), KV_T_LONG, int32_t{0},
                         KV_T_LB, KV_T_SHORT, -1, KV_T_LE, KV_T_LE, 0);
    KvRfPickObj window;
    // A preset point that must survive, since a window supplies none.
    window.pickPoint() = KvGePoint3d(9, 9, 9);
    EXPECT_EQ(mUtil.fillPickObj(window, list, kRfLine, 0, nullptr, 0), KvMe::eOk);
    EXPECT_EQ(window.entity().objectId(), line);
    EXPECT_EQ(window.pickPoint(), KvGePoint3d(9, 9, 9));
    EXPECT_EQ(window.path(), pathOf({line}, KvDbSubentId(KvDb::kEdgeSubentType, 0)));
    kds_relrb(list);
}

// Host lists read item by item.

class PickLists : public UtilPicks {
protected:
    // The base setup resets the simulator, so it has to run before the entities are made. The line
    // is placed in block B to let mInsert stand as its containing reference.
    void SetUp() override {
        UtilPicks::SetUp();
        mLine = korvsim::makeLine({0, 0, 0}, {4, 0, 0}, "B");
        mInsert = korvsim::makeBlockReference("B", {0, 0, 0});
        mLineName = korvsim::entityName(mLine);
        mInsertName = korvsim::entityName(mInsert);
    }
    KvDbObjectId mLine;
    KvDbObjectId mInsert;
    // Kept as members because the list builder is given pointers into these arrays.
    std::array<long, 2> mLineName{};
    std::array<long, 2> mInsertName{};
};

// Each list breaks at one place, in the order in which fillPickObj walks it: begin, method,
// entity, marker, descriptor, point, reference name. All have to end in eFailure, whichever item
// is wrong or absent.
TEST_F(PickLists, EveryItemIsCheckedBeforeItIsUsed) {
    const double pt[3] = {1, 0, 0};
    // A name meant to match no entity; it is used once as the picked entity and once as a
    // containing reference.
    const long gone[2] = {0x7fff, 0x7fff};
    const long* line = mLineName.data();
    const long* insert = mInsertName.data();
    struct Case {
        const char* name;
        resbuf* list;
    } cases[] = {
        {"no list", nullptr},
        {"no list begin", kds_buildlist(KV_T_SHORT, 1, KV_T_ENAME, line, 0)},
        {"ends after the begin", kds_buildlist(KV_T_LB, 0)},
        {"method as text", kds_buildlist(KV_T_LB, KV_T_STR, "1", KV_T_ENAME, line, KV_T_LONG,
                                         int32_t{0}, KV_T_LE, 0)},
        {"entity as a number", kds_buildlist(KV_T_LB, KV_T_SHORT, 1, KV_T_LONG, int32_t{20},
                                             KV_T_LONG, int32_t{0}, KV_T_LE, 0)},
        {"entity of nothing", kds_buildlist(KV_T_LB, KV_T_SHORT, 2, KV_T_ENAME, gone, KV_T_LONG,
                                            int32_t{0}, KV_T_LE, 0)},
        {"a block reference", kds_buildlist(KV_T_LB, KV_T_SHORT, 2, KV_T_ENAME, insert, KV_T_LONG,
                                            int32_t{0}, KV_T_LE, 0)},
        {"marker as a real",
         kds_buildlist(KV_T_LB, KV_T_SHORT, 2, KV_T_ENAME, line, KV_T_REAL, 1.0, KV_T_LE, 0)},
        {"ends after the entity", kds_buildlist(KV_T_LB, KV_T_SHORT, 1, KV_T_ENAME, line, 0)},
        {"pick without its descriptor", kds_buildlist(KV_T_LB, KV_T_SHORT, 1, KV_T_ENAME, line,
                                                      KV_T_LONG, int32_t{0}, KV_T_LE, 0)},
        {"descriptor without a point",
         kds_buildlist(KV_T_LB, KV_T_SHORT, 1, KV_T_ENAME, line, KV_T_LONG, int32_t{0}, KV_T_LB,
                       KV_T_SHORT, 0, KV_T_STR, "1,0,0", KV_T_LE, KV_T_LE, 0)},
        {"reference name of nothing",
         kds_buildlist(KV_T_LB, KV_T_SHORT, 1, KV_T_ENAME, line, KV_T_LONG, int32_t{0}, KV_T_LB,
                       KV_T_SHORT, 0, KV_T_3DPOINT, pt, KV_T_LE, KV_T_ENAME, gone, KV_T_LE, 0)},
    };
    for (const Case& c : cases) {
        KvRfPickObj pick;
        // Run with the request kRfLine and flag 3, both of which have to be in the pick even where
        // the list is null.
        EXPECT_EQ(mUtil.fillPickObj(pick, c.list, kRfLine, 3, nullptr, 0), KvMe::eFailure)
            << c.name;
        EXPECT_EQ(pick.refType(), kRfLine) << c.name << ": the request is taken first";
        EXPECT_EQ(pick.flag(), 3) << c.name;
        kds_relrb(c.list);
    }
}

// The four lists place the same block reference differently, and each must yield exactly that one
// insert. Inside the open descriptor, two list ends are counted; after it, one. The second point
// group is skipped as four items. In the nested case the extra begin raises the count from 1 to 2,
// so the walk stops at the outer end and the trailing line name is not read.
TEST_F(PickLists, ReferencesAfterOrInsideThePointDescriptorReadAlike) {
    const double pt[3] = {1, 2, 3};
    const double dir[3] = {0, 0, -2};
    const long* line = mLineName.data();
    const long* insert = mInsertName.data();
    struct Case {
        const char* name;
        resbuf* list;
        bool direction;
    } cases[] = {
        {"inside the descriptor (the host's list)",
         kds_buildlist(KV_T_LB, KV_T_SHORT, 1, KV_T_ENAME, line, KV_T_LONG, int32_t{4}, KV_T_LB,
                       KV_T_SHORT, 0, KV_T_3DPOINT, pt, KV_T_3DPOINT, dir, KV_T_ENAME, insert,
                       KV_T_LE, KV_T_LE, 0),
         true},
        {"after the descriptor",
         kds_buildlist(KV_T_LB, KV_T_SHORT, 1, KV_T_ENAME, line, KV_T_SHORT, 4, KV_T_LB, KV_T_SHORT,
                       0, KV_T_3DPOINT, pt, KV_T_LE, KV_T_ENAME, insert, KV_T_LE, 0),
         false},
        {"after a second point group",
         kds_buildlist(KV_T_LB, KV_T_SHORT, 1, KV_T_ENAME, line, KV_T_LONG, int32_t{4}, KV_T_LB,
                       KV_T_SHORT, 0, KV_T_3DPOINT, pt, KV_T_LE, KV_T_3DPOINT, pt, KV_T_LB,
                       KV_T_3DPOINT, pt, KV_T_LE, KV_T_ENAME, insert, KV_T_LE, 0),
         false},
        {"a nested list kept open",
         kds_buildlist(KV_T_LB, KV_T_SHORT, 1, KV_T_ENAME, line, KV_T_LONG, int32_t{4}, KV_T_LB,
                       KV_T_SHORT, 0, KV_T_3DPOINT, pt, KV_T_LE, KV_T_LB, KV_T_ENAME, insert,
                       KV_T_LE, KV_T_LE, KV_T_ENAME, line, 0),
         false},
    };
    for (const Case& c : cases) {
        KvRfPickObj pick;
        ASSERT_EQ(mUtil.fillPickObj(pick, c.list, kRfLine, 0, nullptr, 0), KvMe::eOk) << c.name;
        EXPECT_EQ(pick.pickPoint(), KvGePoint3d(1, 2, 3)) << c.name;
        // The direction (0, 0, -2) is stored as (0, 0, -1). The lists without a direction leave
        // the (0, 0, 1) that a new pick holds.
        EXPECT_EQ(pick.viewDir(), c.direction ? KvGeVector3d(0, 0, -1) : KvGeVector3d(0, 0, 1))
            << c.name;
        // Two inserts here would mean that the walk ran past the outer end; none would mean that
        // it stopped too early.
        ASSERT_EQ(pick.inserts().length(), 1) << c.name << ": the walk ends with the outer list";
        EXPECT_EQ(pick.inserts().at(0).objectId(), mInsert) << c.name;
        // Marker 4 arrives once as a short item and otherwise as a long, with the same edge 4
        // expected.
        EXPECT_EQ(pick.path(), pathOf({mInsert, mLine}, KvDbSubentId(KvDb::kEdgeSubentType, 4)))
            << c.name;
        kds_relrb(c.list);
    }
}

// Needs the library hidden before it first loads in this process (ctest runs each case alone).
TEST_F(PickLists, FaceAndUnclassedTypesAskTheSolidLibrary) {
    kvwin32sim::hideLibrary("grefsolid.dll");
    kvwin32sim::clearLibraryLoads();
    // Called only to provoke a load of the library. If no load is recorded, it was already loaded
    // and hiding it has no effect, so the test is skipped after the hiding is undone.
    RfUtilImp::isExternalCurve3dALineSeg(KvGeExternalCurve3d());
    if (kvwin32sim::libraryLoads().empty()) {
        kvwin32sim::hideLibrary("grefsolid.dll", false);
        GTEST_SKIP() << "the library was loaded before in this process";
    }
    const double pt[3] = {1, 0, 0};
    // kRfAny stands for the unclassed types and the others for the surface class, including
    // kRfVector, which is grouped there. Curve types would not reach the library and would
    // succeed.
    for (KvRfRefType type : {kRfAny, kRfSurface, kRfPlane, kRfCone, kRfVector}) {
        resbuf* list = kds_buildlist(KV_T_LB, KV_T_SHORT, 1, KV_T_ENAME, mLineName.data(),
                                     KV_T_LONG, int32_t{0}, KV_T_LB, KV_T_SHORT, 0, KV_T_3DPOINT,
                                     pt, KV_T_LE, KV_T_LE, 0);
        KvRfPickObj pick;
        // The list itself is valid, so the failure can only come from selectFace, whose answer is
        // returned when it is neither 0 nor 1.
        EXPECT_EQ(mUtil.fillPickObj(pick, list, type, 0, nullptr, 1), KvMe::eFailure)
            << "type " << type << ": without the library its answer is a failure";
        kds_relrb(list);
    }
    // Undone so that later tests in the same process find the library again.
    kvwin32sim::hideLibrary("grefsolid.dll", false);
}

// Highlighting.

TEST_F(UtilPicks, HighlightingTwiceGives1001UntilTheHighlightIsTakenOff) {
    const KvDbObjectId line = korvsim::makeLine({0, 0, 0}, {4, 0, 0});
    ShownRef ref;
    ref.entity = line;
    // The path holds just the line with a default subentity, so the whole entity is highlighted.
    ref.paths = {KvDbFullSubentPath(line, KvDbSubentId())};
    const std::string shown = korvsim::handleText(line);

    ASSERT_EQ(RfUtil::highlight(ref, 1, 0.1), KvMe::eOk);
    EXPECT_EQ(korvsim::highlightedPaths(), std::vector<std::string>{shown});
    // Counted after the first highlight, so that the refused second call can be shown to draw
    // nothing.
    const size_t events = korvsim::displayEvents().size();
    EXPECT_EQ(RfUtil::highlight(ref, 1, 0.1), KvMe::eNotSupported);
    EXPECT_EQ(korvsim::displayEvents().size(), events) << "nothing is drawn the second time";
    // The refused call must neither add a second record nor remove the first.
    EXPECT_EQ(mUtil.highlightedCount(), 1);

    ASSERT_EQ(RfUtil::highlight(ref, 0, 0.1), KvMe::eOk);
    EXPECT_TRUE(korvsim::highlightedPaths().empty());
    EXPECT_EQ(mUtil.highlightedCount(), 0);
    // Highlighting works again once the record is gone. The pair of calls also leaves no record
    // behind, so the count of 0 at the end belongs to the HIGHLIGHT check.
    EXPECT_EQ(RfUtil::highlight(ref, 1, 0.1), KvMe::eOk);
    EXPECT_EQ(mUtil.highlight(ref, 0, 0.1), KvMe::eOk);

    // With HIGHLIGHT 0 nothing happens.
    korvsim::setSysVarInt("HIGHLIGHT", 0);
    const size_t before = korvsim::displayEvents().size();
    // Switched-off highlighting is reported as success, not as an error, and no record is made.
    EXPECT_EQ(mUtil.highlight(ref, 1, 0.1), KvMe::eOk);
    EXPECT_EQ(korvsim::displayEvents().size(), before);
    EXPECT_EQ(mUtil.highlightedCount(), 0);
}

// The record is the last thing highlight writes, so each failure on the way must leave the count
// where it was.
TEST_F(UtilPicks, AHighlightIsKeptOnlyOnceItWasDrawn) {
    const KvDbObjectId line = korvsim::makeLine({0, 0, 0}, {4, 0, 0});
    ShownRef erased;
    erased.entity = line;
    erased.paths = {KvDbFullSubentPath(line, KvDbSubentId())};
    KvDbLine* open = nullptr;
    // The line is erased and closed before the highlight is tried, so getEntity succeeds and the
    // refusal comes from the database call.
    ASSERT_EQ(kvdbOpenObject(open, line, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(open->erase(), Korv::eOk);
    open->close();
    EXPECT_EQ(mUtil.highlight(erased, 1, 0.1), KvMe::eFailure);
    EXPECT_EQ(mUtil.highlightedCount(), 0);

    // Display points: a draw the host refuses leaves no record, so the next try draws.
    ShownRef drawn;
    // Turns the reference from entity highlighting to display points, so the draw runs through
    // displayRep and highlightPointSet.
    drawn.direct = 0;
    drawn.display = {KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)};
    // Makes just one draw fail; the two points form a single line, so that is the whole highlight.
    korvsim::failNextDraws(1);
    EXPECT_EQ(mUtil.highlight(drawn, 1, 0.1), KvMe::eFailure);
    EXPECT_EQ(mUtil.highlightedCount(), 0);
    // A record left by the failed attempt would make this call return eNotSupported.
    EXPECT_EQ(mUtil.highlight(drawn, 1, 0.1), KvMe::eOk);
    EXPECT_EQ(onScreen().size(), 1u);
    EXPECT_EQ(mUtil.highlightedCount(), 1);

    // Failures of the reference itself come back; what it handed out is freed (the sanitizer
    // build sees the paths and points).
    ShownRef failing;
    // The query fails after handing out its paths, and its own status has to come back unchanged.
    failing.entityStatus = KvMe::eNotBuilt;
    failing.paths = {KvDbFullSubentPath(line, KvDbSubentId())};
    EXPECT_EQ(mUtil.highlight(failing, 1, 0.1), KvMe::eNotBuilt);
    failing.entityStatus = KvMe::eOk;
    failing.direct = 0;
    failing.display = {KvGePoint3d(0, 0, 0), KvGePoint3d(2, 0, 0)};
    // The second stage fails this time: displayRep has appended two points when it reports
    // eNotSupported.
    failing.displayStatus = KvMe::eNotSupported;
    EXPECT_EQ(mUtil.highlight(failing, 1, 0.1), KvMe::eNotSupported);
    // The one record still belongs to drawn; neither failure added another.
    EXPECT_EQ(mUtil.highlightedCount(), 1);
}

// The highlight is drawn while viewport 3 is current and taken off while viewport 2 is. The erase
// has to go to 3, after which CVPORT must read 2 again.
TEST_F(UtilPicks, TakingAHighlightOffClearsItInItsOwnViewport) {
    korvsim::Viewport a;
    a.number = 2;
    korvsim::Viewport b;
    b.number = 3;
    korvsim::setViewports({a, b});
    korvsim::setSysVarInt("CVPORT", 3);
    ShownRef ref;
    ref.direct = 0;
    // Mode 1 is needed here because only that mode takes vectors off by drawing over them in
    // colour 0.
    ref.mode = 1;
    ref.display = {KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)};
    ASSERT_EQ(mUtil.highlight(ref, 1, 0.1), KvMe::eOk);
    EXPECT_EQ(korvsim::vectorsOnScreen(3).size(), 1u);

    // Moves the user to another viewport between the two calls, as the recorded number would
    // otherwise equal the current one.
    korvsim::setSysVarInt("CVPORT", 2);
    ASSERT_EQ(mUtil.highlight(ref, 0, 0.1), KvMe::eOk);
    EXPECT_TRUE(korvsim::vectorsOnScreen(3).empty()) << "mode 1 erases in colour 0 where drawn";
    EXPECT_EQ(korvsim::sysVarInt("CVPORT"), 2) << "the viewport is put back";
}

// Works through the base figures and the square with absolute, percentage and default sizes around
// (1, 2, 0). The view size matters only for a PDSIZE of 0 or less.
TEST_F(UtilPicks, ThePointMarkerOfEachPdmode) {
    const KvGePoint3d p(1, 2, 0);
    // The half diagonal of the absolute cross for PDSIZE 2, where h is 1.
    const double d = 1.4285714285714286;
    const double sr = 0.8509035245341184;        // sin 45 (radians)
    const double sq = 0.8509035245341184 * 0.58; // the relative square's half side, h = 1
    // Some cases traced: mode 2 with size 0 in a view of 10 has size 0.5 and h 0.25, so x runs
    // from 0.75 to 1.25. Mode 3 with -10 in a view of 20 has size 2 and h 1. Mode 4 with 0 in a
    // view of 40 also has h 1, and the tick is half of it, up to y 2.5. Mode 96 is the dot and the
    // square, five vectors.
    struct Case {
        int pdmode;
        double pdsize;
        double viewsize;
        std::vector<Seg> want;
    } cases[] = {
        {0, 2, 10, {{p, p}}},
        {1, 2, 10, {}},
        {2, 2, 10, {{{-1, 2, 0}, {3, 2, 0}}, {{1, 0, 0}, {1, 4, 0}}}},
        {2, 0, 10, {{{0.75, 2, 0}, {1.25, 2, 0}}, {{1, 1.75, 0}, {1, 2.25, 0}}}},
        {34, 0, 10, {{{0.75, 2, 0}, {1.25, 2, 0}}, {{1, 1.75, 0}, {1, 2.25, 0}}}},
        {3,
         2,
         10,
         {{{1 - d, 2 - d, 0}, {1 + d, 2 + d, 0}}, {{1 + d, 2 - d, 0}, {1 - d, 2 + d, 0}}}},
        {3,
         -10,
         20,
         {{{1 - sr, 2 - sr, 0}, {1 + sr, 2 + sr, 0}}, {{1 + sr, 2 - sr, 0}, {1 - sr, 2 + sr, 0}}}},
        {4, 2, 10, {{p, {1, 3, 0}}}},
        {4, 0, 40, {{p, {1, 2.5, 0}}}},
        {5, 2, 10, {}},
        {65,
         2,
         10,
         {{{2, 1, 0}, {2, 3, 0}},
          {{2, 3, 0}, {0, 3, 0}},
          {{0, 3, 0}, {0, 1, 0}},
          {{0, 1, 0}, {2, 1, 0}}}},
        {96,
         -5,
         40,
         {{p, p},
          {{1 + sq, 2 - sq, 0}, {1 + sq, 2 + sq, 0}},
          {{1 + sq, 2 + sq, 0}, {1 - sq, 2 + sq, 0}},
          {{1 - sq, 2 + sq, 0}, {1 - sq, 2 - sq, 0}},
          {{1 - sq, 2 - sq, 0}, {1 + sq, 2 - sq, 0}}}},
    };
    for (const Case& c : cases) {
        // Vectors stay on screen between cases, so they are cleared to keep the counts apart.
        korvsim::clearVectors();
        korvsim::Viewport vp;
        // The view height is set through the viewport, from where highlightPoint reads it as
        // VIEWSIZE.
        vp.viewSize = c.viewsize;
        korvsim::setViewports({vp});
        ASSERT_TRUE(korvsim::setSysVarInt("PDMODE", c.pdmode));
        ASSERT_TRUE(korvsim::setSysVarReal("PDSIZE", c.pdsize));
        const std::string what =
            "PDMODE " + std::to_string(c.pdmode) + " PDSIZE " + std::to_string(c.pdsize);
        ASSERT_EQ(RfUtil::highlightPoint(p, 3), KvMe::eOk) << what;
        expectVectors(c.want, 3, 1, what);
    }
}

// With the UCS origin moved to (10, 0, 0), the world line from x 10 to 12 must reach the screen as
// 0 to 2. No flag is passed in the first call, and 1 is expected.
TEST_F(UtilPicks, VectorsAreDrawnInUserCoordinates) {
    const double origin[3] = {10, 0, 0};
    korvsim::setSysVarPoint("UCSORG", origin);
    ASSERT_EQ(RfUtil::highlightLine(KvGePoint3d(10, 1, 0), KvGePoint3d(12, 1, 0), 4), KvMe::eOk);
    expectVectors({{{0, 1, 0}, {2, 1, 0}}}, 4, 1, "line");
    // Both transforms succeed here, so the failure returned is that of the draw.
    korvsim::failNextDraws(1);
    EXPECT_EQ(mUtil.highlightLine(KvGePoint3d(), KvGePoint3d(1, 1, 1), 4, 0), KvMe::eFailure);
}

// The nulls split the array into the run a-b, drawn as a line, and c alone, drawn as a point
// marker. The trailing null must not start an empty run.
TEST_F(UtilPicks, APointSetDrawsItsRunsAndDeletesEveryPoint) {
    const KvGePoint3d a(0, 0, 0), b(2, 0, 0), c(5, 5, 0);
    KvDbVoidPtrArray points;
    points.append(new KvGePoint3d(a));
    points.append(new KvGePoint3d(b));
    points.append(nullptr);
    points.append(new KvGePoint3d(c));
    points.append(nullptr);
    korvsim::setSysVarStr("CECOLOR", "3");
    ASSERT_EQ(RfUtil::highlightPointSet(points, 1), KvMe::eOk);
    expectVectors({{a, b}, {c, c}}, 3, 1, "a-b and the dot at c");
    // The array keeps its length; only the slots are cleared.
    ASSERT_EQ(points.length(), 5);
    for (int i = 0; i < points.length(); ++i)
        EXPECT_EQ(points[i], nullptr) << "slot " << i << " is null once its point is deleted";

    // Mode 1 off draws in colour 0, which erases; other modes keep the colour and pass on as the
    // highlight flag.
    points.setLogicalLength(0);
    points.append(new KvGePoint3d(a));
    points.append(new KvGePoint3d(b));
    // The same line a-b is drawn over in colour 0, which removes it and leaves the dot at c from
    // the first call.
    ASSERT_EQ(mUtil.highlightPointSet(points, 0, 1), KvMe::eOk);
    EXPECT_TRUE(onScreen().size() == 1u) << "only the dot is left";
    points.setLogicalLength(0);
    points.append(new KvGePoint3d(a));
    points.append(new KvGePoint3d(b));
    ASSERT_EQ(mUtil.highlightPointSet(points, 0, 0), KvMe::eOk);
    // With mode 0, taking off keeps colour 3 and shows only in the flag, which is now 0.
    EXPECT_EQ(onScreen().back().colour, 3);
    EXPECT_EQ(onScreen().back().highlight, 0);

    // A draw that fails is reported; the rest is drawn and every point deleted all the same.
    korvsim::clearVectors();
    points.setLogicalLength(0);
    points.append(new KvGePoint3d(a));
    points.append(new KvGePoint3d(b));
    points.append(new KvGePoint3d(c));
    // The three points make two lines; a-b is refused and b-c is still drawn, so one vector is
    // expected along with the failure.
    korvsim::failNextDraws(1);
    EXPECT_EQ(mUtil.highlightPointSet(points, 1, 0), KvMe::eFailure);
    EXPECT_EQ(onScreen().size(), 1u);
    for (int i = 0; i < points.length(); ++i)
        EXPECT_EQ(points[i], nullptr);
}

// Each row sets CECOLOR and CLAYER and names the colour expected. The layer matters only when
// CECOLOR is exactly BYLAYER; the rows with numbers keep Red current to show that it is ignored.
TEST_F(UtilPicks, TheCurrentColourOfTemporaryVectors) {
    layerWithColour("Red", 1);
    layerWithColour("Dark", 5, true);
    // "255" is the highest number accepted and "256" already falls back to 7. "12abc" gives its
    // leading 12, while "bylayer" has no leading number, reads as 0 and so also gives 7.
    struct Case {
        const char* cecolor;
        const char* clayer;
        int want;
    } cases[] =
        {
            {"BYLAYER", "Red", 1},  {"BYLAYER", "RED", 1}, // layer names ignore case
            {"BYLAYER", "Dark", 7}, // a layer that is off has a negative colour
            {"BYLAYER", "0", 7},    {"BYBLOCK", "Red", 7},
            {"bylayer", "Red", 7}, // the texts compare exactly: no number, so 0
            {"3", "Red", 3},        {"255", "Red", 255},
            {"256", "Red", 7},      {"12abc", "Red", 12},
        };
    for (const Case& c : cases) {
        korvsim::setSysVarStr("CECOLOR", c.cecolor);
        korvsim::setSysVarStr("CLAYER", c.clayer);
        EXPECT_EQ(RfUtilImp::currentColour(), c.want) << c.cecolor << " " << c.clayer;
    }
    korvsim::setSysVarStr("CECOLOR", "BYLAYER");
    // No record is found for this layer, so the fallback 7 is returned before a colour is looked
    // for.
    korvsim::setSysVarStr("CLAYER", "Missing");
    EXPECT_EQ(RfUtilImp::currentColour(), 7);
}

// Checks the slots one by one, nulls included, because their positions decide which points
// highlightPointSet joins.
TEST_F(UtilPicks, AChordArrowIsAShaftASquareBaseAndFourEdgesToTheTip) {
    KvDbVoidPtrArray points;
    ASSERT_EQ(RfUtil::chordArrow(KvGePoint3d(0, 0, 0), KvGeVector3d(0, 0, 10), points), KvMe::eOk);
    // The base lies at 0.8 of the vector, so at z 8, and the half side is 0.08 times 10, which
    // gives the corners at 0.8.
    const KvGePoint3d tip(0, 0, 10), base(0, 0, 8);
    // With the circle's reference direction along x and its normal along z, the second axis is x
    // cross z, or -y. That is why c1 has a negative y.
    const KvGePoint3d c1(0.8, -0.8, 8), c2(0.8, 0.8, 8), c3(-0.8, 0.8, 8), c4(-0.8, -0.8, 8);
    const KvGePoint3d* want[] = {&KvGePoint3d::kOrigin,
                                 &base,
                                 nullptr,
                                 &c1,
                                 &c2,
                                 &c3,
                                 &c4,
                                 &c1,
                                 &tip,
                                 &c2,
                                 nullptr,
                                 &tip,
                                 &c3,
                                 nullptr,
                                 &tip,
                                 &c4};
    ASSERT_EQ(points.length(), 16);
    for (int i = 0; i < 16; ++i) {
        if (!want[i]) {
            EXPECT_EQ(points[i], nullptr) << i;
            continue;
        }
        ASSERT_NE(points[i], nullptr) << i;
        EXPECT_TRUE(static_cast<KvGePoint3d*>(points[i])->isEqualTo(*want[i])) << i;
    }
    korvsim::setSysVarStr("CECOLOR", "2");
    // Draws the arrow and also deletes its points, which chordArrow left to the caller. The runs
    // of 2, 7, 2 and 2 points give 1 + 6 + 1 + 1 vectors.
    ASSERT_EQ(mUtil.highlightPointSet(points, 1, 0), KvMe::eOk);
    EXPECT_EQ(onScreen().size(), 9u) << "the shaft, four sides and four edges to the tip";
}

// The first argument names the object to serve. One that is not the utility object, or null, must
// be turned away with eWrongKind before any work is done.
TEST_F(UtilPicks, TheProtocolServesOnlyTheUtilityObject) {
    KvRfLine other;
    KvDbVoidPtrArray points;
    EXPECT_EQ(mXUtil.chordArrow(&other, KvGePoint3d(), KvGeVector3d(1, 0, 0), points),
              KvMe::eWrongKind);
    // The refused call must not have appended anything, as the caller would then own points it
    // does not expect.
    EXPECT_EQ(points.length(), 0);
    EXPECT_EQ(mXUtil.highlightPoint(nullptr, KvGePoint3d(), 1), KvMe::eWrongKind);
    EXPECT_EQ(mXUtil.highlight(&other, other, 1, 0.0), KvMe::eWrongKind);
}

} // namespace
