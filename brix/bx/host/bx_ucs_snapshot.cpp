/*
 * Reads the host's user coordinate system from its system variables and changes it through the
 * host's UCS command. A KorvaneUCS object is a frozen copy with both mapping matrices, while the
 * static set and restore act on the host itself. set records the present state, pushes that heap
 * record on a process-wide stack and then moves the UCS; restore pops the newest record and
 * replays it. Both go through internalSetUCS, so calls nest and have to be paired.
 */
#include "bx_ucs_snapshot.h"

#include "bx_util.h"
#include "geom.h"
#include "kds.h"

#include <cstdint>
#include <cstdlib>
#include <utility>

namespace {

static_assert(sizeof(long) >= sizeof(void*), "a saved-state cell holds a record address");

// The UCS as it was before one set call.
struct SavedState {
    KvGePlane plane;
    // One cell per viewport: viewport number in the upper, UCSICON in the lower 16 bits.
    longBx_GdlistNonvirtual icons;
    Bx_Str name;
};

// The casts through 16 bits keep the sign bits of a negative icon out of the viewport half.
// Viewport 3 with icon 2 packs to 0x00030002.
long iconCell(int viewport, int icon) {
    const uint32_t packed = (static_cast<uint32_t>(static_cast<uint16_t>(viewport)) << 16) |
                            static_cast<uint16_t>(icon);
    return static_cast<long>(packed);
}

// The step through int16_t brings a negative number back with its sign; cellIcon does the same for
// the lower half.
int cellViewport(long cell) {
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(cell) >> 16));
}

int cellIcon(long cell) {
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(cell) & 0xFFFF));
}

KvGePoint3d pointVar(const char* name) {
    resbuf rb{};
    if (kds_getvar(name, &rb) != KV_NORM)
        return KvGePoint3d();
    return KvGePoint3d(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
}

KvGeVector3d vectorVar(const char* name) {
    return pointVar(name).asVector();
}

// A missing variable and one of another type both read as 0, which a caller cannot tell from a
// stored 0.
int shortVar(const char* name) {
    resbuf rb{};
    if (kds_getvar(name, &rb) != KV_NORM || rb.restype != KV_T_SHORT)
        return 0;
    return rb.resval.rint;
}

void setShortVar(const char* name, int value) {
    resbuf rb{};
    rb.restype = KV_T_SHORT;
    rb.resval.rint = static_cast<int16_t>(value);
    kds_setvar(name, &rb);
}

Bx_Str textVar(const char* name) {
    Bx_Str text;
    resbuf rb{};
    if (kds_getvar(name, &rb) == KV_NORM && rb.restype == KV_T_STR) {
        text.setFromUserInput(rb.resval.rstring);
        // The string from kds_getvar is the caller's to free, once text has been set from it.
        std::free(rb.resval.rstring);
    }
    return text;
}

// The UCS as a plane: origin UCSORG, axes UCSXDIR and UCSYDIR.
KvGePlane currentPlane() {
    return KvGePlane(pointVar("UCSORG"), vectorVar("UCSXDIR"), vectorVar("UCSYDIR"));
}

} // namespace

longBx_GdlistNonvirtual KorvaneUCS::mSavedStates;

struct KorvaneUCS::SavedStatesRelease {
    ~SavedStatesRelease() {
        // A cell and the record it points to are separate heap objects, so both are deleted.
        while (long* cell = mSavedStates.detachTail()) {
            delete reinterpret_cast<SavedState*>(*cell);
            delete cell;
        }
    }
};

// Constructed after the stack, so it is destroyed before it.
KorvaneUCS::SavedStatesRelease KorvaneUCS::mReleaseAtUnload;

// The matrix needs the origin and the unit axes, which are initialised before it because the class
// declares them first. GetNormal derives the third axis from the other two.
KorvaneUCS::KorvaneUCS()
    : mOrigin(pointVar("UCSORG")), mHorizontal(vectorVar("UCSXDIR").normalize()),
      mVertical(vectorVar("UCSYDIR").normalize()), mpUcsToWorld(new KvGeMatrix3d),
      mpWorldToUcs(new KvGeMatrix3d) {
    mpUcsToWorld->setCoordSystem(mOrigin, mHorizontal, mVertical, GetNormal());
    *mpWorldToUcs = mpUcsToWorld->inverse();
}

KorvaneUCS::KorvaneUCS(const KorvaneUCS& other)
    : mOrigin(other.mOrigin), mHorizontal(other.mHorizontal), mVertical(other.mVertical),
      mpUcsToWorld(new KvGeMatrix3d(*other.mpUcsToWorld)),
      mpWorldToUcs(new KvGeMatrix3d(*other.mpWorldToUcs)) {}

// Writes into the matrices this object already owns. Both constructors allocate them, so the
// pointers are set, and assigning an object to itself changes nothing.
KorvaneUCS& KorvaneUCS::operator=(const KorvaneUCS& other) {
    mOrigin = other.mOrigin;
    mHorizontal = other.mHorizontal;
    mVertical = other.mVertical;
    *mpUcsToWorld = *other.mpUcsToWorld;
    *mpWorldToUcs = *other.mpWorldToUcs;
    return *this;
}

KorvaneUCS::~KorvaneUCS() = default;

KvGePoint3d KorvaneUCS::MapUcsToWorld(const KvGePoint3d& p) const {
    return *mpUcsToWorld * p;
}

KvGePoint3d KorvaneUCS::MapWorldToUcs(const KvGePoint3d& p) const {
    return *mpWorldToUcs * p;
}

KvGeVector3d KorvaneUCS::MapUcsToWorld(const KvGeVector3d& v) const {
    return *mpUcsToWorld * v;
}

KvGeVector3d KorvaneUCS::MapWorldToUcs(const KvGeVector3d& v) const {
    return *mpWorldToUcs * v;
}

KvGeVector3d KorvaneUCS::GetNormal() const {
    return mHorizontal.crossProduct(mVertical).normal();
}

void KorvaneUCS::internalSetUCS(const KvGePlane& plane, const Bx_Str& name) {
    // Parallel or zero axes span no plane. This exit comes before the variables below are touched,
    // so there is nothing to put back.
    if (plane.normal().length() < 1e-6)
        return;
    const char* const quiet[] = {"CMDECHO", "BLIPMODE", "OSMODE"};
    int saved[3];
    for (int i = 0; i < 3; ++i) {
        saved[i] = shortVar(quiet[i]);
        setShortVar(quiet[i], 0);
    }

    KvGePoint3d origin;
    KvGeVector3d first, second;
    plane.getCoordSystem(origin, first, second);
    double o[3] = {origin.x, origin.y, origin.z};
    double a1[3] = {first.x, first.y, first.z};
    double a2[3] = {second.x, second.y, second.z};
    double uo[3], u1[3], u2[3];
    // The command reads points in the UCS of the moment, while the plane is in world coordinates.
    // The last argument is 0 for the origin, a position, and 1 for the axes, which are directions.
    // With the UCS moved to (1, 1, 0), the plane origin (0, 0, 5) becomes (-1, -1, 5).
    qo_wc2uc(o, uo, 0);
    qo_wc2uc(a1, u1, 1);
    qo_wc2uc(a2, u2, 1);
    double px[3], py[3];
    // The three-point form takes a point on each axis, not a direction, so the axes are added to
    // the origin.
    qo_addvec(px, uo, u1);
    qo_addvec(py, uo, u2);

    // A name wins over the plane, which then matters only for the check at the top.
    if (!name.isNull()) {
        kds_command(KV_T_STR, "_.UCS", KV_T_STR, "_Restore", KV_T_STR, name.data(), 0);
    } else if (origin.isEqualTo(KvGePoint3d::kOrigin) && first.isEqualTo(KvGeVector3d::kXAxis) &&
               second.isEqualTo(KvGeVector3d::kYAxis)) {
        kds_command(KV_T_STR, "_.UCS", KV_T_STR, "_World", 0);
    } else {
        kds_command(KV_T_STR, "_.UCS", KV_T_STR, "_3", KV_T_3DPOINT, uo, KV_T_3DPOINT, px,
                    KV_T_3DPOINT, py, 0);
    }

    for (int i = 0; i < 3; ++i)
        setShortVar(quiet[i], saved[i]);
}

void KorvaneUCS::set(const KvGePlane& plane, int icon) {
    std::unique_ptr<SavedState> record(new SavedState);
    record->plane = currentPlane();
    record->name = textVar("UCSNAME");

    resbuf* list = nullptr;
    const bool listed = kds_vports(&list) == KV_NORM;
    if (listed) {
        const int current = Bx_Util::currentViewport();
        for (int n = 0; resbuf* item = scanrb(list, KV_T_SHORT, n); ++n) {
            Bx_Util::setCurrentViewport(item->resval.rint);
            // UCSICON is read and set for the viewport just made current, and the old value has to
            // be read before the new one replaces it.
            record->icons.append(iconCell(item->resval.rint, shortVar("UCSICON")));
            setShortVar("UCSICON", icon);
        }
        Bx_Util::setCurrentViewport(current);
    }
    kds_relrb(list);
    if (!listed)
        return;

    // From here the stack owns the record. The push comes before the plane is tried, so a plane
    // that internalSetUCS turns down still has a record for its matching restore.
    mSavedStates.append(reinterpret_cast<long>(record.release()));
    internalSetUCS(plane, Bx_Str());
}

void KorvaneUCS::restore() {
    long* cell = mSavedStates.detachTail();
    if (!cell)
        return;
    std::unique_ptr<SavedState> record(reinterpret_cast<SavedState*>(*cell));
    delete cell;

    internalSetUCS(record->plane, record->name);

    // The loop switches viewports, so the current one is noted first and made current again at the
    // end.
    const int current = Bx_Util::currentViewport();
    while (long* icon = record->icons.detachHead()) {
        Bx_Util::setCurrentViewport(cellViewport(*icon));
        setShortVar("UCSICON", cellIcon(*icon));
        delete icon;
    }
    Bx_Util::setCurrentViewport(current);
}
