/*
 * Drives the view setter with item chains and reads the outcome back through system variables, the
 * viewport list and the call record. Results are compared in user, world and display coordinates,
 * since the setter takes world values while VIEWCTR and VIEWDIR report user values. Refused chains
 * must leave the view alone yet still be recorded. The last test covers neighbouring parts of the
 * simulated window: picking a viewport by pixel, the crosshair and mouse messages. Each test
 * begins with a reset, so the default view is the starting point.
 */
#include "korvsim.h"
#include "kved.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class Views : public ::testing::Test {
protected:
    void SetUp() override { korvsim::reset(); }
};

using Chain = std::unique_ptr<resbuf, int (*)(resbuf*)>;

// Owns the chain, so it is released even when a failed ASSERT leaves the test early.
Chain chain(resbuf* rb) {
    return Chain(rb, kds_relrb);
}

KvGePoint3d var(const char* name) {
    double p[3];
    korvsim::sysVarPoint(name, p);
    return {p[0], p[1], p[2]};
}

void expectNear(const KvGePoint3d& got, const KvGePoint3d& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-12) << what;
    EXPECT_NEAR(got.y, want.y, 1e-12) << what;
    EXPECT_NEAR(got.z, want.z, 1e-12) << what;
}

// A display axis in world coordinates.
KvGePoint3d displayAxis(double x, double y, double z) {
    // The value-initialized "to" keeps code 0 for world, and "from" uses 2 for the display system.
    // The fourth argument of 1 converts a direction and not a point, so the view's position does
    // not enter.
    resbuf from{}, to{};
    from.restype = to.restype = KV_T_SHORT;
    from.resval.rint = 2;
    const double in[3] = {x, y, z};
    double out[3] = {0, 0, 0};
    EXPECT_EQ(kds_trans(in, &from, &to, 1, out), KV_NORM);
    return {out[0], out[1], out[2]};
}

TEST_F(Views, TargetAndSizeFitTheViewportShape) {
    const double zero[3] = {0, 0, 0}, target[3] = {5, 5, 0};
    // The drawing view is 800 x 600: a width of 11 needs a height of 8.25.
    auto view = chain(kds_buildlist(10, zero, 12, target, 40, 4.4, 41, 11.0, 0));
    // 11 divided by 800/600 is 8.25, more than the given height of 4.4, so the width sets the
    // size.
    ASSERT_EQ(kds_setview(view.get(), 0), KV_NORM);
    expectNear(var("VIEWCTR"), {5, 5, 0}, "VIEWCTR");
    EXPECT_DOUBLE_EQ(korvsim::sysVarReal("VIEWSIZE"), 8.25);
    expectNear(var("VIEWDIR"), {0, 0, 1}, "VIEWDIR");

    // A tall, narrow drawing view: the height decides.
    kvwin32sim::setWindowRect(kvedGetKorvDwgView(), RECT{0, 0, 100, 600});
    // The aspect is now 100/600, so a width of 0.5 needs a height of only 3 and the given 4.4
    // wins.
    auto tall = chain(kds_buildlist(40, 4.4, 41, 0.5, 0));
    ASSERT_EQ(kds_setview(tall.get(), 0), KV_NORM);
    EXPECT_DOUBLE_EQ(korvsim::sysVarReal("VIEWSIZE"), 4.4);
    expectNear(var("VIEWCTR"), {5, 5, 0}, "centre kept");

    ASSERT_EQ(korvsim::setViewCalls().size(), 2u);
    // The recorded chain keeps the order of the items: 10 first, then 12.
    EXPECT_EQ(korvsim::setViewCalls()[0].view->rbnext->restype, 12);
    EXPECT_EQ(korvsim::setViewCalls()[0].result, KV_NORM);
}

TEST_F(Views, DirectionAndUpTurnTheDisplaySystem) {
    // A user system turned a quarter about z and moved: VIEWDIR and VIEWCTR are user values.
    const double org[3] = {10, 0, 0}, ux[3] = {0, 1, 0}, uy[3] = {-1, 0, 0};
    korvsim::setSysVarPoint("UCSORG", org);
    korvsim::setSysVarPoint("UCSXDIR", ux);
    korvsim::setSysVarPoint("UCSYDIR", uy);
    const double zero[3] = {0, 0, 0}, centre[3] = {10, 3, 0}, dir[3] = {0, -1, 0},
                 up[3] = {0, 2, 7};
    auto view = chain(kds_buildlist(10, zero, 12, centre, 11, dir, 13, up, 0));
    ASSERT_EQ(kds_setview(view.get(), 0), KV_NORM);
    // In user axes the world direction (0, -1, 0) has x = -1, because user x points along world y.
    expectNear(var("VIEWDIR"), {-1, 0, 0}, "VIEWDIR");
    // The target minus the origin is (0, 3, 0) in world, which is 3 along user x.
    expectNear(var("VIEWCTR"), {3, 0, 0}, "VIEWCTR");
    EXPECT_DOUBLE_EQ(korvsim::sysVarReal("VIEWSIZE"), 10.0); // not given: kept
    // Looking along +y with z up: display y is the up part across the view, x points +x.
    expectNear(displayAxis(0, 1, 0), {0, 0, 1}, "display y");
    expectNear(displayAxis(1, 0, 0), {1, 0, 0}, "display x");
    expectNear(displayAxis(0, 0, 1), {0, -1, 0}, "display z");
    // The part of up along the view, 2 in y, is dropped. What remains is already display y, so no
    // twist is needed.
    EXPECT_EQ(korvsim::sysVarReal("VIEWTWIST"), 0.0);

    // A plan view with world x up is twisted a quarter turn.
    const double plan[3] = {0, 0, 1}, east[3] = {1, 0, 0};
    // No target or size is given, so this chain changes only direction and twist.
    auto twisted = chain(kds_buildlist(11, plan, 13, east, 0));
    ASSERT_EQ(kds_setview(twisted.get(), 0), KV_NORM);
    EXPECT_DOUBLE_EQ(korvsim::sysVarReal("VIEWTWIST"), 3.14159265358979323846 / 2);
    expectNear(displayAxis(0, 1, 0), {1, 0, 0}, "twisted y");
    expectNear(displayAxis(1, 0, 0), {0, -1, 0}, "twisted x");
    // Only the direction: the twist stays.
    auto side = chain(kds_buildlist(11, dir, 0));
    ASSERT_EQ(kds_setview(side.get(), 0), KV_NORM);
    EXPECT_DOUBLE_EQ(korvsim::sysVarReal("VIEWTWIST"), 3.14159265358979323846 / 2);
    // Giving up again brings the twist back to zero, which the offset check below relies on for
    // its display axes.
    auto straight = chain(kds_buildlist(11, dir, 13, up, 0));
    ASSERT_EQ(kds_setview(straight.get(), 0), KV_NORM);

    // The centre item moves the view centre along the display axes from the target.
    const double offset[3] = {2, 1, 0};
    auto moved = chain(kds_buildlist(10, offset, 12, centre, 0));
    // From the target (10, 3, 0), 2 along display x (world x) and 1 along display y (world z) give
    // (12, 3, 1).
    ASSERT_EQ(kds_setview(moved.get(), 0), KV_NORM);
    double userCtr[3];
    korvsim::sysVarPoint("VIEWCTR", userCtr);
    resbuf user{}, world{};
    user.restype = world.restype = KV_T_SHORT;
    user.resval.rint = 1;
    double w[3];
    // VIEWCTR is a user value, so it is converted from code 1 to world before comparing. The 0
    // marks it as a point, which brings in the user origin.
    ASSERT_EQ(kds_trans(userCtr, &user, &world, 0, w), KV_NORM);
    expectNear({w[0], w[1], w[2]}, {12, 3, 1}, "world centre");
}

TEST_F(Views, AnotherViewportByNumber) {
    korvsim::Viewport a, b;
    a.number = 2;
    b.number = 5;
    korvsim::setViewports({a, b});
    const double target[3] = {1, 2, 3};
    auto view = chain(kds_buildlist(12, target, 40, 2.0, 0));
    // The number is passed explicitly, so viewport 5 changes although it is not the current one.
    ASSERT_EQ(kds_setview(view.get(), 5), KV_NORM);
    expectNear(var("VIEWCTR"), {0, 0, 0}, "current untouched");
    // Index 1 is the viewport numbered 5: the list is addressed by position, the setter by number.
    EXPECT_EQ(korvsim::viewports()[1].viewCtr[2], 3.0);
    EXPECT_EQ(korvsim::viewports()[1].viewSize, 2.0);
    korvsim::setSysVarInt("CVPORT", 5);
    expectNear(var("VIEWCTR"), {1, 2, 3}, "shown when current");
    // No viewport has the number 7, so the same chain that worked before is refused.
    EXPECT_EQ(kds_setview(view.get(), 7), KV_ERROR);
}

TEST_F(Views, RefusedViewsChangeNothing) {
    // z runs along the default view direction, so as an up vector it has no part across the view
    // and is refused.
    const double p[3] = {1, 1, 1}, zero[3] = {0, 0, 0}, z[3] = {0, 0, 3};
    struct Case {
        const char* what;
        resbuf* view;
    };
    // Some rows pair a valid target with a bad item. The target must not be applied before the bad
    // item is found.
    const Case cases[] = {
        {"null view", nullptr},
        {"unknown group", kds_buildlist(12, p, 42, 50.0, 0)},
        {"repeated item", kds_buildlist(40, 1.0, 40, 2.0, 0)},
        {"zero direction", kds_buildlist(11, zero, 0)},
        {"up along the view", kds_buildlist(13, z, 0)},
        {"zero height", kds_buildlist(12, p, 40, 0.0, 0)},
        {"negative width", kds_buildlist(41, -1.0, 0)},
        {"typed value", kds_buildlist(KV_T_REAL, 1.0, 0)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kds_setview(c.view, 0), KV_ERROR) << c.what;
        // Only the test's own chain is released here; the call record holds separate copies.
        kds_relrb(c.view);
    }
    expectNear(var("VIEWCTR"), {0, 0, 0}, "VIEWCTR");
    expectNear(var("VIEWDIR"), {0, 0, 1}, "VIEWDIR");
    EXPECT_EQ(korvsim::sysVarReal("VIEWSIZE"), 10.0);
    EXPECT_EQ(korvsim::sysVarReal("VIEWTWIST"), 0.0);
    // One record per case, the null view included.
    EXPECT_EQ(korvsim::setViewCalls().size(), std::size(cases));
}

TEST_F(Views, DrawingViewViewportsAndCrosshair) {
    // The left viewport fills the left half in full height. The right one covers only the lower
    // right quarter, so the quarter above it belongs to no viewport.
    korvsim::Viewport left, right;
    left.number = 2;
    left.upperRight[0] = 0.5;
    right.number = 3;
    right.lowerLeft[0] = 0.5;
    right.upperRight[1] = 0.5; // the lower right quarter
    korvsim::setViewports({left, right});
    // The borders are the point of the rows: x 399 is still left and 400 is right, and y 300 is
    // the first pixel row of the lower half. Points in no viewport give 0.
    struct Case {
        int x, y, number;
    };
    // 800 x 600 client pixels, y down.
    const Case cases[] = {{0, 0, 2},     {399, 599, 2}, {400, 599, 3}, {799, 300, 3},
                          {799, 299, 0}, {800, 10, 0},  {-1, 10, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(kvedGetWinNum(c.x, c.y), c.number) << c.x << "," << c.y;

    EXPECT_TRUE(korvsim::crosshairShown());
    // A first argument of 1 hides the crosshair and 0 shows it again. Both calls are recorded with
    // their arguments.
    shutCursorAndIconOff(1, 0);
    EXPECT_FALSE(korvsim::crosshairShown());
    shutCursorAndIconOff(0, 2);
    EXPECT_TRUE(korvsim::crosshairShown());
    EXPECT_EQ(korvsim::crosshairCalls(), (std::vector<std::pair<int, int>>{{1, 0}, {0, 2}}));

    // Moves the window away from the screen corner, so screen and client coordinates differ.
    kvwin32sim::setWindowRect(kvedGetKorvDwgView(), RECT{100, 50, 900, 650});
    tagMSG m = korvsim::moveMouse(110, 70);
    EXPECT_EQ(m.hwnd, kvedGetKorvDwgView());
    EXPECT_EQ(m.message, static_cast<UINT>(WM_MOUSEMOVE));
    // Client position is (110 - 100, 70 - 50) = (10, 20), with y in the high word and x in the low
    // one. GetCursorPos still reports screen coordinates.
    EXPECT_EQ(m.lParam, (20 << 16) | 10);
    POINT at;
    GetCursorPos(&at);
    EXPECT_EQ(at.x, 110);
    // The point lies outside the drawing view, so the message has no window.
    EXPECT_EQ(korvsim::moveMouse(5, 5).hwnd, nullptr);

    // The reset must also restore the window size and the cursor and empty the crosshair record,
    // or one test would affect the next.
    korvsim::reset();
    EXPECT_TRUE(korvsim::crosshairCalls().empty());
    RECT r = kvwin32sim::windowRect(kvedGetKorvDwgView());
    EXPECT_EQ(r.right, 800);
    EXPECT_EQ(GetCursor(), kvwin32sim::arrowCursor());
}

} // namespace
