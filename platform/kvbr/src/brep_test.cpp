/*
 * Checks the path-based entities on solids in the simulated drawing, and the bracket and vertex
 * search of the modeller's API. An entity is given a path made of an object id and a numbered
 * subentity, and its queries then lead on to loops, edges, vertices and points. Each test starts
 * from a reset drawing and must leave the ledger balanced, so a test that opens a solid itself has
 * to close it before it ends.
 */
#include "korvsim.h"
#include "kvbrapi.h"
#include "kvbrbrep.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

class Brep : public ::testing::Test {
protected:
    void SetUp() override {
        korvsim::reset();
        kvbr::clearApiRecord();
    }
    void TearDown() override {
        std::string why;
        EXPECT_TRUE(korvsim::dbLedgerBalanced(&why)) << why;
    }
};

TEST_F(Brep, EntitiesTakeOnlyPathsOfTheirKind) {
    KvDbObjectId box = korvsim::makeBox({0, 0, 0}, 1, 2, 3);
    KvDbObjectId line = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    KvDbObjectId empty = korvsim::make3dSolid();
    KvBrBrep body;
    KvBrFace face;
    KvBrEdge edge;
    KvBrVertex vertex;
    // The entities are shared between rows, so the order counts. Body, face and edge each get a
    // good path before a bad one, which lets the loop check that a refusal keeps the earlier path.
    // The numbers 6, 12 and 8 are the last face, edge and vertex of a box, and face 7 is one too
    // many.
    const struct {
        const char* name;
        KvBrEntity* entity;
        KvDbFullSubentPath path;
        KvBr::ErrorStatus es;
    } rows[] = {
        {"whole body", &body, KvDbFullSubentPath(box, {}), KvBr::eOk},
        {"body on a face", &body, KvDbFullSubentPath(box, {KvDb::kFaceSubentType, 1}),
         KvBr::eDegenerateTopology},
        {"face", &face, KvDbFullSubentPath(box, {KvDb::kFaceSubentType, 6}), KvBr::eOk},
        {"face gone", &face, KvDbFullSubentPath(box, {KvDb::kFaceSubentType, 7}),
         KvBr::eObjectNotFound},
        {"edge", &edge, KvDbFullSubentPath(box, {KvDb::kEdgeSubentType, 12}), KvBr::eOk},
        {"edge on a vertex", &edge, KvDbFullSubentPath(box, {KvDb::kVertexSubentType, 1}),
         KvBr::eDegenerateTopology},
        {"vertex", &vertex, KvDbFullSubentPath(box, {KvDb::kVertexSubentType, 8}), KvBr::eOk},
        {"not a solid", &edge, KvDbFullSubentPath(line, {KvDb::kEdgeSubentType, 1}),
         KvBr::eWrongObjectType},
        {"no body", &body, KvDbFullSubentPath(empty, {}), KvBr::eObjectNotFound},
        {"no object", &body, KvDbFullSubentPath(KvDbObjectId(), {}), KvBr::eObjectNotFound},
        {"no ids", &body, KvDbFullSubentPath(), KvBr::eInvalidInput},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        KvDbFullSubentPath before;
        // An entity that has never taken a path answers eNullObject, so the status tells whether
        // there is an earlier path to compare with.
        const bool wasSet = row.entity->getSubentPath(before) == KvBr::eOk;
        EXPECT_EQ(row.entity->setSubentPath(row.path), row.es);
        KvDbFullSubentPath after;
        if (row.es == KvBr::eOk) {
            ASSERT_EQ(row.entity->getSubentPath(after), KvBr::eOk);
            EXPECT_EQ(after, row.path);
        } else if (wasSet) {
            ASSERT_EQ(row.entity->getSubentPath(after), KvBr::eOk);
            EXPECT_EQ(after, before) << "a refused path changes nothing";
        }
    }
    // Queries on an entity without a path report that state and do not try to open anything.
    KvBrVertex unset;
    KvDbFullSubentPath p;
    EXPECT_TRUE(unset.isNull());
    EXPECT_EQ(unset.getSubentPath(p), KvBr::eNullObject);
    KvGePoint3d pt;
    EXPECT_EQ(unset.getPoint(pt), KvBr::eNullObject);
    EXPECT_TRUE(KvBrFace().isKindOf(KvBrEntity::desc()));
    // Finding the class by name shows that it was registered without this test asking for it.
    EXPECT_NE(kvrxFindClass("KvBrVertex"), nullptr);
}

TEST_F(Brep, AFaceLeadsThroughItsLoopToAnEdgeAndItsVertices) {
    KvDbObjectId box = korvsim::makeBox({0, 0, 0}, 1, 2, 3);
    // All six faces are walked, so the result does not hang on the orientation or position of one
    // of them.
    for (int f = 1; f <= 6; ++f) {
        SCOPED_TRACE(f);
        KvBrFace face;
        ASSERT_EQ(face.setSubentPath(KvDbFullSubentPath(box, {KvDb::kFaceSubentType, f})),
                  KvBr::eOk);
        KvBrLoop loop;
        ASSERT_EQ(face.getFirstLoop(loop), KvBr::eOk);
        KvBrFace back;
        ASSERT_EQ(loop.getFace(back), KvBr::eOk);
        // The paths are compared because face and back are separate objects that should name the
        // same subentity.
        KvDbFullSubentPath a, b;
        face.getSubentPath(a);
        back.getSubentPath(b);
        EXPECT_EQ(a, b);
        KvBrEdge edge;
        ASSERT_EQ(loop.getFirstEdge(edge), KvBr::eOk);
        KvBrVertex v1, v2, first;
        ASSERT_EQ(edge.getVertex1(v1), KvBr::eOk);
        ASSERT_EQ(edge.getVertex2(v2), KvBr::eOk);
        ASSERT_EQ(loop.getFirstVertex(first), KvBr::eOk);
        KvGePoint3d p1, p2, p;
        ASSERT_EQ(v1.getPoint(p1), KvBr::eOk);
        ASSERT_EQ(v2.getPoint(p2), KvBr::eOk);
        EXPECT_FALSE(p1.isEqualTo(p2));
        // A corner of the box each.
        for (const KvGePoint3d& q : {p1, p2}) {
            EXPECT_TRUE(q.x == 0 || q.x == 1);
            EXPECT_TRUE(q.y == 0 || q.y == 2);
            EXPECT_TRUE(q.z == 0 || q.z == 3);
        }
        KvDbFullSubentPath vp;
        ASSERT_EQ(v1.getSubentPath(vp), KvBr::eOk);
        EXPECT_EQ(vp.subentId().type(), KvDb::kVertexSubentType);
        // The vertex was reached through three other entities, and its path must still start from
        // the box's own id.
        EXPECT_EQ(vp.objectIds()[0], box);
        interval u, v;
        ASSERT_EQ(face.getSurfaceEnvelope(u, v), KvBr::eOk);
        ASSERT_EQ(face.evalPoint(u.start_pt(), v.start_pt(), p), KvBr::eOk);
        // The lowest corner of a rectangular face's envelope is a corner of the box, so its x is 0
        // or 1 on every face.
        EXPECT_TRUE(std::fabs(p.x) < 1e-12 || std::fabs(p.x - 1) < 1e-12);
    }
    // A closed edge's end is its start.
    KvDbObjectId cyl = korvsim::makeCylinder({0, 0, 0}, 1, 2);
    KvBrEdge circle;
    // The edges of a cylinder are two circles and a seam, in an order the test does not assume.
    // The loop tries each and stops once circle has been set.
    for (int e = 1; circle.isNull() && e <= 3; ++e) {
        KvBrEdge probe;
        probe.setSubentPath(KvDbFullSubentPath(cyl, {KvDb::kEdgeSubentType, e}));
        KvBrVertex a, b;
        probe.getVertex1(a);
        probe.getVertex2(b);
        KvDbFullSubentPath pa, pb;
        a.getSubentPath(pa);
        b.getSubentPath(pb);
        KvGePoint3d qa;
        a.getPoint(qa);
        // Equal paths rule out the seam, whose ends differ, and the height of 2 rules out the
        // bottom circle.
        if (pa == pb && std::fabs(qa.z - 2) < 1e-9)
            circle = probe;
    }
    EXPECT_FALSE(circle.isNull()) << "the top circle starts and ends at one vertex";
}

TEST_F(Brep, ASubentityGoneAfterAnEditIsNotFound) {
    KvDbObjectId box = korvsim::makeBox({0, 0, 0}, 1, 1, 1);
    KvBrVertex vertex;
    ASSERT_EQ(vertex.setSubentPath(KvDbFullSubentPath(box, {KvDb::kVertexSubentType, 8})),
              KvBr::eOk);
    // Cuts through the middle of the unit box with a slanted plane, so the body and its numbering
    // change after the path was stored.
    ASSERT_TRUE(korvsim::sliceSolid(box, {0, 0, 0.5}, {1, 1, 1}));
    // The corner cut away: the body has fewer vertices numbered than before, or another there.
    KvDb3dSolid* s = nullptr;
    ASSERT_EQ(kvdbOpenObject(s, box, KvDb::kForRead), Korv::eOk);
    // The count is read from the edited body, which makes n + 1 one past the end however the cut
    // has renumbered the vertices.
    const int n = s->body()->numVertices();
    s->close();
    KvBrVertex far;
    EXPECT_EQ(far.setSubentPath(KvDbFullSubentPath(box, {KvDb::kVertexSubentType, n + 1})),
              KvBr::eObjectNotFound);
}

TEST_F(Brep, TheApiBracketNestsAndEndsOnAnError) {
    // The depth starts at 0, is 2 inside both brackets, and must be back at 0 after them even
    // though each is left by an error.
    EXPECT_EQ(kvbr::apiDepth(), 0);
    int reached = 0;
    std::string inner;
    API_BEGIN
    ++reached;
    API_BEGIN
    inner = kvbr::apiErrorMark();
    EXPECT_EQ(kvbr::apiDepth(), 2);
    result = outcome(kvbr::kApiNoVertex);
    // A failed outcome leaves the inner bracket here. The outer one carries on after it, so
    // reached counts once before and once after the inner bracket and ends at 2.
    kvbr::check_outcome(result);
    ++reached; // not reached
    API_END
    ++reached;
    throw 7; // any exception ends the bracket too
    API_END
    EXPECT_EQ(reached, 2);
    EXPECT_EQ(kvbr::apiDepth(), 0);
    EXPECT_EQ(kvbr::apiErrorMark(), "");
    EXPECT_NE(inner.find("brep_test.cpp:"), std::string::npos);
    ASSERT_EQ(kvbr::apiRecord().size(), 2u);
    // The inner error is recorded first, with its own code 1002 and the mark of the place where it
    // happened. The thrown 7 carries no code and is entered as 1099.
    EXPECT_EQ(kvbr::apiRecord()[0], inner + " API 1002");
    EXPECT_NE(kvbr::apiRecord()[1].find(" API 1099"), std::string::npos);
}

TEST_F(Brep, FindingTheVertexAtAPoint) {
    KvDbObjectId box = korvsim::makeBox({0, 0, 0}, 1, 2, 3);
    KvDb3dSolid* s = nullptr;
    ASSERT_EQ(kvdbOpenObject(s, box, KvDb::kForRead), Korv::eOk);
    VERTEX* v = nullptr;
    // (1, 2, 3) is the corner of the box farthest from the origin.
    EXPECT_TRUE(api_find_vertex(s->body(), {1, 2, 3}, v).ok());
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->position().isEqualTo({1, 2, 3}));
    // A non-zero index shows that the solid recognises the vertex as one of its own.
    EXPECT_NE(s->internalSubentId(v).index(), 0);
    // The point lies on an edge, halfway between two corners, and being on the body is not enough.
    // v still holds the vertex found before, so the check after this shows that a failed search
    // clears it.
    EXPECT_EQ(api_find_vertex(s->body(), {0.5, 0, 0}, v).error_number(), kvbr::kApiNoVertex);
    EXPECT_EQ(v, nullptr);
    // A missing body has an error number of its own, distinct from a search that finds nothing.
    EXPECT_EQ(api_find_vertex(nullptr, {0, 0, 0}, v).error_number(), kvbr::kApiNoBody);
    s->close();
}

} // namespace
