// Test control of the drawing: entities made directly and the ledger of open objects.
#include "db_internal.h"
#include "host_state.h"

#include <cstdlib>
#include <memory>

namespace korvsim {

KvDbDatabase* newDrawing() {
    kvdb_detail::newCurrentDrawing();
    return kvdbCurDwg();
}

KvDbObjectId makeBlock(const char* name, const KvGePoint3d& origin, bool fromExternalReference) {
    KvDbDatabase* db = kvdbCurDwg();
    if (!db || !name || !*name)
        return {};
    KvDbBlockTable* table = nullptr;
    if (db->getBlockTable(table, KvDb::kForRead) != Korv::eOk)
        return {};
    KvDbObjectId id;
    bool found = table->getAt(name, id) == Korv::eOk;
    table->close();
    if (found)
        return id;
    if (db->getBlockTable(table, KvDb::kForWrite) != Korv::eOk)
        return {};
    auto* rec = new KvDbBlockTableRecord;
    rec->setName(name);
    rec->setOrigin(origin);
    rec->setIsFromExternalReference(fromExternalReference);
    Korv::ErrorStatus es = table->add(id, rec);
    table->close();
    if (es != Korv::eOk) {
        delete rec;
        return {};
    }
    rec->close();
    return id;
}

KvDbObjectId makeLayer(const char* name, bool locked, bool frozen, bool off) {
    KvDbDatabase* db = kvdbCurDwg();
    if (!db || !name || !*name)
        return {};
    KvDbLayerTable* table = nullptr;
    if (db->getLayerTable(table, KvDb::kForWrite) != Korv::eOk)
        return {};
    KvDbLayerTableRecord* rec = nullptr;
    KvDbObjectId id;
    if (table->getAt(name, rec, KvDb::kForWrite) != Korv::eOk) {
        rec = new KvDbLayerTableRecord;
        rec->setName(name);
        if (table->add(id, rec) != Korv::eOk) {
            delete rec;
            table->close();
            return {};
        }
    }
    table->close();
    rec->setIsLocked(locked);
    rec->setIsFrozen(frozen);
    rec->setIsOff(off);
    id = rec->objectId();
    rec->close();
    return id;
}

KvDbObjectId addEntity(KvDbEntity* ent, const char* block) {
    std::unique_ptr<KvDbEntity> owned(ent);
    if (!ent)
        return {};
    KvDbObjectId rec = makeBlock(block ? block : "*MODEL_SPACE");
    KvDbBlockTableRecord* r = nullptr;
    if (kvdbOpenObject(r, rec, KvDb::kForWrite) != Korv::eOk)
        return {};
    KvDbObjectId id;
    Korv::ErrorStatus es = r->appendKvDbEntity(id, ent);
    r->close();
    if (es != Korv::eOk)
        return {};
    owned.release();
    ent->close();
    return id;
}

KvDbObjectId makeLine(const KvGePoint3d& start, const KvGePoint3d& end, const char* block) {
    return addEntity(new KvDbLine(start, end), block);
}

KvDbObjectId makePoint(const KvGePoint3d& position, const char* block) {
    return addEntity(new KvDbPoint(position), block);
}

KvDbObjectId makeCircle(const KvGePoint3d& center, double radius, const KvGeVector3d& normal,
                        const char* block) {
    if (!(radius > 0.0) || normal.isZeroLength())
        return {};
    return addEntity(new KvDbCircle(center, normal, radius), block);
}

KvDbObjectId makeArc(const KvGePoint3d& center, double radius, double startAngle, double endAngle,
                     const KvGeVector3d& normal, const char* block) {
    if (!(radius > 0.0) || normal.isZeroLength())
        return {};
    return addEntity(new KvDbArc(center, normal, radius, startAngle, endAngle), block);
}

KvDbObjectId makeEllipse(const KvGePoint3d& center, const KvGeVector3d& normal,
                         const KvGeVector3d& majorAxis, double radiusRatio, const char* block) {
    auto* e = new KvDbEllipse;
    if (e->set(center, normal, majorAxis, radiusRatio) != Korv::eOk) {
        delete e;
        return {};
    }
    return addEntity(e, block);
}

KvDbObjectId makeSpline(int degree, const std::vector<KvGePoint3d>& controlPoints, bool closed,
                        const char* block) {
    auto* s = new KvDbSpline;
    if (s->setControlPoints(degree, controlPoints, closed) != Korv::eOk) {
        delete s;
        return {};
    }
    return addEntity(s, block);
}

KvDbObjectId makeRay(const KvGePoint3d& base, const KvGeVector3d& direction, const char* block) {
    if (direction.isZeroLength())
        return {};
    return addEntity(new KvDbRay(base, direction), block);
}

KvDbObjectId makeXline(const KvGePoint3d& base, const KvGeVector3d& direction, const char* block) {
    if (direction.isZeroLength())
        return {};
    return addEntity(new KvDbXline(base, direction), block);
}

namespace {

// Appends the vertices to a polyline just made, then closes it.
template <typename Polyline, typename Vertex, typename Make>
KvDbObjectId withVertices(KvDbObjectId id, size_t count, Make make) {
    Polyline* pl = nullptr;
    if (id.isNull() || kvdbOpenObject(pl, id, KvDb::kForWrite) != Korv::eOk)
        return {};
    for (size_t i = 0; i < count; ++i) {
        Vertex* v = make(i);
        if (pl->appendVertex(v) != Korv::eOk) {
            delete v;
            continue;
        }
        v->close();
    }
    pl->close();
    return id;
}

} // namespace

KvDbObjectId make2dPolyline(const std::vector<KvGePoint3d>& vertices,
                            const std::vector<double>& bulges, bool closed, KvDb::Poly2dType type,
                            double elevation, const KvGeVector3d& normal, const char* block) {
    if (normal.isZeroLength())
        return {};
    KvDbObjectId id = addEntity(new KvDb2dPolyline(type, elevation, closed, normal), block);
    return withVertices<KvDb2dPolyline, KvDb2dVertex>(id, vertices.size(), [&](size_t i) {
        return new KvDb2dVertex(vertices[i], i < bulges.size() ? bulges[i] : 0.0);
    });
}

KvDbObjectId make3dPolyline(const std::vector<KvGePoint3d>& vertices, bool closed,
                            KvDb::Poly3dType type, const char* block) {
    KvDbObjectId id = addEntity(new KvDb3dPolyline(type, closed), block);
    return withVertices<KvDb3dPolyline, KvDb3dPolylineVertex>(
        id, vertices.size(), [&](size_t i) { return new KvDb3dPolylineVertex(vertices[i]); });
}

KvDbObjectId makeLwPolyline(const std::vector<KvGePoint2d>& vertices,
                            const std::vector<double>& bulges, bool closed, double elevation,
                            const KvGeVector3d& normal, const char* block) {
    if (normal.isZeroLength())
        return {};
    auto* pl = new KvDbPolyline;
    for (size_t i = 0; i < vertices.size(); ++i)
        pl->addVertexAt(static_cast<unsigned int>(i), vertices[i],
                        i < bulges.size() ? bulges[i] : 0.0);
    pl->setClosed(closed);
    pl->setElevation(elevation);
    pl->setNormal(normal);
    return addEntity(pl, block);
}

KvDbObjectId makeBlockReference(const char* blockName, const KvGePoint3d& position,
                                const KvGeScale3d& scale, double rotation,
                                const KvGeVector3d& normal, const char* block) {
    KvDbDatabase* db = kvdbCurDwg();
    KvDbBlockTable* table = nullptr;
    if (!db || !blockName || db->getBlockTable(table, KvDb::kForRead) != Korv::eOk)
        return {};
    KvDbObjectId rec;
    Korv::ErrorStatus es = table->getAt(blockName, rec);
    table->close();
    if (es != Korv::eOk)
        return {};
    auto* ref = new KvDbBlockReference(position, rec);
    if (ref->setScaleFactors(scale) != Korv::eOk || ref->setNormal(normal) != Korv::eOk) {
        delete ref;
        return {};
    }
    ref->setRotation(rotation);
    return addEntity(ref, block);
}

KvDbObjectId make3dSolid(const char* block) {
    return addEntity(new KvDb3dSolid, block);
}
KvDbObjectId makeBody(const char* block) {
    return addEntity(new KvDbBody, block);
}
KvDbObjectId makeRegion(const char* block) {
    return addEntity(new KvDbRegion, block);
}

std::array<long, 2> entityName(KvDbObjectId id) {
    kds_name n = {0, 0};
    if (kvdbGetKdsName(n, id) != Korv::eOk)
        return {0, 0};
    return {n[0], n[1]};
}

KvDbObjectId objectIdOf(const long* name) {
    KvDbObjectId id;
    if (!name || kvdbGetObjectId(id, name) != Korv::eOk)
        return {};
    return id;
}

std::string handleText(KvDbObjectId id) {
    if (id.isNull())
        return {};
    char buf[16];
    std::snprintf(buf, sizeof buf, "%X", id.handle());
    return buf;
}

KvDbObjectId findEntity(const std::string& ref) {
    KvDbDatabase* db = kvdbCurDwg();
    if (!db || ref.empty())
        return {};
    if (detail::upper(ref) == "LAST") {
        kds_name n;
        return kds_entlast(n) == KV_NORM ? objectIdOf(n) : KvDbObjectId();
    }
    // Hex digits only: no sign, blank or "0x".
    if (ref.size() > 8 || ref.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return {};
    char* end = nullptr;
    unsigned long h = std::strtoul(ref.c_str(), &end, 16);
    if (*end || h == 0 || h > 0xFFFFFFFFUL)
        return {};
    KvDbObjectId id = KvDbAccess::makeId(db, static_cast<uint32_t>(h));
    return KvDbEntity::cast(KvDbAccess::object(id)) ? id : KvDbObjectId();
}

std::vector<std::string> openObjects() {
    return kvdb_detail::openObjects();
}
const std::vector<std::string>& dbFaults() {
    return kvdb_detail::faults();
}
void clearDbFaults() {
    kvdb_detail::faults().clear();
}

bool dbLedgerBalanced(std::string* why) {
    std::vector<std::string> problems = openObjects();
    for (const auto& f : dbFaults())
        problems.push_back(f);
    if (KvDbTransactionManager* tm = kvdbTransactionManager())
        if (int n = tm->numActiveTransactions())
            problems.push_back(std::to_string(n) + " transaction(s) active");
    if (why) {
        why->clear();
        for (const auto& p : problems)
            *why += (why->empty() ? "" : "; ") + p;
    }
    return problems.empty();
}

} // namespace korvsim
