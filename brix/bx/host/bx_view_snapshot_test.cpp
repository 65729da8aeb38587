/*
 * Tests KorvaneView against korvsim, a simulated host whose system variables are set up first and
 * whose recorded set-view calls are inspected afterwards. The constructor reads those variables,
 * so a case sets them before it creates the view. The turning, panning and zooming tests check the
 * value's own axes, centre and sizes, while the Fit and Update tests look at the item list sent to
 * the host and at the variables that result. Helper lookups return impossible values for a missing
 * item, so an absent entry shows up as a failed comparison.
 */
#include "bx_view_snapshot.h"

#include "bx_testkit.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

void setVar(const char* name, const KvGePoint3d& p) {
    const double v[3] = {p.x, p.y, p.z};
    korvsim::setSysVarPoint(name, v);
}

KvGePoint3d var(const char* name) {
    double p[3];
    korvsim::sysVarPoint(name, p);
    return {p[0], p[1], p[2]};
}

::testing::AssertionResult near(const char* gotText, const char*, const KvGePoint3d& got,
                                const KvGePoint3d& want, double tol = 1e-9) {
    // A NaN coordinate makes this comparison false and so fails the check.
    if (got.distanceTo(want) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << gotText << " is (" << got.x << ", " << got.y << ", " << got.z << "), expected ("
           << want.x << ", " << want.y << ", " << want.z << ")";
}
::testing::AssertionResult nearV(const char* gotText, const char* wantText, const KvGeVector3d& got,
                                 const KvGeVector3d& want) {
    // Directions get a wider tolerance than points, 1e-7 against 1e-9: the degree factor leaves an
    // error of about 1.3e-8 after a 90 degree turn, which the tighter limit would reject.
    return near(gotText, wantText, KvGePoint3d::kOrigin + got, KvGePoint3d::kOrigin + want, 1e-7);
}
// Commas inside braces would split a macro argument, so expected values are written with the type
// name and parentheses.
#define EXPECT_PT(got, want) EXPECT_PRED_FORMAT2(near, got, want)
#define EXPECT_VEC(got, want) EXPECT_PRED_FORMAT2(nearV, got, want)

// The item of a view table with that group code, or null.
const resbuf* item(const resbuf* view, int code) {
    for (const resbuf* rb = view; rb; rb = rb->rbnext)
        if (rb->restype == code)
            return rb;
    return nullptr;
}

std::vector<int> codes(const resbuf* view) {
    std::vector<int> out;
    // The codes keep the order of the list, so comparing the result checks the order of the items
    // as well as their presence.
    for (const resbuf* rb = view; rb; rb = rb->rbnext)
        out.push_back(rb->restype);
    return out;
}

KvGePoint3d pointItem(const resbuf* view, int code) {
    const resbuf* rb = item(view, code);
    // A missing item gives a point far from any expected one instead of a null dereference.
    if (!rb)
        return {1e300, 1e300, 1e300};
    return {rb->resval.rpoint[0], rb->resval.rpoint[1], rb->resval.rpoint[2]};
}

double realItem(const resbuf* view, int code) {
    const resbuf* rb = item(view, code);
    // The sizes looked up are positive, so -1 cannot match one.
    return rb ? rb->resval.rreal : -1.0;
}

class View : public BxTest {
protected:
    // The ledger is checked before the base class tears down, so it reflects what the test body
    // left behind.
    void TearDown() override {
        std::string why;
        EXPECT_TRUE(korvsim::dbLedgerBalanced(&why)) << why;
        BxTest::TearDown();
    }
    // Something in model space, and the extents the host would give for the whole drawing.
    static void drawing(const KvGePoint3d& lo, const KvGePoint3d& hi) {
        // The line makes the drawing count as not empty. Without it the constructor would skip the
        // projection and Fit would return at once.
        korvsim::makeLine(lo, hi);
        setVar("EXTMIN", lo);
        setVar("EXTMAX", hi);
    }
};

// ---------------------------------------------------------------------------------------------
// Taking the view

TEST_F(View, EmptyDrawingTakesTheViewCentre) {
    // A moved user system and a display turned a quarter.
    setVar("UCSORG", {1, 2, 3});
    // In user coordinates: with the origin at (1, 2, 3) this is the world point (6, 7, 3). No
    // entity exists, so it is taken without projection.
    setVar("VIEWCTR", {5, 5, 0});
    korvsim::setSysVarReal("VIEWSIZE", 7);
    // The quarter twist puts the display's y axis on world x. The horizontal is then x crossed
    // with z, which is -y.
    korvsim::setSysVarReal("VIEWTWIST", 3.14159265358979323846 / 2);
    KorvaneView view;
    EXPECT_PT(view.GetCenter(), KvGePoint3d(6, 7, 3));
    EXPECT_VEC(view.GetNormal(), KvGeVector3d(0, 0, 1));
    EXPECT_VEC(view.GetVertical(), KvGeVector3d(1, 0, 0));
    EXPECT_VEC(view.GetHorizontal(), KvGeVector3d(0, -1, 0));
    EXPECT_EQ(view.GetFieldWidth(), 7.0);
    EXPECT_EQ(view.GetFieldHeight(), 7.0);
    EXPECT_EQ(view.viewportNumber(), 2);
}

TEST_F(View, CentreMovesIntoThePlaneOfTheExtentsCentre) {
    // The middle of this box is (5, 5, 3), so looking along z in either direction the centre lands
    // on z = 3, and looking along x on x = 5. The other two coordinates stay those of VIEWCTR.
    drawing({0, 0, -2}, {10, 10, 8});
    struct Case {
        KvGePoint3d viewDir, viewCtr;
        KvGePoint3d centre;
        KvGeVector3d vertical;
    } cases[] = {
        {{0, 0, 1}, {4, 4, 0}, {4, 4, 3}, {0, 1, 0}},
        // Looking along x: the plane x = 5.
        {{1, 0, 0}, {0, 4, 0}, {5, 4, 0}, {0, 0, 1}},
        {{0, 0, -1}, {1, 2, 7}, {1, 2, 3}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        setVar("VIEWDIR", c.viewDir);
        setVar("VIEWCTR", c.viewCtr);
        KorvaneView view;
        EXPECT_PT(view.GetCenter(), c.centre);
        EXPECT_VEC(view.GetNormal(), c.viewDir.asVector());
        // The vertical comes from the host's display, so looking along x it is z, where Rotate
        // with the same direction alone would choose y.
        EXPECT_VEC(view.GetVertical(), c.vertical);
    }
}

TEST_F(View, TakesTheCurrentViewport) {
    korvsim::Viewport left, right;
    left.upperRight[0] = 0.5;
    right.number = 3;
    right.lowerLeft[0] = 0.5;
    right.viewDir[0] = 1;
    // Clears the z component so that the direction is purely along x.
    right.viewDir[2] = 0;
    right.viewSize = 4;
    korvsim::setViewports({left, right});
    // Makes the right viewport current. Its direction and size are set apart from the left one's,
    // so values taken from the wrong viewport would show.
    korvsim::setSysVarInt("CVPORT", 3);
    KorvaneView view;
    EXPECT_EQ(view.viewportNumber(), 3);
    EXPECT_VEC(view.GetNormal(), KvGeVector3d(1, 0, 0));
    EXPECT_EQ(view.GetFieldHeight(), 4.0);
}

// ---------------------------------------------------------------------------------------------
// Turning the view

TEST_F(View, RotateGivesTheViewAxes) {
    using V = KvGeVector3d;
    // Sine and cosine of 45 degrees, the components of a unit vector halfway between two axes.
    const double s = std::sqrt(0.5);
    struct Case {
        const char* what;
        std::function<void(KorvaneView&)> turn;
        V normal, vertical, horizontal;
    } cases[] = {
        {"three points",
         [](KorvaneView& v) {
             // The arms have lengths 5 and 3, yet the axes must come out with length 1.
             v.Rotate(KvGePoint3d(0, 5, 0), KvGePoint3d(0, 0, 0), {3, 0, 0});
         },
         {0, 0, 1},
         {0, 1, 0},
         {1, 0, 0}},
        {"three points off the axes",
         [](KorvaneView& v) {
             // From the base point (1, 1, 1) the horizontal arm is (0, 3, 0) and the up arm (0, 0,
             // 8); y crossed with z gives the normal x.
             v.Rotate(KvGePoint3d(1, 1, 9), KvGePoint3d(1, 1, 1), {1, 4, 1});
         },
         {1, 0, 0},
         {0, 0, 1},
         {0, 1, 0}},
        {"along x", [](KorvaneView& v) { v.Rotate(V(2, 0, 0)); }, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}},
        {"along x and z",
         [](KorvaneView& v) { v.Rotate(V(1, 0, 1)); },
         {s, 0, s},
         {0, 1, 0},
         {s, 0, -s}},
        {"along y: z is up",
         [](KorvaneView& v) { v.Rotate(V(0, 1, 0)); },
         {0, 1, 0},
         {0, 0, 1},
         {-1, 0, 0}},
        {"along -y: z is up",
         [](KorvaneView& v) { v.Rotate(V(0, -3, 0)); },
         {0, -1, 0},
         {0, 0, 1},
         {1, 0, 0}},
        {"z with y up",
         [](KorvaneView& v) { v.Rotate(V(0, 0, 1), V(0, 1, 0)); },
         {0, 0, 1},
         {0, 1, 0},
         {1, 0, 0}},
        {"x with z up",
         [](KorvaneView& v) { v.Rotate(V(1, 0, 0), V(0, 0, 5)); },
         {1, 0, 0},
         {0, 0, 1},
         {0, 1, 0}},
        // The up loses its part along the direction and is not rescaled.
        {"z with a slanted up",
         [](KorvaneView& v) { v.Rotate(V(0, 0, 1), V(0, 1, 1)); },
         {0, 0, 1},
         {0, s, 0},
         {s, 0, 0}},
        {"y with the same up",
         [](KorvaneView& v) { v.Rotate(V(0, 1, 0), V(0, 2, 0)); },
         {0, 1, 0},
         {0, 0, 1},
         {-1, 0, 0}},
        {"-y with an opposite up",
         [](KorvaneView& v) { v.Rotate(V(0, -1, 0), V(0, 1, 0)); },
         {0, -1, 0},
         {0, 0, 1},
         {1, 0, 0}},
        {"-z with an opposite up",
         [](KorvaneView& v) { v.Rotate(V(0, 0, -1), V(0, 0, 1)); },
         {0, 0, -1},
         {0, 1, 0},
         {-1, 0, 0}},
        {"z with the same up",
         [](KorvaneView& v) { v.Rotate(V(0, 0, 2), V(0, 0, 1)); },
         {0, 0, 1},
         {0, 1, 0},
         {1, 0, 0}},
        // Counter-clockwise about the vertical, then about the horizontal.
        {"turn 90", [](KorvaneView& v) { v.Rotate(0.0, 90.0); }, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}},
        {"tilt 90", [](KorvaneView& v) { v.Rotate(90.0, 0.0); }, {0, -1, 0}, {0, 0, 1}, {1, 0, 0}},
        {"tilt then turn",
         [](KorvaneView& v) { v.Rotate(90.0, 90.0); },
         {0, -1, 0},
         {1, 0, 0},
         {0, 0, -1}},
        {"about an axis",
         [](KorvaneView& v) { v.Rotate(V(0, 0, 2), 90.0); },
         {0, 0, 1},
         {-1, 0, 0},
         {0, 1, 0}},
        {"about x",
         [](KorvaneView& v) { v.Rotate(V(1, 0, 0), -90.0); },
         {0, 1, 0},
         {0, 0, -1},
         {1, 0, 0}},
    };
    // Each row starts from a new view with normal z and vertical y. In the row that tilts and then
    // turns, the tilt by 90 gives normal -y and vertical z; the turn about the original y axis
    // leaves -y alone and carries z to x. The opposite order would give a different normal.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KorvaneView view;
        c.turn(view);
        EXPECT_VEC(view.GetNormal(), c.normal);
        EXPECT_VEC(view.GetVertical(), c.vertical);
        EXPECT_VEC(view.GetHorizontal(), c.horizontal);
        // Turning changes the axes and leaves the centre where it was.
        EXPECT_PT(view.GetCenter(), KvGePoint3d::kOrigin);
    }
}

// The degree factor is the toolkit's own, a little below pi/180.
TEST_F(View, TurnUsesTheToolkitDegree) {
    KorvaneView view;
    view.Rotate(0.0, 90.0);
    // Spelled out again because the constant in the implementation has internal linkage.
    const double angle = 90 * 0.017453292371619689;
    EXPECT_DOUBLE_EQ(view.GetNormal().x, std::sin(angle));
    // The expected value is close to zero, so an absolute tolerance is used instead of a
    // comparison in units of the last place.
    EXPECT_NEAR(view.GetNormal().z, std::cos(angle), 1e-15);
    // With this factor the cosine is about 1.3e-8. An exact quarter turn would leave something
    // near 1e-16, so the bound of 1e-9 tells the two apart.
    EXPECT_GT(view.GetNormal().z, 1e-9);
}

TEST_F(View, ViewMatrixHasTheUnitAxes) {
    KorvaneView view;
    view.Rotate(KvGeVector3d(1, 0, 0));
    // A vertical of length 3 also stretches the horizontal to 3. The matrix must still have unit
    // columns.
    view.SetVertical({0, 3, 0});
    // A centre away from the origin shows that the matrix carries no translation.
    view.Center({4, 5, 6});
    KvGeMatrix3d m = view.GetViewMatrix();
    KvGePoint3d o;
    KvGeVector3d x, y, z;
    m.getCoordSystem(o, x, y, z);
    EXPECT_PT(o, KvGePoint3d::kOrigin);
    EXPECT_VEC(x, KvGeVector3d(0, 0, -1));
    EXPECT_VEC(y, KvGeVector3d(0, 1, 0));
    EXPECT_VEC(z, KvGeVector3d(1, 0, 0));
    EXPECT_VEC(view.GetHorizontal(), KvGeVector3d(0, 0, -3)); // not rescaled
}

// ---------------------------------------------------------------------------------------------
// Moving and sizing

TEST_F(View, PanAndZoom) {
    KorvaneView view;
    // The host's field size is 10 at the start, so a factor of 2 leaves 5.
    view.Zoom(2);
    EXPECT_EQ(view.GetFieldWidth(), 5.0);
    EXPECT_EQ(view.GetFieldHeight(), 5.0);
    // A factor of 0 or below is refused: the field stays finite.
    for (double bad : {0.0, -2.0}) {
        // The call has to come back from its assertion for the checks after it to run.
        view.Zoom(bad);
        EXPECT_EQ(view.GetFieldWidth(), 5.0);
        EXPECT_EQ(view.GetFieldHeight(), 5.0);
    }
    view.Pan(1, 0);
    EXPECT_PT(view.GetCenter(), KvGePoint3d(1, 0, 0));
    view.Pan(0, 2);
    EXPECT_PT(view.GetCenter(), KvGePoint3d(1, 2, 0));
    view.Pan(KvGeVector3d(0, 0, 3));
    EXPECT_PT(view.GetCenter(), KvGePoint3d(1, 2, 3));

    // Looking along x: the horizontal is -z.
    view.Rotate(KvGeVector3d(1, 0, 0));
    // Two steps along -z and one along y: (1, 2, 3) becomes (1, 3, 1).
    view.Pan(2, 1);
    EXPECT_PT(view.GetCenter(), KvGePoint3d(1, 3, 1));
    view.Center({0, 0, 0});
    EXPECT_PT(view.GetCenter(), KvGePoint3d::kOrigin);

    // A window: its extent across the view gives the field.
    view.Zoom(KvGePoint3d(0, 0, 0), KvGePoint3d(5, 4, 2));
    EXPECT_PT(view.GetCenter(), KvGePoint3d(2.5, 2, 1));
    // The width comes from the z extent 2 and the height from the y extent 4. The x extent 5 lies
    // along the view and does not count.
    EXPECT_DOUBLE_EQ(view.GetFieldWidth(), 2.0);
    EXPECT_DOUBLE_EQ(view.GetFieldHeight(), 4.0);
    // A window along the view direction keeps the sizes.
    view.Zoom(KvGePoint3d(1, 1, 1), KvGePoint3d(9, 1, 1));
    // The centre moves even though both sizes are kept.
    EXPECT_PT(view.GetCenter(), KvGePoint3d(5, 1, 1));
    EXPECT_DOUBLE_EQ(view.GetFieldWidth(), 2.0);
    EXPECT_DOUBLE_EQ(view.GetFieldHeight(), 4.0);

    // Neither 0 nor a negative size is taken, so the window's 2 and 4 remain.
    view.SetFieldWidth(0.0);
    view.SetFieldHeight(-3.0);
    EXPECT_DOUBLE_EQ(view.GetFieldWidth(), 2.0);
    EXPECT_DOUBLE_EQ(view.GetFieldHeight(), 4.0);
    view.SetFieldWidth(8.0);
    view.SetFieldHeight(6.0);
    EXPECT_EQ(view.GetFieldWidth(), 8.0);
    EXPECT_EQ(view.GetFieldHeight(), 6.0);
    EXPECT_TRUE(korvsim::setViewCalls().empty()); // nothing reaches the host
}

// ---------------------------------------------------------------------------------------------
// Fit and Update

TEST_F(View, FitAsksForTheExtentsWithAMargin) {
    // The box measures 10 by 4 by 2 around (5, 2, 1). Seen along z it is 10 wide and 4 high, which
    // with the margin gives 11 and 4.4; seen along y it is 10 wide and 2 high, giving 11 and 2.2.
    drawing({0, 0, 0}, {10, 4, 2});
    struct Case {
        KvGePoint3d viewDir;
        double height, width;
    } cases[] = {
        {{0, 0, 1}, 4.4, 11.0},
        // Looking along x the display shows world y across and z up.
        {{1, 0, 0}, 2.2, 4.4},
        {{0, -1, 0}, 2.2, 11.0},
    };
    for (const Case& c : cases) {
        // The Fit of the previous case changed the host's size, so it is put back for each case.
        korvsim::setSysVarReal("VIEWSIZE", 10);
        // Set in the host rather than with Rotate, because Fit measures the extents in the host's
        // display.
        setVar("VIEWDIR", c.viewDir);
        KorvaneView view;
        // A centre far from the box, so the check below proves that Fit replaced it.
        view.Center({-7, -7, -7});
        // Recorded calls add up over the cases, so the count before Fit is the reference.
        const size_t calls = korvsim::setViewCalls().size();
        view.Fit();
        ASSERT_EQ(korvsim::setViewCalls().size(), calls + 1);
        const korvsim::SetViewCall& call = korvsim::setViewCalls().back();
        EXPECT_EQ(call.vport, 0);
        EXPECT_EQ(call.result, KV_NORM);
        // There is no direction (11) or up (13) item: Fit leaves the host's orientation as it is.
        EXPECT_EQ(codes(call.view.get()), (std::vector<int>{10, 12, 40, 41}));
        EXPECT_PT(pointItem(call.view.get(), 10), KvGePoint3d::kOrigin);
        EXPECT_PT(pointItem(call.view.get(), 12), KvGePoint3d(5, 2, 1));
        EXPECT_NEAR(realItem(call.view.get(), 40), c.height, 1e-12);
        EXPECT_NEAR(realItem(call.view.get(), 41), c.width, 1e-12);
        // The view takes the size the host made of it.
        const double size = korvsim::sysVarReal("VIEWSIZE");
        // The host may show more than the height asked for, so this is a lower bound with a little
        // room for rounding.
        EXPECT_GE(size, c.height - 1e-12);
        EXPECT_EQ(view.GetFieldWidth(), size);
        EXPECT_EQ(view.GetFieldHeight(), size);
        EXPECT_PT(view.GetCenter(), KvGePoint3d(5, 2, 1));
        EXPECT_PT(var("VIEWCTR"), KvGePoint3d(5, 2, 1));
    }
}

TEST_F(View, FitInAnEmptyDrawingDoesNothing) {
    setVar("VIEWCTR", {3, 3, 0});
    KorvaneView view;
    // Brings the field to 5 while the host stays at 10. Had Fit read the size back, the width
    // would be 10 again.
    view.Zoom(2);
    view.Fit();
    EXPECT_TRUE(korvsim::setViewCalls().empty());
    EXPECT_PT(view.GetCenter(), KvGePoint3d(3, 3, 0));
    EXPECT_EQ(view.GetFieldWidth(), 5.0);
    EXPECT_EQ(korvsim::sysVarReal("VIEWSIZE"), 10.0);
}

TEST_F(View, UpdateWritesTheViewBack) {
    struct Case {
        const char* what;
        KvGeVector3d dir;
    } cases[] = {
        {"along x", {1, 0, 0}},
        // Looking along -y gives the host a view it accepts.
        {"along -y", {0, -1, 0}},
        {"along z", {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh host, so exactly one call is on record and the size is 10
        // again.
        korvsim::reset();
        KorvaneView view;
        view.Rotate(c.dir);
        view.Center({3, 4, 5});
        // Makes the field 2.5, different from the host's 10, so a size written by Update would be
        // noticed below.
        view.Zoom(4);
        view.Update();
        ASSERT_EQ(korvsim::setViewCalls().size(), 1u);
        const korvsim::SetViewCall& call = korvsim::setViewCalls()[0];
        EXPECT_EQ(call.vport, 0);
        EXPECT_EQ(call.result, KV_NORM);
        EXPECT_EQ(codes(call.view.get()), (std::vector<int>{10, 12, 11, 13}));
        EXPECT_PT(pointItem(call.view.get(), 10), KvGePoint3d::kOrigin);
        EXPECT_PT(pointItem(call.view.get(), 12), KvGePoint3d(3, 4, 5));
        // The item is read as a point, so the direction is added to the origin to compare like
        // with like.
        EXPECT_PT(pointItem(call.view.get(), 11), KvGePoint3d::kOrigin + view.GetNormal());
        EXPECT_PT(pointItem(call.view.get(), 13), KvGePoint3d::kOrigin + view.GetVertical());
        // The field size is not written.
        EXPECT_EQ(korvsim::sysVarReal("VIEWSIZE"), 10.0);

        // Taken again, the host's view is the same.
        KorvaneView back;
        EXPECT_VEC(back.GetNormal(), c.dir);
        EXPECT_VEC(back.GetVertical(), view.GetVertical());
        // No entity was created, so the constructor takes the centre unprojected and the round
        // trip gives the same point.
        EXPECT_PT(back.GetCenter(), KvGePoint3d(3, 4, 5));
    }
}

// ---------------------------------------------------------------------------------------------
// Copies and lists

TEST_F(View, CopiesAndListsOfViews) {
    setVar("VIEWCTR", {1, 1, 0});
    KorvaneView view;
    view.Rotate(KvGeVector3d(1, 0, 0));
    view.Zoom(2);
    KorvaneView copied(view);
    KorvaneView assigned;
    assigned = view;
    // The original changes after both copies were made. They must keep the centre, axes and sizes
    // they had at that moment.
    view.Pan(5, 5);
    view.Rotate(KvGeVector3d(0, 1, 0));
    for (const KorvaneView* v : {&copied, &assigned}) {
        EXPECT_PT(v->GetCenter(), KvGePoint3d(1, 1, 0));
        EXPECT_VEC(v->GetNormal(), KvGeVector3d(1, 0, 0));
        EXPECT_VEC(v->GetVertical(), KvGeVector3d(0, 1, 0));
        EXPECT_EQ(v->GetFieldWidth(), 5.0);
        EXPECT_EQ(v->viewportNumber(), 2);
    }

    KorvaneViewBx_GdlistNonvirtual views;
    views.append(copied);
    views.append(view);
    // The first list is cleared right after the copy, so the entries read below must belong to the
    // second list itself.
    KorvaneViewBx_GdlistNonvirtual again(views);
    views.clear();
    ASSERT_EQ(again.entries(), 2);
    // append stored a view of its own, not the address of the caller's object.
    EXPECT_NE(again.at(0), &copied);
    EXPECT_VEC(again.at(0)->GetNormal(), KvGeVector3d(1, 0, 0));
    EXPECT_VEC(again.at(1)->GetNormal(), KvGeVector3d(0, 1, 0));
    KorvaneViewBx_GdlistNonvirtualIterator it(again);
    int n = 0;
    // The increment comes before the first use, so the iterator starts ahead of the first entry;
    // null ends the loop.
    while (KorvaneView* v = ++it) {
        // Both views have width 5, since the zoom came before the copies and neither panning nor
        // rotating changes the size.
        EXPECT_EQ(v->GetFieldWidth(), 5.0);
        ++n;
    }
    // Counting shows that the loop visited both entries and did not end early.
    EXPECT_EQ(n, 2);
}

} // namespace
