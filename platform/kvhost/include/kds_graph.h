// Temporary vectors drawn over the drawing in the current viewport (CVPORT). Colour -1
// complements what it crosses, so the same vector drawn twice in -1 is gone; colour 0 draws in
// the background colour and so erases; other colours draw the vector in that colour.
#pragma once

struct resbuf;

int kds_grdraw(const double* from, const double* to, int colour, int highlight);
// A vector list: a colour (KV_T_SHORT) first, then pairs of points (KV_T_POINT or KV_T_3DPOINT),
// each pair one vector drawn as kds_grdraw draws it; a colour item sets the colour of the vectors
// after it. KV_ERROR, nothing drawn, for a null list, one that does not start with a colour, a
// point without its partner or an item of another type.
int kds_grvecs(const resbuf* vlist);
