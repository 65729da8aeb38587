// The reference-utility object's picks and highlighting: pick records from host selections, the
// pick prompt, references and marker geometry shown with temporary vectors.
#include "kvrf_util_imp.h"

#include "kds.h"
#include "kds_ent.h"
#include "kds_graph.h"
#include "kds_ss.h"
#include "kds_tbl.h"
#include "kvdbent.h"
#include "kvgecurve.h"
#include "kvgref_opened.h"
#include "kvgref_solid_lib.h"
#include "kvmedbutil.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

namespace {

// A 16-bit system variable, sign-extended; false when the host has none of that kind.
bool shortVar(const char* name, int& value) {
    // Zero-initialised, so a host call that fills nothing leaves no stale type or value to be
    // read.
    resbuf rb{};
    if (kds_getvar(name, &rb) != KV_NORM || rb.restype != KV_T_SHORT)
        return false;
    value = rb.resval.rint;
    return true;
}

// Reads a real system variable and leaves value untouched on false. A text result owns a heap
// string, so it is freed before the mismatch is reported.
bool realVar(const char* name, double& value) {
    resbuf rb{};
    if (kds_getvar(name, &rb) != KV_NORM)
        return false;
    if (rb.restype == KV_T_REAL) {
        value = rb.resval.rreal;
        return true;
    }
    if (rb.restype == KV_T_STR)
        std::free(rb.resval.rstring);
    return false;
}

// Copies a text system variable and frees the host's string. A null string reads as empty text,
// and on false value keeps what it held.
bool textVar(const char* name, std::string& value) {
    resbuf rb{};
    if (kds_getvar(name, &rb) != KV_NORM || rb.restype != KV_T_STR)
        return false;
    value = rb.resval.rstring ? rb.resval.rstring : "";
    std::free(rb.resval.rstring);
    return true;
}

// The cast cuts value to the 16 bits of a short item, so numbers outside -32768 to 32767 do not
// survive the trip to the host.
bool setShortVar(const char* name, int value) {
    resbuf rb{};
    rb.restype = KV_T_SHORT;
    rb.resval.rint = static_cast<int16_t>(value);
    return kds_setvar(name, &rb) == KV_NORM;
}

// The integer a text starts with, as the host reads a colour number; 0 when none does.
int leadingInteger(const std::string& text) {
    // strtol reports overflow only through errno, so errno is cleared first. "12abc" gives 12 and
    // "bylayer" gives 0.
    errno = 0;
    long n = std::strtol(text.c_str(), nullptr, 10);
    if (errno == ERANGE || n > INT_MAX || n < INT_MIN)
        return 0;
    return static_cast<int>(n);
}

// Null counts as no point, so fillPickObj can hand in the end of a chain without a test of its
// own.
bool isPoint(const resbuf* rb) {
    return rb && (rb->restype == KV_T_3DPOINT || rb->restype == KV_T_POINT);
}

// Reads the coordinates without looking at restype; the caller must have checked the item first,
// through isPoint or restype.
KvGePoint3d pointOf(const resbuf* rb) {
    return KvGePoint3d(rb->resval.rpoint[0], rb->resval.rpoint[1], rb->resval.rpoint[2]);
}

// The object id of an entity name item; false for another item or a name of nothing.
bool nameItem(const resbuf* rb, KvDbObjectId& id) {
    return rb && rb->restype == KV_T_ENAME && kvdbGetObjectId(id, rb->resval.rlname) == Korv::eOk;
}

// The selected entity: one that opens and is no block reference.
bool pickable(KvDbObjectId id) {
    // An erased entity is refused even when it opens. A block reference is refused because a pick
    // names geometry; the references around that geometry arrive separately as inserts.
    KvGrefOpened<KvDbEntity> ent(id);
    return ent && !ent->isErased() && !KvDbBlockReference::cast(ent.get());
}

// Decides how fillPickObj uses the solid library: kSurface passes on the caller's faceFlag,
// kUnclassed passes 0, and kCurve and kPoint skip the call.
enum class TypeClass { kCurve, kPoint, kSurface, kUnclassed };

// A type not listed here falls to kUnclassed and still reaches KvGrefSolid::selectFace, so a new
// curve type has to be added to the first group to avoid that call.
TypeClass classOf(KvRfRefType type) {
    switch (type) {
    case kRfCurve:
    case kRfLine:
    case kRfArc:
    case kRfEllipse:
    case kRfPolyline:
    case kRfAugline:
    case kRfSplineCurve:
        return TypeClass::kCurve;
    case kRfPoint:
        return TypeClass::kPoint;
    case kRfSurface:
    case kRfPlane:
    case kRfSphere:
    case kRfCone:
    case kRfCylinder:
    case kRfTorus:
    case kRfSplineSurface:
    case kRfVector:
        return TypeClass::kSurface;
    default:
        return TypeClass::kUnclassed;
    }
}

// A selection set freed when the scope ends.
class SelectionSet {
public:
    SelectionSet() = default;
    ~SelectionSet() {
        if (mMade)
            kds_ssfree(mName);
    }
    SelectionSet(const SelectionSet&) = delete;
    SelectionSet& operator=(const SelectionSet&) = delete;
    long* name() { return mName; }
    // To be called once kds_ssget has succeeded; before that mName holds no live set, and the
    // destructor must not free it.
    void made() { mMade = true; }

private:
    long mName[2] = {0, 0};
    bool mMade = false;
};

// Deletes the heap points still in the array (leaving the slots null).
void deletePoints(KvDbVoidPtrArray& points) {
    // Deleting null does nothing, so separators and slots already emptied by highlightPointSet
    // pass through. Nulling each slot keeps a second pass from deleting a point twice.
    for (int i = 0; i < points.length(); ++i) {
        delete static_cast<KvGePoint3d*>(points[i]);
        points[i] = nullptr;
    }
}

// Runs deletePoints when the scope ends. It holds only a reference, so the array must be declared
// before the owner and outlive it.
class PointsOwner {
public:
    explicit PointsOwner(KvDbVoidPtrArray& points) : mPoints(points) {}
    ~PointsOwner() { deletePoints(mPoints); }
    PointsOwner(const PointsOwner&) = delete;
    PointsOwner& operator=(const PointsOwner&) = delete;

private:
    KvDbVoidPtrArray& mPoints;
};

// Puts CVPORT back when it was switched for an unhighlight, on every way out.
class ViewportRestore {
public:
    explicit ViewportRestore(int viewport) : mViewport(viewport) {}
    ~ViewportRestore() {
        if (mSwitched)
            setShortVar("CVPORT", mViewport);
    }
    ViewportRestore(const ViewportRestore&) = delete;
    ViewportRestore& operator=(const ViewportRestore&) = delete;
    // Without this call the destructor leaves CVPORT alone, so a highlight that never changed the
    // viewport does not write the variable.
    void switched() { mSwitched = true; }

private:
    int mViewport;
    bool mSwitched = false;
};

} // namespace

// Walks the host's list item by item: list begin, method, entity name, marker, then a point
// descriptor for methods 1 and 4. Each pointer is tested before it is read, so a list that stops
// short gives eFailure. The list remains the caller's to free. Type, flag and context are stored
// before the list is looked at, and whatever was filled before a failure stays in the pick.
KvMe::Status RfUtilImp::fillPickObj(KvRfPickObj& pick, resbuf* list, KvRfRefType type, int flag,
                                    KvRfContext* context, int faceFlag) {
    pick.setRefType(type);
    pick.setFlag(flag);
    pick.setContext(context);

    const resbuf* rb = list;
    if (!rb || rb->restype != KV_T_LB)
        return KvMe::eFailure;
    rb = rb->rbnext;
    if (!rb || rb->restype != KV_T_SHORT)
        return KvMe::eFailure;
    const int method = rb->resval.rint;
    rb = rb->rbnext;
    KvDbObjectId entity;
    if (!nameItem(rb, entity) || !pickable(entity))
        return KvMe::eFailure;
    rb = rb->rbnext;
    long marker = 0;
    // The marker may come as a short or a long item; both are widened to long, and another type
    // ends the read.
    if (rb && rb->restype == KV_T_SHORT)
        marker = rb->resval.rint;
    else if (rb && rb->restype == KV_T_LONG)
        marker = rb->resval.rlong;
    else
        return KvMe::eFailure;
    rb = rb->rbnext;
    pick.entity().setObjectId(entity);

    // Other methods skip this block, so pickPoint, viewDir and the transform stay as the caller
    // had them.
    if (method == 1 || method == 4) {
        // The point descriptor: list begin, descriptor id, pick point, the direction when given.
        if (!rb || rb->restype != KV_T_LB || !rb->rbnext || !isPoint(rb->rbnext->rbnext))
            return KvMe::eFailure;
        rb = rb->rbnext->rbnext;
        pick.pickPoint() = pointOf(rb);
        rb = rb->rbnext;
        if (rb && rb->restype == KV_T_3DPOINT) {
            KvGeVector3d dir = pointOf(rb).asVector();
            // A zero direction cannot be normalised and leaves viewDir as it was; (0, 3, 4) is
            // stored as (0, 0.6, 0.8).
            if (!dir.isZeroLength())
                pick.viewDir() = dir.normal();
            rb = rb->rbnext;
        }
        // Taken from the pick, not the list, so a pick without a direction item still gets a frame
        // from the viewDir it already held. The frame sits at the world origin with z along the
        // view and y as z cross x, which keeps it right-handed.
        const KvGeVector3d z = pick.viewDir();
        if (!z.isZeroLength()) {
            const KvGeVector3d x = z.perpVector().normal();
            pick.transform().setCoordSystem(KvGePoint3d::kOrigin, x, z.crossProduct(x), z);
        }
        // The block references follow the descriptor's end, or stand inside it before its end;
        // the walk ends with the outer list either way.
        int openings = 1;
        // A list end here means the descriptor has closed, leaving one end, the outer one, for the
        // walk below to count.
        if (rb && rb->restype == KV_T_LE) {
            rb = rb->rbnext;
            // A point straight after the descriptor starts a second group, and four items are
            // skipped for it: point, list begin, point, list end.
            if (isPoint(rb))
                for (int i = 0; i < 4 && rb; ++i)
                    rb = rb->rbnext;
        } else {
            // The descriptor is still open, so its own end comes before the outer one and two ends
            // must be counted.
            openings = 2;
        }
        if (method == 1) {
            int closings = 0;
            // Each nested list begin raises the number of ends to wait for, so only the end
            // matching the outer list stops the walk and names beyond it are not taken as inserts.
            // A chain that runs out stops it too.
            for (; rb; rb = rb->rbnext) {
                if (rb->restype == KV_T_ENAME) {
                    KvDbObjectId insert;
                    if (!nameItem(rb, insert))
                        return KvMe::eFailure;
                    pick.inserts().append(DbRef(insert));
                } else if (rb->restype == KV_T_LB) {
                    ++openings;
                } else if (rb->restype == KV_T_LE && ++closings == openings) {
                    break;
                }
            }
        }
    }

    // The inserts run from innermost to outermost, while the path runs from the outermost
    // reference down to the entity, hence the backward copy: inserts {inner, outer} around a line
    // give {outer, inner, line}.
    KvDbObjectIdArray ids;
    for (int i = pick.inserts().length() - 1; i >= 0; --i)
        ids.append(pick.inserts().at(i).objectId());
    ids.append(entity);
    // The marker's sign chooses the subentity kind: 3 is edge 3, -2 is face 2, and 0 counts as
    // edge 0.
    const KvDbSubentId subent = marker >= 0 ? KvDbSubentId(KvDb::kEdgeSubentType, marker)
                                            : KvDbSubentId(KvDb::kFaceSubentType, -marker);
    pick.path() = KvDbFullSubentPath(ids, subent);

    const TypeClass cls = classOf(type);
    if (cls == TypeClass::kSurface || cls == TypeClass::kUnclassed) {
        // Answers 0 and 1 both let the pick stand; another value is handed back to the caller as
        // the status.
        const int st = KvGrefSolid::selectFace(pick, cls == TypeClass::kSurface ? faceFlag : 0);
        if (st != 0 && st != 1)
            return static_cast<KvMe::Status>(st);
    }
    return KvMe::eOk;
}

// Asks the host for a selection and reads its first entry. The pick is not touched until the host
// has delivered a set and its name list, so cancel and error return with it unchanged.
KvMe::Status RfUtilImp::pickEntity(KvRfPickObj& pick, const char* prompt, KvRfRefType type,
                                   resbuf* filter, int flag, KvRfContext* context) {
    const char* prompts[2] = {prompt ? prompt : "", ""};
    SelectionSet set;
    const int rc = kds_ssget("_+.:N:S:$", prompts, nullptr, filter, set.name());
    if (rc == KV_CANCEL)
        return KvMe::eCancelled;
    if (rc == KV_ERROR)
        return KvMe::eWrongKind;
    if (rc != KV_NORM)
        return KvMe::eFailure;
    set.made();
    resbuf* names = nullptr;
    if (kds_ssnamex(set.name(), 0, &names) != KV_NORM) {
        kds_relrb(names);
        return KvMe::eFailure;
    }
    // Goes through the RfUtil front, not straight to this object, so it depends on a utility being
    // installed there. The status is held in st so the list can be released before returning.
    const KvMe::Status st = RfUtil::fillPickObj(pick, names, type, flag, context, 1);
    kds_relrb(names);
    return st;
}

// Shows geom or takes its highlight off, either on the entity itself when getEntity reports
// direct, or as temporary vectors built from displayRep. mHighlighted records what is shown and in
// which viewport. Records are matched by the address of geom, so a copy of a reference counts as
// another one.
KvMe::Status RfUtilImp::highlight(const KvRfGeom& geom, int on, double deviation) {
    int enabled = 1;
    if (shortVar("HIGHLIGHT", enabled) && enabled == 0)
        return KvMe::eOk;
    DbRef__KvDbEntity entity;
    int count = 0;
    KvDbFullSubentPath* rawPaths = nullptr;
    int direct = 0;
    const KvMe::Status got = geom.getEntity(entity, count, rawPaths, direct);
    // Takes ownership before the status is checked, so an array handed out along with a failure is
    // freed as well.
    std::unique_ptr<KvDbFullSubentPath[]> paths(rawPaths);
    if (got != KvMe::eOk)
        return got;

    int viewport = 0;
    if (!shortVar("CVPORT", viewport))
        return KvMe::eFailure;
    ViewportRestore restore(viewport);
    auto held = std::find_if(mHighlighted.begin(), mHighlighted.end(),
                             [&](const Highlighted& h) { return h.geom == &geom; });
    // A second highlight of the same geom is refused before anything is drawn. Taking off one that
    // has no record goes on and works in the current viewport.
    if (on) {
        if (held != mHighlighted.end())
            return KvMe::eNotSupported;
    } else if (held != mHighlighted.end()) {
        // Temporary vectors belong to the viewport they were drawn in, so CVPORT goes back to the
        // recorded one for the erase; restore then resets it on return.
        if (setShortVar("CVPORT", held->viewport))
            restore.switched();
        mHighlighted.erase(held);
    }

    if (direct) {
        KvDbObjectId shown = entity.objectId();
        KvDbFullSubentPath path;
        // With a path, the call is made on its first id, the outermost container; without one, on
        // the entity itself with an empty path.
        if (paths && count > 0) {
            path = paths[0];
            if (path.objectIds().length() > 0)
                shown = path.objectIds()[0];
        }
        const Korv::ErrorStatus es =
            on ? KvMeDbUtil::highlight(shown, path) : KvMeDbUtil::unhighlight(shown, path);
        if (es != Korv::eOk)
            return KvMe::eFailure;
    } else {
        KvDbVoidPtrArray points;
        // Declared before displayRep runs, so points appended ahead of a failure are deleted too.
        PointsOwner owner(points);
        if (KvMe::Status st = geom.displayRep(deviation, points))
            return st;
        if (KvMe::Status st = highlightPointSet(points, on, geom.highLightType()))
            return st;
    }
    // Recorded only after the drawing succeeded; an earlier record would make the next attempt
    // return eNotSupported with nothing on screen.
    if (on)
        mHighlighted.push_back({&geom, viewport});
    kds_prompt("");
    return KvMe::eOk;
}

// Appends an arrow as runs of heap points split by null slots, the form highlightPointSet draws.
// For the origin and vector (0, 0, 10) the base is (0, 0, 8), r is 0.8 and the tip is (0, 0, 10).
// On eOutOfMemory the points appended so far stay in the array for the caller to delete.
KvMe::Status RfUtilImp::chordArrow(const KvGePoint3d& point, const KvGeVector3d& vector,
                                   KvDbVoidPtrArray& points) {
    const KvGePoint3d base = point + vector * 0.8;
    const double r = 0.08 * vector.length();
    KvGeVector3d u;
    KvGeVector3d w;
    // A zero vector has no plane for the circle. As r is 0 then, the glyph points all fall on
    // point.
    if (!vector.isZeroLength()) {
        const KvGeCircArc3d circle(base, vector, r);
        u = circle.refVec();
        w = u.crossProduct(circle.normal());
    }
    const KvGePoint3d tip = point + vector;
    const KvGePoint3d c1 = base + u * r + w * r;
    const KvGePoint3d c2 = base + u * r - w * r;
    const KvGePoint3d c3 = base - u * r - w * r;
    const KvGePoint3d c4 = base - u * r + w * r;
    // The runs give 1 shaft, 6 segments around the square and over the tip to c2, then 1 edge each
    // to c3 and c4: 9 vectors from 16 slots.
    const KvGePoint3d* glyph[] = {&point, &base, nullptr, &c1,  &c2, &c3,     &c4,  &c1,
                                  &tip,   &c2,   nullptr, &tip, &c3, nullptr, &tip, &c4};
    for (const KvGePoint3d* p : glyph) {
        KvGePoint3d* made = nullptr;
        if (p) {
            made = new (std::nothrow) KvGePoint3d(*p);
            if (!made)
                return KvMe::eOutOfMemory;
        }
        points.append(made);
    }
    return KvMe::eOk;
}

// Gives a colour from 1 to 255 for temporary vectors, with 7 for BYBLOCK, an unreadable variable,
// an unknown layer or a number out of range, so 256 becomes 7.
int RfUtilImp::currentColour() {
    std::string text;
    if (!textVar("CECOLOR", text))
        return 7;
    int colour = 0;
    if (text == "BYLAYER") {
        std::string layer;
        if (!textVar("CLAYER", layer))
            return 7;
        resbuf* record = kds_tblsearch("LAYER", layer.c_str(), 1);
        if (!record)
            return 7;
        const resbuf* rb = record;
        // Group 62 holds the layer's colour; it is negative while the layer is off, which ends as
        // 7 below.
        while (rb && rb->restype != 62)
            rb = rb->rbnext;
        colour = rb ? rb->resval.rint : 0;
        kds_relrb(record);
    } else if (text != "BYBLOCK") {
        colour = leadingInteger(text);
    }
    return colour <= 0 || colour >= 256 ? 7 : colour;
}

// Draws each run between null slots, a lone point as a marker and a longer run as connected lines.
// It takes over the points: every slot is null on return, whatever failed. Drawing goes on after a
// failure, and the first one is returned.
KvMe::Status RfUtilImp::highlightPointSet(KvDbVoidPtrArray& points, int on, int mode) {
    const int current = currentColour();
    // Mode 1 keeps the flag at 1 and takes vectors off by redrawing in colour 0. Other modes keep
    // the colour and pass on as the flag, so off in colour 3 draws colour 3 with flag 0.
    const int colour = mode == 1 ? (on ? current : 0) : current;
    const int flag = mode == 1 ? 1 : on;
    auto at = [&](int i) { return static_cast<KvGePoint3d*>(points[i]); };
    KvMe::Status result = KvMe::eOk;
    const int n = points.length();
    for (int i = 0; i < n;) {
        if (!points[i]) {
            ++i;
            continue;
        }
        const int start = i;
        while (i < n && points[i])
            ++i;
        KvMe::Status st = KvMe::eOk;
        if (i - start == 1) {
            st = highlightPoint(*at(start), colour);
        } else {
            for (int k = start + 1; k < i; ++k) {
                const KvMe::Status line = highlightLine(*at(k - 1), *at(k), colour, flag);
                if (st == KvMe::eOk)
                    st = line;
            }
        }
        if (result == KvMe::eOk)
            result = st;
        // Deleted only after the whole run is drawn, because each line also reads the point before
        // it.
        for (int k = start; k < i; ++k) {
            delete at(k);
            points[k] = nullptr;
        }
    }
    return result;
}

// The ends arrive in world coordinates (code 0) but kds_grdraw takes user ones (code 1). With the
// UCS origin at (10, 0, 0), the point (10, 1, 0) is drawn at (0, 1, 0).
KvMe::Status RfUtilImp::highlightLine(const KvGePoint3d& from, const KvGePoint3d& to, int colour,
                                      int highlight) {
    resbuf world{};
    world.restype = KV_T_SHORT;
    world.resval.rint = 0;
    resbuf user{};
    user.restype = KV_T_SHORT;
    user.resval.rint = 1;
    const double a[3] = {from.x, from.y, from.z};
    const double b[3] = {to.x, to.y, to.z};
    double ua[3];
    double ub[3];
    if (kds_trans(a, &world, &user, 0, ua) != KV_NORM ||
        kds_trans(b, &world, &user, 0, ub) != KV_NORM)
        return KvMe::eFailure;
    return kds_grdraw(ua, ub, colour, highlight) == KV_NORM ? KvMe::eOk : KvMe::eFailure;
}

// Draws the marker that PDMODE and PDSIZE describe, in the world XY plane around point. The
// highlight flag is always 1 here.
KvMe::Status RfUtilImp::highlightPoint(const KvGePoint3d& point, int colour) {
    double pdsize = 0.0;
    int pdmode = 0;
    if (!realVar("PDSIZE", pdsize) || !shortVar("PDMODE", pdmode))
        return KvMe::eFailure;
    const bool absolute = pdsize > 0.0;
    double size = pdsize;
    if (!absolute) {
        double viewsize = 0.0;
        if (!realVar("VIEWSIZE", viewsize))
            return KvMe::eFailure;
        // A negative PDSIZE is a percentage of the view height and 0 means 5 percent: -10 in a
        // view of 20 gives size 2, and 0 in a view of 10 gives 0.5.
        size = pdsize < 0.0 ? std::fabs(pdsize) * viewsize * 0.01 : viewsize * 0.05;
    }
    const double h = size * 0.5;
    const double sin45 = std::sin(45.0); // the angle in radians, as the host draws it
    KvMe::Status result = KvMe::eOk;
    // Keeps drawing after a failed line and remembers the first failure.
    auto line = [&](const KvGePoint3d& a, const KvGePoint3d& b) {
        const KvMe::Status st = highlightLine(a, b, colour, 1);
        if (result == KvMe::eOk)
            result = st;
    };
    auto at = [&](double dx, double dy) { return point + KvGeVector3d(dx, dy, 0.0); };
    // Bits 32 and 64 are masked off to leave the base figure: 34 draws as 2, 96 as 0, and 65 as 1,
    // which draws nothing here. Bit 64 adds its square below; bit 32 adds no lines.
    switch (pdmode & ~(32 | 64)) {
    case 0:
        // A vector of zero length stands for the dot.
        line(point, point);
        break;
    case 2: {
        // An absolute size is the full arm length, a relative one is halved: PDSIZE 2 gives arms
        // of 2, while PDSIZE 0 in a view of 10 gives arms of 0.25.
        const double a = absolute ? size : h;
        line(at(-a, 0), at(a, 0));
        line(at(0, -a), at(0, a));
        break;
    }
    case 3: {
        const double d = absolute ? h * 1.4285714285714286 : h * sin45;
        line(at(-d, -d), at(d, d));
        line(at(d, -d), at(-d, d));
        break;
    }
    case 4:
        line(point, at(0, absolute ? h : h * 0.5));
        break;
    default:
        break;
    }
    if (pdmode & 64) {
        const double s = absolute ? h : sin45 * h * 0.58;
        const KvGePoint3d corners[4] = {at(s, -s), at(s, s), at(-s, s), at(-s, -s)};
        // The remainder by 4 joins the last corner to the first and closes the square.
        for (int i = 0; i < 4; ++i)
            line(corners[i], corners[(i + 1) % 4]);
    }
    return result;
}
