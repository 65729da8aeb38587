// Editor calls on the drawing: entity names and data lists, nested picks, coordinate systems,
// viewports and the screen; and the host's abort.
#pragma once

#include "kds.h"

// Entity names step through the current drawing: model space, then paper space, each entity
// followed by its vertices and end marker when it has them. A null or zero name gives the first
// entity. KV_ERROR at the end or for a name that names no entity.
int kds_entnext(const kds_name name, kds_name result);
// The last entity made in model or paper space that is not erased; KV_ERROR when there is none.
int kds_entlast(kds_name result);
// The entity's data list: (-1 name) (0 type) (330 owner) (5 handle) [(67 . 1) in paper space]
// (8 layer) [(6 linetype) unless by layer] [(62 colour) unless by layer] [(48 scale) unless 1]
// [(60 . 1) when invisible], then the entity's own items (points 10/11, radius 40, angles 50/51
// in radians, flags 70, normal 210; a vertex's owner and the end marker's polyline as -2 too).
// Null for an unknown, erased or open-for-write entity. The caller frees it with kds_relrb.
resbuf* kds_entget(const kds_name name);
// The same, followed by the extended data of the applications the list names (KV_T_STR items,
// each a name or a wild-card pattern as kds_wcmatch reads it, compared in upper case): (-3), then
// each matching application's (1001 . name) and items, in the order the object keeps them. No
// (-3) item when no application matches. Null as kds_entget, and for an item that is no text.
resbuf* kds_entgetx(const kds_name name, const resbuf* apps);
// Registers an application name in the current drawing, so objects may carry extended data of
// it. KV_NORM; KV_ERROR for a null or empty name, one already registered (in any letter case) or
// no drawing.
int kds_regapp(const char* appname);
// Makes an entity from a data list in the current space (the type is group 0, or KV_T_DXF0 as
// the list builder writes it, among the first two items): POINT (10), LINE (10, 11), CIRCLE (10,
// 40), ARC (10, 40, 50, 51), RAY and XLINE (10, 11 the direction); optional 8 (a missing layer is
// made), 6, 62, 60, 210 (points of circles and arcs are in the system of the normal). KV_REJECT
// for a list with wrong or missing values, KV_ERROR for another entity type.
int kds_entmake(const resbuf* data);
// Erases an entity, or brings an erased one back. KV_ERROR for vertices and end markers, unknown
// names and entities that are open.
int kds_entdel(const kds_name name);

// A pick of a possibly nested entity, answered from the script (korvsim::Answer::pick). Gives
// the entity, the pick point (user coordinates), the transform from the entity's block to world
// as four rows (the images of the x, y and z axes, then the origin) and, when the entity lies in
// block references, their names innermost first (a chain the caller frees; null otherwise).
// KV_CANCEL, or KV_ERROR with ERRNO 7 when nothing was picked and 52 for an empty answer.
int kds_nentsel(const char* prompt, kds_name name, kds_point point, kds_point xform[4],
                resbuf** containers);

// Converts a point or, with disp non-zero, a displacement between coordinate systems, each given
// as a result buffer: KV_T_SHORT 0 world, 1 user (UCSORG, UCSXDIR, UCSYDIR), 2 display (the
// current viewport's view: z axis VIEWDIR, x and y by the arbitrary-axis rule, origin the world
// origin); KV_T_3DPOINT an entity system by its normal; KV_T_ENAME an entity's own system (world
// for entities whose points are world points). KV_ERROR for any other code, a zero normal, or an
// unknown entity.
int kds_trans(const double* pt, const resbuf* from, const resbuf* to, int disp, double* result);

// The viewports: per viewport (KV_T_SHORT number) (KV_T_POINT lower left) (KV_T_POINT upper
// right), the current one (CVPORT) first. The caller frees the chain.
int kds_vports(resbuf** list);

// The screen switches and redraws are recorded (korvsim::displayEvents).
int kds_textpage();
int kds_textscr();
int kds_graphscr();
// Mode 1 redraw, 2 undraw, 3 highlight, 4 unhighlight; a null name redraws the viewport.
// KV_ERROR for an unknown entity or mode.
int kds_redraw(const kds_name name, int mode);

// Ends the host process: the message goes to the command line and to standard error, then the
// process aborts. Does not return.
[[noreturn]] void kds_abort(const char* message);
