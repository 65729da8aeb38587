/*
 * Drives the host's drag prompt and routes its samples back into a control object. invoke runs
 * dragBegin, hands kds_draggen the static dragCB and closes with dragEnd; dragCB finds the control
 * through mpCurrentDragControl. In point-feedback mode a shape is erased by drawing it a second
 * time, so mpPrevPoint has to match what is on the screen, and the order of drawing, resetting and
 * storing matters. In TRANSFORM_MODE nothing is drawn and transform supplies a matrix instead.
 * Copied controls share one drag set, which the last holder deletes.
 */
#include "bx_drag_control.h"

#include "bx_assert.h"
#include "bx_util.h"
#include "kds.h"

namespace {

// The host's result codes under the names the consistency reports give them.
constexpr int RTNORM = KV_NORM;
constexpr int RTERROR = KV_ERROR;

// Leaves out untouched unless the variable was read and is a short, so dragBegin does not save a
// value the host never gave.
bool readShort(const char* name, short* out) {
    resbuf rb{};
    if (kds_getvar(name, &rb) != KV_NORM || rb.restype != KV_T_SHORT)
        return false;
    *out = rb.resval.rint;
    return true;
}

void writeShort(const char* name, short value) {
    resbuf rb{};
    rb.restype = KV_T_SHORT;
    rb.resval.rint = value;
    kds_setvar(name, &rb);
}

// VIEWDIR parallel to the x axis (1), the y axis (2), or neither (0).
int viewAxis() {
    resbuf rb{};
    if (kds_getvar("VIEWDIR", &rb) != KV_NORM ||
        (rb.restype != KV_T_3DPOINT && rb.restype != KV_T_POINT))
        return 0;
    KvGeVector3d dir(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
    // Length and sign do not matter: (-1, 0, 0) gives 1 and (0, -3, 0) gives 2, while (1, 0.001,
    // 0) is already off the axis and gives 0.
    if (dir.isParallelTo(KvGeVector3d::kXAxis))
        return 1;
    if (dir.isParallelTo(KvGeVector3d::kYAxis))
        return 2;
    return 0;
}

// Deletes an entity, on a locked layer too.
void deleteEntity(const long* name) {
    // An entity on a locked layer cannot be deleted, so the unlocking comes before the delete and
    // the locking after it.
    Bx_Util::unlockAllLockedLayers();
    kds_entdel(name);
    Bx_Util::lockAllUnlockedLayers();
}

} // namespace

// Not owned. It stays set after a drag has ended, until another control begins one or this one is
// destroyed.
Bx_DragControl* Bx_DragControl::mpCurrentDragControl = nullptr;

Bx_DragControl::Bx_DragControl(dragMode mode) : mMode(mode) {}

Bx_DragControl::Bx_DragControl(const Bx_DragControl& other)
    : mMode(other.mMode), mDragSet(other.mDragSet),
      mpPrevPoint(other.mpPrevPoint ? std::make_unique<KvGePoint3d>(*other.mpPrevPoint) : nullptr),
      mOrigin(other.mOrigin), mPrompt(other.mPrompt), mCursor(other.mCursor),
      mSavedPdmode(other.mSavedPdmode), mPdmodeSaved(other.mPdmodeSaved),
      mSavedPickbox(other.mSavedPickbox), mDragViewport(other.mDragViewport) {}

Bx_DragControl& Bx_DragControl::operator=(const Bx_DragControl& other) {
    if (this == &other)
        return *this;
    // DragSet has no destructor that reaches the host, so merely overwriting the pointer would
    // leave the old set and its entity behind.
    if (mDragSet != other.mDragSet) {
        destroyDragSet();
        mDragSet = other.mDragSet;
    }
    mMode = other.mMode;
    mpPrevPoint = other.mpPrevPoint ? std::make_unique<KvGePoint3d>(*other.mpPrevPoint) : nullptr;
    mOrigin = other.mOrigin;
    mPrompt = other.mPrompt;
    mCursor = other.mCursor;
    mSavedPdmode = other.mSavedPdmode;
    mPdmodeSaved = other.mPdmodeSaved;
    mSavedPickbox = other.mSavedPickbox;
    mDragViewport = other.mDragViewport;
    return *this;
}

Bx_DragControl::~Bx_DragControl() {
    // The sampler must not find a control that is gone.
    if (mpCurrentDragControl == this)
        mpCurrentDragControl = nullptr;
    destroyDragSet();
}

int Bx_DragControl::invoke() {
    dragBegin();
    long set[2] = {0, 0};
    if (mDragSet) {
        set[0] = mDragSet->name[0];
        set[1] = mDragSet->name[1];
    }
    double out[3] = {0, 0, 0};
    // Kind 1 reaches the host as 2, and dragBegin has set PICKBOX to 0 for it; a control set to 2
    // sends the same kind but keeps its pick box. The set is {0, 0} when no temporary point could
    // be made.
    int status = kds_draggen(set, mPrompt.data(), mCursor == 1 ? 2 : mCursor, &dragCB, out);
    BX_ASSERT(status != RTERROR);
    KvGePoint3d point(out[0], out[1], out[2]);
    // The final point does not come through the sampler, so it is flattened here as the samples
    // were.
    adjustCurrentPosition(point);
    dragEnd(status, point);
    return status;
}

void Bx_DragControl::dragBegin() {
    if (mMode != TRANSFORM_MODE) {
        short value = 0;
        if (mCursor == 1 && readShort("PICKBOX", &value)) {
            mSavedPickbox = value;
            writeShort("PICKBOX", 0);
        }
        // Saved whatever the cursor kind: dragEnd puts it back.
        if (readShort("PDMODE", &value)) {
            mSavedPdmode = value;
            mPdmodeSaved = true;
            writeShort("PDMODE", 1);
        }
        createDragSet();
    }
    mDragViewport = static_cast<short>(Bx_Util::currentViewport());
    // A point kept from an earlier drag is no longer on the screen; the first sample's erase would
    // draw it instead.
    mpPrevPoint.reset();
    // Clears flags and keywords that an earlier kds_initget left for the next prompt.
    kds_initget(0, nullptr);
    mpCurrentDragControl = this;
}

void Bx_DragControl::adjustCurrentPosition(KvGePoint3d& position) {
    switch (viewAxis()) {
    case 1:
        position.x = 0.0;
        break;
    case 2:
        position.y = 0.0;
        break;
    default:
        break;
    }
}

int Bx_DragControl::transform(const KvGePoint3d& position, double (*matrix)[4]) {
    (void)position;
    (void)matrix;
    return KV_NONE;
}

void Bx_DragControl::dragEnd(int status, const KvGePoint3d& point) {
    // Has to run before setPrevPoint: the erase redraws the shape at mpPrevPoint, and with the
    // final point already stored it would leave the last sample's shape and add another. The
    // position passed is ignored when erasing.
    if (mMode != TRANSFORM_MODE)
        internalFeedback(KvGePoint3d(0, 0, 0), 1);
    if (status == RTNORM)
        setPrevPoint(point);
    if (mMode != TRANSFORM_MODE && mPdmodeSaved) {
        writeShort("PDMODE", mSavedPdmode);
        mPdmodeSaved = false;
    }
    // Put back once: a later drag that leaves the pick box alone must not restore a stale value.
    if (mSavedPickbox != -1) {
        writeShort("PICKBOX", mSavedPickbox);
        mSavedPickbox = -1;
    }
}

void Bx_DragControl::setSelSet(long* name) {
    BX_ASSERT(mMode == TRANSFORM_MODE);
    // Giving the control the set it already holds must not reach destroyDragSet, which would
    // delete the entity and free the set about to be kept.
    if (mDragSet && name && mDragSet->name[0] == name[0] && mDragSet->name[1] == name[1])
        return;
    destroyDragSet();
    if (name && (name[0] != 0 || name[1] != 0))
        mDragSet = std::make_shared<DragSet>(DragSet{{name[0], name[1]}});
}

void Bx_DragControl::setOrigin(double* point) {
    if (point)
        mOrigin.set(point[0], point[1], point[2]);
}

void Bx_DragControl::origin(double* point) const {
    if (!point)
        return;
    point[0] = mOrigin.x;
    point[1] = mOrigin.y;
    point[2] = mOrigin.z;
}

void Bx_DragControl::setPrevPoint(const KvGePoint3d& point) {
    if (mpPrevPoint)
        *mpPrevPoint = point;
    else
        mpPrevPoint = std::make_unique<KvGePoint3d>(point);
}

void Bx_DragControl::setPrevPoint(double* point) {
    if (point)
        setPrevPoint(KvGePoint3d(point[0], point[1], point[2]));
}

void Bx_DragControl::prevPoint(KvGePoint3d& out) const {
    BX_ASSERT(mpPrevPoint);
    if (mpPrevPoint)
        out = *mpPrevPoint;
}

void Bx_DragControl::prevPoint(double* point) const {
    BX_ASSERT(mpPrevPoint);
    if (!mpPrevPoint || !point)
        return;
    point[0] = mpPrevPoint->x;
    point[1] = mpPrevPoint->y;
    point[2] = mpPrevPoint->z;
}

// The host is given a plain function without an object, hence the static pointer to the control.
int Bx_DragControl::dragCB(double* position, double (*matrix)[4]) {
    BX_ASSERT(mpCurrentDragControl);
    if (!mpCurrentDragControl)
        return KV_NONE;
    return mpCurrentDragControl->internalDrag(position, matrix);
}

// Returns 1 at once when a set is held, so the temporary point is made once and serves later drags
// too. On 0 the drag still runs, without a set.
int Bx_DragControl::createDragSet() {
    if (mDragSet)
        return 1;
    double origin[3] = {0, 0, 0};
    // In DXF group codes 62 is the colour, with 256 for by layer, and 10 the position; the last 0
    // ends the list.
    resbuf* newPt = kds_buildlist(KV_T_DXF0, "POINT", 62, 256, 10, origin, 0);
    BX_ASSERT(newPt);
    if (!newPt)
        return 0;
    int status = kds_entmake(newPt);
    kds_relrb(newPt);
    BX_ASSERT(status == RTNORM);
    if (status != RTNORM)
        return 0;
    kds_name point = {0, 0};
    // kds_entmake returns just a status, so the name is fetched as the last entity, before
    // anything else can be added.
    status = kds_entlast(point);
    BX_ASSERT(status == RTNORM);
    if (status != RTNORM)
        return 0;
    long set[2] = {0, 0};
    status = kds_ssadd(point, nullptr, set);
    BX_ASSERT(status == RTNORM);
    if (status != RTNORM) {
        // No set will hold the point: it goes now.
        deleteEntity(point);
        return 0;
    }
    mDragSet = std::make_shared<DragSet>(DragSet{{set[0], set[1]}});
    return 1;
}

int Bx_DragControl::destroyDragSet() {
    // The move empties the member and leaves the count as it was: 1 means this control was the
    // last holder, 2 that one other still shares the set.
    std::shared_ptr<DragSet> set = std::move(mDragSet);
    // Without a set, or while a copy still holds it, there is nothing to delete.
    if (!set || set.use_count() > 1)
        return 1;
    kds_name first = {0, 0};
    int status = kds_ssname(set->name, 0, first);
    BX_ASSERT(status == RTNORM);
    if (status == RTNORM)
        deleteEntity(first);
    kds_ssfree(set->name);
    return status == RTNORM ? 1 : 0;
}

int Bx_DragControl::internalDrag(double* position, double (*matrix)[4]) {
    int result = KV_NONE;
    KvGePoint3d p(position[0], position[1], position[2]);
    adjustCurrentPosition(p);
    if (mMode == TRANSFORM_MODE) {
        result = transform(p, matrix);
    } else {
        int viewport = Bx_Util::currentViewport();
        if (viewport != mDragViewport) {
            // Into another viewport: the old feedback goes everywhere, the new starts afresh.
            internalFeedback(KvGePoint3d(0, 0, 0), 1);
            mDragViewport = static_cast<short>(viewport);
            // The erase has already removed the old shape; with the point kept, the next feedback
            // would draw it again.
            mpPrevPoint.reset();
        }
        internalFeedback(p, 0);
    }
    // Stored after the feedback, which still needed the old point for its erase.
    setPrevPoint(p);
    return result;
}

void Bx_DragControl::internalFeedback(const KvGePoint3d& position, int erase) {
    viewportBegin();
    resbuf* list = nullptr;
    if (kds_vports(&list) == RTNORM) {
        int current = Bx_Util::currentViewport();
        auto drawIn = [&](int viewport) {
            Bx_Util::setCurrentViewport(viewport);
            // A viewport that cannot be made current gets nothing.
            if (Bx_Util::currentViewport() != viewport)
                return;
            if (mpPrevPoint)
                feedback(*mpPrevPoint);
            if (!erase)
                feedback(position);
        };
        // The loop skips this viewport, since a second pass would undo the first. With drag
        // viewport 3 and a list of 2, 3, 4 the order is 3, 2, 4.
        drawIn(mDragViewport);
        // Every other viewport by its number: the current one need not be the drag viewport.
        for (const resbuf* rb = list; rb; rb = rb->rbnext)
            if (rb->restype == KV_T_SHORT && rb->resval.rint != mDragViewport)
                drawIn(rb->resval.rint);
        Bx_Util::setCurrentViewport(current);
    }
    viewportEnd();
    kds_relrb(list);
}

void Bx_RubberBandBox::rubberBandBoxFeedback(const KvGePoint3d& p) {
    KvGePoint3d o;
    origin(o);
    // The corners run round the rectangle in the origin's plane: origin (1, 2, 3) and cursor (4,
    // 6, 9) give b (4, 2, 3), c (4, 6, 3) and d (1, 6, 3).
    double a[3] = {o.x, o.y, o.z};
    double b[3] = {p.x, o.y, o.z};
    double c[3] = {p.x, p.y, o.z};
    double d[3] = {o.x, p.y, o.z};
    kds_grdraw(a, b, -1, 0);
    kds_grdraw(b, c, -1, 0);
    // Seen along x, side d-a lies over b-c, and along y side c-d lies over a-b. In colour -1 the
    // second line would wipe out the first, so both closing sides are left out.
    if (viewAxis() == 0) {
        kds_grdraw(c, d, -1, 0);
        kds_grdraw(d, a, -1, 0);
    }
}
