/*
 * Checks how kds_command handles the UCS command on the simulated host, as seen in the system
 * variables, the filed systems, the call record and the transcript. The tests share the host's
 * global state, so the fixture resets it before each one. Where a test needs a known start,
 * turned() sets up and files a user system, and expectUcs() compares the whole present system at
 * once. turned() makes three calls of its own, which a count of recorded calls has to include.
 */
#include "korvsim.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

class Commands : public ::testing::Test {
protected:
    void SetUp() override { korvsim::reset(); }
    // The hook of the echo test captures a local vector by reference, so it must be gone before
    // another test issues a command.
    void TearDown() override { korvsim::setCommandHook(nullptr); }
};

KvGePoint3d var(const char* name) {
    double p[3];
    korvsim::sysVarPoint(name, p);
    return {p[0], p[1], p[2]};
}

// The label in what goes into the failure text, since one helper serves several variables. The
// tolerance leaves room only for rounding.
void expectNear(const KvGePoint3d& got, const KvGePoint3d& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-12) << what;
    EXPECT_NEAR(got.y, want.y, 1e-12) << what;
    EXPECT_NEAR(got.z, want.z, 1e-12) << what;
}

void expectUcs(const KvGePoint3d& org, const KvGePoint3d& x, const KvGePoint3d& y,
               const std::string& name) {
    expectNear(var("UCSORG"), org, "UCSORG");
    expectNear(var("UCSXDIR"), x, "UCSXDIR");
    expectNear(var("UCSYDIR"), y, "UCSYDIR");
    EXPECT_EQ(korvsim::sysVarStr("UCSNAME"), name);
}

// A user system turned a quarter about z and moved to (10, 20, 30), filed as "TURNED".
void turned() {
    const double o[3] = {10, 20, 30}, x[3] = {0, 1, 0}, y[3] = {-1, 0, 0};
    ASSERT_EQ(kds_command(KV_T_STR, "_.UCS", KV_T_STR, "_3", KV_T_3DPOINT, o, KV_T_3DPOINT, o,
                          KV_T_3DPOINT, o, 0),
              KV_ERROR); // three equal points make no system
    // Starting from the world system, (10,21,30) less the origin gives x = (0,1,0), and (9,20,30)
    // less the origin gives y = (-1,0,0).
    const double px[3] = {10, 21, 30}, py[3] = {9, 20, 30};
    ASSERT_EQ(kds_command(KV_T_STR, "_.UCS", KV_T_STR, "_3", KV_T_3DPOINT, o, KV_T_3DPOINT, px,
                          KV_T_3DPOINT, py, 0),
              KV_NORM);
    expectUcs({10, 20, 30}, {x[0], x[1], x[2]}, {y[0], y[1], y[2]}, "");
    ASSERT_EQ(kds_command(KV_T_STR, "_.UCS", KV_T_STR, "_Save", KV_T_STR, "TURNED", 0), KV_NORM);
}

TEST_F(Commands, UcsOptionsSetTheVariables) {
    turned();
    EXPECT_EQ(korvsim::sysVarStr("UCSNAME"), "TURNED");

    // Origin: a point in the present user system; the axes stay and the name goes.
    const double o[3] = {1, 2, 3};
    // User x runs along world y and user y along minus world x, so the user point (1,2,3) is
    // (10-2, 20+1, 30+3) = (8,21,33) in the world.
    ASSERT_EQ(kds_command(KV_T_STR, "UCS", KV_T_STR, "origin", KV_T_3DPOINT, o, 0), KV_NORM);
    expectUcs({8, 21, 33}, {0, 1, 0}, {-1, 0, 0}, "");

    // Three points given in user coordinates, some as 2-D points.
    const double a[3] = {0, 0, 0}, b[3] = {0, 5, 0}, c[3] = {0, 0, 2};
    // a is the present origin, so the origin stays. b lies 5 along user y, world (-1,0,0), which
    // becomes the new x; c lies 2 along user z, which becomes the new y. The lengths 5 and 2 drop
    // out, as the axes are unit vectors.
    ASSERT_EQ(kds_command(KV_T_STR, "_UCS", KV_T_STR, "_3point", KV_T_POINT, a, KV_T_POINT, b,
                          KV_T_3DPOINT, c, 0),
              KV_NORM);
    expectUcs({8, 21, 33}, {-1, 0, 0}, {0, 0, 1}, "");

    ASSERT_EQ(kds_command(KV_T_STR, "_.UCS", KV_T_STR, "W", 0), KV_NORM);
    expectUcs({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, "");

    // Restore by name, case ignored: the name as filed.
    ASSERT_EQ(kds_command(KV_T_STR, "_.UCS", KV_T_STR, "_Restore", KV_T_STR, "turned", 0), KV_NORM);
    expectUcs({10, 20, 30}, {0, 1, 0}, {-1, 0, 0}, "TURNED");

    // Saving again under the name replaces the filed system.
    ASSERT_EQ(kds_command(KV_T_STR, "_.UCS", KV_T_STR, "_Origin", KV_T_3DPOINT, o, 0), KV_NORM);
    ASSERT_EQ(kds_command(KV_T_STR, "_.UCS", KV_T_STR, "_S", KV_T_STR, "Turned", 0), KV_NORM);
    std::vector<korvsim::NamedUcs> named = korvsim::namedUcss();
    ASSERT_EQ(named.size(), 1u);
    EXPECT_EQ(named[0].name, "Turned");
    // The restored origin (10,20,30) moved by the user point (1,2,3) has x 8, so the entry holds
    // the new system and not the first one.
    EXPECT_EQ(named[0].origin[0], 8.0);
    EXPECT_EQ(korvsim::sysVarStr("UCSNAME"), "Turned");
}

TEST_F(Commands, RefusedCallsChangeNothing) {
    turned();
    const double p[3] = {1, 1, 1};
    struct Case {
        const char* what;
        int result;
    };
    // The calls run here, in order, while the array is filled; the loop below only looks at their
    // results. The state checks after it therefore cover all of them together.
    const Case cases[] = {
        {"another command", kds_command(KV_T_STR, "_.LINE", KV_T_3DPOINT, p, 0)},
        {"no option", kds_command(KV_T_STR, "_.UCS", 0)},
        {"unknown option", kds_command(KV_T_STR, "_.UCS", KV_T_STR, "_Zaxis", 0)},
        {"surplus argument", kds_command(KV_T_STR, "_.UCS", KV_T_STR, "_W", KV_T_STR, "x", 0)},
        {"origin not a point", kds_command(KV_T_STR, "_.UCS", KV_T_STR, "_O", KV_T_REAL, 1.0, 0)},
        {"two points only",
         kds_command(KV_T_STR, "_.UCS", KV_T_STR, "_3", KV_T_3DPOINT, p, KV_T_3DPOINT, p, 0)},
        {"restore unknown", kds_command(KV_T_STR, "_.UCS", KV_T_STR, "_R", KV_T_STR, "NONE", 0)},
        {"save empty name", kds_command(KV_T_STR, "_.UCS", KV_T_STR, "_S", KV_T_STR, "", 0)},
        {"save bad name", kds_command(KV_T_STR, "_.UCS", KV_T_STR, "_S", KV_T_STR, "a<b", 0)},
        {"group code argument", kds_command(KV_T_STR, "_.UCS", 10, p, 0)},
        {"nothing", kds_command(0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, KV_ERROR) << c.what;
    expectUcs({10, 20, 30}, {0, 1, 0}, {-1, 0, 0}, "TURNED");
    EXPECT_EQ(korvsim::namedUcss().size(), 1u);
    // Every call is on the record, refused or not.
    EXPECT_EQ(korvsim::commands().size(), 3 + std::size(cases));
}

TEST_F(Commands, CallsAreRecordedAndEchoedWhileCmdechoIsOn) {
    std::vector<int> echoDuring;
    korvsim::setCommandHook(
        [&](const korvsim::CommandCall&) { echoDuring.push_back(korvsim::sysVarInt("CMDECHO")); });
    const double o[3] = {0, 0, 5}, x[3] = {1, 0, 5}, y[3] = {0, 1.5, 5};
    ASSERT_EQ(kds_command(KV_T_STR, "_.UCS", KV_T_STR, "_3", KV_T_3DPOINT, o, KV_T_3DPOINT, x,
                          KV_T_3DPOINT, y, 0),
              KV_NORM);
    korvsim::setSysVarInt("CMDECHO", 0);
    ASSERT_EQ(kds_command(KV_T_STR, "_.UCS", KV_T_STR, "_World", 0), KV_NORM);

    EXPECT_EQ(korvsim::transcript(), "Command: _.UCS _3 0,0,5 1,0,5 0,1.5,5\n");
    // 1 is the value after reset(), 0 the one set before the second call. That call is absent from
    // the transcript but still on the record.
    EXPECT_EQ(echoDuring, (std::vector<int>{1, 0}));
    const auto& calls = korvsim::commands();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].printed,
              (std::vector<std::string>{"_.UCS", "_3", "0,0,5", "1,0,5", "0,1.5,5"}));
    EXPECT_EQ(calls[1].line, "_.UCS _World");
    EXPECT_EQ(calls[1].result, KV_NORM);
    // Four steps on from the command name: option, origin, x point, y point.
    const resbuf* last = calls[0].args->rbnext->rbnext->rbnext->rbnext;
    EXPECT_EQ(last->restype, KV_T_3DPOINT);
    EXPECT_EQ(last->resval.rpoint[1], 1.5); // the values as given, unrounded
}

TEST_F(Commands, UcsIconIsPerViewportAndViewsStayPutInTheWorld) {
    korvsim::Viewport left, right;
    left.number = 2;
    left.upperRight[0] = 0.5;
    right.number = 3;
    right.lowerLeft[0] = 0.5;
    right.viewDir[0] = 1;
    right.viewDir[2] = 0;
    right.viewCtr[0] = 4;
    korvsim::setViewports({left, right});
    // Viewport 2 is current here and takes the 0. Viewport 3 still reads 1 when it becomes current
    // and takes the 2; back in viewport 2 the value is 0 again.
    korvsim::setSysVarInt("UCSICON", 0);
    korvsim::setSysVarInt("CVPORT", 3);
    EXPECT_EQ(korvsim::sysVarInt("UCSICON"), 1);
    korvsim::setSysVarInt("UCSICON", 2);
    korvsim::setSysVarInt("CVPORT", 2);
    EXPECT_EQ(korvsim::sysVarInt("UCSICON"), 0);
    std::vector<korvsim::Viewport> now = korvsim::viewports();
    EXPECT_EQ(now[0].ucsIcon, 0);
    EXPECT_EQ(now[1].ucsIcon, 2);

    // A turned system expresses the views anew: the world direction and centre stay.
    turned();
    now = korvsim::viewports();
    // The world direction (1,0,0) has the component 0 on user x (0,1,0) and -1 on user y (-1,0,0).
    // The world centre (4,0,0) less the origin is (-6,-20,-30), which gives -20, 6 and -30 on the
    // user axes.
    expectNear({now[1].viewDir[0], now[1].viewDir[1], now[1].viewDir[2]}, {0, -1, 0}, "dir");
    expectNear({now[1].viewCtr[0], now[1].viewCtr[1], now[1].viewCtr[2]}, {-20, 6, -30}, "ctr");
    expectNear(var("VIEWDIR"), {0, 0, 1}, "current dir");
    double world[3];
    const double user[3] = {now[1].viewDir[0], now[1].viewDir[1], now[1].viewDir[2]};
    resbuf from{}, to{};
    from.restype = to.restype = KV_T_SHORT;
    from.resval.rint = 1;
    // From code 1 to code 0, which the value initialisation left in to, leads from user to world.
    // The displacement argument 1 keeps the origin out: taken as a point, (0,-1,0) would come out
    // as (11,20,30).
    ASSERT_EQ(kds_trans(user, &from, &to, 1, world), KV_NORM);
    expectNear({world[0], world[1], world[2]}, {1, 0, 0}, "world dir");
}

} // namespace
