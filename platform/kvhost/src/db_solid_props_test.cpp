/*
 * Checks solids, bodies and regions through the public calls: models built by korvsim are opened
 * by id, queried and compared with closed forms or with the body's own topology. The fixture
 * resets the simulated host before each test and checks its ledger afterwards, so a test closes
 * what it opens and frees the entities and arrays it is handed. Small helpers turn paths and
 * listings into short strings, which lets tables of expected text stand in for long comparisons.
 * Subentities are numbered from 1, so the loops run from 1 up to and including the count.
 */
#include "korvsim.h"
#include "kvbr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>

namespace {

class SolidProps : public ::testing::Test {
protected:
    void SetUp() override { korvsim::reset(); }
    void TearDown() override {
        std::string why;
        // Runs after the test body has returned, so its local entities and smart pointers are
        // already gone when the ledger is checked.
        EXPECT_TRUE(korvsim::dbLedgerBalanced(&why)) << why;
    }
};

// The paths' subentity ids as "f3 e7 v2".
std::string ids(const KvDbFullSubentPath* paths, int n) {
    // Keeps the order of the paths, so a comparison with the string also checks their order. A
    // count of 0 gives an empty string without touching the array, which may then be null. Any
    // type other than face or edge prints as "v".
    std::string out;
    for (int i = 0; i < n; ++i) {
        const KvDbSubentId& id = paths[i].subentId();
        out += (out.empty() ? "" : " ") +
               std::string(id.type() == KvDb::kFaceSubentType   ? "f"
                           : id.type() == KvDb::kEdgeSubentType ? "e"
                                                                : "v") +
               std::to_string(id.index());
    }
    return out;
}

std::string at(const KvDbEntity* ent, KvDb::SubentType type, long marker, Korv::ErrorStatus* es) {
    int n = 0;
    KvDbFullSubentPath* paths = nullptr;
    *es = ent->getSubentPathsAtGsMarker(type, marker, KvGePoint3d::kOrigin, KvGeMatrix3d::kIdentity,
                                        n, paths);
    std::string out = ids(paths, n);
    // The query hands the array over; after a failure it is null and the delete does nothing.
    delete[] paths;
    return out;
}

TEST_F(SolidProps, TheBodyDrawsAMarkerPerFaceAndEdge) {
    KvDbObjectId id = korvsim::makeBox({0, 0, 0}, 1, 1, 1);
    KvDb3dSolid* s = nullptr;
    ASSERT_EQ(kvdbOpenObject(s, id, KvDb::kForRead), Korv::eOk);
    const BODY* body = s->body();
    const EDGE* edge = body->edge(3);
    // Read from the body rather than written as constants, so the rows below hold whatever numbers
    // the modeller gives the neighbours of edge 3.
    std::vector<int> faces = edge->faces(), verts = edge->vertices();
    ASSERT_EQ(faces.size(), 2u);
    ASSERT_EQ(verts.size(), 2u);
    const std::string bothFaces = "f" + std::to_string(faces[0]) + " f" + std::to_string(faces[1]);
    const std::string bothEnds = "v" + std::to_string(verts[0]) + " v" + std::to_string(verts[1]);
    const struct {
        KvDb::SubentType type;
        long marker;
        Korv::ErrorStatus es;
        std::string paths;
    } rows[] = {
        {KvDb::kFaceSubentType, -3, Korv::eOk, "f3"},         // face 3
        {KvDb::kEdgeSubentType, -3, Korv::eInvalidInput, ""}, // no edge at a face's marker
        {KvDb::kFaceSubentType, 3, Korv::eOk, bothFaces},     // edge 3: its two faces
        {KvDb::kEdgeSubentType, 3, Korv::eOk, "e3"},          //
        {KvDb::kVertexSubentType, 3, Korv::eOk, bothEnds},    // and its ends
        {KvDb::kFaceSubentType, -7, Korv::eInvalidInput, ""}, // a box has 6 faces
        {KvDb::kEdgeSubentType, 13, Korv::eInvalidInput, ""}, // and 12 edges
        {KvDb::kFaceSubentType, 0, Korv::eInvalidInput, ""},  //
    };
    for (const auto& row : rows) {
        // The marker alone names the failing row, so rows that share a marker are told apart by
        // the values printed.
        SCOPED_TRACE(row.marker);
        Korv::ErrorStatus es;
        EXPECT_EQ(at(s, row.type, row.marker, &es), row.paths);
        EXPECT_EQ(es, row.es);
    }
    KvDbIntPtrArray markers;
    ASSERT_EQ(
        s->getGsMarkersAtSubentPath(KvDbFullSubentPath(id, {KvDb::kEdgeSubentType, 3}), markers),
        Korv::eOk);
    ASSERT_EQ(markers.length(), 1);
    EXPECT_EQ(markers[0], 3);
    // The query appends, so the array is emptied before each use for the length checks to mean
    // anything.
    markers.removeAll();
    ASSERT_EQ(
        s->getGsMarkersAtSubentPath(KvDbFullSubentPath(id, {KvDb::kFaceSubentType, 2}), markers),
        Korv::eOk);
    ASSERT_EQ(markers.length(), 1);
    EXPECT_EQ(markers[0], -2);
    markers.removeAll();
    // Vertex 1 exists, but a vertex has no marker of its own and nothing was added to the table.
    EXPECT_EQ(
        s->getGsMarkersAtSubentPath(KvDbFullSubentPath(id, {KvDb::kVertexSubentType, 1}), markers),
        Korv::eInvalidInput);
    EXPECT_EQ(s->getGsMarkersAtSubentPath(
                  KvDbFullSubentPath(KvDbObjectId(), {KvDb::kFaceSubentType, 1}), markers),
              Korv::eInvalidInput)
        << "a path that ends elsewhere";
    // Neither refused call may have added a marker.
    EXPECT_EQ(markers.length(), 0);
    s->close();
}

TEST_F(SolidProps, ATableMarkerHidesTheBodysOwn) {
    KvDbObjectId id = korvsim::makeBox({0, 0, 0}, 1, 1, 1);
    KvDb3dSolid* s = nullptr;
    // Opened for write because addSubentAtMarker refuses an entity that is only open for read.
    ASSERT_EQ(kvdbOpenObject(s, id, KvDb::kForWrite), Korv::eOk);
    // Marker 2 is edge 2's; the table gives two edges there.
    s->addSubentAtMarker(2, {KvDb::kEdgeSubentType, 7});
    s->addSubentAtMarker(2, {KvDb::kEdgeSubentType, 8});
    Korv::ErrorStatus es;
    EXPECT_EQ(at(s, KvDb::kEdgeSubentType, 2, &es), "e7 e8");
    // Edge 2 bounds faces, yet none come back: the entries at marker 2 are edges, and any entry
    // there shuts out the body's own answer.
    EXPECT_EQ(at(s, KvDb::kFaceSubentType, 2, &es), "");
    EXPECT_EQ(es, Korv::eInvalidInput);
    KvDbIntPtrArray markers;
    ASSERT_EQ(
        s->getGsMarkersAtSubentPath(KvDbFullSubentPath(id, {KvDb::kEdgeSubentType, 7}), markers),
        Korv::eOk);
    ASSERT_EQ(markers.length(), 2) << "the table's first";
    // Edge 7 answers to the marker it was entered at, 2, and then to its own, 7.
    EXPECT_EQ(markers[0], 2);
    EXPECT_EQ(markers[1], 7);
    s->close();
    // A line has no subentities.
    KvDbEntity* line = nullptr;
    ASSERT_EQ(kvdbOpenObject(line, korvsim::makeLine({0, 0, 0}, {1, 0, 0}), KvDb::kForRead),
              Korv::eOk);
    // The call is made through the base class, which answers eNotApplicable where a solid would
    // give eInvalidInput for the same empty path.
    EXPECT_EQ(line->getGsMarkersAtSubentPath(KvDbFullSubentPath(), markers), Korv::eNotApplicable);
    line->close();
}

// The box with a hole against its closed forms: a 10 x 10 x 10 box on the origin less a cylinder
// of radius 2 along z about (5, 5).
TEST_F(SolidProps, MassPropertiesOfTheBoxWithAHole) {
    KvDbObjectId id = korvsim::makeBoxWithHole();
    ASSERT_FALSE(id.isNull());
    KvDb3dSolid* s = nullptr;
    ASSERT_EQ(kvdbOpenObject(s, id, KvDb::kForRead), Korv::eOk);
    double volume = 0, mom[3], prod[3], prin[3], radii[3], area = 0;
    KvGePoint3d c;
    KvGeVector3d axes[3];
    KvDbExtents ext;
    ASSERT_EQ(s->getMassProp(volume, c, mom, prod, prin, axes, radii, ext), Korv::eOk);
    ASSERT_EQ(s->getArea(area), Korv::eOk);
    s->close();

    // pi * 2 * 2 * 10 = 40 pi, about 125.66, which leaves a volume of about 874.34.
    const double pi = M_PI, hole = 40 * pi; // the hole's volume
    const double v = 1000 - hole;
    EXPECT_NEAR(volume, v, 1e-6);
    // Each disc is 4 pi and the wall is 2 * pi * 2 * 10 = 40 pi, so the total is 600 + 32 pi,
    // about 700.53.
    EXPECT_NEAR(area, 600 - 8 * pi + 40 * pi, 1e-6) << "less two discs, plus the hole's wall";
    // The hole is centred in the box, so cutting it does not move the centroid.
    EXPECT_LT(c.distanceTo({5, 5, 5}), 1e-9);
    // About the world axes: the box's 2/3 * 10^5 less the hole's (its own plus the shift).
    const double boxMoment = 2.0 / 3.0 * 1e5;
    // Per unit of the hole's volume: 25 for the shift to y = 5, 1 for the radius (2 * 2 / 4) and
    // 100 / 3 for the mean of z squared from 0 to 10. The result is about 59210.6, and the same
    // about y by symmetry.
    EXPECT_NEAR(mom[0], boxMoment - hole * (25 + 1 + 100.0 / 3), 1e-4);
    EXPECT_NEAR(mom[1], boxMoment - hole * (25 + 1 + 100.0 / 3), 1e-4);
    // About z both x and y contribute 25 + 1, which makes 52 per unit and about 60132.2 in all.
    EXPECT_NEAR(mom[2], boxMoment - hole * (25 + 1 + 25 + 1), 1e-4);
    // Products: the integrals of xy, yz and zx, 25000 for the box and 25 per unit of the hole.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(prod[i], 25000 - hole * 25, 1e-4) << i;
    // The radii go with the world-axis moments just checked, not with the principal ones.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(radii[i], std::sqrt(mom[i] / v), 1e-9) << i;
    // About the centroid: the box's 1000 * 200 / 12 each, less the hole's.
    const double boxCentral = 1000 * 200 / 12.0;
    // A cylinder about its centre has r * r / 4 + h * h / 12 = 1 + 100 / 12 across its axis and r
    // * r / 2 = 2 along it. That leaves about 15493.8 across and 16415.3 along, so the hole's axis
    // comes last in rising order.
    const double across = boxCentral - hole * (1 + 100 / 12.0), along = boxCentral - hole * 2;
    EXPECT_NEAR(prin[0], across, 1e-4);
    EXPECT_NEAR(prin[1], across, 1e-4);
    EXPECT_NEAR(prin[2], along, 1e-4) << "largest about the hole's axis";
    // Parallel rather than equal, because a principal axis may point either way.
    EXPECT_TRUE(axes[2].isParallelTo(KvGeVector3d::kZAxis));
    // The first two moments are equal, so any perpendicular pair across the hole is a valid
    // answer; only the right angle between them can be checked.
    EXPECT_NEAR(axes[0].dotProduct(axes[1]), 0, 1e-9);
    EXPECT_LT(ext.minPoint().distanceTo({0, 0, 0}), 1e-6);
    EXPECT_LT(ext.maxPoint().distanceTo({10, 10, 10}), 1e-6);

    // Empty entities have none.
    KvDb3dSolid empty;
    // The output variables still hold the earlier results here, so the status is what shows that
    // there is no body.
    EXPECT_EQ(empty.getMassProp(volume, c, mom, prod, prin, axes, radii, ext),
              Korv::eNotApplicable);
    EXPECT_EQ(empty.getArea(area), Korv::eNotApplicable);
    KvDbRegion* r = nullptr;
    ASSERT_EQ(kvdbOpenObject(r, korvsim::makeFlatRegion({{0, 0, 0}, {4, 0, 0}, {4, 3, 0}}),
                             KvDb::kForRead),
              Korv::eOk);
    EXPECT_EQ(r->getArea(area), Korv::eOk);
    // Half of 4 * 3: the sheet is counted on one side only.
    EXPECT_NEAR(area, 6, 1e-9);
    r->close();
}

// Counts of each face and edge kind of a listing, as "plane 6 cylinder 1 | line 12 circle 2".
std::string kinds(KvDbObjectId id) {
    // The maps sort by kind, so the string does not depend on the order in which the modeller
    // numbers faces and edges.
    std::map<std::string, int> faces, edges;
    for (const std::string& line : korvsim::subentityListing(id)) {
        // Takes all the text after the second space, which keeps kinds of several words such as
        // "line seam" whole. The line's first letter then tells a face from an edge.
        std::string kind = line.substr(line.find(' ', line.find(' ') + 1) + 1);
        (line[0] == 'f' ? faces : edges)[kind]++;
    }
    std::string out;
    for (const auto& f : faces)
        out += f.first + " " + std::to_string(f.second) + " ";
    out += "|";
    for (const auto& e : edges)
        out += " " + e.first + " " + std::to_string(e.second);
    return out;
}

TEST_F(SolidProps, TestSolidsHaveTheirFacesAndEdges) {
    const struct {
        const char* name;
        // A pointer to a function without parameters. makeBoxWithHole can also be called with a
        // position, so its own type does not match and its row wraps it in a lambda without
        // captures.
        KvDbObjectId (*make)();
        const char* kinds;
    } rows[] = {
        {"box with hole", [] { return korvsim::makeBoxWithHole(); },
         "cylinder 1 plane 6 | circle 2 line 12 line seam 1"},
        {"box and cylinder", korvsim::makeBoxAndCylinder,
         "cylinder 1 plane 7 | circle 2 line 12 line seam 1"},
        {"rounded cylinder", korvsim::makeRoundedCylinder,
         "cylinder 1 plane 2 torus 1 | circle 3 circle seam 1 line seam 1"},
        {"lofted solid", korvsim::makeLoftedSolid,
         "plane 2 spline surface 1 | spline 2 spline seam 1"},
        {"tilted cut", korvsim::makeTiltedCut,
         "cylinder 1 plane 2 | circle 1 ellipse 1 line seam 1"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        KvDbObjectId id = row.make();
        ASSERT_FALSE(id.isNull());
        // A cylindrical wall adds a seam edge to its rims. The box with a hole thus has the box's
        // 12 lines, 2 circles and 1 line seam, and its 6 planes with 1 cylinder.
        EXPECT_EQ(kinds(id), row.kinds);
    }
}

TEST_F(SolidProps, TestSolidsGiveTheirSubentitiesAsEntities) {
    // The tilted cut's ellipse edge as an ellipse; its top face as a region.
    KvDbObjectId cut = korvsim::makeTiltedCut();
    KvDb3dSolid* s = nullptr;
    ASSERT_EQ(kvdbOpenObject(s, cut, KvDb::kForRead), Korv::eOk);
    int ellipses = 0, regions = 0;
    for (int i = 1; i <= s->body()->numEdges(); ++i) {
        // subentPtr gives a new entity to the caller, so the smart pointer deletes it at the end
        // of each pass.
        std::unique_ptr<KvDbEntity> e(
            s->subentPtr(KvDbFullSubentPath(cut, {KvDb::kEdgeSubentType, i})));
        // The cast gives null for the circle and the seam, so only the ellipse is counted and
        // measured.
        if (auto* ell = KvDbEllipse::cast(e.get())) {
            ++ellipses;
            // A plane tilted by 30 degrees through a cylinder of radius 2 keeps the minor radius
            // at 2 and stretches the major one to 2 / cos 30, about 2.309; the ratio is about
            // 0.866.
            EXPECT_NEAR(ell->radiusRatio(), std::cos(M_PI / 6), 1e-9);
            EXPECT_NEAR(ell->majorAxis().length(), 2 / std::cos(M_PI / 6), 1e-9);
        }
    }
    for (int i = 1; i <= s->body()->numFaces(); ++i) {
        std::unique_ptr<KvDbEntity> e(
            s->subentPtr(KvDbFullSubentPath(cut, {KvDb::kFaceSubentType, i})));
        regions += KvDbRegion::cast(e.get()) != nullptr;
    }
    EXPECT_EQ(ellipses, 1);
    // The two flat ends become regions; the cylinder's side becomes a body and casts to null here.
    EXPECT_EQ(regions, 2);
    s->close();
    // The loft's spline edges as splines, its side as a body.
    KvDbObjectId loft = korvsim::makeLoftedSolid();
    ASSERT_EQ(kvdbOpenObject(s, loft, KvDb::kForRead), Korv::eOk);
    int splines = 0, bodies = 0;
    for (int i = 1; i <= s->body()->numEdges(); ++i) {
        std::unique_ptr<KvDbEntity> e(
            s->subentPtr(KvDbFullSubentPath(loft, {KvDb::kEdgeSubentType, i})));
        splines += KvDbSpline::cast(e.get()) != nullptr;
    }
    for (int i = 1; i <= s->body()->numFaces(); ++i) {
        std::unique_ptr<KvDbEntity> e(
            s->subentPtr(KvDbFullSubentPath(loft, {KvDb::kFaceSubentType, i})));
        bodies += KvDbBody::cast(e.get()) != nullptr;
    }
    // A lower bound, because the loft has a spline seam besides its two spline edges and the seam
    // may come out as a spline too.
    EXPECT_GE(splines, 2);
    // The two plane faces come out as regions, which leaves the side as the one body.
    EXPECT_EQ(bodies, 1);
    s->close();
}

TEST_F(SolidProps, EditsCountAsChanges) {
    KvDbObjectId id = korvsim::makeBox({0, 0, 0}, 2, 2, 2);
    ASSERT_TRUE(korvsim::moveSolid(id, {1, 0, 0}));
    ASSERT_TRUE(korvsim::sliceSolid(id, {0, 0, 1}, {0, 0, 1}));
    KvDb3dSolid* s = nullptr;
    ASSERT_EQ(kvdbOpenObject(s, id, KvDb::kForRead), Korv::eOk);
    // Making the box, moving it and slicing it each set a body once.
    EXPECT_EQ(s->numChanges(), 3u);
    KvDbExtents ext;
    ASSERT_EQ(s->getGeomExtents(ext), Korv::eOk);
    // The 2 x 2 x 2 box moved by 1 spans x from 1 to 3, and the slice at z = 1 leaves the part
    // below it, so the far corner is (3, 2, 1).
    EXPECT_LT(ext.maxPoint().distanceTo({3, 2, 1}), 1e-6);
    s->close();
    std::string why;
    // A box has 12 edges, so edge 99 cannot be rounded and the reason must be reported as text.
    EXPECT_FALSE(korvsim::filletEdges(id, {99}, 0.1, &why));
    EXPECT_EQ(why, "the modeller refused the change");
    EXPECT_FALSE(korvsim::moveSolid(korvsim::makeLine({0, 0, 0}, {1, 0, 0}), {1, 0, 0}, &why));
    EXPECT_EQ(why, "the entity is not a solid");
}

TEST_F(SolidProps, AHoleMovedKeepsTheNumbering) {
    KvDbObjectId id = korvsim::makeBoxWithHole();
    const std::vector<std::string> before = korvsim::subentityListing(id);
    // Which faces each edge bounds.
    auto adjacency = [&] {
        std::vector<std::vector<int>> out;
        KvDb3dSolid* s = nullptr;
        // A failed open gives an empty list. The solid is closed again before returning, so
        // copyBody can change it between the two calls.
        if (kvdbOpenObject(s, id, KvDb::kForRead) != Korv::eOk)
            return out;
        for (int i = 1; i <= s->body()->numEdges(); ++i)
            out.push_back(s->body()->edge(i)->faces());
        s->close();
        return out;
    };
    const std::vector<std::vector<int>> faces = adjacency();
    ASSERT_TRUE(korvsim::copyBody(id, korvsim::makeBoxWithHole(4, 6)));
    // The hole now stands at (4, 6), yet the listing and the edge-to-face table must match those
    // taken before, so ids held from before the copy still name the same subentities.
    EXPECT_EQ(korvsim::subentityListing(id), before);
    EXPECT_EQ(adjacency(), faces);
    KvDb3dSolid* s = nullptr;
    ASSERT_EQ(kvdbOpenObject(s, id, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(s->numChanges(), 3u) << "made, the subtraction, the copy";
    for (int i = 1; i <= s->body()->numEdges(); ++i) {
        KvGeCircArc3d arc;
        // Only circular edges pass, which are the hole's rims; their new centre shows that the
        // copied body really replaced the old one.
        if (s->body()->edge(i)->circArc(arc)) {
            EXPECT_NEAR(arc.center().x, 4, 1e-9);
            EXPECT_NEAR(arc.center().y, 6, 1e-9);
        }
    }
    s->close();
    std::string why;
    EXPECT_FALSE(korvsim::copyBody(id, korvsim::makeLine({0, 0, 0}, {1, 0, 0}), &why));
    EXPECT_EQ(why, "the entity to copy from is not a solid");
}

} // namespace
