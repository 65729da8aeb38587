// Drag control: runs the host's drag prompt, drawing feedback for every cursor position in all
// viewports (point-feedback mode) or handing the host a transform for a selection set
// (TRANSFORM_MODE). Subclasses shape the drag through the seven virtual hooks; client modules
// derive their own controls.
#pragma once

#include "bx_string.h"
#include "kvgepoint.h"

#include <memory>

class Bx_DragControl {
public:
    using dragMode = int;
    static constexpr dragMode POINT_FEEDBACK_MODE = 0;
    static constexpr dragMode TRANSFORM_MODE = 1;

    explicit Bx_DragControl(dragMode mode);
    // A copy shares the drag set (deleted and freed with the last control holding it) and has a
    // previous point of its own.
    Bx_DragControl(const Bx_DragControl& other);
    Bx_DragControl& operator=(const Bx_DragControl& other);
    // Deletes the drag set's first entity and frees the set (unless a copy still holds it); a
    // control that is current stops being current.
    ~Bx_DragControl();

    // The hooks, in the order of a drag; a client's control overrides those it needs.
    // Saves and changes the host settings, makes the drag set and this control current.
    virtual void dragBegin();
    virtual void viewportBegin() {}
    // In a view along the x axis x becomes 0, along the y axis y.
    virtual void adjustCurrentPosition(KvGePoint3d& position);
    // Draws the feedback for a position in the current viewport; drawn again, erases it.
    virtual void feedback(const KvGePoint3d& position) { (void)position; }
    // TRANSFORM_MODE: fills in the matrix for a position; KV_NORM when it did, KV_NONE (the
    // base) when the set stays where it is.
    virtual int transform(const KvGePoint3d& position, double (*matrix)[4]);
    virtual void viewportEnd() {}
    // Erases the feedback, keeps the final point of a drag that ended with KV_NORM and puts the
    // host settings back.
    virtual void dragEnd(int status, const KvGePoint3d& point);

    // Runs the drag; the host's status of the drag prompt.
    int invoke();

    dragMode mode() const { return mMode; }
    Bx_Str prompt() const { return mPrompt; }
    void setPrompt(const Bx_Str& prompt) { mPrompt = prompt; }
    // TRANSFORM_MODE: the set to drag, whose first entity is a temporary entity made for the
    // drag; the set passes to the control. A set held before is deleted and freed.
    void setSelSet(long* name);
    void setOrigin(const KvGePoint3d& origin) { mOrigin = origin; }
    void setOrigin(double* point);
    void origin(KvGePoint3d& out) const { out = mOrigin; }
    void origin(double* point) const;
    void setPrevPoint(const KvGePoint3d& point);
    void setPrevPoint(double* point);
    // The position fed back last, or the final point; left alone when there is none.
    void prevPoint(KvGePoint3d& out) const;
    void prevPoint(double* point) const;
    // 1 (the default) hides the pick box during the drag and gives the host cursor kind 2.
    void setCursor(int cursor) { mCursor = cursor; }
    int cursor() const { return mCursor; }

    // The sampler given to the host: the current control's internalDrag, KV_NONE without one.
    static int dragCB(double* position, double (*matrix)[4]);

private:
    struct DragSet {
        long name[2];
    };

    int createDragSet();
    int destroyDragSet();
    int internalDrag(double* position, double (*matrix)[4]);
    void internalFeedback(const KvGePoint3d& position, int erase);

    dragMode mMode;
    std::shared_ptr<DragSet> mDragSet;
    std::unique_ptr<KvGePoint3d> mpPrevPoint;
    KvGePoint3d mOrigin;
    Bx_Str mPrompt;
    int mCursor = 1;
    short mSavedPdmode = 0;
    bool mPdmodeSaved = false;
    short mSavedPickbox = -1;
    short mDragViewport = 0;

    static Bx_DragControl* mpCurrentDragControl;
};

// The rubber rectangle of the point-set field, from the origin to the cursor; seen along the x
// or y axis only its first two sides.
class Bx_RubberBandBox : public Bx_DragControl {
public:
    explicit Bx_RubberBandBox(dragMode mode = POINT_FEEDBACK_MODE) : Bx_DragControl(mode) {}

    void feedback(const KvGePoint3d& position) override { rubberBandBoxFeedback(position); }

private:
    void rubberBandBoxFeedback(const KvGePoint3d& position);
};
