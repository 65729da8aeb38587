// Selections: making them from pick data, the external pick functions, polyline vertices,
// highlighting, and the resolution of picks to faces of solids, bodies and regions.
#include "bx_selection.h"

#include "bx_assert.h"
#include "bx_command.h"
#include "bx_input.h"
#include "bx_keyword_list.h"
#include "bx_member.h"
#include "bx_message.h"
#include "bx_selection_set.h"
#include "bx_util.h"

#include "geom.h"
#include "kvdb.h"
#include "xmf.h"

#include <cstdint>
#include <memory>
#include <vector>

BX_DEFINE_ROOT_CLASSDESC(Bx_Selection);

// Slots 0 to 9, each null until a function is registered for it.
BxPickFunction bxPickFunctionTable[10] = {};

template class Bx_GdlistOwning<Bx_Selection, Bx_GdlistVirtualCopy<Bx_Selection>>;

// Registering null empties a slot again: pickFunction() then returns null for it and extraction
// answers KV_ERROR. An earlier function in the slot is replaced without notice.
extern "C" int brix_setPickFcnPtr(long index, BxPickFunction fn) {
    if (index < 0 || index > 9)
        return KV_ERROR;
    bxPickFunctionTable[index] = fn;
    return KV_NORM;
}

namespace {

// The value of a 16-bit or 32-bit integer item, 0 for any other.
long intValue(const resbuf* rb) {
    // A missing item gives 0 like one of another type, so callers can pass the end of a list. As a
    // marker, 0 stands for no subentity.
    if (!rb)
        return 0;
    if (rb->restype == KV_T_SHORT)
        return rb->resval.rint;
    if (rb->restype == KV_T_LONG)
        return rb->resval.rlong;
    return 0;
}

KvGePoint3d pointOf(const resbuf* rb) {
    return {rb->resval.rpoint[0], rb->resval.rpoint[1], rb->resval.rpoint[2]};
}

// VIEWDIR as the host has it; the vector stays when it cannot be read.
void readViewDir(KvGeVector3d& vector) {
    resbuf rb{};
    if (kds_getvar("VIEWDIR", &rb) == KV_NORM && rb.restype == KV_T_3DPOINT)
        vector.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
}

// The value as a 32-bit integer when it is a whole number of that range.
bool wholeInt32(double v, int32_t* out) {
    // Written as a negated range test so that NaN, which fails every comparison, is refused too.
    // The range has to be checked before the cast, which is undefined for values that do not fit.
    if (!(v >= INT32_MIN && v <= INT32_MAX))
        return false;
    // The cast cuts off the fraction, so the comparison finds it: 3.5 becomes 3, and 3.0 is not
    // 3.5.
    const auto n = static_cast<int32_t>(v);
    if (static_cast<double>(n) != v)
        return false;
    *out = n;
    return true;
}

// The external function of the slot, or null.
BxPickFunction pickFunction(int32_t index) {
    return index >= 0 && index <= 9 ? bxPickFunctionTable[index] : nullptr;
}

// Calls an external pick function; a path is kept only when it answers RTNORM with one.
int callPickFunction(BxPickFunction fn, int32_t token, int& method, KvDbFullSubentPath*& path,
                     KvGePoint3d& point, KvGeVector3d& vector) {
    // Path and point are reset before the call, so the function starts from known values and an
    // untouched path reads as null afterwards.
    path = nullptr;
    point = KvGePoint3d::kOrigin;
    int status =
        fn(reinterpret_cast<void*>(static_cast<intptr_t>(token)), method, path, point, vector);
    if (status != KV_NORM) {
        // It made nothing: whatever the pointer holds is not ours.
        path = nullptr;
        return status;
    }
    // A success without a usable path becomes an error. After KV_NORM the path is owned here, so
    // an empty one is deleted, and a caller that gets KV_NORM owns a path with at least one id.
    if (!path || path->objectIds().length() == 0) {
        BX_ASSERT(path && path->objectIds().length() > 0);
        delete path;
        path = nullptr;
        return KV_ERROR;
    }
    return KV_NORM;
}

// The id of an entity name; the null id for a name that names nothing.
KvDbObjectId idOf(const long* name) {
    KvDbObjectId id;
    if (kvdbGetObjectId(id, name) != Korv::eOk)
        id.setNull();
    return id;
}

// The id a selection's type is decided by.
KvDbObjectId decidingId(const KvDbFullSubentPath& path, const Bx_SelectionSet* set) {
    // A path runs from the outermost block reference to the entity itself. When the set allows
    // block references the first id decides, otherwise the last. For [insert, circle] that is the
    // insert or the circle; with one id both are the same.
    const KvDbObjectIdArray& ids = path.objectIds();
    if (ids.length() == 0)
        return KvDbObjectId::kNull;
    return set->allowsBlockRefs() ? ids[0] : ids[ids.length() - 1];
}

// One shared bit is enough, so either argument may also be a mask of several bits.
bool holdsBit(const Bx_Bitfield& bits, const Bx_Bitfield& bit) {
    return static_cast<int>(bits & bit) != 0;
}

// The bits a type's custom filter holds.
Bx_Bitfield customBits(const EntityType* type) {
    return static_cast<Bx_Bitfield>(type->customFilter());
}

// The host's description of entity 0 of a set selected at the point (the set is freed).
int describeAtPoint(const char* mode, const double* point, resbuf*& description) {
    description = nullptr;
    long ss[2] = {0, 0};
    int status = kds_ssget(mode, point, nullptr, nullptr, ss);
    if (status != KV_NORM)
        return status;
    // The description does not need the set any more, so the set is freed at once, whether the
    // call worked or not. On KV_NORM the caller must release the description; otherwise it is
    // null.
    status = kds_ssnamex(ss, 0, &description);
    kds_ssfree(ss);
    if (status != KV_NORM) {
        kds_relrb(description);
        description = nullptr;
    }
    return status;
}

bool isFaceClass(KvRxClass* cls) {
    return cls &&
           (cls->isDerivedFrom(KvDbBody::desc()) || cls->isDerivedFrom(KvDb3dSolid::desc()) ||
            cls->isDerivedFrom(KvDbRegion::desc()));
}

void databaseError() {
    Bx_Msg::error(Bx_Str(xmf_get_message(4, 175, nullptr)));
}

} // namespace

// --- The selection -------------------------------------------------------------------------

Bx_Selection::Bx_Selection() : mpPath(new KvDbFullSubentPath) {}

// The path is copied in depth because each selection deletes its own. The entity type is only
// pointed to and is shared by the copies.
Bx_Selection::Bx_Selection(const Bx_Selection& other)
    : mpPath(new KvDbFullSubentPath(*other.mpPath)), mpEtype(other.mpEtype),
      mPickPoint(other.mPickPoint), mPickVector(other.mPickVector), mMethod(other.mMethod),
      mViewport(other.mViewport) {}

Bx_Selection& Bx_Selection::operator=(const Bx_Selection& other) {
    if (this == &other)
        return *this;
    *mpPath = *other.mpPath;
    mpEtype = other.mpEtype;
    mPickPoint = other.mPickPoint;
    mPickVector = other.mPickVector;
    mMethod = other.mMethod;
    mViewport = other.mViewport;
    return *this;
}

Bx_Selection::~Bx_Selection() {
    delete mpPath;
}

Bx_Selection* Bx_Selection::copy() const {
    return new Bx_Selection(*this);
}

int Bx_Selection::verifyCB(Bx_SelectionSet*, int&) {
    return 1;
}

// The object is opened for read and closed on each way out after that. An object that is no entity
// keeps the starting status eNotAnEntity, so it is reported like a failed highlight.
void Bx_Selection::highlightCB(int on, Bx_SelectionSet*) {
    KvDbEntity* ent = nullptr;
    KvDbObject* obj = nullptr;
    if (Bx_Util::openObject(obj, objectId(), KvDb::kForRead) != Korv::eOk) {
        databaseError();
        return;
    }
    ent = KvDbEntity::cast(obj);
    Korv::ErrorStatus es = Korv::eNotAnEntity;
    if (ent)
        es = on ? ent->highlight(*mpPath) : ent->unhighlight(*mpPath);
    if (es != Korv::eOk)
        databaseError();
    Bx_Util::closeObject(obj);
}

void Bx_Selection::selectedCB(Bx_SelectionSet*) {}

void Bx_Selection::adjustMarkerCB(short&) {}

int Bx_Selection::postSelSetCB(Bx_SelectionSet*) {
    return 1;
}

// A pick on a polyline can name one of its vertices. The last id is then replaced by the vertex's
// owner, the polyline, which may have another entity type; make() looks the type up again for that
// reason. The path is a parameter because make() calls this before the selection has been given
// its path.
void Bx_Selection::adjustCB(KvDbFullSubentPath& path, KvGePoint3d&, KvGeVector3d&) {
    KvDbObjectIdArray& ids = path.objectIds();
    if (ids.length() == 0)
        return;
    KvDbObject* obj = nullptr;
    if (Bx_Util::openObject(obj, ids[ids.length() - 1], KvDb::kForRead) != Korv::eOk)
        return;
    if (KvDbEntity::cast(obj)) {
        const char* cls = obj->isA()->name();
        if (std::string(cls) == "KvDb2dVertex" || std::string(cls) == "KvDb3dPolylineVertex")
            ids[ids.length() - 1] = obj->ownerId();
    }
    Bx_Util::closeObject(obj);
}

// Collects the model space objects whose DXF name is that of the selection's type, and lets the
// set find the faces at the point. It returns 1 even when nothing is found, so callers must look
// at the count: an override's 0 means cancel to resolveToFace() of the set.
int Bx_Selection::pickFaces(Bx_SelectionSet* set, const KvGePoint3d& point,
                            KvDbFullSubentPath*& paths, int& count) {
    paths = nullptr;
    count = 0;
    if (!mpEtype || !set)
        return 1;
    KvRxClass* cls = mpEtype->classObj();
    const char* dxf = cls ? cls->dxfName() : nullptr;
    resbuf* filter = kds_buildlist(KV_T_DXF0, dxf ? dxf : "", 0);
    // Types that may lie inside blocks need a walk that goes into block references too; for others
    // the top level is enough.
    const int topLevelOnly = holdsBit(customBits(mpEtype), BX_BLOCKED_ENT) ? 0 : 1;
    KvDbObjectIdBx_GdlistNonvirtual ids;
    const int walked = Bx_Util::getAllObjIdsInBlock(ids, "*MODEL_SPACE", 1, topLevelOnly, filter);
    kds_relrb(filter);
    if (walked)
        set->hackPickFaces(ids, point, paths, count);
    return 1;
}

// A hook for overrides. Paths and count are passed by reference and can be changed, but the
// callers release the array with delete[], so a replacement must come from new[].
int Bx_Selection::adjustFacePick(Bx_SelectionSet*, const KvGePoint3d&, KvDbFullSubentPath*&, int&) {
    return 1;
}

Bx_Selection* Bx_Selection::make() {
    return new Bx_Selection;
}

// Takes ownership of the path. Passing the path already held does nothing, since deleting it first
// would leave a dangling pointer. Null becomes an empty path, so mpPath is never null and the
// other methods need not test it.
void Bx_Selection::setPath(KvDbFullSubentPath* path) {
    if (path == mpPath)
        return;
    delete mpPath;
    mpPath = path ? path : new KvDbFullSubentPath;
}

// The outermost id of the path, while subObjectId() gives the innermost. For an entity that is not
// nested the two are the same.
KvDbObjectId Bx_Selection::objectId() const {
    const KvDbObjectIdArray& ids = mpPath->objectIds();
    return ids.length() ? ids[0] : KvDbObjectId::kNull;
}

// Replaces only the outermost id and keeps the rest of the path; an empty path gets its first id.
void Bx_Selection::setObjectId(const KvDbObjectId& id) {
    KvDbObjectIdArray& ids = mpPath->objectIds();
    if (ids.length())
        ids[0] = id;
    else
        ids.append(id);
}

KvDbObjectId Bx_Selection::subObjectId() const {
    const KvDbObjectIdArray& ids = mpPath->objectIds();
    return ids.length() ? ids[ids.length() - 1] : KvDbObjectId::kNull;
}

void Bx_Selection::setSubobjectId(const KvDbObjectId& id) {
    KvDbObjectIdArray& ids = mpPath->objectIds();
    if (ids.length())
        ids[ids.length() - 1] = id;
    else
        ids.append(id);
}

// The name is cleared first, so a null or unknown id gives {0, 0}.
void Bx_Selection::entityName(long (&name)[2]) const {
    name[0] = name[1] = 0;
    kds_name n = {0, 0};
    if (kvdbGetKdsName(n, objectId()) == Korv::eOk) {
        name[0] = n[0];
        name[1] = n[1];
    }
}

void Bx_Selection::setEntityName(const long* name) {
    setObjectId(idOf(name));
}

void Bx_Selection::subentName(long (&name)[2]) const {
    name[0] = name[1] = 0;
    kds_name n = {0, 0};
    if (kvdbGetKdsName(n, subObjectId()) == Korv::eOk) {
        name[0] = n[0];
        name[1] = n[1];
    }
}

void Bx_Selection::setSubentName(const long* name) {
    setSubobjectId(idOf(name));
}

Bx_Bitfield Bx_Selection::entityType() const {
    return mpEtype ? mpEtype->maskNum() : BX_NO_FILTERING;
}

// This getter writes: the marker goes through adjustMarkerCB and the result is stored back. An
// override therefore sees its own earlier result on the next call and has to cope with that.
short Bx_Selection::marker() {
    auto m = static_cast<short>(mpPath->subentId().index());
    adjustMarkerCB(m);
    mpPath->subentId() = KvDbSubentId(mpPath->subentId().type(), m);
    return m;
}

// Switching on records the current viewport, and switching off goes back to it, so the highlight
// is removed where it was drawn. A zero viewport means nothing is highlighted. After on in
// viewport 3, the first off works in 3 and postHighlight() clears the number; a second off returns
// 0 here and does nothing.
int Bx_Selection::preHighlight(int on) {
    if (on == 1) {
        mViewport = static_cast<short>(Bx_Util::currentViewport());
        return 1;
    }
    if (mViewport == 0)
        return 0;
    Bx_Util::setCurrentViewport(mViewport);
    return 1;
}

void Bx_Selection::postHighlight(int on) {
    if (on == 0)
        mViewport = 0;
}

void Bx_Selection::highlight(int on, Bx_SelectionSet* set) {
    if (!preHighlight(on))
        return;
    highlightCB(on, set);
    postHighlight(on);
}

// Callback form for walking a list, with the set passed as plain data. A null selection counts as
// success, so it does not stop the walk.
int Bx_Selection::postCB(Bx_Selection* sel, void* set) {
    return sel ? sel->postSelSetCB(static_cast<Bx_SelectionSet*>(set)) : 1;
}

// --- Making selections ---------------------------------------------------------------------

void Bx_Selection::extractContainers(resbuf*& node, KvDbObjectIdArray& ids) {
    // The names come innermost first, and each is put in front, so the path ends up outermost
    // first. With entity E and containers B, A the path goes from [E] to [B, E] to [A, B, E]. The
    // loop stops at the first item that is not a name and leaves node there.
    for (; node && node->restype == KV_T_ENAME; node = node->rbnext)
        ids.insertAt(0, idOf(node->resval.rlname));
}

// Reads entity name, pick point, transformation and containers, in that order. The data has no
// view direction, so VIEWDIR is used. The last two parts are optional: without them the path holds
// just the entity. The marker is not in the data either and is left to make().
int Bx_Selection::nentselpExtract(resbuf* data, int& method, KvDbFullSubentPath*& path,
                                  KvGePoint3d& point, KvGeVector3d& vector) {
    path = nullptr;
    method = 1;
    readViewDir(vector);
    if (!data || data->restype != KV_T_ENAME)
        return KV_ERROR;
    // Held by a unique_ptr until the end, so the early return below frees it and path stays null
    // on failure.
    auto made = std::make_unique<KvDbFullSubentPath>(idOf(data->resval.rlname), KvDbSubentId());
    resbuf* node = data->rbnext;
    if (!node || (node->restype != KV_T_3DPOINT && node->restype != KV_T_POINT))
        return KV_ERROR;
    point = pointOf(node);
    node = node->rbnext;
    if (node && node->restype == KV_T_LB) {
        // The transformation list, to its balancing list end.
        int depth = 0;
        // The transformation may hold lists of its own, so only the list end that brings the depth
        // back to 0 closes it. An empty list ends at once: depth 1, then 0.
        for (; node; node = node->rbnext) {
            if (node->restype == KV_T_LB)
                ++depth;
            else if (node->restype == KV_T_LE && --depth == 0)
                break;
        }
        // The container list opens after it.
        if (node && node->rbnext && node->rbnext->restype == KV_T_LB) {
            resbuf* first = node->rbnext->rbnext;
            extractContainers(first, made->objectIds());
        }
    }
    path = made.release();
    return KV_NORM;
}

// Reads one entity's description: list begin, method, entity name, marker, then an optional list
// about the point. Point and vector are written only if that list has them, so the caller must set
// both beforehand.
int Bx_Selection::ssnamexExtract(resbuf* data, int& method, KvDbFullSubentPath*& path,
                                 KvGePoint3d& point, KvGeVector3d& vector) {
    path = nullptr;
    if (!data || data->restype != KV_T_LB) {
        BX_ASSERT(data && data->restype == KV_T_LB);
        return KV_ERROR;
    }
    resbuf* node = data->rbnext;
    if (!node)
        return KV_ERROR;
    method = static_cast<int>(intValue(node));
    node = node->rbnext;
    if (!node || node->restype != KV_T_ENAME)
        return KV_ERROR;
    auto made = std::make_unique<KvDbFullSubentPath>(idOf(node->resval.rlname), KvDbSubentId());
    node = node->rbnext;
    if (!node)
        return KV_ERROR;
    long implied[2] = {0, 0};
    qo_get_implied(implied);
    // With method 4, or while there is an implied selection, the item after the name is not taken
    // as a marker. Index 0 then means no subentity, and make() does not turn it into an edge.
    const bool noMarker = method == 4 || implied[0] != 0 || implied[1] != 0;
    made->subentId() =
        KvDbSubentId(KvDb::kNullSubentType, noMarker ? 0 : static_cast<short>(intValue(node)));
    node = node->rbnext;
    if ((method == 1 || method == 4) && node && node->restype == KV_T_LB) {
        // The point description: its kind, the pick point, the view direction.
        node = node->rbnext ? node->rbnext->rbnext : nullptr;
        if (node && node->restype == KV_T_3DPOINT) {
            point = pointOf(node);
            node = node->rbnext;
            if (node && node->restype == KV_T_3DPOINT) {
                vector.set(node->resval.rpoint[0], node->resval.rpoint[1], node->resval.rpoint[2]);
                node = node->rbnext;
            }
            if (method == 1) {
                // More points may follow the view direction; they are skipped to reach the
                // container names. If something other than a name comes next, no containers are
                // added.
                while (node && node->restype == KV_T_3DPOINT)
                    node = node->rbnext;
                extractContainers(node, made->objectIds());
            }
        }
    }
    path = made.release();
    return KV_NORM;
}

// Accepts two forms of slot and token: packed into the x and y of a 2D point, or as two long
// integers closed by a list end. On KV_NORM the caller owns the path; otherwise path is null.
int Bx_Selection::externFuncExtract(resbuf* data, int& method, KvDbFullSubentPath*& path,
                                    KvGePoint3d& point, KvGeVector3d& vector) {
    path = nullptr;
    method = 1;
    readViewDir(vector);
    if (!data)
        return KV_ERROR;
    int32_t index = 0, token = 0;
    if (data->restype == KV_T_POINT) {
        // The lower bound on the token keeps ordinary 2D points apart from packed ones. (3, 5) has
        // whole numbers too, but 5 is not above 65535, so make() goes on to treat it as a place.
        // (3, 70000) calls slot 3 with token 70000.
        if (!wholeInt32(data->resval.rpoint[0], &index) ||
            !wholeInt32(data->resval.rpoint[1], &token) || token <= 0xFFFF)
            return KV_ERROR;
        BxPickFunction fn = pickFunction(index);
        if (!fn)
            return KV_ERROR;
        return callPickFunction(fn, token, method, path, point, vector);
    }
    const resbuf* tokenItem = data->rbnext;
    if (data->restype != KV_T_LONG || !tokenItem || tokenItem->restype != KV_T_LONG)
        return KV_ERROR;
    index = data->resval.rlong;
    token = tokenItem->resval.rlong;
    BxPickFunction fn = pickFunction(index);
    if (!fn)
        return KV_ERROR;
    int status = callPickFunction(fn, token, method, path, point, vector);
    if (status != KV_NORM)
        return status;
    // The length of the list is checked only after the function has run, so its path has to be
    // deleted when the list turns out to be longer.
    if (tokenItem->rbnext && tokenItem->rbnext->restype == KV_T_LE)
        return KV_NORM;
    // Not a list of two: what the function made is dropped.
    delete path;
    path = nullptr;
    return KV_ERROR;
}

// Turns pick data of one of three kinds into a selection: extract the path, choose the entity
// type, let the set create the object, then fill it in. On KV_NORM the caller owns sel; on failure
// sel is null. The data stays the caller's, but a raw 2D point may have its z set to 0.
int Bx_Selection::make(Bx_SelectionSet* set, resbuf* data, SelDataType kind, Bx_Selection*& sel) {
    sel = nullptr;
    if (!set || !data) {
        BX_ASSERT(set && data);
        return KV_ERROR;
    }
    KvDbFullSubentPath* raw = nullptr;
    // These defaults remain in place when the data carries no point or no direction.
    KvGePoint3d point(0, 0, 0);
    KvGeVector3d vector(0, 0, -1);
    int method = 0;
    int status = KV_ERROR;
    // Each extractor returns a raw pointer that is handed over here directly after the call, so
    // the returns below cannot leak the path.
    std::unique_ptr<KvDbFullSubentPath> path;
    switch (kind) {
    case BX_SSNAME_DATA:
        status = ssnamexExtract(data, method, raw, point, vector);
        path.reset(raw);
        break;
    case BX_NESTED_PICK_DATA: {
        resbuf* index = data->rbnext;
        // The order is type, index, list begin, entity name, so the nested data starts two items
        // after the index.
        resbuf* nested = index && index->rbnext ? index->rbnext->rbnext : nullptr;
        if (!index || !nested)
            return KV_ERROR;
        status = nentselpExtract(nested, method, raw, point, vector);
        path.reset(raw);
        // nentselpExtract() makes the path without a subentity; type and index from the head of
        // the data are added here.
        if (status == KV_NORM)
            path->subentId() = KvDbSubentId(static_cast<KvDb::SubentType>(intValue(data)),
                                            static_cast<short>(intValue(index)));
        break;
    }
    case BX_RAW_PICK_DATA: {
        resbuf* item = data;
        if (item->restype == KV_T_LB) {
            item = item->rbnext;
        } else if (item->restype != KV_T_POINT && item->restype != KV_T_3DPOINT) {
            BX_ASSERT_FAIL();
            return KV_ERROR;
        }
        if (!item)
            return KV_ERROR;
        switch (item->restype) {
        case KV_T_POINT:
            status = externFuncExtract(item, method, raw, point, vector);
            path.reset(raw);
            if (status == KV_NORM)
                break;
            // The point did not name a pick function, so it is used as a place. A 2D item does not
            // define z, and the selection below reads three coordinates.
            item->resval.rpoint[2] = 0.0;
            [[fallthrough]];
        case KV_T_3DPOINT: {
            point = pointOf(item);
            resbuf* description = nullptr;
            status = describeAtPoint("_:n", item->resval.rpoint, description);
            if (status != KV_NORM)
                break;
            status = ssnamexExtract(description, method, raw, point, vector);
            path.reset(raw);
            kds_relrb(description);
            break;
        }
        case KV_T_ENAME: {
            status = nentselpExtract(item, method, raw, point, vector);
            path.reset(raw);
            if (status != KV_NORM)
                break;
            // Nested pick data has no marker, so the entity is selected once more at the same
            // point and only the marker is taken from that description.
            const double at[3] = {point.x, point.y, point.z};
            resbuf* description = nullptr;
            status = describeAtPoint(nullptr, at, description);
            if (status != KV_NORM)
                break;
            resbuf* markerItem = description;
            // Three steps from the list begin pass the method and the entity name and end at the
            // marker, the same order that ssnamexExtract() reads. If the list is shorter,
            // intValue() gives 0.
            for (int i = 0; i < 3 && markerItem; ++i)
                markerItem = markerItem->rbnext;
            path->subentId().setIndex(static_cast<short>(intValue(markerItem)));
            kds_relrb(description);
            break;
        }
        case KV_T_LONG:
            status = externFuncExtract(item, method, raw, point, vector);
            path.reset(raw);
            break;
        default:
            status = KV_ERROR;
            break;
        }
        break;
    }
    default:
        BX_ASSERT_FAIL();
        return KV_ERROR;
    }
    if (status != KV_NORM)
        return status;
    if (!path || path->objectIds().length() == 0) {
        BX_ASSERT_FAIL();
        return KV_ERROR;
    }

    // The pick point is in world coordinates but LASTPOINT is kept in user coordinates, so it is
    // converted first. If the conversion fails, LASTPOINT stays as it was. Nothing is set while
    // kdsLisp() holds.
    if (!Bx_Command::kdsLisp()) {
        const double world[3] = {point.x, point.y, point.z};
        double user[3] = {0, 0, 0};
        if (qo_w2u(world, user) == KV_NORM) {
            resbuf last{};
            last.restype = KV_T_3DPOINT;
            for (int i = 0; i < 3; ++i)
                last.resval.rpoint[i] = user[i];
            kds_setvar("LASTPOINT", &last);
        }
    }

    KvDbObjectId deciding = decidingId(*path, set);
    EntityType* type = nullptr;
    Bx_SelectionSet::getEntityType(deciding, type);
    sel = set->newSelection(type);
    if (!sel) {
        BX_ASSERT_FAIL();
        return KV_ERROR;
    }
    sel->setEtype(type);
    sel->adjustCB(*path, point, vector);
    // adjustCB() may have changed the path, for example from a vertex to its polyline. The type is
    // then looked up again, while the object stays the one created for the first type.
    KvDbObjectId adjusted = decidingId(*path, set);
    if (adjusted != deciding) {
        type = nullptr;
        Bx_SelectionSet::getEntityType(adjusted, type);
        sel->setEtype(type);
    }
    // Ownership passes to the selection here, after adjustCB() has worked on the path; until this
    // line the unique_ptr frees it.
    sel->setPath(path.release());
    sel->setPickLocation(point);
    sel->setPickVector(vector);
    sel->setSelectionMethod(method);

    const KvDbSubentId sub = sel->subentId();
    // A marker without a subentity type is recorded as an edge when the entity type asks for edges
    // or faces. For faces this is only a first step: resolveToFace() works on edge selections
    // alone and replaces the edge with a face.
    if (sub.index() != 0 && sub.type() == KvDb::kNullSubentType && sel->etype()) {
        Bx_Bitfield custom = customBits(sel->etype());
        if (holdsBit(custom, BX_EDGE_SUBENT) || holdsBit(custom, BX_FACE_SUBENT))
            sel->setSubentId(KvDbSubentId(KvDb::kEdgeSubentType, sub.index()));
    }
    return KV_NORM;
}

// --- Faces ---------------------------------------------------------------------------------

int Bx_Selection::resolveToFace(Bx_SelectionSet* set) {
    // Returns 0 only when the user cancels. A selection that is not an edge, an object that cannot
    // be opened or one that is no solid, body or region gives 1 and is left unchanged.
    if (!set || subentType() != KvDb::kEdgeSubentType)
        return 1;
    KvDbObject* obj = nullptr;
    if (Bx_Util::openObject(obj, subObjectId(), KvDb::kForRead) != Korv::eOk)
        return 1;
    int r = 1;
    auto* ent = KvDbEntity::cast(obj);
    if (ent && isFaceClass(obj->isA())) {
        const short m = marker();
        int count = 0;
        KvDbFullSubentPath* paths = nullptr;
        Korv::ErrorStatus es = ent->getSubentPathsAtGsMarker(
            KvDb::kFaceSubentType, m, KvGePoint3d::kOrigin, KvGeMatrix3d::kIdentity, count, paths);
        adjustFacePick(set, KvGePoint3d::kOrigin, paths, count);
        if (es == Korv::eOk && paths && count > 0) {
            // A single face is taken without a prompt: accepted starts at 1 and the loop is not
            // entered. An edge between two faces gives a count of 2, and the user has to choose.
            int accepted = count == 1 ? 1 : 0;
            setSubentId(paths[0].subentId());
            const Bx_SelectionSet::HighlightMethod saved = set->highlightMethod();
            set->setHighlightMethod(Bx_SelectionSet::BX_HIGHLIGHT);
            // The index wraps round, 0, 1, 0, 1 for two faces, until one is accepted or the prompt
            // is cancelled. The face is set before the highlight call, which shows the selection's
            // current subentity, and the highlight is removed before the next face is set.
            for (int i = 0; count > 1 && !accepted; i = (i + 1) % count) {
                setSubentId(paths[i].subentId());
                set->highlightCallback(this, 1);
                r = set->acceptNextPrompt(accepted);
                set->highlightCallback(this, 0);
                if (r == 0)
                    break;
            }
            set->setHighlightMethod(saved);
        }
        delete[] paths;
    }
    Bx_Util::closeObject(obj);
    return r;
}

namespace {

// Nested pick data for a face candidate: (type) (index) ( (entity) (point) () (containers) ).
resbuf* nestedPickData(const KvDbFullSubentPath& path, const KvGePoint3d& point) {
    // Builds the layout that make() reads as BX_NESTED_PICK_DATA, so the two must change together.
    // The path must hold at least one id. The caller releases the list.
    const KvDbObjectIdArray& ids = path.objectIds();
    resbuf* head = nullptr;
    resbuf** tail = &head;
    auto add = [&](int type) {
        resbuf* rb = kds_newrb(type);
        *tail = rb;
        tail = &rb->rbnext;
        return rb;
    };
    auto addName = [&](const KvDbObjectId& id) {
        kds_name n = {0, 0};
        kvdbGetKdsName(n, id);
        resbuf* rb = add(KV_T_ENAME);
        rb->resval.rlname[0] = n[0];
        rb->resval.rlname[1] = n[1];
    };
    add(KV_T_SHORT)->resval.rint = static_cast<int16_t>(path.subentId().type());
    add(KV_T_SHORT)->resval.rint = static_cast<int16_t>(path.subentId().index());
    add(KV_T_LB);
    addName(ids[ids.length() - 1]);
    resbuf* p = add(KV_T_3DPOINT);
    p->resval.rpoint[0] = point.x;
    p->resval.rpoint[1] = point.y;
    p->resval.rpoint[2] = point.z;
    // The empty pair stands in the place of the transformation; nentselpExtract() needs it,
    // because it looks for the containers only after a first list.
    add(KV_T_LB);
    add(KV_T_LE);
    add(KV_T_LB);
    // Containers are written innermost first, the reverse of the path. For [A, B, E] the entity is
    // E and the list is B, A, which extractContainers() turns back into [A, B, E].
    for (int i = ids.length() - 2; i >= 0; --i)
        addName(ids[i]);
    add(KV_T_LE);
    add(KV_T_LE);
    return head;
}

// The faces found for one entity type. The array is owned, but the struct has no destructor, so
// resolveToFace() deletes each array itself at its end.
struct Candidates {
    int count;
    KvDbFullSubentPath* paths;
};

} // namespace

// Looks for faces at the last pick point when no entity was hit directly. Each allowed type
// gathers its candidates first; then the user goes through them all. It returns KV_ERROR when
// nothing was found, KV_CANCEL when the user or a pickFaces() override cancels, and otherwise the
// holder's answer.
int Bx_SelectionSet::resolveToFace() {
    resbuf* description = nullptr;
    if (kds_ssnamex(nullptr, -1, &description) != KV_NORM)
        description = nullptr;
    const resbuf* at = description;
    while (at && at->restype != KV_T_3DPOINT)
        at = at->rbnext;
    if (!at) {
        kds_relrb(description);
        return KV_ERROR;
    }
    const KvGePoint3d point = pointOf(at);

    int result = KV_ERROR;
    std::vector<Candidates> found;
    KvDbObjectIdBx_GdlistNonvirtual inserts;
    bool insertsGathered = false;
    Bx_CollIterator walk(mEtypes);
    while (auto* type = static_cast<EntityType*>(walk())) {
        // A type takes part only if it is allowed in this set, wants faces, has a make function
        // and is a body, solid or region class.
        const Bx_Bitfield custom = customBits(type);
        if (!holdsBit(type->maskNum(), mAllowTypes) || !holdsBit(custom, BX_FACE_SUBENT) ||
            !type->makeFcn() || !isFaceClass(type->classObj()))
            continue;
        // The block references are gathered at most once, and only when a type that may lie in
        // blocks needs them, as this walks model space.
        if (holdsBit(custom, BX_BLOCKED_ENT) && !insertsGathered) {
            insertsGathered = true;
            resbuf* filter = kds_buildlist(KV_T_DXF0, "INSERT", 0);
            Bx_Util::getAllObjIdsInBlock(inserts, "*MODEL_SPACE", 1, 0, filter);
            kds_relrb(filter);
            Bx_Util::mpAllInserts = &inserts;
        }
        // A temporary selection, needed only for the virtual pickFaces() and adjustFacePick() of
        // this type; the real ones are made from the candidates later.
        Bx_Selection* sel = newSelection(type);
        if (!sel)
            continue;
        sel->setEtype(type);
        KvDbFullSubentPath* paths = nullptr;
        int count = 0;
        const int picked = sel->pickFaces(this, point, paths, count);
        if (picked == 1)
            sel->adjustFacePick(this, point, paths, count);
        delete sel;
        // Only arrays with candidates are kept. One with a count of 0 is deleted here, since the
        // cleanup at the end goes through found alone.
        if (count > 0 && paths)
            found.push_back({count, paths});
        else
            delete[] paths;
        if (picked == 0) {
            result = KV_CANCEL;
            break;
        }
    }

    if (result != KV_CANCEL && !found.empty()) {
        const HighlightMethod saved = mHighlightMethod;
        mHighlightMethod = BX_HIGHLIGHT;
        // One candidate in total is taken without asking. Two types with one face each make two
        // candidates, so the user is asked.
        const bool onlyOne = found.size() == 1 && found[0].count == 1;
        // The candidates go round until one is taken or the user cancels; a round in which no
        // candidate could be made ends the search.
        bool madeOne = true;
        while (result == KV_ERROR && madeOne) {
            madeOne = false;
            for (size_t i = 0; i < found.size() && result == KV_ERROR; ++i) {
                for (int j = 0; j < found[i].count && result == KV_ERROR; ++j) {
                    const KvDbFullSubentPath& candidate = found[i].paths[j];
                    if (candidate.objectIds().length() == 0)
                        continue;
                    // Each candidate goes through make() like a real pick, so type lookup and
                    // adjustCB() apply to it too. A new selection is made each time round, and one
                    // that is passed over is deleted.
                    resbuf* data = nestedPickData(candidate, point);
                    Bx_Selection* sel = nullptr;
                    const int made =
                        Bx_Selection::make(this, data, Bx_Selection::BX_NESTED_PICK_DATA, sel);
                    kds_relrb(data);
                    if (made != KV_NORM || !sel)
                        continue;
                    madeOne = true;
                    int accepted = 0;
                    if (onlyOne) {
                        accepted = 1;
                    } else {
                        highlightCallback(sel, 1);
                        const int r = acceptNextPrompt(accepted);
                        highlightCallback(sel, 0);
                        if (r == 0) {
                            delete sel;
                            result = KV_CANCEL;
                            break;
                        }
                    }
                    // An accepted selection goes to the holder and is not used here afterwards.
                    // Its status becomes the result, and anything but KV_ERROR ends all three
                    // loops.
                    if (accepted)
                        result = mpHolder->takeSelection(sel);
                    else
                        delete sel;
                }
            }
        }
        mHighlightMethod = saved;
    }
    for (const Candidates& c : found)
        delete[] c.paths;
    // The pointer refers to the local list inserts, so it must be cleared before the function
    // returns or it would dangle. The one earlier return comes before it is set.
    Bx_Util::mpAllInserts = nullptr;
    kds_relrb(description);
    return result;
}

// Asks about the highlighted candidate with a small command of its own, so the chain of the
// running command is not touched. A result of 0 means cancel, and callers test it before they rely
// on accepted.
int Bx_SelectionSet::acceptNextPrompt(int& accepted) {
    Bx_Command cmd(Bx_Str(xmf_get_message(4, 200, nullptr)), BX_NO_SERVICES);
    Bx_ListEx choice(Bx_Str(""), Bx_Str(xmf_get_message(4, 201, nullptr)));
    choice.setCommand(cmd);
    Bx_Member next(Bx_Str(xmf_get_message(4, 202, nullptr)));
    const Bx_Str acceptLabel(xmf_get_message(4, 203, nullptr));
    Bx_Member accept(acceptLabel);
    choice.add(next, Bx_Str(""));
    // Accept is the default, so an empty answer takes the highlighted candidate; going on to the
    // next one has to be chosen.
    choice.addDefault(accept, Bx_Str(""));
    const int result = choice.getUserInput(0);
    // The choice is recognised by its label, so accept and next must have different texts in the
    // message catalog.
    accepted = choice.value() == acceptLabel ? 1 : 0;
    return result;
}
