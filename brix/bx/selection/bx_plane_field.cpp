/*
 * Lets the user give a plane in one of several ways: from an arc, circle or ellipse, as the last
 * plane again, by an origin and a point on the normal, from a view, parallel to a user coordinate
 * plane, or by three points. Each way is a sub-field in the option list mOptions, and the last
 * sub-field of each carries computePlaneCB. That callback reduces the answers to three world
 * points, builds the plane from them and keeps them in mLastPlane, which all Bx_Plane objects
 * share. The sub-fields point to one another and back to this object, so copying has to link them
 * anew, and every prompt refreshes the links.
 */
#include "bx_plane_field.h"

#include "bx_assert.h"
#include "bx_command.h"
#include "bx_field_helpers.h"
#include "bx_message.h"
#include "bx_selection.h"
#include "geom.h"

#include "kds.h"
#include "xmf.h"

#include <array>
#include <cmath>

BX_DEFINE_CLASSDESC(Bx_Plane, InputField);

// Three coincident points mean that there is no last plane; computePlane tests for exactly that.
KvGePoint3d Bx_Plane::mLastPlane[3];

void bxForgetLastPlane() {
    for (KvGePoint3d& p : Bx_Plane::mLastPlane)
        p = KvGePoint3d::kOrigin;
}

namespace {

using bxfield::fromArray;
using bxfield::joined;
using bxfield::sameText;
using bxfield::text;
using bxfield::toArray;

// Closer than this, two points are one.
constexpr double kSamePoint = 1e-10;

void error(const char* catalogText) {
    Bx_Msg::error(text(catalogText));
}

Bx_StrBx_GdlistNonvirtual threePointPrompts() {
    Bx_StrBx_GdlistNonvirtual prompts;
    prompts.append(text(xmf_get_message(4, 23, nullptr)));
    prompts.append(text(xmf_get_message(4, 38, nullptr)));
    prompts.append(text(xmf_get_message(4, 42, nullptr)));
    return prompts;
}

// Converts a point between two coordinate systems given as result buffers: the host status.
int transPoint(KvGePoint3d& p, const resbuf& from, const resbuf& to) {
    // p is overwritten only on KV_NORM and keeps its old coordinates otherwise.
    double in[3], out[3];
    toArray(p, in);
    const int rc = kds_trans(in, &from, &to, 0, out);
    if (rc == KV_NORM)
        p = fromArray(out);
    return rc;
}

// The arc, circle or ellipse's own plane through its location point: four points (world) q0 to
// q3, the host status and the computation's result (0, 1, or 4 to ask for the entity again).
// The offsets are taken along the axes of the system of the entity's normal: for arcs and
// circles that is their own system, and an ellipse, whose points are world points, lies in it
// too.
void bxPlanePointsFromEntity(const long name[2], KvGePoint3d& q0, KvGePoint3d& q1, KvGePoint3d& q2,
                             KvGePoint3d& q3, int& status, int& result) {
    status = KV_NORM;
    result = 1;
    // The list belongs to this function, so each return below has to release it first; location
    // points into it.
    resbuf* data = kds_entget(name);
    // The location point is the last group 10 item, in the entity's own coordinates.
    const resbuf* location = nullptr;
    // Used when the list has no group 210 item.
    double normal[3] = {0, 0, 1};
    for (const resbuf* rb = data; rb; rb = rb->rbnext) {
        if (rb->restype == 10)
            location = rb;
        else if (rb->restype == 210)
            toArray(fromArray(rb->resval.rpoint), normal);
    }
    // Also reached when kds_entget returns no list, as the loop then finds nothing. KV_ERROR makes
    // computePlane show the message.
    if (!location) {
        kds_relrb(data);
        status = KV_ERROR;
        result = 0;
        return;
    }
    // The three ways of naming a coordinate system to kds_trans: an entity name for the entity's
    // own system, a short of 0 for world, and a vector for the system of that normal.
    resbuf entity{}, world{}, plane{};
    entity.restype = KV_T_ENAME;
    entity.resval.rlname[0] = name[0];
    entity.resval.rlname[1] = name[1];
    world.restype = KV_T_SHORT;
    world.resval.rint = 0;
    plane.restype = KV_T_3DPOINT;
    toArray(fromArray(normal), plane.resval.rpoint);

    q0 = fromArray(location->resval.rpoint);
    status = transPoint(q0, entity, world);
    if (status == KV_NORM)
        status = transPoint(q0, world, plane);
    if (status != KV_NORM) {
        result = 0;
        kds_relrb(data);
        return;
    }
    // Each offset is one percent of the coordinate, so it grows with it and is not lost in
    // rounding, or 1 where the coordinate is practically zero and a percentage would vanish. A q0
    // of (200, 0, -5) gives offsets of 2, 1 and 0.05.
    double d[3];
    for (int i = 0; i < 3; ++i)
        d[i] = std::fabs(q0[i]) >= kSamePoint ? 0.01 * std::fabs(q0[i]) : 1.0;
    q1 = q0 + KvGeVector3d(d[0], 0, 0);
    q2 = q0 + KvGeVector3d(0, d[1], 0);
    q3 = q0 + KvGeVector3d(0, 0, d[2]);
    // Happens for a tiny z that is not yet taken as zero: 1e-9 gives an offset of 1e-11, below
    // kSamePoint. The message is shown here, so status stays KV_NORM to keep computePlane from
    // adding its own.
    if (q3.distanceTo(q0) < kSamePoint) {
        error(xmf_get_message(4, 134, nullptr));
        status = KV_NORM;
        result = BX_FIELD_REPROMPT;
        kds_relrb(data);
        return;
    }
    // After a failure some points are world points and others are not; result 0 keeps computePlane
    // from using them.
    for (KvGePoint3d* q : {&q0, &q1, &q2, &q3}) {
        status = transPoint(*q, plane, world);
        if (status != KV_NORM) {
            result = 0;
            break;
        }
    }
    kds_relrb(data);
}

} // namespace

// --- Construction ----------------------------------------------------------------------------

Bx_Plane::Bx_Plane(const Bx_Str& prompt, const Bx_Str& label)
    : InputField(prompt, label, Bx_Str("")),
      mOptions(text(xmf_get_message(4, 1, nullptr)), joined(xmf_get_message(4, 1, nullptr), label),
               Bx_Str(""), Bx_Str("BX_PLANE")),
      mEntity(text(xmf_get_message(4, 130, nullptr)),
              joined(xmf_get_message(4, 108, nullptr), label), 1, 1,
              BX_ARC | BX_CIRCLE | BX_ELLIPSE, static_cast<Bx_SelectionSet::SelMethConstraint>(4),
              static_cast<Bx_SelectionSet::MultipleFlag>(0)),
      mLast(joined(xmf_get_message(4, 123, nullptr), label)),
      mView(text(xmf_get_message(4, 119, nullptr)), joined(xmf_get_message(4, 124, nullptr), label),
            1, 1),
      mNormalOrigin(text(xmf_get_message(4, 117, nullptr)),
                    joined(xmf_get_message(4, 129, nullptr), label), 1, 1),
      mNormalPoint(text(xmf_get_message(4, 118, nullptr)),
                   joined(xmf_get_message(4, 118, nullptr), label), 1, 1),
      mXY(text(xmf_get_message(4, 120, nullptr)), joined(xmf_get_message(4, 125, nullptr), label),
          1, 1),
      mYZ(text(xmf_get_message(4, 121, nullptr)), joined(xmf_get_message(4, 126, nullptr), label),
          1, 1),
      mZX(text(xmf_get_message(4, 122, nullptr)), joined(xmf_get_message(4, 127, nullptr), label),
          1, 1),
      mThree(Bx_Str("Auto Increment Prompt"), joined(xmf_get_message(4, 128, nullptr), label), 3,
             3) {
    // computePlane recognises the chosen way by comparing these labels with the same catalog
    // entries. Changing a number here without changing it there sends that option to the assertion
    // at the end of the chain.
    mEntity.setKwdLabel(text(xmf_get_message(4, 108, nullptr)));
    mLast.setKwdLabel(text(xmf_get_message(4, 123, nullptr)));
    mView.setKwdLabel(text(xmf_get_message(4, 124, nullptr)));
    mNormalOrigin.setKwdLabel(text(xmf_get_message(4, 129, nullptr)));
    mNormalPoint.setKwdLabel(text(xmf_get_message(4, 118, nullptr)));
    mXY.setKwdLabel(text(xmf_get_message(4, 125, nullptr)));
    mYZ.setKwdLabel(text(xmf_get_message(4, 126, nullptr)));
    mZX.setKwdLabel(text(xmf_get_message(4, 127, nullptr)));
    mThree.setKwdLabel(text(xmf_get_message(4, 128, nullptr)));
    linkOptions();
    mThree.setRubberbandFlag(Bx_LocationSet::TEMPORARY_LINES);
    mThree.setAutoPrompts(threePointPrompts());
}

Bx_Plane::Bx_Plane(const Bx_Plane& other)
    : InputField(other), mValue(other.mValue), mOptions(freshOptions(other.mOptions)),
      mEntity(other.mEntity), mLast(other.mLast), mView(other.mView),
      mNormalOrigin(other.mNormalOrigin), mNormalPoint(other.mNormalPoint), mXY(other.mXY),
      mYZ(other.mYZ), mZX(other.mZX), mThree(other.mThree) {
    // mOptions was built empty, not copied, because the source's list refers to the source's
    // sub-fields. Here it gets this object's own, and then the choice the source had.
    linkOptions();
    keepChoice(other.mOptions);
}

Bx_Plane& Bx_Plane::operator=(const Bx_Plane& other) {
    // Without this test a self-assignment would replace mOptions first and then look for the old
    // choice in the replaced list.
    if (this == &other)
        return *this;
    // These steps mirror the copy constructor; a new sub-field has to go into both, and into
    // members().
    InputField::operator=(other);
    mValue = other.mValue;
    mOptions = freshOptions(other.mOptions);
    mEntity = other.mEntity;
    mLast = other.mLast;
    mView = other.mView;
    mNormalOrigin = other.mNormalOrigin;
    mNormalPoint = other.mNormalPoint;
    mXY = other.mXY;
    mYZ = other.mYZ;
    mZX = other.mZX;
    mThree = other.mThree;
    linkOptions();
    keepChoice(other.mOptions);
    return *this;
}

Bx_Plane::~Bx_Plane() = default;

// Only the label is taken from the source. Prompt and parent are set at each prompt by
// commandLinePrompt.
Bx_ListEx Bx_Plane::freshOptions(const Bx_ListEx& source) {
    // A list of no command, so that taking the options registers them nowhere.
    return Bx_ListEx(text(xmf_get_message(4, 1, nullptr)), source.label(), Bx_Str(""),
                     Bx_Str("BX_PLANE"));
}

void Bx_Plane::keepChoice(const Bx_ListEx& source) {
    // value() of a list whose value was set only reads it.
    if (source.valueIsSet())
        mOptions.setValue(const_cast<Bx_ListEx&>(source).value());
}

void Bx_Plane::linkOptions() {
    // mNormalPoint is left out because it is no choice of its own: it is reached as the field
    // after mNormalOrigin.
    const std::array<InputField*, 7> plain = {&mEntity, &mLast, &mNormalOrigin, &mView, &mXY,
                                              &mYZ,     &mZX};
    for (InputField* option : plain)
        mOptions.add(*option, Bx_Str(""));
    mOptions.addDirect(mThree, Bx_Str(""));
    // A copied origin may still name the source's command; the prompt links it then.
    if (!mNormalOrigin.command())
        mNormalOrigin.setNext(mNormalPoint);
    // The callback carries a pointer to its plane. A copied sub-field that kept the source's
    // pointer would compute the source's plane.
    for (InputField* option : exits())
        option->setGeneralCB(this, computePlaneCB);
}

// Every sub-field, for passing on validity and command. One missing here would keep a stale
// command after a copy.
std::array<InputField*, 10> Bx_Plane::members() {
    return {&mOptions,     &mEntity, &mLast, &mView, &mNormalOrigin,
            &mNormalPoint, &mXY,     &mYZ,   &mZX,   &mThree};
}

// The field that completes each way. For the normal that is mNormalPoint, not mNormalOrigin, since
// both points are needed before the plane can be computed.
std::array<InputField*, 8> Bx_Plane::exits() {
    return {&mEntity, &mLast, &mNormalPoint, &mView, &mXY, &mYZ, &mZX, &mThree};
}

// --- Value -----------------------------------------------------------------------------------

int Bx_Plane::setValue(const KvGePlane& plane) {
    // Value and flag are set before the callback, so that it already sees the new plane.
    mValue = plane;
    flagValueAsSet();
    valueSetCB();
    return 1;
}

// The direction from which angles in the plane can be counted: for a plane from computePlane, the
// one from its first to its second point. normal() here gives the unit vector, not a
// perpendicular.
KvGeVector3d Bx_Plane::zeroAxis() const {
    KvGePoint3d origin;
    KvGeVector3d axis1, axis2;
    mValue.getCoordSystem(origin, axis1, axis2);
    return axis1.normal();
}

void Bx_Plane::print() {}

void Bx_Plane::setTreeValidity(int valid) {
    if (valid == this->valid())
        return;
    InputField::setTreeValidity(valid);
    for (InputField* member : members())
        member->setValidity(valid);
}

// --- Prompt ----------------------------------------------------------------------------------

int Bx_Plane::commandLinePrompt(int) {
    // The link the last prompt cut is still held by the options.
    if (!next())
        setNext(mXY.next());
    mOptions.setPrompt(prompt());
    mOptions.setParent(parent());
    // computePlane finds the chosen option through the command, so the sub-fields have to belong
    // to the command of this field before the options are prompted.
    Bx_Command* cmd = command();
    for (InputField* member : members())
        if (cmd && member->command() != cmd)
            member->setCommand(cmd);
    // Comes after the commands are set, as linkOptions skips this link while the origin still has
    // a command.
    if (mNormalOrigin.next() != &mNormalPoint)
        mNormalOrigin.setNext(mNormalPoint);
    // Whatever way is chosen, its last field leads on to the field after the plane. mXY is among
    // them, which is why its link can restore next() at the following prompt.
    for (InputField* option : exits()) {
        option->setNext(next());
        option->setGeneralCB(this, computePlaneCB);
    }

    hook(1);
    const int result = mOptions.getUserInput(0);
    hook(0);
    kds_printf("\n");

    // The fields after the plane were prompted from the chosen option.
    setNext(nullptr);
    return result;
}

int Bx_Plane::computePlaneCB(void* plane) {
    return static_cast<Bx_Plane*>(plane)->computePlane();
}

// Returns 1 with the plane stored, 0 on failure, or BX_FIELD_REPROMPT to have the entity asked for
// again. The value and mLastPlane change only with 1.
int Bx_Plane::computePlane() {
    const Bx_Str chosen = mOptions.value();
    InputField* option = command() ? command()->find(chosen) : nullptr;
    if (!option)
        return 0;
    const Bx_Str kwd = option->kwdLabel();

    KvGePoint3d p[3];
    int result = 1;
    if (sameText(kwd, xmf_get_message(4, 108, nullptr))) {
        Bx_Selection* sel = mEntity.value().first();
        if (!sel) {
            BX_ASSERT(sel);
            return 0;
        }
        long name[2];
        sel->entityName(name);
        // The point off the plane; only the other three are needed here.
        KvGePoint3d q3;
        int status = KV_NORM;
        bxPlanePointsFromEntity(name, p[0], p[1], p[2], q3, status, result);
        if (status == KV_ERROR)
            error(xmf_get_message(4, 3, nullptr));
        // Still holding the entity, the option would take it again at once, for ever.
        if (result == BX_FIELD_REPROMPT)
            mEntity.emptySelectionSet();
    } else if (sameText(kwd, xmf_get_message(4, 123, nullptr))) {
        // An exact comparison is enough, as bxForgetLastPlane writes the same point three times.
        if (mLastPlane[0].distanceTo(mLastPlane[1]) == 0.0 &&
            mLastPlane[0].distanceTo(mLastPlane[2]) == 0.0) {
            error(xmf_get_message(4, 131, nullptr));
            return 0;
        }
        for (int i = 0; i < 3; ++i)
            p[i] = mLastPlane[i];
    } else if (sameText(kwd, xmf_get_message(4, 129, nullptr))) {
        const KvGePoint3d o = mNormalOrigin.firstValue();
        const KvGePoint3d q = mNormalPoint.firstValue();
        // Coincident points give no direction for the normal.
        if (q.distanceTo(o) < kSamePoint) {
            error(xmf_get_message(4, 132, nullptr));
            return 0;
        }
        double po[3], pq[3], p1[3], p2[3];
        toArray(o, po);
        toArray(q, pq);
        if (qo_plane_from_point_and_normal(po, pq, p1, p2) != KV_NORM) {
            error(xmf_get_message(4, 3, nullptr));
            return 0;
        }
        p[0] = o;
        p[1] = fromArray(p1);
        p[2] = fromArray(p2);
    } else if (sameText(kwd, xmf_get_message(4, 124, nullptr))) {
        p[0] = mView.firstValue();
        p[1] = p[0] + mView.xDirection().asVector();
        p[2] = p[0] + mView.yDirection().asVector();
    } else if (sameText(kwd, xmf_get_message(4, 125, nullptr)) ||
               sameText(kwd, xmf_get_message(4, 126, nullptr)) ||
               sameText(kwd, xmf_get_message(4, 127, nullptr))) {
        // k is the first axis of the coordinate plane and (k + 1) % 3 the second: x and y, y and
        // z, or z and x.
        const int k = sameText(kwd, xmf_get_message(4, 125, nullptr))   ? 0
                      : sameText(kwd, xmf_get_message(4, 126, nullptr)) ? 1
                                                                        : 2;
        const Bx_LocationSet& set = k == 0 ? mXY : k == 1 ? mYZ : mZX;
        double world[3], u[3];
        toArray(set.firstValue(), world);
        // The planes are those of the user's system, so the point is taken there, moved along the
        // axes and brought back to world. These two converters return nonzero for success, unlike
        // qo_plane_from_point_and_normal above, which returns KV_NORM.
        if (!qo_wc2uc(world, u, 0)) {
            error(xmf_get_message(4, 3, nullptr));
            return 0;
        }
        double a[3] = {u[0], u[1], u[2]}, b[3] = {u[0], u[1], u[2]};
        // With k = 2 and u = (4, 5, 6), a becomes (4, 5, 7) and b becomes (5, 5, 6): one step
        // along z and one along x.
        a[k] += 1.0;
        b[(k + 1) % 3] += 1.0;
        const double* user[3] = {u, a, b};
        for (int i = 0; i < 3; ++i) {
            double w[3];
            if (!qo_uc2wc(user[i], w, 0)) {
                error(xmf_get_message(4, 3, nullptr));
                return 0;
            }
            p[i] = fromArray(w);
        }
    } else if (sameText(kwd, xmf_get_message(4, 128, nullptr))) {
        if (mThree.value().entries() != 3) {
            BX_ASSERT(mThree.value().entries() == 3);
            return 0;
        }
        for (int i = 0; i < 3; ++i)
            p[i] = *mThree.value().at(i);
        if (p[0].distanceTo(p[1]) < kSamePoint || p[1].distanceTo(p[2]) < kSamePoint ||
            p[0].distanceTo(p[2]) < kSamePoint) {
            error(xmf_get_message(4, 132, nullptr));
            return 0;
        }
        double a[3], b[3], c[3];
        toArray(p[0], a);
        toArray(p[1], b);
        toArray(p[2], c);
        // Distinct points can still lie on one line, such as x = 0, 1 and 2 on the x axis; the two
        // axes below would then be parallel and span no plane.
        if (qo_points_are_collinear(a, b, c)) {
            error(xmf_get_message(4, 133, nullptr));
            return 0;
        }
    } else {
        BX_ASSERT_FAIL();
        return 0;
    }

    // The points are kept before setValue, so its callback already sees the new last plane. The
    // plane starts at p[0] with unit axes towards p[1] and p[2]; for three picked points these
    // need not be perpendicular.
    if (result == 1) {
        for (int i = 0; i < 3; ++i)
            mLastPlane[i] = p[i];
        setValue(KvGePlane(p[0], (p[1] - p[0]).normal(), (p[2] - p[0]).normal()));
        valueSetByUserCB();
    }
    return result;
}
