/*
 * Shows custom mouse cursors over the host's drawing view and puts the saved cursor back
 * afterwards. Every object enters a shared array on construction and leaves it on destruction; the
 * first one in saves the current cursor and registers a window-message watch, and the last one out
 * removes the watch and restores that cursor. The watch passes messages to the object at
 * mCurrCursorIdx, which reapplies its cursor while the mouse is over the view. Copied objects
 * share a cursor handle, so release() destroys a handle only when no object in the array holds it.
 */
#include "bx_cursor.h"

#include "kds.h"
#include "kved.h"

KvDbVoidPtrArray Bx_Cursor::mCurrentCursorObjs(0, 8);
int Bx_Cursor::mCurrCursorIdx = -1;
HCURSOR Bx_Cursor::mSystemCursor = nullptr;

namespace {

// Whether the custom cursor was last applied outside a transparent command.
int gAppliedOutsideTransparent = 0;

// Gives 0 when the variable cannot be read or is not a short, so a failed CMDACTIVE read counts as
// no transparent command.
int shortVar(const char* name) {
    resbuf rb{};
    if (kds_getvar(name, &rb) != KV_NORM || rb.restype != KV_T_SHORT)
        return 0;
    return rb.resval.rint;
}

} // namespace

Bx_Cursor::Bx_Cursor() {
    hook(1);
}

Bx_Cursor::Bx_Cursor(const char* file, int currViewOnly)
    : mFile(file ? file : ""), mCurrViewOnly(currViewOnly) {
    hook(1);
}

Bx_Cursor::Bx_Cursor(const Bx_Cursor& other)
    : mCursor(other.mCursor), mFile(other.mFile), mShown(other.mShown),
      mCurrViewOnly(other.mCurrViewOnly) {
    // The copy shares the handle, so it has to be in the array for release() to see that the
    // handle is still in use.
    hook(1);
}

Bx_Cursor::~Bx_Cursor() {
    // Unhooking comes first: release() spares a handle that is the current cursor or is held by a
    // listed object, and this object would still be listed.
    hook(0);
    release(mCursor);
}

Bx_Cursor& Bx_Cursor::operator=(const Bx_Cursor& other) {
    if (this == &other)
        return *this;
    HCURSOR old = mCursor;
    mCursor = other.mCursor;
    mFile = other.mFile;
    mShown = other.mShown;
    mCurrViewOnly = other.mCurrViewOnly;
    // Runs after mCursor has changed, so that the search in release() does not find the old handle
    // in this object.
    if (old != mCursor)
        release(old);
    return *this;
}

void Bx_Cursor::set(const char* file) {
    HCURSOR old = mCursor;
    mFile = file ? file : "";
    mCursor = nullptr;
    if (mShown) {
        // Cleared because show() returns at once for a shown object. The old handle is released
        // last, when another cursor has taken its place.
        mShown = 0;
        if (!show())
            handOver();
    }
    release(old);
}

int Bx_Cursor::show() {
    if (mShown)
        return 1;
    if (!mCursor && !mFile.empty()) {
        char path[KDS_MAX_PATH];
        const char* name = kds_findfile(mFile.c_str(), path) == KV_NORM ? path : mFile.c_str();
        mCursor = LoadCursorFromFileA(name);
    }
    if (!mCursor)
        return 0;
    shutCursorAndIconOff(1, 0);
    SetCursor(mCursor);
    mShown = 1;
    mCurrCursorIdx = index();
    return 1;
}

void Bx_Cursor::hide() {
    if (!mShown)
        return;
    mShown = 0;
    handOver();
}

int Bx_Cursor::index() const {
    int i;
    return mCurrentCursorObjs.find(const_cast<Bx_Cursor*>(this), i) ? i : -1;
}

void Bx_Cursor::handOver() {
    // The first shown object in array order takes over, not the one shown most recently: with A, B
    // and C shown in that order, hiding C brings back A's cursor.
    for (int i = 0; i < mCurrentCursorObjs.length(); ++i) {
        auto* c = static_cast<Bx_Cursor*>(mCurrentCursorObjs[i]);
        if (c && c->mShown) {
            SetCursor(c->mCursor);
            mCurrCursorIdx = i;
            return;
        }
    }
    if (mCurrentCursorObjs.isEmpty())
        return;
    SetCursor(mSystemCursor);
    shutCursorAndIconOff(0, 0);
    mCurrCursorIdx = -1;
}

void Bx_Cursor::release(HCURSOR cursor) {
    if (!cursor || cursor == mSystemCursor || cursor == GetCursor())
        return;
    for (int i = 0; i < mCurrentCursorObjs.length(); ++i) {
        auto* c = static_cast<Bx_Cursor*>(mCurrentCursorObjs[i]);
        if (c && c->mCursor == cursor)
            return;
    }
    DestroyCursor(cursor);
}

void Bx_Cursor::hook(int on) {
    int i = index();
    if (on) {
        if (i >= 0)
            return;
        if (mCurrentCursorObjs.isEmpty()) {
            kvedRegisterWatchWinMsg(watchMessage);
            mSystemCursor = GetCursor();
        }
        mCurrentCursorObjs.append(this);
        return;
    }
    if (i < 0)
        return;
    mCurrentCursorObjs.removeAt(i);
    if (mCurrentCursorObjs.isEmpty()) {
        kvedRemoveWatchWinMsg(watchMessage);
        SetCursor(mSystemCursor);
        shutCursorAndIconOff(0, 0);
        mCurrCursorIdx = -1;
        return;
    }
    handOver();
}

void Bx_Cursor::watchMessage(const MSG* msg) {
    if (mCurrCursorIdx < 0 || mCurrCursorIdx >= mCurrentCursorObjs.length())
        return;
    if (auto* c = static_cast<Bx_Cursor*>(mCurrentCursorObjs[mCurrCursorIdx]))
        c->onMessage(msg);
}

void Bx_Cursor::onMessage(const MSG*) {
    POINT pt;
    HWND view = kvedGetKorvDwgView();
    if (!GetCursorPos(&pt) || !view || WindowFromPoint(pt) != view)
        return;
    if (shortVar("CMDACTIVE") == 3) {
        // A transparent command: the host's own cursor comes back; moving the mouse makes the
        // host draw it.
        if (gAppliedOutsideTransparent && GetCursor() == mCursor) {
            SetCursor(nullptr);
            shutCursorAndIconOff(0, 0);
            SetCursorPos(pt.x + 1, pt.y);
        }
        // Cleared so that the pointer is nudged at most once per transparent command; the move
        // itself can bring further messages here.
        gAppliedOutsideTransparent = 0;
        return;
    }
    gAppliedOutsideTransparent = 1;
    if (!mCurrViewOnly && !GetCursor()) {
        SetCursor(mCursor);
        return;
    }
    int current = shortVar("CVPORT");
    POINT client = pt;
    ScreenToClient(view, &client);
    if (kvedGetWinNum(client.x, client.y) == current) {
        SetCursor(mCursor);
        shutCursorAndIconOff(1, 0);
    } else {
        shutCursorAndIconOff(0, 0);
    }
}
