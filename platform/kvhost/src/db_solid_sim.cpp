// Test control of real solids: primitives, regions and booleans in the current drawing.
#include "db_internal.h"
#include "korvsim.h"
#include "kvbr.h"

#include <cmath>
#include <memory>

namespace korvsim {

namespace {

// Owns body from the first line on: a null one yields a null id with nothing added, and otherwise
// it passes to the new entity. After the release this function no longer frees it, whatever
// setBody returns.
template <typename T> KvDbObjectId addWithBody(BODY* body, const char* block) {
    std::unique_ptr<BODY> owned(body);
    if (!body)
        return {};
    // Held in a unique_ptr so that an entity which refuses the body is deleted on the early
    // return; the release at the end hands it to addEntity.
    auto ent = std::make_unique<T>();
    if (ent->setBody(owned.release()) != Korv::eOk)
        return {};
    return addEntity(ent.release(), block);
}

} // namespace

KvDbObjectId makeBox(const KvGePoint3d& corner, double dx, double dy, double dz,
                     const char* block) {
    return addWithBody<KvDb3dSolid>(kvbr::makeBox(corner, dx, dy, dz), block);
}

KvDbObjectId makeCylinder(const KvGePoint3d& baseCenter, double radius, double height,
                          const KvGeVector3d& axis, const char* block) {
    return addWithBody<KvDb3dSolid>(kvbr::makeCylinder(baseCenter, axis, radius, height), block);
}

KvDbObjectId makeCone(const KvGePoint3d& baseCenter, double baseRadius, double topRadius,
                      double height, const KvGeVector3d& axis, const char* block) {
    return addWithBody<KvDb3dSolid>(kvbr::makeCone(baseCenter, axis, baseRadius, topRadius, height),
                                    block);
}

KvDbObjectId makeSphere(const KvGePoint3d& center, double radius, const char* block) {
    return addWithBody<KvDb3dSolid>(kvbr::makeSphere(center, radius), block);
}

KvDbObjectId makeTorus(const KvGePoint3d& center, double majorRadius, double minorRadius,
                       const KvGeVector3d& axis, const char* block) {
    return addWithBody<KvDb3dSolid>(kvbr::makeTorus(center, axis, majorRadius, minorRadius), block);
}

// The polygon is not checked here. One that kvbr::makeRegion turns down, such as two points, comes
// back as a null body and so as a null id.
KvDbObjectId makeFlatRegion(const std::vector<KvGePoint3d>& polygon, const char* block) {
    return addWithBody<KvDbRegion>(kvbr::makeRegion(polygon), block);
}

// The result replaces the body of target, and tool is erased only once that has worked. After a
// refusal both entities are still there, and why is written only then, if given at all.
bool combineSolids(KvDbObjectId target, KvDbObjectId tool, Boolean op, std::string* why) {
    auto refuse = [&](const char* reason) {
        if (why)
            *why = reason;
        return false;
    };
    // Tested before anything is opened. Past this point the same object would be opened for write
    // twice and then erased as the tool of its own result.
    if (target == tool)
        return refuse("a solid cannot be combined with itself");
    KvDb3dSolid* a = nullptr;
    KvDb3dSolid* b = nullptr;
    if (kvdbOpenObject(a, target, KvDb::kForWrite) != Korv::eOk)
        return refuse("the first entity is not a solid");
    if (kvdbOpenObject(b, tool, KvDb::kForWrite) != Korv::eOk) {
        // The first solid is already open for write here, so this early return has to close it.
        a->close();
        return refuse("the second entity is not a solid");
    }
    BODY* result = nullptr;
    // The bodies are only read for the boolean and stay with their solids, so a refused one leaves
    // both shapes as they were. A solid without a body leaves result null, which counts as
    // refused.
    if (a->body() && b->body()) {
        if (op == Boolean::kUnite)
            result = kvbr::unite(*a->body(), *b->body());
        else if (op == Boolean::kSubtract)
            result = kvbr::subtract(*a->body(), *b->body());
        else
            result = kvbr::intersect(*a->body(), *b->body());
    }
    // The null test has to come first: setBody can take a null body as a valid change, which would
    // empty the target and report success.
    bool ok = result && a->setBody(result) == Korv::eOk;
    // Erased while still open for write, so this must stay ahead of the close.
    if (ok)
        b->erase();
    a->close();
    b->close();
    return ok ? true : refuse("the modeller refused the boolean");
}

namespace {

// Replaces the solid's body by what change makes of it.
template <typename F> bool changeBody(KvDbObjectId solid, F change, std::string* why) {
    auto refuse = [&](const char* reason) {
        if (why)
            *why = reason;
        return false;
    };
    KvDb3dSolid* s = nullptr;
    if (kvdbOpenObject(s, solid, KvDb::kForWrite) != Korv::eOk)
        return refuse("the entity is not a solid");
    // change gets the old body by const reference and returns a new one that it gives away, or
    // null to refuse. It is not called for a solid without a body.
    BODY* result = s->body() ? change(*s->body()) : nullptr;
    bool ok = result && s->setBody(result) == Korv::eOk;
    s->close();
    return ok ? true : refuse("the modeller refused the change");
}

} // namespace

// The edge numbers count from 1 and belong to the body as it is before the fillet; read them
// afresh from the new body before using any again.
bool filletEdges(KvDbObjectId solid, const std::vector<int>& edges, double radius,
                 std::string* why) {
    return changeBody(
        solid, [&](const BODY& b) { return kvbr::fillet(b, edges, radius); }, why);
}

bool sliceSolid(KvDbObjectId solid, const KvGePoint3d& origin, const KvGeVector3d& normal,
                std::string* why) {
    return changeBody(
        solid, [&](const BODY& b) { return kvbr::slice(b, origin, normal); }, why);
}

// The offset goes into the geometry itself: the solid gets a transformed body in place of the old
// one.
bool moveSolid(KvDbObjectId solid, const KvGeVector3d& offset, std::string* why) {
    KvGeMatrix3d move;
    move.setToTranslation(offset);
    return changeBody(
        solid, [&](const BODY& b) { return kvbr::transformed(b, move); }, why);
}

bool copyBody(KvDbObjectId solid, KvDbObjectId from, std::string* why) {
    KvDb3dSolid* source = nullptr;
    if (kvdbOpenObject(source, from, KvDb::kForRead) != Korv::eOk) {
        if (why)
            *why = "the entity to copy from is not a solid";
        return false;
    }
    // Copied before the source is closed, since the body belongs to the source. Closing it ahead
    // of changeBody also lets solid and from be the same id.
    std::unique_ptr<BODY> copy(source->body() ? source->body()->copy() : nullptr);
    source->close();
    // Ownership leaves copy only when changeBody calls the lambda. If the target does not open or
    // has no body, the unique_ptr still frees the copy.
    return changeBody(
        solid, [&](const BODY&) { return copy.release(); }, why);
}

KvDbObjectId makeBoxWithHole(double cx, double cy) {
    KvDbObjectId box = makeBox({0, 0, 0}, 10, 10, 10);
    // Runs from z = -1 to 11, one unit beyond the box at both ends, so no end cap lies in a box
    // face. With cx = 9 the tool spans x from 7 to 11 and opens the side at x = 10 as well.
    KvDbObjectId hole = makeCylinder({cx, cy, -1}, 2, 12);
    if (box.isNull() || hole.isNull() || !combineSolids(box, hole, Boolean::kSubtract))
        return {};
    return box;
}

KvDbObjectId makeBoxAndCylinder() {
    KvDbObjectId box = makeBox({0, 0, 0}, 10, 10, 10);
    // Stands on the top face: z from 10 to 15, and x and y from 2 to 8, inside the 10 x 10 square.
    // The two solids touch in a disc and do not overlap.
    KvDbObjectId cyl = makeCylinder({5, 5, 10}, 3, 5);
    if (box.isNull() || cyl.isNull() || !combineSolids(box, cyl, Boolean::kUnite))
        return {};
    return box;
}

KvDbObjectId makeRoundedCylinder() {
    KvDbObjectId cyl = makeCylinder({0, 0, 0}, 5, 10);
    if (cyl.isNull())
        return {};
    // The circle at the top.
    std::vector<int> top;
    KvDb3dSolid* s = nullptr;
    if (kvdbOpenObject(s, cyl, KvDb::kForRead) != Korv::eOk)
        return {};
    const BODY* b = s->body();
    // Edges are numbered from 1. The top one is found by its geometry, so nothing here depends on
    // the order in which the modeller numbers them.
    for (int i = 1; b && i <= b->numEdges(); ++i) {
        KvGeCircArc3d arc;
        // Straight edges fail circArc and the bottom circle has its centre at z = 0, so only the
        // circle at z = 10 is left.
        if (b->edge(i)->circArc(arc) && std::fabs(arc.center().z - 10) < 1e-9)
            top.push_back(i);
    }
    // Has to be closed before filletEdges opens the same solid for write.
    s->close();
    if (top.size() != 1 || !filletEdges(cyl, top, 1))
        return {};
    return cyl;
}

KvDbObjectId makeLoftedSolid() {
    std::vector<KvGePoint3d> circle, ellipse;
    const int n = 12;
    for (int i = 0; i < n; ++i) {
        // Steps of 30 degrees. Both loops start at angle 0 and turn the same way, so points of
        // equal index face each other: i = 3 gives (0, 4, 0) and (0, 2, 6).
        const double a = 2 * M_PI * i / n;
        circle.emplace_back(4 * std::cos(a), 4 * std::sin(a), 0);
        ellipse.emplace_back(3 * std::cos(a), 2 * std::sin(a), 6);
    }
    return addWithBody<KvDb3dSolid>(kvbr::loft({circle, ellipse}), "*MODEL_SPACE");
}

KvDbObjectId makeTiltedCut() {
    KvDbObjectId cyl = makeCylinder({0, 0, 0}, 2, 10);
    const double a = M_PI / 6;
    // The plane leans 30 degrees about x: z = 5 + y * tan 30. Over y from -2 to 2 it runs from
    // about 3.85 to 6.15, so it crosses only the side and misses both end discs.
    if (cyl.isNull() || !sliceSolid(cyl, {0, 0, 5}, {0, -std::sin(a), std::cos(a)}))
        return {};
    return cyl;
}

// Faces come first, then edges, each numbered from 1 as in the body; vertices are left out. An
// entity that does not open or carries no body gives an empty list.
std::vector<std::string> subentityListing(KvDbObjectId entity) {
    std::vector<std::string> out;
    KvDbEntity* ent = nullptr;
    if (kvdbOpenObject(ent, entity, KvDb::kForRead) != Korv::eOk)
        return out;
    const BODY* body = nullptr;
    if (auto* m = dynamic_cast<KvDbMarkedEntity*>(ent))
        body = m->body();
    if (body) {
        for (int i = 1; i <= body->numFaces(); ++i)
            out.push_back("face " + std::to_string(i) + " " +
                          kvbrSurfaceKindName(body->face(i)->surfaceKind()));
        for (int i = 1; i <= body->numEdges(); ++i) {
            EDGE* e = body->edge(i);
            // A seam gets an extra word, as in "edge 3 line seam".
            out.push_back("edge " + std::to_string(i) + " " + kvbrCurveKindName(e->curveKind()) +
                          (e->isSeam() ? " seam" : ""));
        }
    }
    ent->close();
    return out;
}

} // namespace korvsim
