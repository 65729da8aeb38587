// Host unit conversions of the editor: numbers and angles to text and back.
//
// Linear units (unit -1 means LUNITS, precision -1 means LUPREC):
//   1 scientific  "1.2500E+01"
//   2 decimal     "12.5000"
// Angle units (unit -1 means AUNITS, precision -1 means AUPREC); angles are radians, shown
// counterclockwise from east:
//   0 decimal degrees   "45.0000"
//   1 degrees/min/sec   precision 0 "45d", 1-2 "45d30'", 3-4 "45d30'15\"", 5-8 seconds with
//                       decimals "45d30'15.25\""
//   2 grads             "50.0000g"
//   3 radians           "0.7854r"
//   4 surveyor's units  "N 45d0'0\" E" style: bearing from north or south toward east or west,
//                       "N", "S", "E", "W" for the axes; minutes and seconds by precision as for 1
// Texts are rounded to the shown precision before they are split into degrees, minutes and
// seconds, so no part ever reads 60. Texts are written into a caller's buffer of at least
// KDS_MAX_NUMBER bytes and cut to it.
#pragma once

#define KDS_MAX_NUMBER 64

int kds_rtos(double value, int unit, int precision, char* out);
// Reads a linear value (decimal or scientific); KV_NORM or KV_ERROR.
int kds_distof(const char* text, int unit, double* out);
int kds_angtos(double radians, int unit, int precision, char* out);
// Reads an angle in the given unit's text form (the unit letters may be left out for units 0,
// 2 and 3); KV_NORM or KV_ERROR.
int kds_angtof(const char* text, int unit, double* out);
