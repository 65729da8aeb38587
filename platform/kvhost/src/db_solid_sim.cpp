// Test control of real solids: primitives, regions and booleans in the current drawing.
#include "db_internal.h"
#include "korvsim.h"
#include "kvbr.h"

#include <memory>

namespace korvsim {

namespace {

template <typename T> KvDbObjectId addWithBody(BODY* body, const char* block) {
    std::unique_ptr<BODY> owned(body);
    if (!body)
        return {};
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

KvDbObjectId makeFlatRegion(const std::vector<KvGePoint3d>& polygon, const char* block) {
    return addWithBody<KvDbRegion>(kvbr::makeRegion(polygon), block);
}

bool combineSolids(KvDbObjectId target, KvDbObjectId tool, Boolean op, std::string* why) {
    auto refuse = [&](const char* reason) {
        if (why)
            *why = reason;
        return false;
    };
    if (target == tool)
        return refuse("a solid cannot be combined with itself");
    KvDb3dSolid* a = nullptr;
    KvDb3dSolid* b = nullptr;
    if (kvdbOpenObject(a, target, KvDb::kForWrite) != Korv::eOk)
        return refuse("the first entity is not a solid");
    if (kvdbOpenObject(b, tool, KvDb::kForWrite) != Korv::eOk) {
        a->close();
        return refuse("the second entity is not a solid");
    }
    BODY* result = nullptr;
    if (a->body() && b->body()) {
        if (op == Boolean::kUnite)
            result = kvbr::unite(*a->body(), *b->body());
        else if (op == Boolean::kSubtract)
            result = kvbr::subtract(*a->body(), *b->body());
        else
            result = kvbr::intersect(*a->body(), *b->body());
    }
    bool ok = result && a->setBody(result) == Korv::eOk;
    if (ok)
        b->erase();
    a->close();
    b->close();
    return ok ? true : refuse("the modeller refused the boolean");
}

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
            out.push_back("edge " + std::to_string(i) + " " + kvbrCurveKindName(e->curveKind()) +
                          (e->isSeam() ? " seam" : ""));
        }
    }
    ent->close();
    return out;
}

} // namespace korvsim
