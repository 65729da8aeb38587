#include "korvsim.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class Pick : public ::testing::Test {
protected:
    void SetUp() override { korvsim::reset(); }
    void TearDown() override {
        std::string why;
        EXPECT_TRUE(korvsim::dbLedgerBalanced(&why)) << why;
    }
    struct Result {
        int rc;
        KvDbObjectId entity;
        double point[3];
        double xform[4][3];
        std::vector<KvDbObjectId> containers;
    };
    Result pick(const char* prompt = "Pick: ") {
        Result r{};
        kds_name n = {0, 0};
        resbuf* refs = nullptr;
        r.rc = kds_nentsel(prompt, n, r.point, r.xform, &refs);
        r.entity = korvsim::objectIdOf(n);
        for (resbuf* rb = refs; rb; rb = rb->rbnext) {
            EXPECT_EQ(rb->restype, KV_T_ENAME);
            r.containers.push_back(korvsim::objectIdOf(rb->resval.rlname));
        }
        kds_relrb(refs);
        return r;
    }
};

TEST_F(Pick, PlainPickFromAScriptLine) {
    KvDbObjectId line = korvsim::makeLine({0, 0, 0}, {10, 0, 0});
    korvsim::pushAnswers({"^P 20 5,0"});
    Result r = pick();
    ASSERT_EQ(r.rc, KV_NORM);
    EXPECT_EQ(r.entity, line);
    EXPECT_EQ(r.point[0], 5.0);
    EXPECT_EQ(r.point[2], 0.0);
    const double identity[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(r.xform[i][j], identity[i][j]);
    EXPECT_TRUE(r.containers.empty());
    EXPECT_EQ(korvsim::transcript(), "Pick: ^P 20 5,0,0\n");
    ASSERT_EQ(korvsim::prompts().size(), 1u);
    EXPECT_EQ(korvsim::prompts()[0].kind, 'N');
    // "last" names the last entity made; a vertex can be picked by its handle.
    KvDbObjectId pl = korvsim::make2dPolyline({{0, 0, 0}, {1, 1, 0}});
    korvsim::pushAnswers({"^P last 1,1,2", "^P 24 0,0"});
    EXPECT_EQ(pick().entity, pl);
    Result v = pick();
    ASSERT_EQ(v.rc, KV_NORM);
    EXPECT_EQ(v.entity.objectClass(), KvDb2dVertex::desc());
}

TEST_F(Pick, NestedPickCarriesTheTransformAndContainers) {
    korvsim::makeBlock("INNER");
    KvDbObjectId circle = korvsim::makeCircle({1, 0, 0}, 0.5, KvGeVector3d::kZAxis, "INNER");
    korvsim::makeBlock("OUTER");
    KvDbObjectId inner = korvsim::makeBlockReference("INNER", {0, 5, 0}, KvGeScale3d(2, 2, 2), 0.0,
                                                     KvGeVector3d::kZAxis, "OUTER");
    KvDbObjectId outer = korvsim::makeBlockReference("OUTER", {100, 0, 0}, KvGeScale3d(), M_PI);
    std::string line = "^P " + korvsim::handleText(circle) + " 90,-10 " +
                       korvsim::handleText(inner) + " " + korvsim::handleText(outer);
    korvsim::pushAnswer(korvsim::Answer::fromLine(line));
    Result r = pick();
    ASSERT_EQ(r.rc, KV_NORM) << korvsim::transcript();
    EXPECT_EQ(r.entity, circle);
    EXPECT_EQ(r.containers, (std::vector<KvDbObjectId>{inner, outer}));
    // Block to world: scale 2 and move (0, 5) inside OUTER, then turn half round and move 100.
    auto apply = [&](double x, double y, double z) {
        KvGePoint3d out;
        for (int c = 0; c < 3; ++c)
            out[c] = r.xform[0][c] * x + r.xform[1][c] * y + r.xform[2][c] * z + r.xform[3][c];
        return out;
    };
    KvGePoint3d centre = apply(1, 0, 0);
    EXPECT_NEAR(centre.x, 98, 1e-12);
    EXPECT_NEAR(centre.y, -5, 1e-12);
    EXPECT_NEAR(r.xform[0][0], -2, 1e-12);
    EXPECT_NEAR(r.xform[2][2], 2, 1e-12);
}

TEST_F(Pick, RefusedPicks) {
    korvsim::makeBlock("B");
    KvDbObjectId inBlock = korvsim::makeLine({0, 0, 0}, {1, 0, 0}, "B");
    KvDbObjectId other = korvsim::makeBlock("OTHER");
    KvDbObjectId wrongRef = korvsim::makeBlockReference("OTHER", {0, 0, 0});
    KvDbObjectId plain = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    (void)other;
    struct Case {
        std::string line;
        int rc;
        int errnoValue;
        std::string shown;
    } cases[] = {
        {"^P " + korvsim::handleText(inBlock) + " 0,0", KV_ERROR, 7,
         "*Invalid pick* 21 lies in a block definition"},
        {"^P " + korvsim::handleText(inBlock) + " 0,0 " + korvsim::handleText(wrongRef), KV_ERROR,
         7, "does not insert the block holding 21"},
        {"^P " + korvsim::handleText(plain) + " 0,0 " + korvsim::handleText(plain), KV_ERROR, 7,
         "is not a block reference"},
        {"^P FFFF 0,0", KV_ERROR, 0, "*Error* no entity FFFF"},
        {"^P 21 zero", KV_ERROR, 0, "*Error* bad pick point zero"},
        {"^P", KV_ERROR, 0, "*Error* a pick needs an entity and a point"},
        {"", KV_ERROR, 52, "Pick: \n"},
        {"3,4", KV_ERROR, 7, "Pick: 3,4\n"},
        {"^C", KV_CANCEL, 0, "*Cancel*"},
    };
    for (const auto& c : cases) {
        korvsim::clearTranscript();
        korvsim::setSysVarInt("ERRNO", 0);
        korvsim::pushAnswer(korvsim::Answer::fromLine(c.line));
        Result r = pick();
        EXPECT_EQ(r.rc, c.rc) << c.line;
        EXPECT_EQ(korvsim::sysVarInt("ERRNO"), c.errnoValue) << c.line;
        EXPECT_NE(korvsim::transcript().find(c.shown), std::string::npos) << c.line << "\n"
                                                                          << korvsim::transcript();
    }
    // An entity erased after the pick was read is refused when the prompt takes the pick.
    korvsim::Answer a = korvsim::Answer::fromLine("^P " + korvsim::handleText(plain) + " 0,0");
    auto n = korvsim::entityName(plain);
    kds_entdel(n.data());
    korvsim::pushAnswer(a);
    EXPECT_EQ(pick().rc, KV_ERROR);
}

TEST_F(Pick, PointPromptsTakeThePickPoint) {
    korvsim::makeLine({0, 0, 0}, {10, 0, 0});
    korvsim::pushAnswers({"^P 20 2.5,4,1"});
    double p[3];
    ASSERT_EQ(kds_getpoint(nullptr, "Point: ", p), KV_NORM);
    EXPECT_EQ(p[0], 2.5);
    EXPECT_EQ(p[1], 4.0);
    EXPECT_EQ(p[2], 1.0);
    EXPECT_EQ(korvsim::transcript(), "Point: 2.5,4,1\n");
    // Answers made by tests directly.
    double at[3] = {1, 2, 3};
    auto name = korvsim::entityName(korvsim::findEntity("20"));
    korvsim::Answer a = korvsim::Answer::pick(name.data(), at);
    EXPECT_EQ(a.text, "^P 20 1,2,3");
    korvsim::pushAnswer(a);
    Result r = pick();
    EXPECT_EQ(r.rc, KV_NORM);
    EXPECT_EQ(r.point[1], 2.0);
}

} // namespace
