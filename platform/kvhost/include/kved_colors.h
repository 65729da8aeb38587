// The host's colours: the RGB values of its palette, the colours of its own windows, and its
// colour dialog (the LISP function "korv_colordlg", called through kds_invoke).
#pragma once

#include "kvwin32.h"

// The colours the host paints its windows with, as 0x00BBGGRR values.
struct KvColorSettings {
    DWORD modelBackground;
    DWORD layoutBackground;
    DWORD modelCrosshair;
    DWORD layoutCrosshair;
    DWORD commandLineText;
    DWORD commandLineBackground;
};

// 1 with the current settings; 0 (settings untouched) for null or when the host cannot give
// them.
int kvedGetCurrentColors(KvColorSettings* settings);

// The RGB value (0x00BBGGRR) of a host colour 0 to 255 (0, by block, is black); black for any
// other number.
DWORD kvdbGetRGB(int colorIndex);
