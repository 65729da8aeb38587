// The point-set field: between a minimum and a maximum number of points, asked on the host
// command line and kept in world coordinates. Rubber lines or a rubber rectangle from the
// previous point, permanent lines between the points, an undo keyword, per-point prompts and
// three hooks through which a subclass accepts, reacts to and undoes single points. Every
// accepted point becomes LASTPOINT.
//
// Bx_ViewLocationSet also records the current view direction and the display's x and y
// directions when the user sets its value.
#pragma once

#include "bx_collection.h"
#include "bx_field.h"
#include "bx_typed_lists.h"

#include "kvgepoint.h"

#include <memory>

class Bx_LocationSet : public InputField {
    BX_DECLARE_CLASSDESC()

    // How the second and later points are asked, and which lines stay on the screen.
    enum RubberbandFlag {
        NO_RUBBERBAND = 0,  // no base point (with a first location set: as RUBBER_LINE)
        RUBBER_LINE = 1,    // the host's rubber line from the previous point
        RUBBER_BOX = 2,     // a rubber rectangle dragged from the previous point
        KEEP_LINES = 3,     // rubber line; lines between the points stay after a stored value
        TEMPORARY_LINES = 4 // rubber line; lines between the points go when the prompt ends
    };
    // What removePoints takes away besides the lines.
    enum RemoveFlag { REMOVE_ALL = 0, REMOVE_LAST = 1, REMOVE_NONE = 2 };
    // Results of undoLocationCB; any other value ignores the request.
    enum UndoResult { UNDO_CANCEL = 0, UNDO_REMOVE_LAST = 9, UNDO_LIST_CHANGED = 10 };

    // A minimum below 0 becomes 0, a maximum below the minimum the minimum, a maximum below 1
    // becomes 1.
    Bx_LocationSet(const Bx_Str& prompt, const Bx_Str& label, int minAmount, int maxAmount);
    // Deep copies. Lines on the screen stay with the set that drew them.
    Bx_LocationSet(const Bx_LocationSet& other);
    Bx_LocationSet& operator=(const Bx_LocationSet& other);
    ~Bx_LocationSet() override;

    // The points (world coordinates); the caller may read and change them.
    KvGePoint3dBx_GdlistNonvirtual& value() { return mValue; }
    // The first point; the origin when the set is empty.
    KvGePoint3d firstValue() const;
    // The same with a result: 1, or 0 with the origin for an empty set.
    int firstValue(KvGePoint3d& out) const;
    // 0 (nothing changes) for a count outside the limits; otherwise deep copies, the value is
    // marked set, valueSetCB is called and the result is 1.
    int setValue(const KvGePoint3dBx_GdlistNonvirtual& points);
    void emptyLocationSet();

    int minAmount() const { return mMinAmount; }
    int maxAmount() const { return mMaxAmount; }
    // 1, or 2 when the other limit was moved to n as well.
    int setMinAmount(int n);
    int setMaxAmount(int n);

    RubberbandFlag rubberbandFlag() const { return mRubberband; }
    void setRubberbandFlag(RubberbandFlag flag) { mRubberband = flag; }
    // Its first point is the rubber-band base of this set's first point (borrowed).
    Bx_LocationSet* firstLocationSet() const { return mpFirstLocationSet; }
    void setFirstLocationSet(Bx_LocationSet& set) { mpFirstLocationSet = &set; }
    // The base of the first point (world) when there is no first location set.
    void setRubberbandStartPt(const KvGePoint3d& point);
    // Offer the undo keyword once a point was collected (the default).
    void setUndoAsKeyword(int on) { mUndoAsKeyword = on; }
    // One prompt text per point; -2 (nothing changed) for fewer texts than the maximum.
    int setAutoPrompts(const Bx_StrBx_GdlistNonvirtual& prompts);
    // Erases the lines a KEEP_LINES prompt left on the screen; a later call erases nothing.
    void eraseLines();

    void print() override;

    // After a point (world) was added; 0 ends the prompt.
    virtual int locationCB(const KvGePoint3d& point);
    // 0 refuses the point (world).
    virtual int verifyCB(const KvGePoint3d& point);
    // The undo keyword was chosen; see UndoResult. The base gives UNDO_REMOVE_LAST.
    virtual int undoLocationCB(const KvGePoint3d& last, KvGePoint3dBx_GdlistNonvirtual& collected);

protected:
    // The next prompt takes the value's first point as its first answer.
    void setDirectFirstLoc() { mDirectFirst = 1; }
    int commandLinePrompt(int fwdAllowed) override;
    // A point at the owner's prompt becomes the first point; 1, 5 (Enter with minimum 0 in
    // direct mode) or 0.
    int keyWordPrompt(Bx_Str keywords, Bx_Str prompt, Bx_Str& chosen) override;

private:
    // Erases the lines of the points (styles 3 and 4), then removes what the flag says: 1.
    int removePoints(KvGePoint3dBx_GdlistNonvirtual& points, Bx_List& viewports, RemoveFlag flag);
    // Draws the recorded lines of the points once more: all of them, or the last one only.
    void eraseSegments(const KvGePoint3dBx_GdlistNonvirtual& points, const Bx_List& viewports,
                       bool lastOnly);
    // The prompt text for the next point.
    Bx_Str pointPrompt(int count) const;
    void copyFrom(const Bx_LocationSet& other);

    KvGePoint3dBx_GdlistNonvirtual mValue;
    int mMinAmount = 0;
    int mMaxAmount = 1;
    int mDirectFirst = 0;
    RubberbandFlag mRubberband = NO_RUBBERBAND;
    Bx_LocationSet* mpFirstLocationSet = nullptr;
    std::unique_ptr<Bx_StrBx_GdlistNonvirtual> mpAutoPrompts;
    int mStartPtFlag = 0;
    KvGePoint3d mRubberbandStartPt;
    int mUndoAsKeyword = 1;
    // 1 while a line from the start point in use to the first point is on the screen.
    int mStartLine = 0;
    KvGePoint3d mStartPtInUse;
    // The viewport (CVPORT) of each point of the last prompt; owns its Bx_Short items.
    Bx_List mViewports;
    // The points whose lines a KEEP_LINES prompt left on the screen.
    KvGePoint3dBx_GdlistNonvirtual mShownLines;
};

class Bx_ViewLocationSet : public Bx_LocationSet {
    BX_DECLARE_CLASSDESC()

    Bx_ViewLocationSet(const Bx_Str& prompt, const Bx_Str& label, int minAmount, int maxAmount);
    Bx_ViewLocationSet(const Bx_ViewLocationSet& other) = default;
    Bx_ViewLocationSet& operator=(const Bx_ViewLocationSet& other) = default;
    ~Bx_ViewLocationSet() override;

    // VIEWDIR as the host gave it when the user set the value.
    KvGeVector3d viewDirection() const { return mViewDirection; }
    // The display's x and y directions then, in world coordinates.
    KvGePoint3d xDirection() const { return mXDirection; }
    KvGePoint3d yDirection() const { return mYDirection; }

    void valueSetByUserCB() override;

private:
    KvGeVector3d mViewDirection;
    KvGePoint3d mXDirection;
    KvGePoint3d mYDirection;
};
