/*
 * Lets the user give a vector by a picked entity, a user axis, the view direction or two points,
 * and shows it as a temporary arrow. An option list holds one field per method, and each of these
 * calls computeVector through a callback registered with this object's address. computeVector
 * fills a Computation with a start and an end point; fromEntity does that part for picked
 * entities, helped by the polyline and block mapping functions. finish then settles the length,
 * converts to world coordinates, draws the arrow, offers a flip and stores the value. Since list
 * and callbacks refer to the object itself, a copy has to link its own options again.
 */
#include "bx_vector_field.h"

#include "bx_assert.h"
#include "bx_command.h"
#include "bx_distance_field.h"
#include "bx_field_helpers.h"
#include "bx_message.h"
#include "bx_selection.h"
#include "bx_util.h"
#include "geom.h"

#include "kds.h"
#include "kvdb.h"
#include "xmf.h"

#include <memory>
#include <vector>

BX_DEFINE_CLASSDESC(Bx_Vector, InputField);

namespace {

using bxfield::fromArray;
using bxfield::HostVar;
using bxfield::joined;
using bxfield::sameText;
using bxfield::text;
using bxfield::toArray;

// A closed lightweight polyline whose last point lies this close to its first is closed by it.
constexpr double kClosingGap = 1e-6;

void copy3(const double* from, double* to) {
    for (int i = 0; i < 3; ++i)
        to[i] = from[i];
}

// On failure out keeps its contents, so a caller may preset a fallback, as nearestSegment does.
bool readPoint(const char* name, double* out) {
    HostVar v;
    if (!v.readPoint(name))
        return false;
    copy3(v.rb.resval.rpoint, out);
    return true;
}

// A failed read gives 0.0, which the caller can't tell from a stored zero.
double readReal(const char* name) {
    HostVar v;
    return v.read(name, KV_T_REAL) ? v.rb.resval.rreal : 0.0;
}

int gripColour() {
    HostVar v;
    return v.read("GRIPCOLOR", KV_T_SHORT) ? v.rb.resval.rint : 0;
}

// Closes an object opened with Bx_Util::openObject on every way out.
struct Opened {
    // The object held open by this holder, or null when there is nothing to close.
    KvDbEntity* ent = nullptr;
    Opened() = default;
    // A copy would hold the same pointer and close the object a second time.
    Opened(const Opened&) = delete;
    Opened& operator=(const Opened&) = delete;
    ~Opened() { close(); }
    void close() {
        if (ent)
            Bx_Util::closeObject(ent);
        // Clearing the pointer lets close() run early and again in the destructor without closing
        // twice.
        ent = nullptr;
    }
};

// Closes what o held first, so one holder can step from a block reference to the entity inside it.
// True means that the status was good and the pointer is not null.
bool openEntity(Opened& o, KvDbObjectId id) {
    o.close();
    return Bx_Util::openObject(o.ent, id, KvDb::kForRead) == Korv::eOk && o.ent;
}

// A point of the innermost block definition of the path (ids outermost first, the entity last)
// taken through the block references around it to world coordinates: 1, or 0 after error 4:175
// with out untouched.
int mapPointThroughBlockReferences(const KvDbObjectIdArray& ids, const KvGePoint3d& in,
                                   KvGePoint3d& out) {
    // Working on a copy lets callers pass the same point as in and out, and keeps out unchanged on
    // failure.
    KvGePoint3d p = in;
    // The last id is the entity itself, so the walk starts one before it and goes outwards. For
    // the path {A, B, E} it applies B's transform, then A's. A path of one id or none leaves the
    // point as it is.
    for (int i = ids.length() - 2; i >= 0; --i) {
        KvDbObject* obj = nullptr;
        if (Bx_Util::openObject(obj, ids[i], KvDb::kForRead) != Korv::eOk || !obj) {
            Bx_Msg::error(xmf_get_message(4, 175, nullptr));
            return 0;
        }
        // Ids on the path that are not block references add no transform.
        if (const KvDbBlockReference* ref = KvDbBlockReference::cast(obj))
            p.transformBy(ref->blockTransform());
        Bx_Util::closeObject(obj);
    }
    out = p;
    return 1;
}

const KvDbObjectIdArray& pathIds(const Bx_Selection* s) {
    // A static empty array gives the returned reference something lasting to refer to when the
    // selection has no path; points then map to themselves.
    static const KvDbObjectIdArray none;
    return s->path() ? s->path()->objectIds() : none;
}

// The segment of the points (world) nearest to the pick point q (user) as the view shows them:
// the points projected along the view direction onto the plane through the pick. Equal distances
// keep the earlier segment; with fewer than two points p0 and p1 stay as they are.
void nearestSegment(const std::vector<KvGePoint3d>& pts, const double* q, double* p0, double* p1) {
    // World Z stands in if VIEWDIR can't be read. The last argument 1 translates a direction,
    // where 0 translates a position.
    double dir[3] = {0, 0, 1}, world[3];
    if (readPoint("VIEWDIR", dir) && qo_uc2wc(dir, world, 1))
        copy3(world, dir);
    const KvGeVector3d w(dir[0], dir[1], dir[2]);
    double pick[3];
    if (!qo_uc2wc(q, pick, 0))
        copy3(q, pick);
    const KvGePoint3d p = fromArray(pick);
    // The plane is square to the view direction, so projecting along w removes depth: segments are
    // compared by how close they look on the screen, not by their distance in space.
    const KvGePlane plane(p, w);
    double best = 0.0;
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        const KvGeLineSeg3d seg(pts[i].project(plane, w), pts[i + 1].project(plane, w));
        const double t = p.distanceTo(seg.closestPointTo(p));
        if (i == 0 || t < best) {
            best = t;
            // The original points are handed back, not their projections, so the vector keeps its
            // true direction in space.
            toArray(pts[i], p0);
            toArray(pts[i + 1], p1);
        }
    }
}

// The nearest segment of a 2-D or 3-D polyline: 1, 0 after message 4:175, or 4 (the entity is
// asked for again) for a fitted polyline.
int nearestPolylineSegment(const Bx_Selection* s, const double* q, double* p0, double* p1) {
    Opened pl;
    if (!openEntity(pl, s->subObjectId())) {
        Bx_Msg::message(xmf_get_message(4, 175, nullptr));
        return 0;
    }
    const auto* pline2d = KvDb2dPolyline::cast(pl.ent);
    const auto* pline3d = KvDb3dPolyline::cast(pl.ent);
    // Only simple polylines are measured. Others get a message and a reprompt, so the user can
    // pick something else instead of losing the whole prompt.
    if (pline2d && pline2d->polyType() != KvDb::k2dSimplePoly) {
        if (pline2d->polyType() == KvDb::k2dFitCurvePoly)
            Bx_Msg::message(xmf_get_message(4, 196, nullptr));
        else
            Bx_Msg::message(xmf_get_message(4, 197, nullptr));
        return BX_FIELD_REPROMPT;
    }
    if (pline3d && pline3d->polyType() != KvDb::k3dSimplePoly) {
        Bx_Msg::message(xmf_get_message(4, 197, nullptr));
        return BX_FIELD_REPROMPT;
    }
    // At most one of the two casts succeeded. If neither did, the null third pointer carries
    // through to the test below.
    const KvDbVertexPolyline* pline = pline2d ? static_cast<const KvDbVertexPolyline*>(pline2d)
                                              : static_cast<const KvDbVertexPolyline*>(pline3d);
    if (!pline) {
        Bx_Msg::message(xmf_get_message(4, 175, nullptr));
        return 0;
    }

    std::vector<KvGePoint3d> pts;
    bool walked = true;
    std::unique_ptr<KvDbObjectIterator> it(pline->vertexIterator());
    for (it->start(); !it->done(); it->step()) {
        // Declared inside the loop, so each vertex is closed before the next one is opened, also
        // on the breaks.
        Opened vx;
        if (!openEntity(vx, it->objectId())) {
            walked = false;
            break;
        }
        KvGePoint3d p;
        if (const auto* v2 = KvDb2dVertex::cast(vx.ent)) {
            p = v2->position();
            // The vertex's own z gives way to the polyline's elevation before the turn out of its
            // plane. With elevation 5 and normal (0,0,1), a vertex at (1,2) becomes (1,2,5).
            p.z = pline2d->elevation();
            p.transformBy(KvGeMatrix3d::planeToWorld(pline2d->normal()));
        } else if (const auto* v3 = KvDb3dPolylineVertex::cast(vx.ent)) {
            // Vertices of a 3-D polyline need no plane transform, only the one through the block
            // references.
            p = v3->position();
        } else {
            walked = false;
            break;
        }
        if (!mapPointThroughBlockReferences(pathIds(s), p, p)) {
            walked = false;
            break;
        }
        pts.push_back(p);
    }
    const bool closed = pline->isClosed();
    // The iterator goes before the polyline it came from is closed. isClosed() had to be read
    // above, while the polyline was still open.
    it.reset();
    pl.close();
    if (!walked) {
        Bx_Msg::message(xmf_get_message(4, 175, nullptr));
        return 0;
    }
    // Repeating the first point lets the closing segment compete too: four vertices of a closed
    // polyline give four segments, not three.
    if (closed && !pts.empty())
        pts.push_back(pts.front());
    nearestSegment(pts, q, p0, p1);
    return 1;
}

// The nearest segment of a lightweight polyline: 1, or 0 after message 4:175.
int nearestLightweightPolylineSegment(const Bx_Selection* s, const double* q, double* p0,
                                      double* p1) {
    Opened pl;
    const KvDbPolyline* pline = nullptr;
    if (openEntity(pl, s->subObjectId()))
        pline = KvDbPolyline::cast(pl.ent);
    if (!pline) {
        Bx_Msg::message(xmf_get_message(4, 175, nullptr));
        return 0;
    }
    const KvGeMatrix3d toWorld = KvGeMatrix3d::planeToWorld(pline->normal());
    std::vector<KvGePoint3d> pts;
    for (unsigned int i = 0; i < pline->numVerts(); ++i) {
        KvGePoint2d v;
        pline->getPointAt(i, v);
        // Vertices are stored as 2-D points in the polyline's plane; the elevation supplies the
        // missing z before toWorld applies.
        KvGePoint3d p(v.x, v.y, pline->elevation());
        p.transformBy(toWorld);
        if (!mapPointThroughBlockReferences(pathIds(s), p, p)) {
            Bx_Msg::message(xmf_get_message(4, 175, nullptr));
            return 0;
        }
        pts.push_back(p);
    }
    // If the last point already lies on the first, repeating it would only add a segment of almost
    // no length. The empty test must come first, because back() and front() need an element.
    if (pline->isClosed() && !pts.empty() && pts.back().distanceTo(pts.front()) > kClosingGap)
        pts.push_back(pts.front());
    pl.close();
    nearestSegment(pts, q, p0, p1);
    return 1;
}

} // namespace

// What one computation keeps: P0 and P1 (user coordinates until world is set), the result and
// host status, and its switches.
struct Bx_Vector::Computation {
    double p0[3] = {0, 0, 0};
    double p1[3] = {0, 0, 0};
    // The code handed back to the prompt; finish runs only while it is BX_FIELD_DONE.
    int result = BX_FIELD_DONE;
    // Chooses the closing message in computeVector. KV_NORM prints nothing, which suits failures
    // that have already printed their own.
    int status = KV_NORM;
    int world = 0;
    // Nonzero when the two points already give the length, so a free vector is not asked for one.
    int lengthKnown = 0;
    // Nonzero lets fromEntity swap the ends so that P0 is the one nearer to the pick.
    int nearerEnd = 1;
    // Nonzero for a circle, arc or ellipse, whose P0 is the centre and must not be swapped.
    int normalEntity = 0;
    // Error 4:161 was printed: the report adds nothing.
    bool zeroLengthShown = false;

    void fail(int s = KV_ERROR) {
        status = s;
        result = BX_FIELD_CANCELLED;
    }
};

// --- Construction ----------------------------------------------------------------------------

Bx_Vector::Bx_Vector(const Bx_Str& prompt, const Bx_Str& label, NormalFlag normal)
    : InputField(prompt, label, Bx_Str("")), mNormalFlag(normal),
      mOptions(text(xmf_get_message(4, 1, nullptr)), Bx_Str(""), Bx_Str(""), Bx_Str("BX_VECT")),
      mXAxis(Bx_Str("")), mYAxis(Bx_Str("")), mZAxis(Bx_Str("")), mViewDir(Bx_Str("")),
      mTwoPoints(Bx_Str("Auto Increment Prompt"), Bx_Str(""), 2, 2),
      mEntity(text(xmf_get_message(4, 115, nullptr)), Bx_Str(""), 1, 1, BX_NO_FILTERING,
              Bx_SelectionSet::BX_LOCATED, Bx_SelectionSet::BX_NO_DUPLICATES) {
    mOptions.setLabel(joined(xmf_get_message(4, 1, nullptr), label));
    mXAxis.setLabel(joined(xmf_get_message(4, 109, nullptr), label));
    // computeVector finds the chosen method by comparing this keyword label with the same message,
    // so the message numbers here and there have to stay in step.
    mXAxis.setKwdLabel(text(xmf_get_message(4, 109, nullptr)));
    mYAxis.setLabel(joined(xmf_get_message(4, 110, nullptr), label));
    mYAxis.setKwdLabel(text(xmf_get_message(4, 110, nullptr)));
    mZAxis.setLabel(joined(xmf_get_message(4, 111, nullptr), label));
    mZAxis.setKwdLabel(text(xmf_get_message(4, 111, nullptr)));
    mViewDir.setLabel(joined(xmf_get_message(4, 112, nullptr), label));
    mViewDir.setKwdLabel(text(xmf_get_message(4, 112, nullptr)));
    mEntity.setLabel(joined(xmf_get_message(4, 108, nullptr), label));
    mEntity.setKwdLabel(text(xmf_get_message(4, 108, nullptr)));
    mTwoPoints.setLabel(joined(xmf_get_message(4, 116, nullptr), label));
    mTwoPoints.setKwdLabel(text(xmf_get_message(4, 116, nullptr)));
    linkOptions();

    mTwoPoints.setRubberbandFlag(Bx_LocationSet::RUBBER_LINE);
    Bx_StrBx_GdlistNonvirtual prompts;
    prompts.append(text(xmf_get_message(4, 8, nullptr)));
    prompts.append(text(xmf_get_message(4, 9, nullptr)));
    mTwoPoints.setAutoPrompts(prompts);
    // Entities nested in block references can be picked.
    mEntity.setEntityFilter(BX_ALL_ETYPES,
                            Bx_CustomFilter(Bx_Bitfield(), Bx_Bitfield(), BX_BLOCKED_ENT));
}

// The option list is made afresh because its entries have to be this object's fields, not the
// source's. The arrow buffer is not taken over, since each destructor releases its own.
Bx_Vector::Bx_Vector(const Bx_Vector& other)
    : InputField(other), mValue(other.mValue), mArrowBase(other.mArrowBase),
      mNormalFlag(other.mNormalFlag), mOptions(freshOptions(other.mOptions)), mXAxis(other.mXAxis),
      mYAxis(other.mYAxis), mZAxis(other.mZAxis), mViewDir(other.mViewDir),
      mTwoPoints(other.mTwoPoints), mEntity(other.mEntity), mDefaultLength(other.mDefaultLength),
      mBaseFromViewCentre(other.mBaseFromViewCentre), mEraseAtDeletion(other.mEraseAtDeletion),
      mPromptFlag(other.mPromptFlag), mGraphicsArrow(other.mGraphicsArrow) {
    // The options go into the new list before the source's choice is set in it.
    linkOptions();
    keepChoice(other.mOptions);
}

Bx_Vector& Bx_Vector::operator=(const Bx_Vector& other) {
    // Without this test a self-assignment would replace the list by a fresh one and then read the
    // choice from it, losing the choice.
    if (this == &other)
        return *this;
    InputField::operator=(other);
    mValue = other.mValue;
    mArrowBase = other.mArrowBase;
    mNormalFlag = other.mNormalFlag;
    mOptions = freshOptions(other.mOptions);
    mXAxis = other.mXAxis;
    mYAxis = other.mYAxis;
    mZAxis = other.mZAxis;
    mViewDir = other.mViewDir;
    mTwoPoints = other.mTwoPoints;
    mEntity = other.mEntity;
    mDefaultLength = other.mDefaultLength;
    mBaseFromViewCentre = other.mBaseFromViewCentre;
    mEraseAtDeletion = other.mEraseAtDeletion;
    mPromptFlag = other.mPromptFlag;
    mGraphicsArrow = other.mGraphicsArrow;
    // The arrow on the screen stays this field's own; the source keeps its own.
    linkOptions();
    keepChoice(other.mOptions);
    return *this;
}

Bx_Vector::~Bx_Vector() {
    if (!mpArrow)
        return;
    // Erasing reads the arrow buffer, so it must come before the buffer is released.
    if (mEraseAtDeletion)
        eraseArrow();
    kds_relrb(mpArrow);
}

Bx_Vector::OptionList Bx_Vector::freshOptions(const Bx_ListEx& source) {
    // A list of no command, so that taking the options registers them nowhere.
    OptionList list(text(xmf_get_message(4, 1, nullptr)), Bx_Str(""), Bx_Str(""),
                    Bx_Str("BX_VECT"));
    list.setLabel(source.label());
    return list;
}

void Bx_Vector::keepChoice(const Bx_ListEx& source) {
    // value() of a list whose value was set only reads it.
    if (source.valueIsSet())
        mOptions.setValue(const_cast<Bx_ListEx&>(source).value());
}

// Registers this object's address with each option, so it has to run for every new or assigned
// object; callbacks tied to another field would compute that field's vector.
void Bx_Vector::linkOptions() {
    const std::array<InputField*, 5> plain = {&mXAxis, &mYAxis, &mZAxis, &mViewDir, &mEntity};
    for (InputField* option : plain)
        mOptions.add(*option, Bx_Str(""));
    mOptions.addDirect(mTwoPoints, Bx_Str(""));
    for (InputField* option : options())
        option->setGeneralCB(this, computeVectorCB);
}

// The option list together with its options, for settings that must reach them all, such as the
// command and the validity.
std::array<InputField*, 7> Bx_Vector::members() {
    return {&mOptions, &mXAxis, &mYAxis, &mZAxis, &mViewDir, &mTwoPoints, &mEntity};
}

// Only the fields that can be chosen; these get the callback and the link to the next field.
std::array<InputField*, 6> Bx_Vector::options() {
    return {&mXAxis, &mYAxis, &mZAxis, &mViewDir, &mEntity, &mTwoPoints};
}

// --- Value and settings ----------------------------------------------------------------------

int Bx_Vector::setValue(const KvGeVector3d& v) {
    mValue = v;
    // A vector of length 1e-10 or less is stored as given, since it has no usable direction. With
    // BX_UNIT_NORMAL, (0,0,5) is stored as (0,0,1).
    if (mNormalFlag == BX_UNIT_NORMAL && v.length() > 1e-10)
        mValue.normalize();
    // Flagged first, so that the callback already finds the value set.
    flagValueAsSet();
    valueSetCB();
    return 1;
}

// The same string with which computeVector looks up the option field in the command.
Bx_Str Bx_Vector::vectorMethod() {
    return mOptions.value();
}

// Takes a world point, which computeVector converts to user coordinates. Clearing the flag makes
// it count instead of the view centre.
void Bx_Vector::setArrowBase(const KvGePoint3d& base) {
    mArrowBase = base;
    mBaseFromViewCentre = 0;
}

// Adds to the types already allowed and removes none.
void Bx_Vector::augmentPickFilter(const Bx_Bitfield& types) {
    mEntity.setAllowTypes(mEntity.allowTypes() | types);
}

void Bx_Vector::drawVectorArrow() {
    if (mpArrow)
        Bx_Util::drawTempLineAndArrow(mpArrow, gripColour());
}

void Bx_Vector::eraseVectorArrow() {
    if (mpArrow)
        eraseArrow();
}

// Returns 0 on failure. It doesn't test mpArrow itself, so an arrow must have been drawn before.
int Bx_Vector::eraseArrow() {
    return Bx_Util::drawTempLineAndArrow(mpArrow, mEntity.value(), 0);
}

void Bx_Vector::print() {}

// fromEntity calls this for entity types it has no case for. This version accepts none: it reports
// that and asks again. The line and the two flags are read only after BX_FIELD_DONE.
int Bx_Vector::vectorFromEntity(Bx_Selection*, KvDbLine&, PromptFlag&, DirectionFlag&) {
    Bx_Msg::message(xmf_get_message(4, 194, nullptr));
    return BX_FIELD_REPROMPT;
}

void Bx_Vector::setTreeValidity(int valid) {
    // Stops when nothing changes, so the members are not notified again.
    if (valid == this->valid())
        return;
    InputField::setTreeValidity(valid);
    for (InputField* member : members())
        member->setValidity(valid);
}

// --- Prompt ----------------------------------------------------------------------------------

int Bx_Vector::commandLinePrompt(int) {
    if (backupField())
        mOptions.setPage(Bx_Str("BX_VECT1"));
    // The link the last prompt cut is still held by the options.
    if (!next())
        setNext(mXAxis.next());
    Bx_Command* cmd = command();
    mOptions.setPrompt(prompt());
    mOptions.setParent(parent());
    // Without a command the members keep the one they have.
    for (InputField* member : members())
        if (cmd && member->command() != cmd)
            member->setCommand(cmd);
    if (backupField())
        mOptions.addBackup(*backupField(), Bx_Str(""));
    // Done at each prompt because the field that follows may have changed since the last one.
    for (InputField* option : options()) {
        option->setNext(next());
        option->setGeneralCB(this, computeVectorCB);
    }
    // Every prompt starts without a picked entity.
    mEntity.emptySelectionSet();

    hook(1);
    const int result = mOptions.getUserInput(0);
    hook(0);
    kds_printf("\n");

    // The fields after the vector were prompted from the chosen option.
    setNext(nullptr);
    return result;
}

// The pointer is the this passed to setGeneralCB, so the cast must name the same class.
int Bx_Vector::computeVectorCB(void* vector) {
    return static_cast<Bx_Vector*>(vector)->computeVector();
}

int Bx_Vector::computeVector() {
    const Bx_Str method = mOptions.value();
    // Without a command, or when it doesn't know the method, the computation is cancelled before
    // anything is drawn.
    InputField* option = command() ? command()->find(method) : nullptr;
    if (!option)
        return BX_FIELD_CANCELLED;
    const Bx_Str kwd = option->kwdLabel();

    Computation c;
    // P0 starts out in user coordinates either way: VIEWCTR is used as read, while the stored base
    // is a world point and has to be converted. The entity and two-point methods overwrite it.
    if (mBaseFromViewCentre) {
        if (!readPoint("VIEWCTR", c.p0)) {
            Bx_Msg::error(xmf_get_message(4, 3, nullptr));
            return BX_FIELD_CANCELLED;
        }
    } else {
        double base[3];
        toArray(mArrowBase, base);
        if (!qo_wc2uc(base, c.p0, 0)) {
            Bx_Msg::error(xmf_get_message(4, 3, nullptr));
            return BX_FIELD_CANCELLED;
        }
    }

    const bool entity = sameText(kwd, xmf_get_message(4, 108, nullptr));
    if (entity) {
        fromEntity(c);
    } else if (sameText(kwd, xmf_get_message(4, 109, nullptr)) ||
               sameText(kwd, xmf_get_message(4, 110, nullptr)) ||
               sameText(kwd, xmf_get_message(4, 111, nullptr))) {
        const int axis = sameText(kwd, xmf_get_message(4, 109, nullptr))   ? 0
                         : sameText(kwd, xmf_get_message(4, 110, nullptr)) ? 1
                                                                           : 2;
        // P1 lies one unit along the user axis, and world stays 0 so that finish converts both
        // points. From base (2,3,0) the Y option gives P1 (2,4,0).
        copy3(c.p0, c.p1);
        c.p1[axis] += 1.0;
    } else if (sameText(kwd, xmf_get_message(4, 112, nullptr))) {
        double base[3], dir[3], worldDir[3];
        copy3(c.p0, base);
        // The base is translated as a position and VIEWDIR as a direction. Setting world
        // afterwards keeps finish from converting the points a second time.
        if (!qo_uc2wc(base, c.p0, 0)) {
            c.fail();
        } else if (!readPoint("VIEWDIR", dir)) {
            c.result = BX_FIELD_CANCELLED;
        } else if (!qo_uc2wc(dir, worldDir, 1)) {
            c.fail();
        } else {
            qo_addvec(c.p1, c.p0, worldDir);
            c.world = 1;
        }
    } else if (sameText(kwd, xmf_get_message(4, 116, nullptr))) {
        const KvGePoint3dBx_GdlistNonvirtual& pts = mTwoPoints.value();
        if (pts.entries() != 2) {
            BX_ASSERT(pts.entries() == 2);
            c.result = BX_FIELD_CANCELLED;
        } else {
            toArray(*pts.at(0), c.p0);
            toArray(*pts.at(1), c.p1);
            c.world = 1;
            // The picked points fix both length and sense, so neither the length nor the flip
            // question is wanted.
            c.lengthKnown = 1;
            mPromptFlag = BX_NO_QUESTION;
        }
    } else {
        BX_ASSERT_FAIL();
        return BX_FIELD_CANCELLED;
    }

    if (c.result == BX_FIELD_DONE)
        finish(c);
    // A status other than these two prints nothing here.
    if (c.status == KV_CANCEL)
        Bx_Msg::message(xmf_get_message(4, 45, nullptr));
    else if (c.status == KV_ERROR && !c.zeroLengthShown)
        Bx_Msg::error(xmf_get_message(4, 3, nullptr));
    return c.result;
}

void Bx_Vector::fromEntity(Computation& c) {
    // One entity is all the option accepts, so the first selection is the whole pick.
    Bx_Selection* s = mEntity.value().first();
    if (!s) {
        BX_ASSERT(s);
        c.fail();
        return;
    }
    // The pick is needed in user coordinates, both by nearestSegment and by the display comparison
    // below.
    double pickWorld[3], q[3];
    toArray(s->pickLocation(), pickWorld);
    if (!qo_wc2uc(pickWorld, q, 0)) {
        c.fail();
        return;
    }

    enum Kind { LINE, LIGHTWEIGHT, VERTEX_KIND, NORMAL } kind = LINE;
    KvGePoint3d a, b;
    {
        // The holder lives only in this block, so the entity is closed before the polyline
        // functions open it again.
        Opened e;
        if (!openEntity(e, s->objectId())) {
            Bx_Msg::error(xmf_get_message(4, 175, nullptr));
            c.fail();
            return;
        }
        // A pick inside a block can yield the reference itself; the entity within it is then
        // opened in its place.
        if (KvDbBlockReference::cast(e.ent) && !openEntity(e, s->subObjectId())) {
            Bx_Msg::error(xmf_get_message(4, 175, nullptr));
            c.fail();
            return;
        }
        if (const auto* line = KvDbLine::cast(e.ent)) {
            a = line->startPoint();
            b = line->endPoint();
            c.lengthKnown = 1;
        } else if (KvDbPolyline::cast(e.ent)) {
            kind = LIGHTWEIGHT;
            c.lengthKnown = 1;
        } else if (const auto* xline = KvDbXline::cast(e.ent)) {
            a = xline->basePoint();
            // An endless line has no length of its own. One unit along it gives the direction, and
            // lengthKnown stays 0, so a free vector is asked for its length.
            b = a + xline->unitDir();
        } else if (const auto* ray = KvDbRay::cast(e.ent)) {
            a = ray->basePoint();
            b = a + ray->unitDir();
        } else if (KvDb2dPolyline::cast(e.ent) || KvDb3dPolyline::cast(e.ent)) {
            kind = VERTEX_KIND;
            c.lengthKnown = 1;
        } else if (const auto* circle = KvDbCircle::cast(e.ent)) {
            a = circle->center();
            b = a + circle->normal();
            kind = NORMAL;
        } else if (const auto* arc = KvDbArc::cast(e.ent)) {
            a = arc->center();
            b = a + arc->normal();
            kind = NORMAL;
        } else if (const auto* ellipse = KvDbEllipse::cast(e.ent)) {
            a = ellipse->center();
            b = a + ellipse->normal();
            kind = NORMAL;
        } else {
            // Closed before the call, so vectorFromEntity doesn't meet the entity still open.
            e.close();
            KvDbLine line;
            PromptFlag p = mPromptFlag;
            DirectionFlag d = BX_NEARER_END;
            c.result = vectorFromEntity(s, line, p, d);
            if (c.result == BX_FIELD_DONE) {
                a = line.startPoint();
                b = line.endPoint();
                // A field that doesn't ask about flipping can't be made to by the entity. With
                // BX_NO_QUESTION, a returned BX_LENGTH_AND_FLIP becomes BX_LENGTH_QUESTION, and a
                // returned BX_FLIP_QUESTION changes nothing. Otherwise the returned flag is taken
                // over.
                if (mPromptFlag == BX_NO_QUESTION || mPromptFlag == BX_LENGTH_QUESTION) {
                    if (p == BX_LENGTH_AND_FLIP)
                        mPromptFlag = BX_LENGTH_QUESTION;
                } else {
                    mPromptFlag = p;
                }
                // Uses the merged flag, not p, so the length counts as known unless the field will
                // really ask for it.
                c.lengthKnown =
                    mPromptFlag == BX_LENGTH_QUESTION || mPromptFlag == BX_LENGTH_AND_FLIP ? 0 : 1;
                c.nearerEnd = d == BX_NEARER_END ? 1 : 0;
            } else if (c.result == BX_FIELD_REPROMPT) {
                // The rejected entity must leave the set before the user is asked for another.
                mEntity.emptySelectionSet();
            } else {
                c.status = KV_ERROR;
            }
        }
    }
    if (c.result != BX_FIELD_DONE)
        return;
    c.normalEntity = kind == NORMAL ? 1 : 0;

    if (kind == LIGHTWEIGHT || kind == VERTEX_KIND) {
        // The segment's ends come from vertices already taken to world coordinates.
        const int r = kind == LIGHTWEIGHT ? nearestLightweightPolylineSegment(s, q, c.p0, c.p1)
                                          : nearestPolylineSegment(s, q, c.p0, c.p1);
        // The polyline functions have printed their own message, so status stays KV_NORM and no
        // second one follows.
        if (r != BX_FIELD_DONE) {
            c.result = r;
            if (r == BX_FIELD_REPROMPT)
                mEntity.emptySelectionSet();
            return;
        }
    } else {
        // A circle's normal goes through the block references with its centre.
        KvGePoint3d wa, wb;
        // Both ends are mapped as points, so a block's scale shows in the vector: a line one unit
        // long in a block scaled by 2 gives length 2.
        if (!mapPointThroughBlockReferences(pathIds(s), a, wa) ||
            !mapPointThroughBlockReferences(pathIds(s), b, wb)) {
            c.fail();
            return;
        }
        toArray(wa, c.p0);
        toArray(wb, c.p1);
    }

    if (!c.normalEntity) {
        resbuf worldSys{}, userSys{}, display{};
        worldSys.restype = userSys.restype = display.restype = KV_T_SHORT;
        worldSys.resval.rint = 0;
        userSys.resval.rint = 1;
        display.resval.rint = 2;
        double d0[3], d1[3], dq[3];
        // The calls stop at the first failure, and its code goes to fail(), so a cancel gets a
        // different message from an error.
        int rc = kds_trans(c.p0, &worldSys, &display, 0, d0);
        if (rc == KV_NORM)
            rc = kds_trans(c.p1, &worldSys, &display, 0, d1);
        if (rc == KV_NORM)
            rc = kds_trans(q, &userSys, &display, 0, dq);
        if (rc != KV_NORM) {
            c.fail(rc);
            return;
        }
        if (c.nearerEnd) {
            // Leaves out depth, as the user picks on the screen, and needs no square root, since
            // the values are only compared.
            auto sq = [&](const double* p) {
                return (p[0] - dq[0]) * (p[0] - dq[0]) + (p[1] - dq[1]) * (p[1] - dq[1]);
            };
            // With ends at (0,0) and (10,0) and a pick at (9,0) the squares are 81 and 1, so the
            // ends swap and the vector runs from (10,0) to (0,0). On a tie the order stays.
            if (sq(d1) < sq(d0)) {
                double t[3];
                copy3(c.p0, t);
                copy3(c.p1, c.p0);
                copy3(t, c.p1);
            }
        }
    }
    c.world = 1;
}

void Bx_Vector::finish(Computation& c) {
    // Two coinciding points give no direction. The message is printed here, and status stays
    // KV_NORM so that no other is added.
    if (fromArray(c.p0).isEqualTo(fromArray(c.p1))) {
        Bx_Msg::error(xmf_get_message(4, 192, nullptr));
        c.result = BX_FIELD_CANCELLED;
        return;
    }
    if (mNormalFlag == BX_FREE_VECTOR && !c.lengthKnown) {
        Bx_Distance length(text(xmf_get_message(4, 113, nullptr)),
                           text(xmf_get_message(4, 113, nullptr)), -BX_REAL_NO_LIMIT,
                           BX_REAL_NO_LIMIT, mDefaultLength, Bx_Real::BX_ZERO_REFUSED);
        if (Bx_Command* cmd = command()) {
            length.setParent(cmd);
            length.advancedOptionCommand(*cmd);
        }
        c.result = length.getUserInput(0);
        if (c.result == BX_FIELD_CANCELLED)
            return;
        const double l = length.value();
        // Offered as the default at the next length question.
        mDefaultLength = l;
        double d[3], u[3];
        qo_subvec(d, c.p1, c.p0);
        if (!qo_univec(u, d)) {
            c.fail();
            return;
        }
        // Zero is refused by the prompt, but a negative length reverses the vector: P0 (1,0,0),
        // direction +X and length -3 give P1 (-2,0,0).
        qo_add_multvec(c.p1, c.p0, u, l);
    }
    if (!c.world) {
        double u0[3], u1[3];
        // The conversion reads from copies, as its results go straight into p0 and p1.
        copy3(c.p0, u0);
        copy3(c.p1, u1);
        if (!qo_uc2wc(u0, c.p0, 0) || !qo_uc2wc(u1, c.p1, 0)) {
            c.fail();
            return;
        }
        c.world = 1;
    }

    // The arrow: a unit normal's has a fixed length.
    double a = 0.0;
    KvGePoint3d base = fromArray(c.p0), tip = fromArray(c.p1);
    if (mNormalFlag != BX_FREE_VECTOR) {
        // A view 50 units high gives an arrow of 10. Only the drawn tip moves; P1 and the stored
        // value don't depend on the zoom.
        a = 0.2 * readReal("VIEWSIZE");
        tip = base + a * (tip - base).normal();
    }
    double from[3], to[3], wb[3], wt[3];
    toArray(base, wb);
    toArray(tip, wt);
    // The arrow is drawn from user coordinates, while base and tip are world points by now.
    if (!qo_wc2uc(wb, from, 0) || !qo_wc2uc(wt, to, 0)) {
        c.fail();
        return;
    }
    const int colour = gripColour();
    // The old arrow has to be erased while mpArrow still describes it, before the new drawing
    // takes that pointer.
    if (mGraphicsArrow && mpArrow) {
        c.result = eraseArrow();
        if (c.result == 0) {
            c.status = KV_ERROR;
            return;
        }
    }
    if (mGraphicsArrow) {
        c.result = Bx_Util::drawTempLineAndArrow(from, to, colour, mpArrow);
        if (c.result == 0) {
            c.status = KV_ERROR;
            return;
        }
    }
    if (mGraphicsArrow && (mPromptFlag == BX_FLIP_QUESTION || mPromptFlag == BX_LENGTH_AND_FLIP)) {
        // May move P1 to the other side of P0, so the value is worked out only afterwards.
        c.result = flipQuestion(c, a, colour);
        if (c.result == BX_FIELD_CANCELLED)
            return;
    }

    // The start point becomes the base for the next computation, unless that takes the view
    // centre.
    mArrowBase = fromArray(c.p0);
    double v[3];
    qo_subvec(v, c.p1, c.p0);
    if (mNormalFlag == BX_UNIT_NORMAL) {
        double u[3];
        if (!qo_univec(u, v)) {
            Bx_Msg::error(xmf_get_message(4, 161, nullptr));
            c.zeroLengthShown = true;
            c.fail();
            return;
        }
        copy3(u, v);
    }
    // The value is complete before valueSetByUserCB reports that it came from the user; values set
    // by program run only setValue's own callback.
    setValue(KvGeVector3d(v[0], v[1], v[2]));
    valueSetByUserCB();
}

int Bx_Vector::flipQuestion(Computation& c, double arrowLength, int colour) {
    Bx_Command question(Bx_Str("BX_VECT_FLIP_PROMPT"), BX_ALL_SERVICES);
    Bx_ListEx list(Bx_Str(""), text(xmf_get_message(4, 114, nullptr)));
    Bx_Member flip(text(xmf_get_message(4, 188, nullptr)));
    Bx_Member keep(text(xmf_get_message(4, 189, nullptr)));
    question.setNext(list);
    list.add(flip, Bx_Str(""));
    list.addDefault(keep, Bx_Str(""));

    // Each flip redraws the arrow and asks again, so the user sees the result before accepting it.
    // Two flips restore the first direction.
    for (;;) {
        const int r = question.getUserInput(0);
        if (r == BX_FIELD_CANCELLED) {
            // A cancelled question leaves no arrow behind on the screen.
            if (!eraseArrow())
                c.status = KV_ERROR;
            return BX_FIELD_CANCELLED;
        }
        if (!sameText(list.value(), xmf_get_message(4, 188, nullptr)))
            return r;
        if (!eraseArrow()) {
            c.status = KV_ERROR;
            return BX_FIELD_CANCELLED;
        }
        const KvGePoint3d p0 = fromArray(c.p0);
        const KvGeVector3d d = fromArray(c.p1) - p0;
        // Mirrors P1 through P0. A free vector keeps its length: P0 (1,0,0) and P1 (4,0,0) give
        // (-2,0,0). Otherwise P1 is set at the arrow's length, and for BX_UNIT_NORMAL finish
        // brings the vector back to length one.
        const KvGePoint3d p1 =
            mNormalFlag == BX_FREE_VECTOR ? p0 - d : p0 - arrowLength * d.normal();
        toArray(p1, c.p1);
        double from[3], to[3], wp1[3];
        toArray(p1, wp1);
        if (!qo_wc2uc(c.p0, from, 0) || !qo_wc2uc(wp1, to, 0) ||
            !Bx_Util::drawTempLineAndArrow(from, to, colour, mpArrow)) {
            c.status = KV_ERROR;
            return BX_FIELD_CANCELLED;
        }
        // Presets the answer that keeps the direction, so the last flip isn't still the current
        // choice when the question returns.
        list.setValue(text(xmf_get_message(4, 189, nullptr)));
    }
}
