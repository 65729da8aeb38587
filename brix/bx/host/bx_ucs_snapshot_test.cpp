/*
 * Checks the UCS snapshot and the set and restore stack against korvsim, a simulated host. The
 * cases write system variables, run the code and then compare the variables, the viewport icons
 * and the recorded command calls, which words turns into one line of text each. Expected command
 * points are in the user coordinates that held just before the command, so they depend on the
 * system set earlier. The fixture checks after each case that no saved state is left on the
 * process-wide stack.
 */
#include "bx_ucs_snapshot.h"

#include "bx_testkit.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

KvGePoint3d var(const char* name) {
    double p[3];
    korvsim::sysVarPoint(name, p);
    return {p[0], p[1], p[2]};
}

void setVar(const char* name, const KvGePoint3d& p) {
    const double v[3] = {p.x, p.y, p.z};
    korvsim::setSysVarPoint(name, v);
}

// The argument is evaluated once, into g_, so a call can be passed without running three times. It
// takes points and vectors alike, since both have x, y and z.
#define EXPECT_POINT(got, wx, wy, wz)                                                              \
    do {                                                                                           \
        const auto g_ = (got);                                                                     \
        EXPECT_NEAR(g_.x, (wx), 1e-9);                                                             \
        EXPECT_NEAR(g_.y, (wy), 1e-9);                                                             \
        EXPECT_NEAR(g_.z, (wz), 1e-9);                                                             \
    } while (0)

// The texts of a command call, with every point as "(x y z)" rounded to 1e-9.
std::string words(const korvsim::CommandCall& call) {
    std::string out;
    for (const resbuf* rb = call.args.get(); rb; rb = rb->rbnext) {
        if (!out.empty())
            out += ' ';
        if (rb->restype == KV_T_STR) {
            out += rb->resval.rstring;
            continue;
        }
        out += '(';
        for (int i = 0; i < 3; ++i) {
            // Rounding can leave a negative zero: -1e-12 becomes -0.0, which would print as "-0"
            // and spoil the text comparison. Adding 0.0 turns it into a plain zero.
            double v = std::round(rb->resval.rpoint[i] * 1e9) / 1e9 + 0.0;
            char num[32];
            std::snprintf(num, sizeof num, "%s%.9g", i ? " " : "", v == 0 ? 0.0 : v);
            out += num;
        }
        out += ')';
    }
    return out;
}

std::vector<std::string> commandWords() {
    std::vector<std::string> out;
    for (const auto& call : korvsim::commands())
        out.push_back(words(call));
    return out;
}

// Makes the user system through the host and files it under name when one is given.
void hostUcs(const KvGePoint3d& origin, const KvGeVector3d& x, const KvGeVector3d& y,
             const char* name = nullptr) {
    // The name is cleared first, so that a system without a name does not keep the one of an
    // earlier call.
    korvsim::setSysVarStr("UCSNAME", "");
    setVar("UCSORG", origin);
    // setVar takes a point, so the axis is added to the world origin, which keeps its three
    // numbers.
    setVar("UCSXDIR", KvGePoint3d::kOrigin + x);
    setVar("UCSYDIR", KvGePoint3d::kOrigin + y);
    if (name) {
        ASSERT_EQ(kds_command(KV_T_STR, "_.UCS", KV_T_STR, "_Save", KV_T_STR, name, 0), KV_NORM);
    }
    // The save above is itself a recorded command. Clearing the log lets a case count from zero.
    korvsim::clearCommands();
}

void expectUcs(const KvGePoint3d& o, const KvGeVector3d& x, const KvGeVector3d& y) {
    EXPECT_POINT(var("UCSORG"), o.x, o.y, o.z);
    EXPECT_POINT(var("UCSXDIR"), x.x, x.y, x.z);
    EXPECT_POINT(var("UCSYDIR"), y.x, y.y, y.z);
}

class Ucs : public BxTest {
protected:
    void TearDown() override {
        // The hooks capture local variables of the test body, which are gone by now, so the hook
        // must be removed before restore can send a command.
        korvsim::setCommandHook(nullptr);
        // Nothing may stay on the saved stack for the next case.
        size_t before = korvsim::commands().size();
        // With an empty stack this sends nothing and the count stays the same. A leftover state is
        // popped here, and its UCS command shows up in the count.
        KorvaneUCS::restore();
        EXPECT_EQ(korvsim::commands().size(), before) << "a saved state was left over";
        BxTest::TearDown();
    }
};

// ---------------------------------------------------------------------------------------------
// The snapshot

TEST_F(Ucs, SnapshotMapsBetweenUserAndWorld) {
    // x along world y, y along world -x, origin (1, 2, 3); the axes come in unscaled.
    setVar("UCSORG", {1, 2, 3});
    // The lengths 4 and 0.5 show that the constructor makes unit vectors: a scaled axis would
    // stretch every mapped point.
    setVar("UCSXDIR", {0, 4, 0});
    setVar("UCSYDIR", {-0.5, 0, 0});
    KorvaneUCS ucs;

    // Later host changes do not reach the snapshot.
    hostUcs(KvGePoint3d::kOrigin, KvGeVector3d::kXAxis, KvGeVector3d::kYAxis);

    EXPECT_POINT(ucs.GetOrigin(), 1, 2, 3);
    EXPECT_POINT(ucs.GetHorizontal(), 0, 1, 0);
    EXPECT_POINT(ucs.GetVertical(), -1, 0, 0);
    EXPECT_POINT(ucs.GetNormal(), 0, 0, 1);

    EXPECT_POINT(ucs.MapUcsToWorld(KvGePoint3d(0, 0, 0)), 1, 2, 3);
    // Origin (1, 2, 3) plus 1 times (0, 1, 0), 2 times (-1, 0, 0) and 3 times (0, 0, 1) gives (-1,
    // 3, 6).
    EXPECT_POINT(ucs.MapUcsToWorld(KvGePoint3d(1, 2, 3)), -1, 3, 6);
    EXPECT_POINT(ucs.MapWorldToUcs(KvGePoint3d(-1, 3, 6)), 1, 2, 3);
    // Vectors ignore the origin.
    EXPECT_POINT(ucs.MapUcsToWorld(KvGeVector3d(1, 2, 3)), -2, 1, 3);
    // The way back starts from the result of the line above, so the two matrices are checked
    // against each other for vectors too.
    EXPECT_POINT(ucs.MapWorldToUcs(KvGeVector3d(-2, 1, 3)), 1, 2, 3);

    KvGeMatrix3d toWorld = ucs.GetUcsToWorldMatrix();
    EXPECT_TRUE((toWorld * ucs.GetWorldToUcsMatrix()).isIdentity());
    KvGePoint3d o;
    KvGeVector3d x, y, z;
    toWorld.getCoordSystem(o, x, y, z);
    EXPECT_POINT(o, 1, 2, 3);
    EXPECT_POINT(z, 0, 0, 1);
    // The bottom row of the matrix has to stay exactly 0 and 1, so these two are compared without
    // a tolerance.
    EXPECT_EQ(toWorld(3, 0), 0.0);
    EXPECT_EQ(toWorld(3, 3), 1.0);
}

TEST_F(Ucs, CopiesOwnTheirMatrices) {
    setVar("UCSORG", {1, 2, 3});
    auto first = std::make_unique<KorvaneUCS>();
    KorvaneUCS copied(*first);

    // The host moves on before the next object is built, so that assigned starts out with a
    // different origin and axes and the assignment has to replace all of them.
    setVar("UCSORG", {-5, 0, 0});
    setVar("UCSXDIR", {0, 0, 1});
    setVar("UCSYDIR", {1, 0, 0});
    KorvaneUCS assigned;
    assigned = *first;
    // Assigning through a reference to the same object must leave its values as they are.
    KorvaneUCS& self = assigned;
    assigned = self;
    first.reset(); // the copies must not lean on the original's matrices

    for (const KorvaneUCS* u : {&copied, &assigned}) {
        EXPECT_POINT(u->GetOrigin(), 1, 2, 3);
        EXPECT_POINT(u->GetNormal(), 0, 0, 1);
        EXPECT_POINT(u->MapUcsToWorld(KvGePoint3d(1, 1, 1)), 2, 3, 4);
        EXPECT_POINT(u->MapWorldToUcs(KvGePoint3d(2, 3, 4)), 1, 1, 1);
    }

    // An assignment leaves the source's matrices alone.
    KorvaneUCS other;
    // other was built from the system at (-5, 0, 0). If the two objects shared a matrix, a later
    // change to one would show in the other.
    other = copied;
    EXPECT_POINT(copied.MapUcsToWorld(KvGePoint3d(0, 0, 0)), 1, 2, 3);
}

// ---------------------------------------------------------------------------------------------
// set and restore

// What set sends for a plane while some user system is current, and how restore brings the
// earlier one back.
TEST_F(Ucs, SetSendsTheUcsCommandAndRestoreUndoesIt) {
    const KvGePlane world;
    const KvGePlane offset(KvGePoint3d(0, 0, 5), KvGeVector3d::kXAxis, KvGeVector3d::kYAxis);
    const KvGePlane tilted(KvGePoint3d(1, 0, 0), KvGeVector3d::kYAxis, KvGeVector3d::kZAxis);
    // ucsOrigin, ucsX and ucsY describe the system before set; sent is the command that set must
    // issue and restoring the one that restore must issue. The planes are held by reference and
    // outlive the table.
    struct Case {
        const char* what;
        KvGePoint3d ucsOrigin;
        KvGeVector3d ucsX, ucsY;
        const KvGePlane& plane;
        const char* sent;
        const char* restoring;
    } cases[] = {
        {"world plane from the world", KvGePoint3d::kOrigin, KvGeVector3d::kXAxis,
         KvGeVector3d::kYAxis, world, "_.UCS _World", "_.UCS _World"},
        {"world plane from a moved system",
         {1, 1, 0},
         KvGeVector3d::kXAxis,
         KvGeVector3d::kYAxis,
         world,
         "_.UCS _World",
         "_.UCS _3 (1 1 0) (2 1 0) (1 2 0)"},
        {"offset plane from the world", KvGePoint3d::kOrigin, KvGeVector3d::kXAxis,
         KvGeVector3d::kYAxis, offset, "_.UCS _3 (0 0 5) (1 0 5) (0 1 5)", "_.UCS _World"},
        // The points go in the user coordinates of the moment.
        {"offset plane from a moved system",
         {1, 1, 0},
         KvGeVector3d::kXAxis,
         KvGeVector3d::kYAxis,
         offset,
         "_.UCS _3 (-1 -1 5) (0 -1 5) (-1 0 5)",
         "_.UCS _3 (1 1 -5) (2 1 -5) (1 2 -5)"},
        {"tilted plane from a turned system",
         {0, 0, 0},
         KvGeVector3d::kYAxis,
         -KvGeVector3d::kXAxis,
         tilted,
         "_.UCS _3 (0 -1 0) (1 -1 0) (0 -1 1)",
         "_.UCS _3 (0 0 -1) (1 0 -1) (0 0 -2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row starts from a fresh simulated host, so the command log holds just the calls of
        // that row.
        korvsim::reset();
        hostUcs(c.ucsOrigin, c.ucsX, c.ucsY);

        KorvaneUCS::set(c.plane, 0);
        // This has to stop the test on failure, because the next lines index the first entry.
        ASSERT_EQ(korvsim::commands().size(), 1u);
        EXPECT_EQ(words(korvsim::commands()[0]), c.sent);
        EXPECT_EQ(korvsim::commands()[0].result, KV_NORM);
        KvGePoint3d o;
        KvGeVector3d x, y;
        c.plane.getCoordSystem(o, x, y);
        expectUcs(o, x, y);

        KorvaneUCS::restore();
        ASSERT_EQ(korvsim::commands().size(), 2u);
        // The saved plane is converted in the system that set made. With the UCS at (0, 0, 5), the
        // saved origin (1, 1, 0) is sent as (1 1 -5).
        EXPECT_EQ(words(korvsim::commands()[1]), c.restoring);
        expectUcs(c.ucsOrigin, c.ucsX, c.ucsY);
    }
}

TEST_F(Ucs, NamedUcsIsRestoredByName) {
    hostUcs({10, 20, 30}, KvGeVector3d::kYAxis, -KvGeVector3d::kXAxis, "Turned");
    ASSERT_EQ(korvsim::sysVarStr("UCSNAME"), "Turned");

    KorvaneUCS::set(KvGePlane(), 1);
    // The world system has no name, so the earlier name can only come back from the saved record.
    EXPECT_EQ(korvsim::sysVarStr("UCSNAME"), "");
    KorvaneUCS::restore();
    // The second command carries the name alone. The saved plane is recorded too, but its points
    // are not sent when there is a name.
    EXPECT_EQ(commandWords(), (std::vector<std::string>{"_.UCS _World", "_.UCS _Restore Turned"}));
    EXPECT_EQ(korvsim::commands().back().result, KV_NORM);
    EXPECT_EQ(korvsim::sysVarStr("UCSNAME"), "Turned");
    expectUcs({10, 20, 30}, KvGeVector3d::kYAxis, -KvGeVector3d::kXAxis);
}

// CMDECHO, BLIPMODE and OSMODE are 0 while the command runs and keep their values around it.
TEST_F(Ucs, CommandRunsQuietly) {
    korvsim::setSysVarInt("CMDECHO", 1);
    korvsim::setSysVarInt("BLIPMODE", 1);
    korvsim::setSysVarInt("OSMODE", 35);
    // One entry of three values per command, taken by the hook while that command runs.
    std::vector<std::vector<int>> during;
    korvsim::setCommandHook([&](const korvsim::CommandCall&) {
        during.push_back({korvsim::sysVarInt("CMDECHO"), korvsim::sysVarInt("BLIPMODE"),
                          korvsim::sysVarInt("OSMODE")});
    });
    KorvaneUCS::set(KvGePlane(KvGePoint3d(0, 0, 5), KvGeVector3d::kXAxis, KvGeVector3d::kYAxis), 0);
    KorvaneUCS::restore();
    // set and restore each issue a single command, hence two entries.
    EXPECT_EQ(during, (std::vector<std::vector<int>>{{0, 0, 0}, {0, 0, 0}}));
    EXPECT_EQ(korvsim::sysVarInt("CMDECHO"), 1);
    EXPECT_EQ(korvsim::sysVarInt("BLIPMODE"), 1);
    EXPECT_EQ(korvsim::sysVarInt("OSMODE"), 35);
    EXPECT_EQ(transcript().find("Command:"), std::string::npos) << transcript();
}

// Three viewports with their own icon settings, the middle one current.
class UcsViewports : public Ucs {
protected:
    void SetUp() override {
        Ucs::SetUp();
        std::vector<korvsim::Viewport> vps(3);
        const int16_t icons[3] = {1, 3, 2};
        for (int i = 0; i < 3; ++i) {
            // The viewports are numbered 2, 3 and 4 and split the screen width into thirds, so a
            // viewport number never equals its index in the list.
            vps[i].number = static_cast<int16_t>(i + 2);
            vps[i].lowerLeft[0] = i / 3.0;
            vps[i].upperRight[0] = (i + 1) / 3.0;
            vps[i].ucsIcon = icons[i];
        }
        korvsim::setViewports(vps);
        korvsim::setSysVarInt("CVPORT", 3);
    }
    // The icon values in the order of the host's viewport list, which makes a mixed-up viewport
    // visible.
    static std::vector<int> icons() {
        std::vector<int> out;
        for (const auto& v : korvsim::viewports())
            out.push_back(v.ucsIcon);
        return out;
    }
};

TEST_F(UcsViewports, NestedSetsComeBackLastInFirstOut) {
    const KvGePlane a(KvGePoint3d(0, 0, 5), KvGeVector3d::kXAxis, KvGeVector3d::kYAxis);
    const KvGePlane b(KvGePoint3d(2, 0, 0), KvGeVector3d::kYAxis, KvGeVector3d::kZAxis);

    KorvaneUCS::set(a, 0);
    EXPECT_EQ(icons(), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(korvsim::sysVarInt("CVPORT"), 3);
    // This second record saves the zeros that the first set wrote, not the original icons.
    KorvaneUCS::set(b, 2);
    EXPECT_EQ(icons(), (std::vector<int>{2, 2, 2}));
    expectUcs({2, 0, 0}, KvGeVector3d::kYAxis, KvGeVector3d::kZAxis);

    // Pops the state saved by the second set, so plane a and the zero icons return first.
    KorvaneUCS::restore();
    expectUcs({0, 0, 5}, KvGeVector3d::kXAxis, KvGeVector3d::kYAxis);
    EXPECT_EQ(icons(), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(korvsim::sysVarInt("CVPORT"), 3);

    KorvaneUCS::restore();
    expectUcs(KvGePoint3d::kOrigin, KvGeVector3d::kXAxis, KvGeVector3d::kYAxis);
    EXPECT_EQ(icons(), (std::vector<int>{1, 3, 2}));
    EXPECT_EQ(korvsim::sysVarInt("CVPORT"), 3);
    // Viewport 3 is current again, and its own setting was 3.
    EXPECT_EQ(korvsim::sysVarInt("UCSICON"), 3);
    // The third line is plane a seen from plane b. The offset from (2, 0, 0) to (0, 0, 5) is (-2,
    // 0, 5), and along the axes y, z and x of b that reads (0 5 -2).
    EXPECT_EQ(commandWords(), (std::vector<std::string>{
                                  "_.UCS _3 (0 0 5) (1 0 5) (0 1 5)",
                                  "_.UCS _3 (2 0 -5) (2 1 -5) (2 0 -4)",
                                  "_.UCS _3 (0 5 -2) (0 5 -1) (1 5 -2)",
                                  "_.UCS _World",
                              }));

    // A restore without a pending set does nothing.
    KorvaneUCS::restore();
    EXPECT_EQ(korvsim::commands().size(), 4u);
    EXPECT_EQ(icons(), (std::vector<int>{1, 3, 2}));
}

// A plane without a normal changes the icons and is saved, but the UCS and the three variables
// stay; its restore puts the icons back.
TEST_F(UcsViewports, DegeneratePlaneLeavesTheUcs) {
    korvsim::setSysVarInt("OSMODE", 7);
    hostUcs({1, 1, 0}, KvGeVector3d::kXAxis, KvGeVector3d::kYAxis);
    std::vector<int> osmodeDuring;
    korvsim::setCommandHook(
        [&](const korvsim::CommandCall&) { osmodeDuring.push_back(korvsim::sysVarInt("OSMODE")); });
    // Both axes are the x axis, so their cross product is zero and internalSetUCS returns before
    // it sends a command.
    KorvaneUCS::set(KvGePlane(KvGePoint3d(0, 0, 5), KvGeVector3d::kXAxis, KvGeVector3d::kXAxis), 0);
    EXPECT_TRUE(korvsim::commands().empty());
    EXPECT_EQ(icons(), (std::vector<int>{0, 0, 0}));
    expectUcs({1, 1, 0}, KvGeVector3d::kXAxis, KvGeVector3d::kYAxis);
    EXPECT_EQ(korvsim::sysVarInt("OSMODE"), 7);

    KorvaneUCS::restore();
    EXPECT_EQ(icons(), (std::vector<int>{1, 3, 2}));
    // The saved plane is sent again, which leaves the system where it is.
    EXPECT_EQ(commandWords(), (std::vector<std::string>{"_.UCS _3 (0 0 0) (1 0 0) (0 1 0)"}));
    // A single entry means that the hook ran for the restore and not for the set.
    EXPECT_EQ(osmodeDuring, (std::vector<int>{0}));
    expectUcs({1, 1, 0}, KvGeVector3d::kXAxis, KvGeVector3d::kYAxis);
    EXPECT_EQ(korvsim::sysVarInt("OSMODE"), 7);
}

} // namespace
