// Entity names and data lists: stepping through the drawing, reading, making and erasing
// entities.
#include "db_internal.h"
#include "host_state.h"

#include <cmath>

namespace {

// Gives null for a null name or one that leads to no object. Erased objects do come back, which
// kds_entdel relies on to restore them, so other callers must test for erasure themselves.
KvDbObject* objectOf(const kds_name name) {
    KvDbObjectId id;
    if (!name || kvdbGetObjectId(id, name) != Korv::eOk)
        return nullptr;
    return KvDbAccess::object(id);
}

void setName(kds_name out, KvDbObjectId id) {
    kds_name n = {0, 0};
    kvdbGetKdsName(n, id);
    out[0] = n[0];
    out[1] = n[1];
}

// The entities of a block record in walking order: each entity, then its vertices and end
// marker.
void appendWalk(KvDbObjectId record, std::vector<KvDbObjectId>& out) {
    auto* rec = KvDbAccess::objectAs<KvDbBlockTableRecord>(record);
    if (!rec)
        return;
    // A polyline with two vertices adds four ids: itself, both vertices, its end marker. Erased
    // entities are not filtered here; kds_entnext does that.
    for (KvDbObjectId id : KvDbAccess::entities(rec)) {
        out.push_back(id);
        if (auto* pl = dynamic_cast<KvDbVertexPolyline*>(KvDbAccess::object(id))) {
            const auto& vs = KvDbAccess::vertices(pl);
            out.insert(out.end(), vs.begin(), vs.end());
            out.push_back(KvDbAccess::seqEnd(pl));
        }
    }
}

// The walk an entity lies in: both spaces for an entity of model or paper space, else its
// block record.
std::vector<KvDbObjectId> walkOf(KvDbDatabase* db, KvDbObjectId block) {
    const KvDbDatabase::Objects& objs = KvDbAccess::objects(db);
    std::vector<KvDbObjectId> out;
    // A null block stands for the start of the drawing and gets the same walk as the two spaces,
    // so stepping runs from model space on into paper space.
    if (block.isNull() || block == objs.modelSpace || block == objs.paperSpace) {
        appendWalk(objs.modelSpace, out);
        appendWalk(objs.paperSpace, out);
    } else {
        appendWalk(block, out);
    }
    return out;
}

bool isSubentity(const KvDbObject* o) {
    return KvDb2dVertex::cast(o) || KvDb3dPolylineVertex::cast(o) || KvDbSequenceEnd::cast(o);
}

} // namespace

// Rebuilds the walk on each call and finds the given entity in it by a linear search, so no
// position is held between calls and entities made or erased in the meantime are taken into
// account.
int kds_entnext(const kds_name name, kds_name result) {
    KvDbDatabase* db = kvdbCurDwg();
    if (!db || !result)
        return KV_ERROR;
    std::vector<KvDbObjectId> walk;
    size_t from = 0;
    if (!name || (name[0] == 0 && name[1] == 0)) {
        walk = walkOf(db, KvDbObjectId());
    } else {
        KvDbObject* o = objectOf(name);
        // Refuses table objects and entities of a database other than the current one.
        if (!KvDbEntity::cast(o) || o->database() != db)
            return KV_ERROR;
        KvDbObjectId id = o->objectId();
        walk = walkOf(db, KvDbAccess::blockOf(id));
        while (from < walk.size() && walk[from] != id)
            ++from;
        if (from == walk.size())
            return KV_ERROR;
        // Starts behind the given entity; without this step the call would return the same name
        // again.
        ++from;
    }
    for (size_t i = from; i < walk.size(); ++i) {
        KvDbObject* o = KvDbAccess::object(walk[i]);
        if (o && !KvDbAccess::erased(o)) {
            // The result may be the same array as the name, as in kds_entnext(n, n), since the
            // name has been fully read by now.
            setName(result, walk[i]);
            return KV_NORM;
        }
    }
    return KV_ERROR;
}

int kds_entlast(kds_name result) {
    KvDbDatabase* db = kvdbCurDwg();
    if (!db || !result)
        return KV_ERROR;
    // Goes back through the entities in order of making and skips erased ones: after a line and a
    // point are made and the point is deleted, the line is the last.
    const auto& made = KvDbAccess::objects(db).made;
    for (auto it = made.rbegin(); it != made.rend(); ++it) {
        KvDbObject* o = KvDbAccess::object(*it);
        if (o && !KvDbAccess::erased(o)) {
            setName(result, *it);
            return KV_NORM;
        }
    }
    return KV_ERROR;
}

// The caller owns the chain and frees it with kds_relrb. An entity open for write gives null,
// while one open for read can still be listed.
resbuf* kds_entget(const kds_name name) {
    KvDbObject* o = objectOf(name);
    if (!o || KvDbAccess::erased(o) || KvDbAccess::isOpenForWrite(o))
        return nullptr;
    KvDbDataList out;
    o->dataList(out);
    return out.release();
}

int kds_entdel(const kds_name name) {
    KvDbObject* o = objectOf(name);
    auto* ent = KvDbEntity::cast(o);
    // Vertices and end markers go only with their polyline. Any open state refuses the change,
    // read included.
    if (!ent || isSubentity(o) || KvDbAccess::isOpen(o))
        return KV_ERROR;
    // A locked layer blocks the restoring of an erased entity as well as the deleting.
    auto* layer = KvDbAccess::objectAs<KvDbLayerTableRecord>(KvDbAccess::layerOf(ent));
    if (layer && KvDbAccess::lockedOf(layer))
        return KV_ERROR;
    // A toggle: a second call on the same name brings the entity back.
    KvDbAccess::setErased(o, !KvDbAccess::erased(o));
    return KV_NORM;
}

// Making entities from data lists.

namespace {

struct MakeData {
    std::string type;
    std::string layer;
    std::string linetype;
    // 256 is also what a list without group 62 leaves here, and kds_entmake then does not touch
    // the entity's colour.
    int color = 256;
    int visibility = 0;
    bool paper = false;
    KvGeVector3d normal{0, 0, 1};
    // These flags tell a missing group from one given as zero, which build needs to refuse
    // incomplete lists.
    bool has10 = false, has11 = false, has40 = false, has50 = false, has51 = false;
    KvGePoint3d p10, p11;
    double r40 = 0.0, a50 = 0.0, a51 = 0.0;
};

// KV_NORM, or KV_REJECT for a list that does not read.
int readData(const resbuf* rb, MakeData& d) {
    int position = 0;
    bool typed = false;
    for (; rb; rb = rb->rbnext, ++position) {
        const kds_resval& v = rb->resval;
        switch (rb->restype) {
        case 0:
        case KV_T_DXF0: // the list builder's form of group 0
            // The kind must be first or second in the list. Second is allowed for lists shaped
            // like those of kds_entget, where group -1 comes at position 0 and the kind at 1; a
            // kind after groups 8 and 62 is at position 2 and is rejected.
            if (position > 1 || !v.rstring)
                return KV_REJECT;
            d.type = korvsim::detail::upper(v.rstring);
            typed = true;
            break;
        case 8:
            if (!v.rstring || !*v.rstring)
                return KV_REJECT;
            d.layer = v.rstring;
            break;
        case 6:
            if (!v.rstring || !*v.rstring)
                return KV_REJECT;
            d.linetype = v.rstring;
            break;
        case 62:
            if (v.rint < 0 || v.rint > 256)
                return KV_REJECT;
            d.color = v.rint;
            break;
        case 60:
            if (v.rint != 0 && v.rint != 1)
                return KV_REJECT;
            d.visibility = v.rint;
            break;
        case 67:
            // A value other than 1 is not an error; the entity then goes to the current space.
            d.paper = v.rint == 1;
            break;
        case 210:
            d.normal.set(v.rpoint[0], v.rpoint[1], v.rpoint[2]);
            // build makes a plane transform from the normal, which a zero vector cannot define.
            if (d.normal.isZeroLength())
                return KV_REJECT;
            break;
        case 10:
            d.p10.set(v.rpoint[0], v.rpoint[1], v.rpoint[2]);
            d.has10 = true;
            break;
        case 11:
            d.p11.set(v.rpoint[0], v.rpoint[1], v.rpoint[2]);
            d.has11 = true;
            break;
        case 40:
            d.r40 = v.rreal;
            d.has40 = true;
            break;
        case 50:
            d.a50 = v.rreal;
            d.has50 = true;
            break;
        case 51:
            d.a51 = v.rreal;
            d.has51 = true;
            break;
        default:
            // Groups not handled above, such as names and handles, are skipped without complaint.
            break;
        }
    }
    return typed ? KV_NORM : KV_REJECT;
}

// The entity the data describes; null with the result code when it cannot be made.
KvDbEntity* build(const MakeData& d, int* rc) {
    *rc = KV_REJECT;
    // Circles and arcs give their centre in the entity's own system: with normal (0, 0, -1), the
    // point (1, 2, 3) becomes (-1, 2, -3) in world. The other kinds use p10 as it stands.
    KvGePoint3d center = KvGeMatrix3d::planeToWorld(d.normal) * d.p10;
    if (d.type == "POINT") {
        if (!d.has10)
            return nullptr;
        auto* p = new KvDbPoint(d.p10);
        p->setNormal(d.normal);
        return p;
    }
    if (d.type == "LINE") {
        if (!d.has10 || !d.has11)
            return nullptr;
        auto* l = new KvDbLine(d.p10, d.p11);
        l->setNormal(d.normal);
        return l;
    }
    if (d.type == "CIRCLE") {
        // Written as a negated comparison so that a NaN radius is refused along with zero and
        // negative ones.
        if (!d.has10 || !d.has40 || !(d.r40 > 0.0))
            return nullptr;
        return new KvDbCircle(center, d.normal, d.r40);
    }
    if (d.type == "ARC") {
        if (!d.has10 || !d.has40 || !(d.r40 > 0.0) || !d.has50 || !d.has51)
            return nullptr;
        return new KvDbArc(center, d.normal, d.r40, d.a50, d.a51);
    }
    if (d.type == "RAY" || d.type == "XLINE") {
        // Group 11 is a direction here, not a second point, so its distance from p10 plays no
        // part.
        KvGeVector3d dir = d.p11.asVector();
        if (!d.has10 || !d.has11 || dir.isZeroLength())
            return nullptr;
        if (d.type == "RAY")
            return new KvDbRay(d.p10, dir);
        return new KvDbXline(d.p10, dir);
    }
    *rc = KV_ERROR;
    // Reached for a kind not listed above. A known kind with missing or bad data has already
    // returned with KV_REJECT.
    return nullptr;
}

} // namespace

int kds_entmake(const resbuf* data) {
    KvDbDatabase* db = kvdbCurDwg();
    if (!db || !data)
        return KV_ERROR;
    MakeData d;
    int rc = readData(data, d);
    if (rc != KV_NORM)
        return rc;
    // The pointer owns the entity until it is appended, so the early returns below free it.
    std::unique_ptr<KvDbEntity> ent(build(d, &rc));
    if (!ent)
        return rc;
    if (d.color != 256)
        ent->setColorIndex(static_cast<uint16_t>(d.color));
    if (d.visibility)
        ent->setVisibility(KvDb::kInvisible);
    // The linetype must already exist, unlike the layer. Testing it first means that a list
    // rejected for its linetype does not leave a new layer behind.
    if (!d.linetype.empty() && ent->setLinetype(d.linetype.c_str()) != Korv::eOk)
        return KV_REJECT;
    if (!d.layer.empty() && ent->setLayer(d.layer.c_str()) != Korv::eOk) {
        // A layer the drawing lacks is made.
        if (korvsim::makeLayer(d.layer.c_str()).isNull() ||
            ent->setLayer(d.layer.c_str()) != Korv::eOk)
            return KV_ERROR;
    }
    KvDbObjectId space = d.paper ? KvDbAccess::objects(db).paperSpace : db->currentSpaceId();
    KvDbBlockTableRecord* rec = nullptr;
    if (kvdbOpenObject(rec, space, KvDb::kForWrite) != Korv::eOk)
        return KV_ERROR;
    Korv::ErrorStatus es = rec->appendKvDbEntity(ent.get());
    // Closed before the status is looked at, so the block record does not stay open when the
    // append fails.
    rec->close();
    if (es != Korv::eOk)
        return KV_ERROR;
    // After the append the entity belongs to the drawing, so the pointer gives it up and it is
    // closed rather than deleted.
    ent.release()->close();
    return KV_NORM;
}
