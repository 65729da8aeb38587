/*
 * Drives the pick functions of ZelUtil against a simulated engine, with the test itself acting as
 * the application that owns the keys. The fixture registers dbIds and compPath as that
 * application's implementations, and both read their answer from the global gAnswers. A test
 * therefore fills gAnswers first, then calls a pick function with a bare key or with a Token
 * chain. Failure tests check that outputs keep their starting values, while success tests take
 * ownership of the returned path.
 */
#include "kds.h"
#include "korvpicklist.h"
#include "korvsim.h"
#include "kvmeclass.h"
#include "kvmesim.h"
#include "zel_appmgr.h"
#include "zel_functable.h"
#include "zel_util.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace {

// An implementation object of the test's own: the module never looks inside it.
struct Imp : KvRxObject {
    KvRxClass* isA() const override { return nullptr; }
};

// What the test's application answers for its keys.
struct Answers {
    std::vector<KvDbObjectId> ids;
    KvDbFullSubentPath compPath;
    Zel::Status status = Zel::eOk;
};
// Global because the implementations are registered as plain function pointers, which cannot carry
// a fixture. SetUp clears it for each test.
Answers gAnswers;

// Hands over an array made with new[], which the caller releases. With no ids the array is empty
// but not null, so singleId turns it down on the count of 0.
Zel::Status dbIds(ZelObjectKey*, int& count, KvDbObjectId*& ids) {
    if (gAnswers.status != Zel::eOk)
        return gAnswers.status;
    count = static_cast<int>(gAnswers.ids.size());
    ids = new KvDbObjectId[gAnswers.ids.size()];
    for (size_t i = 0; i < gAnswers.ids.size(); ++i)
        ids[i] = gAnswers.ids[i];
    return Zel::eOk;
}
Zel::Status compPath(ZelCompKey*, KvDbFullSubentPath*& path, int) {
    if (gAnswers.status != Zel::eOk)
        return gAnswers.status;
    // An array of one, not a single object, because the caller releases it with delete[].
    path = new KvDbFullSubentPath[1];
    path[0] = gAnswers.compPath;
    return Zel::eOk;
}

// A token chain: a 5010 element holding the key, then a 3-D point.
struct Token {
    resbuf* chain = nullptr;
    // Builds the shape tokenPair accepts: a KV_T_LONG element with the key's address in its value,
    // linked to a KV_T_3DPOINT element. The key is borrowed and must outlive the chain.
    Token(const ZelObjectKey* key, const KvGePoint3d& at) {
        chain = kds_newrb(KV_T_LONG);
        ZelUtil::setTokenKey(chain, key);
        chain->rbnext = kds_newrb(KV_T_3DPOINT);
        chain->rbnext->resval.rpoint[0] = at.x;
        chain->rbnext->resval.rpoint[1] = at.y;
        chain->rbnext->resval.rpoint[2] = at.z;
    }
    // Releasing the head releases the linked point element too.
    ~Token() { kds_relrb(chain); }
    // A copy would share the chain and release it a second time.
    Token(const Token&) = delete;
    Token& operator=(const Token&) = delete;
};

// The key classes and the application manager as the module starts them, and an application
// whose keys the tests hand to the pick functions.
struct PickFunctions : testing::Test {
    void SetUp() override {
        korvsim::reset();
        kvmesim::reset();
        // The key classes are registered before the hierarchy is built, and both come before the
        // application manager starts, since the pick functions sort keys by their class
        // descriptors.
        initKvMeClasses("ZelServices");
        kvrxBuildClassHierarchy();
        ZelAppMgr::initialize();
        // Drops what an earlier test left behind, including a failure status.
        gAnswers = Answers{};
        ASSERT_EQ(ZelAppMgr::getAppId("Tester", mApp), Zel::eOk);
        ASSERT_EQ(registerImp_zelGetDbIdsFromKey(&dbIds, mApp), Zel::eOk);
        ASSERT_EQ(registerImp_zelGetSubentPathFromCompKey(&compPath, mApp), Zel::eOk);
        mLine = korvsim::makeLine({0, 0, 0}, {4, 0, 0});
        // Both keys carry the id under which the implementations were registered, so a query on
        // them ends in dbIds or compPath.
        mFeat.setAppId(mApp);
        mFeat.setImp(&mImp);
        mComp.setAppId(mApp);
        mComp.setImp(&mImp);
    }
    void TearDown() override {
        std::string why;
        EXPECT_TRUE(korvsim::dbLedgerBalanced(&why)) << why;
        // mImp is a fixture member, not a heap object, so the keys let go of it while the
        // application manager is still up.
        mFeat.setImp(nullptr);
        mComp.setImp(nullptr);
        ZelAppMgr::destroy();
        removeKvMeClasses("ZelServices");
        kvmesim::reset();
    }
    long mApp = -1;
    Imp mImp;
    ZelFeatKey mFeat;
    ZelCompKey mComp;
    KvDbObjectId mLine;
};

// Each case breaks one condition of tokenPair, in the order in which it checks them.
TEST_F(PickFunctions, TokenChecksGiveTheHostError) {
    KvGePoint3d at(1, 2, 3);
    resbuf* wrongFirst = kds_buildlist(KV_T_SHORT, 5, KV_T_3DPOINT, &at.x, 0);
    resbuf* alone = kds_newrb(KV_T_LONG);
    ZelUtil::setTokenKey(alone, &mFeat);
    resbuf* wrongSecond = kds_newrb(KV_T_LONG);
    ZelUtil::setTokenKey(wrongSecond, &mFeat);
    // A point tag, but not KV_T_3DPOINT; the tag has to match exactly.
    wrongSecond->rbnext = kds_newrb(KV_T_POINT);
    // The key itself would resolve to one object, so the errors below can only come from the token
    // check.
    gAnswers.ids = {mLine};
    const std::pair<const char*, resbuf*> cases[] = {{"null token", nullptr},
                                                     {"first not a 32-bit value", wrongFirst},
                                                     {"second missing", alone},
                                                     {"second not a 3-D point", wrongSecond}};
    for (const auto& c : cases) {
        KvDbFullSubentPath* path = nullptr;
        // The starting values 7 and, further down, marker 42 and point (5, 5, 5) are ones the
        // functions would not produce here, so any write on the failing path would show.
        int method = 7;
        KvGePoint3d point(9, 9, 9);
        KvGeVector3d dir;
        EXPECT_EQ(ZelUtil::resbufKeyToSubentPath(c.second, method, path, point, dir), KV_ERROR)
            << c.first;
        EXPECT_EQ(path, nullptr) << c.first;
        EXPECT_EQ(method, 7) << c.first;
        KorvPickList list(KvGePoint3d(5, 5, 5), KvGeMatrix3d::kIdentity, nullptr, 42, nullptr,
                          nullptr);
        EXPECT_EQ(ZelUtil::resbufKeyToPickList(c.second, list), KV_ERROR) << c.first;
        EXPECT_EQ(list.marker(), 42) << c.first << ": the list is unchanged";
        EXPECT_EQ(list.pickPoint(), KvGePoint3d(5, 5, 5)) << c.first;
    }
    kds_relrb(wrongFirst);
    kds_relrb(alone);
    kds_relrb(wrongSecond);
}

TEST_F(PickFunctions, NullKeyGivesTheHostError) {
    KvDbFullSubentPath* path = nullptr;
    int method = 1;
    KvGePoint3d point;
    KvGeVector3d dir;
    EXPECT_EQ(ZelUtil::keyToSubentPath(nullptr, method, path, point, dir), KV_ERROR);
    EXPECT_EQ(path, nullptr);
    KorvPickList list;
    EXPECT_EQ(ZelUtil::keyToPickList(nullptr, list), KV_ERROR);
    // The chain is well formed, so tokenPair succeeds and the error comes from the null check in
    // the functions it feeds.
    Token token(nullptr, {1, 1, 1});
    EXPECT_EQ(ZelUtil::resbufKeyToSubentPath(token.chain, method, path, point, dir), KV_ERROR);
    EXPECT_EQ(ZelUtil::resbufKeyToPickList(token.chain, list), KV_ERROR);
}

TEST_F(PickFunctions, KeyOfOneObjectGivesItsPathAndName) {
    gAnswers.ids = {mLine};
    const double viewDir[3] = {0, 0, 5};
    korvsim::setSysVarPoint("VIEWDIR", viewDir);
    KvDbFullSubentPath* path = nullptr;
    int method = 1;
    // Starts away from the origin to show that the function resets it: a key of a plain object
    // brings no point of its own.
    KvGePoint3d point(7, 7, 7);
    KvGeVector3d dir;
    ASSERT_EQ(ZelUtil::keyToSubentPath(&mFeat, method, path, point, dir), KV_NORM);
    // The path was made with new for the caller, so the test has to free it.
    std::unique_ptr<KvDbFullSubentPath> owned(path);
    ASSERT_EQ(path->objectIds().length(), 1);
    EXPECT_EQ(path->objectIds()[0], mLine);
    EXPECT_EQ(path->subentId(), KvDbSubentId::kNull);
    EXPECT_EQ(point, KvGePoint3d(0, 0, 0));
    EXPECT_EQ(dir, KvGeVector3d(0, 0, 1)) << "VIEWDIR normalised";

    KorvPickList list;
    ASSERT_EQ(ZelUtil::keyToPickList(&mFeat, list), KV_NORM);
    const std::array<long, 2> name = korvsim::entityName(mLine);
    EXPECT_EQ(list.name()[0], name[0]);
    EXPECT_EQ(list.name()[1], name[1]);
    EXPECT_EQ(list.marker(), 0);
    EXPECT_FALSE(list.isNested());
    EXPECT_TRUE(list.transform().isIdentity());
}

TEST_F(PickFunctions, KeyOfNoneOrTwoObjectsGivesTheHostError) {
    const KvDbObjectId other = korvsim::makeLine({0, 1, 0}, {4, 1, 0});
    // The two sides of the count check in singleId: 0 ids and 2 ids both fail where exactly 1 is
    // needed.
    const std::vector<std::vector<KvDbObjectId>> cases = {{}, {mLine, other}};
    for (const auto& ids : cases) {
        gAnswers.ids = ids;
        KvDbFullSubentPath* path = nullptr;
        int method = 1;
        KvGePoint3d point;
        KvGeVector3d dir;
        EXPECT_EQ(ZelUtil::keyToSubentPath(&mFeat, method, path, point, dir), KV_ERROR);
        EXPECT_EQ(path, nullptr);
        KorvPickList list;
        EXPECT_EQ(ZelUtil::keyToPickList(&mFeat, list), KV_ERROR);
    }
    gAnswers.status = Zel::eFailure;
    KorvPickList list;
    EXPECT_EQ(ZelUtil::keyToPickList(&mFeat, list), KV_ERROR) << "the key's failure";
}

TEST_F(PickFunctions, TokenPointIsThePickPoint) {
    gAnswers.ids = {mLine};
    // The bare key would give the origin as its point, so (1, 2, 3) in the results can only come
    // from the token.
    Token token(&mFeat, {1, 2, 3});
    KvDbFullSubentPath* path = nullptr;
    int method = 1;
    KvGePoint3d point;
    KvGeVector3d dir;
    ASSERT_EQ(ZelUtil::resbufKeyToSubentPath(token.chain, method, path, point, dir), KV_NORM);
    std::unique_ptr<KvDbFullSubentPath> owned(path);
    EXPECT_EQ(point, KvGePoint3d(1, 2, 3));
    EXPECT_EQ(path->objectIds()[0], mLine);
    KorvPickList list;
    ASSERT_EQ(ZelUtil::resbufKeyToPickList(token.chain, list), KV_NORM);
    EXPECT_EQ(list.pickPoint(), KvGePoint3d(1, 2, 3));
}

TEST_F(PickFunctions, ComponentKeyGivesItsNestedPathWithTheFaceIndexNegated) {
    korvsim::makeBlock("PART");
    const KvDbObjectId inner = korvsim::makeLine({0, 0, 0}, {1, 0, 0}, "PART");
    const KvDbObjectId insert = korvsim::makeBlockReference("PART", {10, 0, 0});
    KvDbObjectIdArray ids;
    // Order matters: the outermost reference goes first and the picked line last, as keyToPickList
    // reads the first id as the main name and the last as the nested one.
    ids.append(insert);
    ids.append(inner);
    gAnswers.compPath = KvDbFullSubentPath(ids, KvDbSubentId(KvDb::kFaceSubentType, 3));
    KvDbFullSubentPath* path = nullptr;
    int method = 1;
    KvGePoint3d point;
    KvGeVector3d dir;
    ASSERT_EQ(ZelUtil::keyToSubentPath(&mComp, method, path, point, dir), KV_NORM);
    std::unique_ptr<KvDbFullSubentPath> owned(path);
    EXPECT_EQ(path->objectIds(), ids);
    EXPECT_EQ(path->subentId(), KvDbSubentId(KvDb::kFaceSubentType, -3));

    KorvPickList list;
    ASSERT_EQ(ZelUtil::keyToPickList(&mComp, list), KV_NORM);
    ASSERT_TRUE(list.isNested());
    EXPECT_EQ(korvsim::objectIdOf(list.name()), insert) << "the outermost block reference";
    EXPECT_EQ(korvsim::objectIdOf(list.nestedName()), inner);
    EXPECT_EQ(list.path().objectIds(), ids);
    // For a component key the marker is not taken from the subentity, so it stays 0 even though
    // the path names face 3.
    EXPECT_EQ(list.marker(), 0);

    gAnswers.status = Zel::eNoImplementation;
    // owned still holds the first path; clearing the raw pointer lets the check below see whether
    // the failing call wrote to it.
    path = nullptr;
    EXPECT_EQ(ZelUtil::keyToSubentPath(&mComp, method, path, point, dir), KV_ERROR);
    EXPECT_EQ(path, nullptr);
}

} // namespace
