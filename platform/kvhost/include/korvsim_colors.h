// Control of the stand-in host's colours and of its colour dialog (answered by "^K" script
// lines, see korvsim::Answer::fromLine), for tests. Not part of the
// host's own interface.
#pragma once

#include "kved_colors.h"

#include <string>
#include <vector>

namespace korvsim {

// The settings kvedGetCurrentColors gives (reset: a black model background, a white layout
// background), and whether it gives them at all.
void setCurrentColors(const KvColorSettings& settings);
void setCurrentColorsAvailable(bool available);

// A showing of the colour dialog (kds_invoke of "korv_colordlg"): the colour it opened with,
// what kds_invoke gave and the colour chosen (-1 when cancelled or failed).
struct ColourDialogRecord {
    int initial = 0;
    int status = 0;
    int chosen = -1;
};
const std::vector<ColourDialogRecord>& colourDialogs();

namespace detail {
void resetColours();
} // namespace detail

} // namespace korvsim
