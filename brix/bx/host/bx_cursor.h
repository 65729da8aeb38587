// A mouse cursor loaded from a cursor file that takes the place of the host's crosshair while
// the mouse is over the drawing view (or only over the current viewport). Every object is in a
// process-wide table from construction to destruction; the one shown last is in charge, and a
// window-message watch keeps the cursor right as the mouse moves while the table is not empty.
#pragma once

#include "kvarray.h"
#include "kvwin32.h"

#include <string>

class Bx_Cursor {
public:
    // No file; current viewport only.
    Bx_Cursor();
    // The file name is copied; null means none.
    Bx_Cursor(const char* file, int currViewOnly);
    // A copy takes the four fields and is registered on its own.
    Bx_Cursor(const Bx_Cursor& other);
    ~Bx_Cursor();
    // Copies the four fields; the registration stays.
    Bx_Cursor& operator=(const Bx_Cursor& other);

    // A new file (copied): the loaded cursor is dropped; a shown cursor is shown again with the
    // new file at once and hands over as hide does when that cannot be loaded.
    void set(const char* file);
    // 1 when the cursor is (now) on, 0 when none could be loaded (nothing changes then).
    int show();
    // Turns this cursor off and hands over to the first other shown cursor, or the system
    // cursor and the host's crosshair.
    void hide();
    void setCurrViewOnly(int currViewOnly) { mCurrViewOnly = currViewOnly; }
    int isCurrViewOnly() const { return mCurrViewOnly; }

private:
    friend struct Bx_CursorProbe;
    void hook(int on);
    static void watchMessage(const MSG* msg);
    void onMessage(const MSG* msg);
    // This object's index in the table, -1 when it is not there.
    int index() const;
    // The first shown object takes charge; without one, the system cursor and the crosshair
    // come back.
    static void handOver();
    // Destroys a cursor handle that nothing holds any more.
    static void release(HCURSOR cursor);

    HCURSOR mCursor = nullptr;
    std::string mFile;
    int mShown = 0;
    int mCurrViewOnly = 1;

    static KvDbVoidPtrArray mCurrentCursorObjs;
    static int mCurrCursorIdx;
    static HCURSOR mSystemCursor;
};
