#include "korvsim.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class Trans : public ::testing::Test {
protected:
    void SetUp() override { korvsim::reset(); }
};

resbuf code(int c) {
    resbuf rb{};
    rb.restype = KV_T_SHORT;
    rb.resval.rint = static_cast<int16_t>(c);
    return rb;
}

resbuf normal(double x, double y, double z) {
    resbuf rb{};
    rb.restype = KV_T_3DPOINT;
    rb.resval.rpoint[0] = x;
    rb.resval.rpoint[1] = y;
    rb.resval.rpoint[2] = z;
    return rb;
}

resbuf entity(KvDbObjectId id) {
    resbuf rb{};
    rb.restype = KV_T_ENAME;
    auto n = korvsim::entityName(id);
    rb.resval.rlname[0] = n[0];
    rb.resval.rlname[1] = n[1];
    return rb;
}

KvGePoint3d trans(KvGePoint3d p, const resbuf& from, const resbuf& to, int disp = 0) {
    double in[3] = {p.x, p.y, p.z}, out[3] = {0, 0, 0};
    EXPECT_EQ(kds_trans(in, &from, &to, disp, out), KV_NORM);
    return {out[0], out[1], out[2]};
}

void expectNear(const KvGePoint3d& a, const KvGePoint3d& b) {
    EXPECT_NEAR(a.x, b.x, 1e-12);
    EXPECT_NEAR(a.y, b.y, 1e-12);
    EXPECT_NEAR(a.z, b.z, 1e-12);
}

// A user system turned a quarter about z and moved to (10, 20, 30).
void turnedUcs() {
    const double org[3] = {10, 20, 30}, x[3] = {0, 1, 0}, y[3] = {-1, 0, 0};
    korvsim::setSysVarPoint("UCSORG", org);
    korvsim::setSysVarPoint("UCSXDIR", x);
    korvsim::setSysVarPoint("UCSYDIR", y);
}

TEST_F(Trans, UserSystemFromTheUcsVariables) {
    turnedUcs();
    resbuf world = code(0), user = code(1);
    expectNear(trans({1, 2, 3}, user, world), {10 - 2, 20 + 1, 30 + 3});
    expectNear(trans({8, 21, 33}, world, user), {1, 2, 3});
    // A displacement ignores the origin.
    expectNear(trans({1, 0, 0}, user, world, 1), {0, 1, 0});
}

TEST_F(Trans, DisplaySystemFollowsTheViewDirection) {
    resbuf world = code(0), display = code(2), user = code(1);
    // Plan view: display is world.
    expectNear(trans({1, 2, 3}, world, display), {1, 2, 3});
    // Looking along +x: display x is world y, display y is world z.
    const double right[3] = {1, 0, 0};
    korvsim::setSysVarPoint("VIEWDIR", right);
    expectNear(trans({0, 1, 0}, world, display), {1, 0, 0});
    expectNear(trans({0, 0, 1}, world, display), {0, 1, 0});
    expectNear(trans({1, 0, 0}, world, display), {0, 0, 1});
    // VIEWDIR is a user vector: with the turned UCS, (1, 0, 0) is world +y.
    turnedUcs();
    expectNear(trans({0, 1, 0}, world, display, 1), {0, 0, 1});
    // User x is world +y, the view direction: display z.
    expectNear(trans({1, 0, 0}, user, display, 1), {0, 0, 1});
    const double zero[3] = {0, 0, 0};
    korvsim::setSysVarPoint("VIEWDIR", zero);
    double in[3] = {0, 0, 0}, out[3];
    EXPECT_EQ(kds_trans(in, &world, &display, 0, out), KV_ERROR);
}

TEST_F(Trans, EntitySystemsSwitchAxisRuleAtOneSixtyFourth) {
    resbuf world = code(0);
    struct Case {
        KvGeVector3d n;
        bool yRule; // the world y axis crossed with the normal gives the x axis
    } cases[] = {{{0, 0, 1}, true},       {{0.01, 0, 1}, true},   {{0.0156, 0, 1}, true},
                 {{0.0157, 0, 1}, false}, {{0, -0.02, 1}, false}, {{1, 1, 0}, false}};
    for (const auto& c : cases) {
        resbuf ecs = normal(c.n.x, c.n.y, c.n.z);
        KvGeVector3d n = c.n.normal();
        KvGeVector3d x = (c.yRule ? KvGeVector3d::kYAxis : KvGeVector3d::kZAxis).crossProduct(n);
        x.normalize();
        KvGeVector3d y = n.crossProduct(x);
        expectNear(trans({1, 0, 0}, ecs, world, 1), x.asPoint());
        expectNear(trans({0, 1, 0}, ecs, world, 1), y.asPoint());
        expectNear(trans({0, 0, 1}, ecs, world, 1), n.asPoint());
    }
}

TEST_F(Trans, EntityNamesGiveTheEntitySystem) {
    KvDbObjectId circle = korvsim::makeCircle({1, 2, 3}, 1, {0, 1, 1});
    KvDbObjectId line = korvsim::makeLine({1, 2, 3}, {4, 5, 6});
    KvDbObjectId pl = korvsim::make2dPolyline({{0, 0, 0}, {1, 0, 0}}, {}, false,
                                              KvDb::k2dSimplePoly, 0.0, {0, 0, -1});
    resbuf world = code(0), c = entity(circle), l = entity(line), n = normal(0, 1, 1);
    expectNear(trans({1, 2, 3}, c, world), trans({1, 2, 3}, n, world));
    // Lines hold world points.
    expectNear(trans({1, 2, 3}, l, world), {1, 2, 3});
    // A vertex takes its polyline's system.
    kds_name pn, vn;
    auto p = korvsim::entityName(pl);
    pn[0] = p[0];
    pn[1] = p[1];
    ASSERT_EQ(kds_entnext(pn, vn), KV_NORM);
    resbuf v{};
    v.restype = KV_T_ENAME;
    v.resval.rlname[0] = vn[0];
    v.resval.rlname[1] = vn[1];
    expectNear(trans({1, 0, 0}, v, world), {-1, 0, 0});
    // The data list's centre comes back to the world centre.
    resbuf* rb = kds_entget(c.resval.rlname);
    ASSERT_NE(rb, nullptr);
    KvGePoint3d centre;
    for (resbuf* i = rb; i; i = i->rbnext)
        if (i->restype == 10)
            centre.set(i->resval.rpoint[0], i->resval.rpoint[1], i->resval.rpoint[2]);
    kds_relrb(rb);
    expectNear(trans(centre, c, world), {1, 2, 3});
}

TEST_F(Trans, RoundTripsBetweenEverySystem) {
    turnedUcs();
    const double view[3] = {1, -2, 3};
    korvsim::setSysVarPoint("VIEWDIR", view);
    KvDbObjectId arc = korvsim::makeArc({5, 5, 5}, 2, 0, 1, {0.3, 0.4, 0.5});
    resbuf systems[] = {code(0),         code(1),    code(2), normal(0.01, 0, -1),
                        normal(3, 2, 1), entity(arc)};
    KvGePoint3d p(1.25, -7.5, 3.0);
    for (const resbuf& from : systems)
        for (const resbuf& to : systems)
            for (int disp = 0; disp < 2; ++disp) {
                KvGePoint3d q = trans(p, from, to, disp);
                expectNear(trans(q, to, from, disp), p);
            }
}

TEST_F(Trans, RefusedSystems) {
    double in[3] = {0, 0, 0}, out[3];
    resbuf world = code(0), three = code(3), zero = normal(0, 0, 0);
    resbuf gone{};
    gone.restype = KV_T_ENAME;
    gone.resval.rlname[0] = 999;
    gone.resval.rlname[1] = 1;
    resbuf text{};
    text.restype = KV_T_REAL;
    KvDbObjectId table = kvdbCurDwg()->layerTableId();
    resbuf notEntity = entity(table);
    for (const resbuf* bad : {&three, &zero, &gone, &text, &notEntity}) {
        EXPECT_EQ(kds_trans(in, bad, &world, 0, out), KV_ERROR);
        EXPECT_EQ(kds_trans(in, &world, bad, 0, out), KV_ERROR);
    }
    EXPECT_EQ(kds_trans(in, nullptr, &world, 0, out), KV_ERROR);
}

TEST_F(Trans, ViewportsListTheCurrentFirstAndCarryTheirViews) {
    resbuf* list = nullptr;
    ASSERT_EQ(kds_vports(&list), KV_NORM);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->restype, KV_T_SHORT);
    EXPECT_EQ(list->resval.rint, 2);
    ASSERT_NE(list->rbnext, nullptr);
    EXPECT_EQ(list->rbnext->restype, KV_T_POINT);
    EXPECT_EQ(list->rbnext->rbnext->resval.rpoint[0], 1.0);
    EXPECT_EQ(list->rbnext->rbnext->rbnext, nullptr);
    kds_relrb(list);

    korvsim::Viewport a, b, c;
    a.number = 2;
    b.number = 3;
    b.viewDir[0] = 1;
    b.viewDir[2] = 0;
    c.number = 4;
    c.lowerLeft[0] = 0.5;
    korvsim::setViewports({a, b, c});
    resbuf v{};
    v.restype = KV_T_SHORT;
    v.resval.rint = 3;
    ASSERT_EQ(kds_setvar("CVPORT", &v), KV_NORM);
    double dir[3];
    korvsim::sysVarPoint("VIEWDIR", dir);
    EXPECT_EQ(dir[0], 1.0);
    ASSERT_EQ(kds_vports(&list), KV_NORM);
    std::vector<int> order;
    for (resbuf* rb = list; rb; rb = rb->rbnext)
        if (rb->restype == KV_T_SHORT)
            order.push_back(rb->resval.rint);
    kds_relrb(list);
    EXPECT_EQ(order, (std::vector<int>{3, 2, 4}));
    // A view direction set while a viewport is current stays with it.
    const double down[3] = {0, -1, 0};
    korvsim::setSysVarPoint("VIEWDIR", down);
    v.resval.rint = 4;
    ASSERT_EQ(kds_setvar("CVPORT", &v), KV_NORM);
    korvsim::sysVarPoint("VIEWDIR", dir);
    EXPECT_EQ(dir[2], 1.0);
    EXPECT_EQ(korvsim::viewports()[1].viewDir[1], -1.0);
    korvsim::setSysVarInt("CVPORT", 3);
    korvsim::sysVarPoint("VIEWDIR", dir);
    EXPECT_EQ(dir[1], -1.0);
    // CVPORT names viewports only.
    v.resval.rint = 9;
    EXPECT_EQ(kds_setvar("CVPORT", &v), KV_ERROR);
    std::string why;
    EXPECT_FALSE(korvsim::setSysVarFromText("CVPORT", "9", &why));
    EXPECT_TRUE(korvsim::setSysVarFromText("CVPORT", "2", &why)) << why;
    EXPECT_EQ(korvsim::sysVarInt("CVPORT"), 2);
    // A new list without the current viewport makes its first current.
    korvsim::setViewports({c});
    EXPECT_EQ(korvsim::sysVarInt("CVPORT"), 4);
}

TEST_F(Trans, ScreenCallsAreRecorded) {
    KvDbObjectId id = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    auto n = korvsim::entityName(id);
    EXPECT_EQ(kds_textpage(), KV_NORM);
    EXPECT_EQ(kds_graphscr(), KV_NORM);
    EXPECT_EQ(kds_redraw(n.data(), 3), KV_NORM);
    EXPECT_EQ(kds_redraw(nullptr, 1), KV_NORM);
    EXPECT_EQ(kds_redraw(n.data(), 5), KV_ERROR);
    kds_name nothing = {999, 1};
    EXPECT_EQ(kds_redraw(nothing, 1), KV_ERROR);
    EXPECT_EQ(korvsim::displayEvents(),
              (std::vector<std::string>{"textpage vport 2", "graphscr vport 2",
                                        "redraw 20 3 vport 2", "redraw vport 2"}));
    korvsim::reset();
    EXPECT_TRUE(korvsim::displayEvents().empty());
}

TEST(HostAbort, EndsTheProcessWithItsMessage) {
    EXPECT_DEATH(kds_abort("Failed KvDbObject::close()"), "Failed KvDbObject::close\\(\\)");
}

} // namespace
