/*
 * Checks reading, stepping through, deleting and making entities against a drawing that starts
 * afresh for each test. Helpers turn a data list into one line of text, so an expectation compares
 * codes, values and their order at once. The expected texts contain literal handles, which depend
 * on how many objects a test made before; adding or reordering a make call shifts them. Lists
 * obtained from kds_entget or kds_buildlist are released by the tests, and opened objects are
 * closed before the ledger check at the end.
 */
#include "korvsim.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace {

class Ent : public ::testing::Test {
protected:
    // The literal handles in the expected texts rely on this: after a reset the first entity made
    // gets handle 20.
    void SetUp() override { korvsim::reset(); }
    void TearDown() override {
        std::string why;
        // Runs after each test, also when an assertion ended it early, so such a failure can bring
        // a second one from here.
        EXPECT_TRUE(korvsim::dbLedgerBalanced(&why)) << why;
    }
};

std::array<long, 2> nameOf(KvDbObjectId id) {
    return korvsim::entityName(id);
}

std::string nameText(const long* n) {
    return "<" + korvsim::handleText(korvsim::objectIdOf(n)) + ">";
}

// A data list as "(code value)..." with names as their handles in angle brackets.
std::string show(const resbuf* rb) {
    std::ostringstream out;
    for (; rb; rb = rb->rbnext) {
        out << "(" << rb->restype << " ";
        // The kind derived from the code decides which member of the value union is read; reading
        // another would print garbage.
        switch (kds_valueKind(rb->restype)) {
        case kdsString:
            out << rb->resval.rstring;
            break;
        case kdsName:
            out << nameText(rb->resval.rlname);
            break;
        case kdsPoint:
            out << rb->resval.rpoint[0] << "," << rb->resval.rpoint[1] << ","
                << rb->resval.rpoint[2];
            break;
        case kdsReal:
            // Streams print six significant digits by default, which is why a full turn appears as
            // 6.28319 in the expected lists.
            out << rb->resval.rreal;
            break;
        case kdsShort:
            out << rb->resval.rint;
            break;
        case kdsLong:
            out << rb->resval.rlong;
            break;
        default:
            break;
        }
        out << ")";
    }
    return out.str();
}

// Gives "null" when there is no list, so a refused read can be compared like any other text.
std::string entgetText(KvDbObjectId id) {
    auto n = nameOf(id);
    resbuf* rb = kds_entget(n.data());
    std::string s = rb ? show(rb) : "null";
    kds_relrb(rb);
    return s;
}

TEST_F(Ent, DataListsOfTheEntityKinds) {
    // The order of these calls sets the handles 20 to 26. The block made before the reference
    // takes 27, so the reference is 28.
    KvDbObjectId line = korvsim::makeLine({1, 2, 3}, {4, 5, 6});
    KvDbObjectId circle = korvsim::makeCircle({1, 2, 3}, 2.5, {0, 0, -1});
    KvDbObjectId arc = korvsim::makeArc({0, 0, 0}, 1, 0.5, 1.5);
    KvDbObjectId point = korvsim::makePoint({7, 8, 9});
    // One bulge for two vertices: the first shows 0.25 in group 42 and the second 0. The elevation
    // 2.0 comes back as group 38.
    KvDbObjectId lw = korvsim::makeLwPolyline({{0, 0}, {5, 0}}, {0.25}, true, 2.0);
    // The direction (0, 3, 0) is expected back at unit length, as 0,1,0 in group 11.
    KvDbObjectId ray = korvsim::makeRay({1, 1, 0}, {0, 3, 0});
    KvDbObjectId ell = korvsim::makeEllipse({0, 0, 0}, {0, 0, 1}, {2, 0, 0}, 0.5);
    korvsim::makeBlock("B");
    KvDbObjectId ins = korvsim::makeBlockReference("B", {3, 4, 0});
    // The owner entry of entities in model space; those in paper space show <B> instead.
    const std::string ms = "(330 <A>)";
    struct Case {
        KvDbObjectId id;
        std::string list;
    } cases[] = {
        {line, "(-1 <20>)(0 LINE)" + ms + "(5 20)(8 0)(10 1,2,3)(11 4,5,6)(210 0,0,1)"},
        // The centre in the entity system of (0, 0, -1): x is mirrored.
        {circle, "(-1 <21>)(0 CIRCLE)" + ms + "(5 21)(8 0)(10 -1,2,-3)(40 2.5)(210 0,0,-1)"},
        {arc, "(-1 <22>)(0 ARC)" + ms + "(5 22)(8 0)(10 0,0,0)(40 1)(50 0.5)(51 1.5)(210 0,0,1)"},
        {point, "(-1 <23>)(0 POINT)" + ms + "(5 23)(8 0)(10 7,8,9)(210 0,0,1)"},
        {lw, "(-1 <24>)(0 LWPOLYLINE)" + ms +
                 "(5 24)(8 0)(90 2)(70 1)(38 2)(10 0,0,0)(42 0.25)(10 5,0,0)(42 0)(210 0,0,1)"},
        {ray, "(-1 <25>)(0 RAY)" + ms + "(5 25)(8 0)(10 1,1,0)(11 0,1,0)"},
        {ell, "(-1 <26>)(0 ELLIPSE)" + ms +
                  "(5 26)(8 0)(10 0,0,0)(11 2,0,0)(210 0,0,1)(40 0.5)(41 0)(42 6.28319)"},
        {ins, "(-1 <28>)(0 INSERT)" + ms +
                  "(5 28)(8 0)(2 B)(10 3,4,0)(41 1)(42 1)(43 1)(50 0)(210 0,0,1)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(entgetText(c.id), c.list);
}

TEST_F(Ent, PropertiesShowOnlyWhenNotByLayer) {
    KvDbObjectId id = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    // Takes handle 21, so the point made further down is 22.
    korvsim::makeLayer("Walls");
    KvDbEntity* e = nullptr;
    ASSERT_EQ(kvdbOpenObject(e, id, KvDb::kForWrite), Korv::eOk);
    // Open for write: the editor cannot read it.
    EXPECT_EQ(entgetText(id), "null");
    e->setColorIndex(1);
    // Found regardless of case, but the list shows the layer's own spelling, "Walls".
    e->setLayer("WALLS");
    e->setLinetype("CONTINUOUS");
    e->setLinetypeScale(2.0);
    e->setVisibility(KvDb::kInvisible);
    // Has to come before the next read, since kds_entget gives null while the entity is open for
    // write.
    e->close();
    EXPECT_EQ(entgetText(id), "(-1 <20>)(0 LINE)(330 <A>)(5 20)(8 Walls)(6 CONTINUOUS)(62 1)"
                              "(48 2)(60 1)(10 0,0,0)(11 1,0,0)(210 0,0,1)");
    KvDbObjectId paper = korvsim::makePoint({0, 0, 0}, "*PAPER_SPACE");
    EXPECT_EQ(entgetText(paper), "(-1 <22>)(0 POINT)(330 <B>)(5 22)(67 1)(8 0)(10 0,0,0)"
                                 "(210 0,0,1)");
}

// A vertex is owned by its polyline: it is in paper space when the polyline is.
TEST_F(Ent, VerticesShowTheSpaceOfTheirPolyline) {
    for (const char* space : {"*MODEL_SPACE", "*PAPER_SPACE"}) {
        SCOPED_TRACE(space);
        KvDbObjectId pl =
            korvsim::make3dPolyline({{0, 0, 0}, {1, 1, 1}}, false, KvDb::k3dSimplePoly, space);
        auto name = korvsim::entityName(pl);
        kds_name vertex;
        // The walk puts the vertices right behind their polyline, so one step from its name
        // reaches the first vertex.
        ASSERT_EQ(kds_entnext(name.data(), vertex), KV_NORM);
        resbuf* rb = kds_entget(vertex);
        ASSERT_NE(rb, nullptr);
        const std::string list = show(rb);
        kds_relrb(rb);
        EXPECT_NE(list.find("(0 VERTEX)"), std::string::npos) << list;
        const bool paper = std::string(space) == "*PAPER_SPACE";
        // Compares presence with the expected flag, so the test also fails when group 67 turns up
        // in model space.
        EXPECT_EQ(list.find("(67 1)") != std::string::npos, paper) << list;
        EXPECT_EQ(entgetText(pl).find("(67 1)") != std::string::npos, paper);
    }
}

TEST_F(Ent, PolylineWalkGoesThroughVerticesToTheEndMarker) {
    KvDbObjectId before = korvsim::makePoint({0, 0, 0});
    KvDbObjectId pl =
        korvsim::make2dPolyline({{0, 0, 0}, {10, 0, 0}}, {0.5}, true, KvDb::k2dQuadSplinePoly, 4.0);
    KvDbObjectId p3 = korvsim::make3dPolyline({{0, 0, 1}, {1, 1, 2}}, true);
    std::vector<std::string> walk;
    kds_name n;
    // The same array is input and output, so each step continues from the last result until the
    // walk runs out.
    for (int rc = kds_entnext(nullptr, n); rc == KV_NORM; rc = kds_entnext(n, n)) {
        resbuf* rb = kds_entget(n);
        ASSERT_NE(rb, nullptr);
        walk.push_back(show(rb));
        kds_relrb(rb);
    }
    const std::string ms = "(330 <A>)";
    // The order is that of the walk, not of the handles: the end marker has handle 22, lower than
    // its vertices 23 and 24, yet comes after them.
    std::vector<std::string> expected = {
        "(-1 <20>)(0 POINT)" + ms + "(5 20)(8 0)(10 0,0,0)(210 0,0,1)",
        "(-1 <21>)(0 POLYLINE)" + ms + "(5 21)(8 0)(66 1)(10 0,0,4)(70 5)(75 5)(210 0,0,1)",
        "(-1 <23>)(0 VERTEX)(330 <21>)(5 23)(8 0)(10 0,0,4)(42 0.5)(70 0)",
        "(-1 <24>)(0 VERTEX)(330 <21>)(5 24)(8 0)(10 10,0,4)(42 0)(70 0)",
        "(-1 <22>)(0 SEQEND)(330 <21>)(5 22)(8 0)(-2 <21>)",
        "(-1 <25>)(0 POLYLINE)" + ms + "(5 25)(8 0)(66 1)(10 0,0,0)(70 9)",
        "(-1 <27>)(0 VERTEX)(330 <25>)(5 27)(8 0)(10 0,0,1)(70 32)",
        "(-1 <28>)(0 VERTEX)(330 <25>)(5 28)(8 0)(10 1,1,2)(70 32)",
        "(-1 <26>)(0 SEQEND)(330 <25>)(5 26)(8 0)(-2 <25>)",
    };
    EXPECT_EQ(walk, expected);
    (void)before;
    (void)pl;
    (void)p3;
}

TEST_F(Ent, WalkSkipsErasedEntitiesAndStaysInItsBlock) {
    KvDbObjectId a = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    KvDbObjectId b = korvsim::make2dPolyline({{0, 0, 0}, {1, 1, 0}});
    KvDbObjectId c = korvsim::makePoint({0, 0, 0}, "*PAPER_SPACE");
    KvDbObjectId d1 = korvsim::makeLine({0, 0, 0}, {1, 0, 0}, "DEF");
    KvDbObjectId d2 = korvsim::makeCircle({0, 0, 0}, 1, KvGeVector3d::kZAxis, "DEF");
    auto bn = nameOf(b);
    // Erases just the polyline; the next step shows that its vertices and end marker are passed
    // over too.
    ASSERT_EQ(kds_entdel(bn.data()), KV_NORM);
    kds_name n;
    auto an = nameOf(a);
    // Model and paper space form one walk, so the step from the line ends at the point in paper
    // space, and the one after it finds nothing.
    ASSERT_EQ(kds_entnext(an.data(), n), KV_NORM);
    EXPECT_EQ(korvsim::objectIdOf(n), c) << "the erased polyline and its vertices are skipped";
    EXPECT_EQ(kds_entnext(n, n), KV_ERROR);
    auto dn = nameOf(d1);
    // Inside a block definition the walk holds just that block's entities, so it ends after the
    // circle.
    ASSERT_EQ(kds_entnext(dn.data(), n), KV_NORM);
    EXPECT_EQ(korvsim::objectIdOf(n), d2);
    EXPECT_EQ(kds_entnext(n, n), KV_ERROR);
    // A zero name starts from the beginning, as a null pointer does.
    kds_name zero = {0, 0};
    ASSERT_EQ(kds_entnext(zero, n), KV_NORM);
    EXPECT_EQ(korvsim::objectIdOf(n), a);
    // A name that is no entity does not step.
    auto tn = korvsim::entityName(kvdbCurDwg()->blockTableId());
    EXPECT_EQ(kds_entnext(tn.data(), n), KV_ERROR);
}

TEST_F(Ent, EntlastAndEntdel) {
    kds_name n;
    // In a fresh drawing there is no entity to return yet.
    EXPECT_EQ(kds_entlast(n), KV_ERROR);
    KvDbObjectId a = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    KvDbObjectId b = korvsim::makePoint({0, 0, 0});
    korvsim::makePoint({0, 0, 0}, "DEF"); // block definitions do not count
    ASSERT_EQ(kds_entlast(n), KV_NORM);
    EXPECT_EQ(korvsim::objectIdOf(n), b);
    ASSERT_EQ(kds_entdel(n), KV_NORM);
    EXPECT_TRUE(b.isErased());
    EXPECT_EQ(entgetText(b), "null");
    kds_name last;
    ASSERT_EQ(kds_entlast(last), KV_NORM);
    EXPECT_EQ(korvsim::objectIdOf(last), a);
    // Deleting again brings it back.
    ASSERT_EQ(kds_entdel(n), KV_NORM);
    EXPECT_FALSE(b.isErased());

    // Refused: vertices, open entities, entities on locked layers, names of nothing.
    KvDbObjectId pl = korvsim::make2dPolyline({{0, 0, 0}, {1, 1, 0}});
    auto pn = nameOf(pl);
    kds_name vertex;
    // The name of a vertex can be had by stepping, which makes the refusal below worth testing.
    ASSERT_EQ(kds_entnext(pn.data(), vertex), KV_NORM);
    EXPECT_EQ(kds_entdel(vertex), KV_ERROR);
    KvDbObject* obj = nullptr;
    // Open for read is enough for the refusal.
    kvdbOpenObject(obj, a, KvDb::kForRead);
    auto an = nameOf(a);
    EXPECT_EQ(kds_entdel(an.data()), KV_ERROR);
    obj->close();
    KvDbObjectId locked = korvsim::makeLayer("L", true);
    KvDbEntity* ent = nullptr;
    kvdbOpenObject(ent, a, KvDb::kForWrite);
    ent->setLayer(locked);
    // Closed first, so that the refusal which follows comes from the locked layer and not from the
    // open state.
    ent->close();
    EXPECT_EQ(kds_entdel(an.data()), KV_ERROR);
    kds_name nothing = {999, 1};
    EXPECT_EQ(kds_entdel(nothing), KV_ERROR);
    EXPECT_EQ(kds_entget(nothing), nullptr);
}

TEST_F(Ent, EntmakeMakesTheKindsItReads) {
    kds_point origin = {0, 0, 0};
    // A plain 0 ends the argument list, so the kind is passed under KV_T_DXF0. Colour 256 equals
    // the default and does not show in the list read back.
    resbuf* pt = kds_buildlist(KV_T_DXF0, "POINT", 62, 256, 10, origin, 0);
    ASSERT_EQ(kds_entmake(pt), KV_NORM);
    kds_relrb(pt);
    kds_name n;
    ASSERT_EQ(kds_entlast(n), KV_NORM);
    EXPECT_EQ(entgetText(korvsim::objectIdOf(n)),
              "(-1 <20>)(0 POINT)(330 <A>)(5 20)(8 0)(10 0,0,0)(210 0,0,1)");

    // With the normal turned over, the centre (1, 2, 3) is expected at (-1, 2, -3) in world.
    kds_point c = {1, 2, 3}, flip = {0, 0, -1};
    resbuf* circle =
        kds_buildlist(KV_T_DXF0, "CIRCLE", 8, "NewLayer", 62, 5, 10, c, 40, 2.0, 210, flip, 0);
    ASSERT_EQ(kds_entmake(circle), KV_NORM);
    kds_relrb(circle);
    ASSERT_EQ(kds_entlast(n), KV_NORM);
    KvDbCircle* ci = nullptr;
    ASSERT_EQ(kvdbOpenObject(ci, korvsim::objectIdOf(n), KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(ci->center(), KvGePoint3d(-1, 2, -3)) << "the centre is given in the entity system";
    EXPECT_EQ(ci->layer(), "NewLayer") << "a missing layer is made";
    EXPECT_EQ(ci->colorIndex(), 5);
    ci->close();

    kds_point a = {0, 0, 0}, b = {3, 4, 0};
    // The refusals cover a missing end point, a negative radius, a zero direction, a colour above
    // 256, an unknown linetype, a kind in third place and a list without a kind. An unknown kind
    // gives KV_ERROR instead.
    struct Case {
        resbuf* list;
        int rc;
    } cases[] = {
        {kds_buildlist(KV_T_DXF0, "LINE", 10, a, 11, b, 0), KV_NORM},
        {kds_buildlist(KV_T_DXF0, "LINE", 10, a, 0), KV_REJECT},
        {kds_buildlist(KV_T_DXF0, "CIRCLE", 10, a, 40, -1.0, 0), KV_REJECT},
        {kds_buildlist(KV_T_DXF0, "ARC", 10, a, 40, 1.0, 50, 0.0, 51, 1.0, 0), KV_NORM},
        {kds_buildlist(KV_T_DXF0, "RAY", 10, a, 11, a, 0), KV_REJECT},
        {kds_buildlist(KV_T_DXF0, "XLINE", 10, a, 11, b, 0), KV_NORM},
        {kds_buildlist(KV_T_DXF0, "POINT", 62, 300, 10, a, 0), KV_REJECT},
        {kds_buildlist(KV_T_DXF0, "POINT", 6, "DASHED", 10, a, 0), KV_REJECT},
        {kds_buildlist(8, "0", 62, 1, KV_T_DXF0, "POINT", 10, a, 0), KV_REJECT},
        {kds_buildlist(10, a, 0), KV_REJECT},
        {kds_buildlist(KV_T_DXF0, "SPLINE", 10, a, 0), KV_ERROR},
    };
    for (auto& cs : cases) {
        // The text is taken before the list is released. kds_entmake does not take over the list,
        // so the test frees it whatever the result.
        std::string what = show(cs.list);
        EXPECT_EQ(kds_entmake(cs.list), cs.rc) << what;
        kds_relrb(cs.list);
    }
    // The cases after the XLINE are refused, so it is still the last entity made.
    ASSERT_EQ(kds_entlast(n), KV_NORM);
    KvDbXline* x = nullptr;
    ASSERT_EQ(kvdbOpenObject(x, korvsim::objectIdOf(n), KvDb::kForRead), Korv::eOk);
    // The direction (3, 4, 0) has length 5, and 3 / 5 = 0.6.
    EXPECT_NEAR(x->unitDir().x, 0.6, 1e-15);
    x->close();
}

TEST_F(Ent, EntmakeGoesToPaperSpaceInALayout) {
    // The list below has no group 67, so the space comes from the drawing's current one: TILEMODE
    // 0 together with viewport 1 is expected to make that paper space.
    korvsim::setSysVarInt("TILEMODE", 0);
    korvsim::Viewport paper;
    paper.number = 1;
    korvsim::setViewports({paper});
    // setViewports moves CVPORT to 1 because the earlier number is not in the new list.
    ASSERT_EQ(korvsim::sysVarInt("CVPORT"), 1);
    kds_point a = {0, 0, 0};
    resbuf* pt = kds_buildlist(KV_T_DXF0, "POINT", 10, a, 0);
    ASSERT_EQ(kds_entmake(pt), KV_NORM);
    kds_relrb(pt);
    kds_name n;
    kds_entlast(n);
    KvDbEntity* e = nullptr;
    ASSERT_EQ(kvdbOpenObject(e, korvsim::objectIdOf(n), KvDb::kForRead), Korv::eOk);
    const char* block = nullptr;
    KvDbBlockTableRecord* rec = nullptr;
    ASSERT_EQ(kvdbOpenObject(rec, e->blockId(), KvDb::kForRead), Korv::eOk);
    // The name is compared while the record is still open, before the pointer could lose its
    // backing.
    rec->getName(block);
    EXPECT_STREQ(block, "*PAPER_SPACE");
    rec->close();
    e->close();
}

} // namespace
