/*
 * Collects points at the host command line one answer at a time, then stores them as the field's
 * value if their number lies within the limits. An accepted answer is converted from user to world
 * coordinates, passes the subclass hooks and is appended to a local list, while the viewport it
 * was picked in is recorded at the same index. The lines between points are drawn in complement
 * colour, so the points, the viewports and the start line flag must stay in step until the lines
 * have been drawn a second time. The owner's keyword prompt can hand over a first point in
 * advance, which the next point prompt takes instead of asking. The view variant adds the view and
 * display directions at the moment the user sets the value.
 */
#include "bx_location_set.h"

#include "bx_field_helpers.h"

#include "bx_assert.h"
#include "bx_command.h"
#include "bx_drag_control.h"
#include "bx_input.h"
#include "bx_message.h"
#include "bx_util.h"
#include "geom.h"

#include "kds.h"
#include "xmf.h"

using bxfield::intText;
using bxfield::matches;
using bxfield::warnUnexpected;

BX_DEFINE_CLASSDESC(Bx_LocationSet, InputField);
BX_DEFINE_CLASSDESC(Bx_ViewLocationSet, Bx_LocationSet);

namespace {

using bxfield::fromArray;
using bxfield::toArray;

// The keyword buffer of the point prompt.
constexpr size_t kKeywordBytes = 120;

void copy3(const double* from, double* to) {
    for (int i = 0; i < 3; ++i)
        to[i] = from[i];
}

// Takes user coordinates, the form in which the prompts return a point, so callers convert world
// points first.
void setLastPoint(const double* userPoint) {
    resbuf rb{};
    rb.restype = KV_T_3DPOINT;
    for (int i = 0; i < 3; ++i)
        rb.resval.rpoint[i] = userPoint[i];
    kds_setvar("LASTPOINT", &rb);
}

// A temporary line in complement colour: drawn again, it is gone.
bool drawLine(const double* from, const double* to) {
    return kds_grdraw(from, to, -1, 0) == KV_NORM;
}

// "Expected at least 2 points, but got 1 point".
void warnTooFew(int minimum, int count) {
    // The sentence is put together from message pieces, and each number picks its own singular or
    // plural piece: minimum 2 and count 1 give the plural after the 2 and the singular after the
    // 1.
    Bx_Str text = Bx_Str(xmf_get_message(4, 50, nullptr));
    text += intText(minimum);
    text += minimum == 1 ? Bx_Str(xmf_get_message(4, 54, nullptr))
                         : Bx_Str(xmf_get_message(4, 55, nullptr));
    text += Bx_Str(xmf_get_message(4, 51, nullptr));
    text += intText(count);
    text += count == 1 ? Bx_Str(xmf_get_message(4, 54, nullptr))
                       : Bx_Str(xmf_get_message(4, 55, nullptr));
    Bx_Msg::warning(text);
}

// The cast is unchecked, so the list may hold nothing but Bx_Short items, and the index must be
// below its entry count.
short viewportAt(const Bx_List& viewports, int index) {
    return *static_cast<Bx_Short*>(viewports[index]);
}

// Each list destroys its own items, so the numbers are cloned rather than shared. The target is
// emptied first, which means both arguments must not be the same list; the assignment operator's
// self test ensures that.
void copyViewports(const Bx_List& from, Bx_List& to) {
    to.clearAndDestroy();
    Bx_CollIterator it(from);
    while (Bx_Collectable* item = it())
        to.insert(new Bx_Short(*static_cast<Bx_Short*>(item)));
}

} // namespace

// --- Construction ----------------------------------------------------------------------------

Bx_LocationSet::Bx_LocationSet(const Bx_Str& prompt, const Bx_Str& label, int minAmount,
                               int maxAmount)
    : InputField(prompt, label, Bx_Str("")), mMinAmount(minAmount), mMaxAmount(maxAmount) {
    // The three corrections build on each other and must keep this order. Limits of -2 and -5
    // first give a minimum of 0, then a maximum of 0, and the last step raises the maximum to 1.
    // The assertions test the arguments, since the members are about to change.
    if (mMinAmount < 0) {
        BX_ASSERT(minAmount >= 0);
        mMinAmount = 0;
    }
    if (mMaxAmount < mMinAmount) {
        BX_ASSERT(maxAmount >= minAmount);
        mMaxAmount = mMinAmount;
    }
    if (mMaxAmount < 1) {
        BX_ASSERT(maxAmount >= 1);
        mMaxAmount = 1;
    }
}

Bx_LocationSet::Bx_LocationSet(const Bx_LocationSet& other) : InputField(other) {
    copyFrom(other);
}

Bx_LocationSet& Bx_LocationSet::operator=(const Bx_LocationSet& other) {
    if (this != &other) {
        InputField::operator=(other);
        copyFrom(other);
    }
    return *this;
}

// Shared by the copy constructor and the assignment. The first location set is borrowed, so only
// its pointer is copied and both sets then refer to the same one; the prompt texts are owned and
// therefore cloned.
void Bx_LocationSet::copyFrom(const Bx_LocationSet& other) {
    mValue.copy(other.mValue);
    mMinAmount = other.mMinAmount;
    mMaxAmount = other.mMaxAmount;
    mDirectFirst = other.mDirectFirst;
    mRubberband = other.mRubberband;
    mpFirstLocationSet = other.mpFirstLocationSet;
    mpAutoPrompts = other.mpAutoPrompts
                        ? std::make_unique<Bx_StrBx_GdlistNonvirtual>(*other.mpAutoPrompts)
                        : nullptr;
    mStartPtFlag = other.mStartPtFlag;
    mRubberbandStartPt = other.mRubberbandStartPt;
    mUndoAsKeyword = other.mUndoAsKeyword;
    mStartLine = other.mStartLine;
    mStartPtInUse = other.mStartPtInUse;
    copyViewports(other.mViewports, mViewports);
    // The lines on the screen are erased by the set that drew them, once.
    mShownLines.clear();
}

Bx_LocationSet::~Bx_LocationSet() {
    // Frees the viewport records only. Lines still on the screen are the business of eraseLines.
    mViewports.clearAndDestroy();
}

// --- Value and settings ----------------------------------------------------------------------

KvGePoint3d Bx_LocationSet::firstValue() const {
    KvGePoint3d p;
    firstValue(p);
    return p;
}

// The assertion reports an empty set, but the result stays defined without it: the output gets the
// origin and the return value 0.
int Bx_LocationSet::firstValue(KvGePoint3d& out) const {
    const KvGePoint3d* first = mValue.first();
    BX_ASSERT(first);
    out = first ? *first : KvGePoint3d::kOrigin;
    return first ? 1 : 0;
}

int Bx_LocationSet::setValue(const KvGePoint3dBx_GdlistNonvirtual& points) {
    // With limits 2 and 4, lists of 2, 3 or 4 points pass, while 1 or 5 leave the old value
    // untouched and call no hook.
    const int n = points.entries();
    if (n < mMinAmount || n > mMaxAmount)
        return 0;
    mValue.copy(points); // keeps a list copied onto itself
    // The field is already marked as set, and holds the new points, when the hook runs.
    flagValueAsSet();
    valueSetCB();
    return 1;
}

// Drops the points without a limit check and without calling valueSetCB, so the set can be empty
// even when the minimum is above 0.
void Bx_LocationSet::emptyLocationSet() {
    mValue.clear();
}

// Keeps the minimum at or below the maximum by moving the other limit: with a maximum of 3, a new
// minimum of 5 makes both 5 and returns 2. Points already stored are not checked against the new
// limits.
int Bx_LocationSet::setMinAmount(int n) {
    mMinAmount = n;
    if (mMaxAmount < n) {
        mMaxAmount = n;
        return 2;
    }
    return 1;
}

// The mirror case: with a minimum of 4, a new maximum of 2 makes both 2 and returns 2.
int Bx_LocationSet::setMaxAmount(int n) {
    mMaxAmount = n;
    if (n < mMinAmount) {
        mMinAmount = n;
        return 2;
    }
    return 1;
}

void Bx_LocationSet::setRubberbandStartPt(const KvGePoint3d& point) {
    mRubberbandStartPt = point;
    // A separate flag is needed because every point, the origin included, is a valid start point.
    mStartPtFlag = 1;
}

int Bx_LocationSet::setAutoPrompts(const Bx_StrBx_GdlistNonvirtual& prompts) {
    // Checked against the maximum of this moment. If the maximum is raised afterwards, pointPrompt
    // finds no text for the extra points and shows just the colon.
    if (prompts.entries() < mMaxAmount) {
        BX_ASSERT(prompts.entries() >= mMaxAmount);
        return -2;
    }
    mpAutoPrompts = std::make_unique<Bx_StrBx_GdlistNonvirtual>(prompts);
    return 1;
}

// Erasing has to come first, because eraseSegments reads both the viewport records and the start
// line flag that are reset here. With the point list empty afterwards, a second call draws
// nothing.
void Bx_LocationSet::eraseLines() {
    if (!mShownLines.isEmpty())
        eraseSegments(mShownLines, mViewports, false);
    mShownLines.clear();
    mViewports.clearAndDestroy();
    mStartLine = 0;
}

void Bx_LocationSet::print() {}

int Bx_LocationSet::locationCB(const KvGePoint3d&) {
    return 1;
}

int Bx_LocationSet::verifyCB(const KvGePoint3d&) {
    return 1;
}

int Bx_LocationSet::undoLocationCB(const KvGePoint3d&, KvGePoint3dBx_GdlistNonvirtual&) {
    return UNDO_REMOVE_LAST;
}

// --- Lines -----------------------------------------------------------------------------------

void Bx_LocationSet::eraseSegments(const KvGePoint3dBx_GdlistNonvirtual& points,
                                   const Bx_List& viewports, bool lastOnly) {
    // For three points the loop covers segments 0, 1 and 2, or just segment 2 (second to third
    // point) with lastOnly. An empty list runs no pass in either mode, as -1 fails only through
    // the caller: removePoints and eraseLines do not call with an empty list.
    const int n = points.entries();
    // Segment k ends at point k: from the start point in use for the first point, else from the
    // point before. Only segments whose point has a recorded viewport were drawn by the set.
    for (int k = lastOnly ? n - 1 : 0; k < n; ++k) {
        if (k == 0 && !mStartLine)
            continue;
        if (k >= viewports.entries())
            break;
        // A line has to be drawn again in the viewport where it first appeared, so that viewport
        // is made current before the points are converted.
        const int viewport = viewportAt(viewports, k);
        Bx_Util::setCurrentViewport(viewport);
        double from[3], to[3], uFrom[3], uTo[3];
        toArray(k == 0 ? mStartPtInUse : *points.at(k - 1), from);
        toArray(*points.at(k), to);
        // The world points are converted to user coordinates afresh for the current viewport. The
        // chain stops at the first failure, because drawing in the wrong viewport would add a line
        // instead of removing one.
        const bool drawn = Bx_Util::currentViewport() == viewport && qo_wc2uc(from, uFrom, 0) &&
                           qo_wc2uc(to, uTo, 0) && drawLine(uFrom, uTo);
        if (!drawn)
            Bx_Msg::message(Bx_Str(xmf_get_message(4, 159, nullptr)));
        // Once drawn again the start line is gone; clearing the flag keeps a later pass from
        // bringing it back.
        if (k == 0)
            mStartLine = 0;
    }
}

// Lines go before points, since eraseSegments needs the end points and viewports that are removed
// afterwards. REMOVE_NONE erases the lines and leaves both lists as they are, so the caller must
// clear the viewports before anything erases again.
int Bx_LocationSet::removePoints(KvGePoint3dBx_GdlistNonvirtual& points, Bx_List& viewports,
                                 RemoveFlag flag) {
    if (points.isEmpty())
        return 1;
    if (mRubberband == KEEP_LINES || mRubberband == TEMPORARY_LINES)
        eraseSegments(points, viewports, flag == REMOVE_LAST);
    if (flag == REMOVE_LAST) {
        // Read before the tail is detached, as the count has changed after that.
        const bool wasOnly = points.entries() == 1;
        delete points.detachTail();
        // The viewport list loses its last entry together with the point list, so index k keeps
        // meaning the same point in both.
        if (viewports.entries() > 0)
            viewports.removeAndDestroy(viewports[viewports.entries() - 1]);
        if (wasOnly) {
            // The first point is gone, and its start line with it.
            mStartLine = 0;
            Bx_Msg::message(Bx_Str(xmf_get_message(4, 169, nullptr)));
        }
    } else if (flag == REMOVE_ALL) {
        points.clear();
        viewports.clearAndDestroy();
        mStartLine = 0;
    }
    return 1;
}

// --- Prompts ---------------------------------------------------------------------------------

Bx_Str Bx_LocationSet::pointPrompt(int count) const {
    // The count of points collected so far is also the index of the next text: with none
    // collected, text 0 is shown.
    Bx_Str text;
    if (mpAutoPrompts) {
        if (count < mpAutoPrompts->entries())
            text = *mpAutoPrompts->at(count);
    } else {
        text = prompt();
    }
    text += ": ";
    return text;
}

// Each pass of the loop gets one answer, from the stored first point or from the host, and handles
// it by its result code. Points gather in a local list, so the old value survives a cancel, a step
// back or a step forward. All exits from the loop meet at the end, where the value is stored and
// the lines are kept or erased.
int Bx_LocationSet::commandLinePrompt(int fwdAllowed) {
    KvGePoint3dBx_GdlistNonvirtual collected;
    int count = 0;
    int result = BX_FIELD_DONE;
    bool store = true;
    double previous[3] = {0, 0, 0}; // user coordinates

    // Lines left by the last prompt would stay on the screen for good once the record goes.
    eraseLines();

    Bx_Str baseKeywords;
    // The base keywords are the same for the whole prompt; the undo keyword is added per pass,
    // because it depends on whether a point exists.
    commandKeywords(&baseKeywords, Bx_StrBx_GdlistNonvirtual());
    const Bx_Str undoLabel = Bx_Str(xmf_get_message(4, 168, nullptr));
    const Bx_Str undoKey = Bx_Util::GetCompareLabel(undoLabel);
    const Bx_Str backKey = Bx_Util::GetCompareLabel("<<");
    const Bx_Str forwardKey = Bx_Util::GetCompareLabel(">>");
    const Bx_Str advancedKey = Bx_Util::GetCompareLabel("??");
    const bool linesStyle = mRubberband == KEEP_LINES || mRubberband == TEMPORARY_LINES;

    hook(1);
    for (;;) {
        kds_graphscr();
        updateSidebar();
        const Bx_Str ask = pointPrompt(count);
        const int interactive = Bx_Command::interactive();
        int rc = KV_NONE;
        // Starts from the previous point, in user coordinates like all answers, and is overwritten
        // by the point that is picked.
        double answer[3] = {previous[0], previous[1], previous[2]};
        // The line drawn for this answer (user coordinates), to erase it when it is refused.
        bool lineDrawn = false;
        double lineFrom[3] = {0, 0, 0};

        // Follows an empty answer at the owner's prompt: no points are required and none is
        // stored, so the prompt ends as done without asking and without setting a value.
        if (mDirectFirst && mMinAmount == 0 && mValue.isEmpty()) {
            mDirectFirst = 0;
            store = false;
            result = BX_FIELD_DONE;
            break;
        }
        // The stored point counts as a normal answer and goes through the same conversion and
        // verifyCB below. The flag is cleared first, so if the point is refused the next pass asks
        // the user instead of taking it again. No line is drawn for it.
        if (mDirectFirst && !mValue.isEmpty()) {
            mDirectFirst = 0;
            rc = KV_NORM;
            toArray(*mValue.first(), answer);
        } else {
            // With nothing to take, the first point is asked after all.
            mDirectFirst = 0;
            Bx_Str keywords = baseKeywords;
            if (mUndoAsKeyword && count > 0)
                Bx_Util::AddKeywordToKeywordList(keywords, undoLabel);
            qo_initget(0, keywords.data());

            // An empty first location set gives no base point.
            const bool fromFirstSet = mpFirstLocationSet && !mpFirstLocationSet->value().isEmpty();
            // A first location set, even an empty one, leads past this branch. Without one, a LISP
            // call or the NO_RUBBERBAND style asks for every point without a base.
            if ((!interactive || mRubberband == NO_RUBBERBAND) && !mpFirstLocationSet) {
                rc = qo_getpoint(nullptr, ask.data(), answer);
            } else if (count == 0) {
                if (fromFirstSet || mStartPtFlag) {
                    // Points of the first location set win over the start point set by the caller.
                    // The choice is remembered in world coordinates, because eraseSegments needs
                    // it later to find the other end of the start line.
                    mStartPtInUse =
                        fromFirstSet ? mpFirstLocationSet->firstValue() : mRubberbandStartPt;
                    double world[3], base[3];
                    toArray(mStartPtInUse, world);
                    const bool haveBase = qo_wc2uc(world, base, 0) != 0;
                    rc = qo_getpoint(haveBase ? base : nullptr, ask.data(), answer);
                    // No line from a start point that has no place on the screen.
                    if (rc == KV_NORM && haveBase && linesStyle) {
                        if (!drawLine(base, answer)) {
                            Bx_Msg::warning(Bx_Str(xmf_get_message(4, 151, nullptr)));
                            // Nothing has been recorded yet, so the same point is simply asked for
                            // again.
                            continue;
                        }
                        mStartLine = 1;
                        lineDrawn = true;
                        copy3(base, lineFrom);
                    }
                } else {
                    rc = qo_getpoint(nullptr, ask.data(), answer);
                }
            } else if (mRubberband == RUBBER_BOX && interactive) {
                // The drag prompt reads no LISP arguments: from LISP the box is a rubber line.
                Bx_RubberBandBox box(Bx_DragControl::POINT_FEEDBACK_MODE);
                box.setPrompt(ask);
                box.setOrigin(previous);
                rc = box.invoke();
                if (rc == KV_NORM)
                    box.prevPoint(answer);
            } else {
                rc = qo_getpoint(previous, ask.data(), answer);
                if (rc == KV_NORM && linesStyle) {
                    if (!drawLine(previous, answer)) {
                        Bx_Msg::warning(Bx_Str(xmf_get_message(4, 151, nullptr)));
                        continue;
                    }
                    lineDrawn = true;
                    copy3(previous, lineFrom);
                }
            }
        }

        if (bxfield::cancelOrError(rc)) {
            result = BX_FIELD_CANCELLED;
            break;
        }
        // Enter without a point. With a minimum of 2: one point collected gives the warning and,
        // interactively, another try; two end the prompt normally; none at all cancels. With a
        // minimum of 0, Enter at once ends normally and an empty list is stored.
        if (rc == KV_NONE) {
            if (count > 0 && count < mMinAmount) {
                warnTooFew(mMinAmount, count);
                if (interactive)
                    continue;
                Bx_Msg::error(Bx_Str(xmf_get_message(4, 4, nullptr)));
                result = BX_FIELD_CANCELLED;
                break;
            }
            if (count > 0 || mMinAmount == 0)
                break;
            if (!interactive)
                Bx_Msg::error(Bx_Str(xmf_get_message(4, 46, nullptr)));
            result = BX_FIELD_CANCELLED;
            break;
        }
        if (rc == KV_KWORD) {
            char typed[kKeywordBytes] = "";
            qo_getinput(typed, sizeof typed);
            Bx_Str keyword;
            keyword.setFromUserInput(typed);
            // Going back discards the points before the backup runs. If the prompt is to go on
            // afterwards, it starts again at the first point.
            if (matches(keyword, backKey)) {
                // Every line of the points goes with them.
                removePoints(collected, mViewports, REMOVE_ALL);
                collected.clear();
                mViewports.clearAndDestroy();
                previous[0] = previous[1] = previous[2] = 0.0;
                count = 0;
                if (bxfield::endsAfterBackup(backup(), result)) {
                    store = false;
                    break;
                }
                continue;
            }
            if (matches(keyword, forwardKey)) {
                if (bxfield::endsOnForward(fwdAllowed, childCalled(), result)) {
                    // Going forward skips the store, so points collected so far do not reach the
                    // value; their lines are erased after the loop.
                    store = false;
                    break;
                }
                continue;
            }
            if (matches(keyword, advancedKey)) {
                if (command()) {
                    // Any result but a cancel returns to the point prompt with the collected
                    // points intact.
                    result = command()->getAdvancedUserInput();
                    if (result == BX_FIELD_CANCELLED)
                        break;
                    continue;
                }
                BX_ASSERT(command());
                if (interactive)
                    continue;
                Bx_Msg::error(Bx_Str(xmf_get_message(4, 4, nullptr)));
                result = BX_FIELD_CANCELLED;
                break;
            }
            if (matches(keyword, undoKey)) {
                if (count <= 0) {
                    BX_ASSERT(count > 0);
                    continue;
                }
                // The first argument refers to the last item inside the list passed as the second,
                // so an override that removes that item must not use the first argument
                // afterwards.
                const int r = undoLocationCB(*collected.peekAtTail(), collected);
                if (r == UNDO_CANCEL) {
                    result = BX_FIELD_CANCELLED;
                    break;
                }
                if (r == UNDO_REMOVE_LAST) {
                    removePoints(collected, mViewports, REMOVE_LAST);
                    --count;
                } else if (r == UNDO_LIST_CHANGED) {
                    // The hook edited the list itself, so the count is read from it anew. There
                    // must be room for another point: with a maximum of 3, a list that still holds
                    // 3 cancels the prompt.
                    count = collected.entries();
                    if (count >= mMaxAmount) {
                        BX_ASSERT(count < mMaxAmount);
                        result = BX_FIELD_CANCELLED;
                        break;
                    }
                } else {
                    continue;
                }
                // The rubber line and LASTPOINT move back to the point that is now last. The list
                // holds world points, while both of these need user coordinates; if the conversion
                // fails, the world numbers are used as they are.
                if (count > 0) {
                    double world[3];
                    toArray(*collected.peekAtTail(), world);
                    if (!qo_wc2uc(world, previous, 0))
                        copy3(world, previous);
                    setLastPoint(previous);
                }
                continue;
            }
            if (interactive) {
                BX_ASSERT(0);
                continue;
            }
            Bx_Msg::error(Bx_Str(xmf_get_message(4, 4, nullptr)));
            result = BX_FIELD_CANCELLED;
            break;
        }
        // Interactively an unknown code is reported and the point asked again. A LISP call has its
        // arguments fixed, so it ends with an error.
        if (rc != KV_NORM) {
            if (interactive) {
                warnUnexpected(rc);
                BX_ASSERT(0);
                continue;
            }
            Bx_Msg::error(Bx_Str(xmf_get_message(4, 4, nullptr)));
            result = BX_FIELD_CANCELLED;
            break;
        }

        double world[3];
        // From here on the point is needed in world coordinates for the hooks and the value. If
        // the conversion fails, the user is warned and the numbers are taken unchanged.
        if (!qo_uc2wc(answer, world, 0)) {
            Bx_Msg::warning(Bx_Str(xmf_get_message(4, 41, nullptr)));
            BX_ASSERT(0);
            copy3(answer, world);
        }
        const KvGePoint3d p = fromArray(world);
        if (!verifyCB(p)) {
            // No line stays for a refused point, the start line of a first point included.
            if (lineDrawn) {
                if (!drawLine(lineFrom, answer))
                    Bx_Msg::message(Bx_Str(xmf_get_message(4, 159, nullptr)));
                if (count == 0)
                    mStartLine = 0;
            }
            continue;
        }
        // The point is accepted. The next base and LASTPOINT take the user coordinates, the list
        // the world coordinates.
        copy3(answer, previous);
        setLastPoint(previous);
        collected.append(p);
        ++count;
        // Recorded right after the point, to keep both lists parallel, and before locationCB, so
        // that a cancel from the hook still finds the viewport it needs to erase this point's
        // line.
        mViewports.insert(new Bx_Short(static_cast<short>(Bx_Util::currentViewport())));
        // The hook's return value becomes the result of the whole prompt unless a later step
        // replaces it. A cancel ends the loop and drops the points already collected.
        result = locationCB(p);
        if (result == BX_FIELD_CANCELLED)
            break;
        Bx_Util::crlf();
        if (count >= mMaxAmount)
            break;
    }
    // Matches the hook(1) before the loop; all ways out are breaks, so it is reached each time.
    hook(0);

    bool keepLines = false;
    if (store && result != BX_FIELD_CANCELLED) {
        // The limits are checked once more by setValue, and only a stored value triggers the user
        // callback or lets KEEP_LINES leave its lines.
        if (setValue(collected)) {
            valueSetByUserCB();
            keepLines = mRubberband == KEEP_LINES;
        }
    }
    if (keepLines) {
        // The viewport records and the start line flag are left alone in this case, as eraseLines
        // needs them together with these points.
        mShownLines.copy(collected);
    } else {
        // Lines of points that are not kept, or of a prompt whose lines go at its end.
        removePoints(collected, mViewports, REMOVE_NONE);
        mViewports.clearAndDestroy();
        mStartLine = 0;
    }
    return result;
}

// Runs at the owner's prompt, where one answer may be a keyword, a point or Enter. A keyword is
// handed back in chosen as typed; a point or an accepted Enter selects this field by its own label
// and sets mDirectFirst for the prompt that follows. The result starts as cancelled, so the
// branches that only report an error need not set it.
int Bx_LocationSet::keyWordPrompt(Bx_Str keywords, Bx_Str ownerPrompt, Bx_Str& chosen) {
    hook(1);
    Bx_Str ask = ownerPrompt;
    ask += ": ";
    kds_graphscr();
    qo_initget(0, keywords.data());
    double answer[3] = {0, 0, 0};
    const int rc = qo_getpoint(nullptr, ask.data(), answer);
    int result = BX_FIELD_CANCELLED;
    if (rc == KV_NONE) {
        // With a minimum above 0, Enter selects nothing and the result stays cancelled.
        if (mMinAmount == 0) {
            mDirectFirst = 1;
            result = directEnabled() ? 5 : BX_FIELD_DONE;
            chosen = kwdLabel();
            Bx_Util::crlf();
        }
    } else if (rc == KV_NORM) {
        mDirectFirst = 1;
        // Old points must go first, since commandLinePrompt takes the first point of the value as
        // the answer.
        emptyLocationSet();
        // Kept in user coordinates: the next prompt takes it as its first answer.
        mValue.append(fromArray(answer));
        chosen = kwdLabel();
        Bx_Util::crlf();
        result = BX_FIELD_DONE;
    } else if (rc == KV_KWORD) {
        char typed[QO_MAX_KWORD + 1] = "";
        qo_getinput(typed, sizeof typed);
        chosen.setFromUserInput(typed);
        result = BX_FIELD_DONE;
    } else if (rc == KV_CANCEL) {
        Bx_Msg::message(Bx_Str(xmf_get_message(4, 45, nullptr)));
    } else if (rc == KV_ERROR) {
        Bx_Msg::error(Bx_Str(xmf_get_message(4, 3, nullptr)));
    } else if (Bx_Command::interactive()) {
        Bx_Str text = Bx_Str(xmf_get_message(4, 21, nullptr));
        text += " ";
        text += intText(rc);
        Bx_Msg::error(text);
    } else {
        Bx_Msg::error(Bx_Str(xmf_get_message(4, 4, nullptr)));
    }
    hook(0);
    return result;
}

// --- The view point set ----------------------------------------------------------------------

Bx_ViewLocationSet::Bx_ViewLocationSet(const Bx_Str& prompt, const Bx_Str& label, int minAmount,
                                       int maxAmount)
    : Bx_LocationSet(prompt, label, minAmount, maxAmount) {}

Bx_ViewLocationSet::~Bx_ViewLocationSet() = default;

void Bx_ViewLocationSet::valueSetByUserCB() {
    resbuf rb{};
    // Both point types are accepted; with any other type, or a failed call, the direction recorded
    // before is kept.
    if (kds_getvar("VIEWDIR", &rb) == KV_NORM &&
        (rb.restype == KV_T_3DPOINT || rb.restype == KV_T_POINT))
        mViewDirection =
            KvGeVector3d(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
    resbuf display{}, world{};
    display.restype = KV_T_SHORT;
    display.resval.rint = 2;
    world.restype = KV_T_SHORT;
    world.resval.rint = 0;
    const double xAxis[3] = {1, 0, 0};
    const double yAxis[3] = {0, 1, 0};
    double out[3];
    // Turns the display's unit x axis into world coordinates, and the y axis below likewise. Each
    // is stored only if its own call succeeds, so one failure does not affect the other.
    if (kds_trans(xAxis, &display, &world, 1, out) == KV_NORM)
        mXDirection = fromArray(out);
    if (kds_trans(yAxis, &display, &world, 1, out) == KV_NORM)
        mYDirection = fromArray(out);
}
