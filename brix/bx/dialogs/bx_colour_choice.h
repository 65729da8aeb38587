// Host colours for the dialogs: a colour index with the host's colour dialog and the colour
// names. Host colours are 0 (by block), 1 to 255 (the host's palette) and 256 (by layer).
#pragma once

#include "bx_string.h"

class Bx_ColorDlg {
public:
    // No colour given: the current colour (CECOLOR).
    Bx_ColorDlg();
    explicit Bx_ColorDlg(int index);
    explicit Bx_ColorDlg(const Bx_Str& name);

    int colorIndex() const { return mIndex; }
    // Asks the host's colour dialog, opened at the current index: 1 when the user chose a colour
    // (the index is then the choice), 0 otherwise (the index unchanged).
    int DoModal();
    // The colour's name (BYBLOCK, RED to WHITE, BYLAYER, in the user's language) or its number.
    Bx_Str colorStr() const;
    // An index 0 to 256 is kept (1); any other stores the current colour, the host's CECOLOR
    // (0).
    int setDefColor(int index);
    int setDefColor(const Bx_Str& name);

    static int isValidColor(int index);
    static int isValidColor(const Bx_Str& name);
    // The index a colour name or number gives: a colour name in the user's language or in
    // English, in any letter case, or a number 1 to 256; -1 for anything else ("0" included:
    // colour 0 is reached by name only).
    static int strToColorIdx(const Bx_Str& name);

private:
    int mIndex = -1;
};
