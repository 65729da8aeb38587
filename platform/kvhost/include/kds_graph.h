// Temporary vectors drawn over the drawing in the current viewport (CVPORT). Colour -1
// complements what it crosses, so the same vector drawn twice in -1 is gone; colour 0 draws in
// the background colour and so erases; other colours draw the vector in that colour.
#pragma once

int kds_grdraw(const double* from, const double* to, int colour, int highlight);
