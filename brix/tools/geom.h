// Flat geometry functions of the toolkit: 3-D vectors, 4 x 3 and 4 x 4 transforms, conversions
// between the world, user, entity and display coordinate systems, circular arcs and bulges,
// planarity, polyline segments, the coordinate system of a picked entity, guarded inverse
// trigonometry and a few text helpers. Points and vectors are arrays of three doubles; results
// go through a destination pointer. None of the vector functions checks for null pointers.
#pragma once

#include "kds.h"

// The images of the x, y and z axes, then the origin: p maps to
// row0 * p.x + row1 * p.y + row2 * p.z + row3.
typedef double Transfrm[4][3];
// Row-major 4 x 4, acting on column vectors (the translation is the last column).
typedef double Trans3d[4][4];

// Vectors and transforms.
void qo_ident_xform(Transfrm& t);
void qo_identity(Trans3d& m);
// Row n of t is column n of the first three rows of m. Gives 5100.
int qo_mat2xform(const Trans3d& m, Transfrm& t);
// out = a * b; out may be a or b.
void qo_compose(const Trans3d& a, const Trans3d& b, Trans3d& out);
// 1 when all twelve entries pass qo_equal.
short qo_xform_equal(const Transfrm& a, const Transfrm& b);
// out = m applied to p as for Transfrm; out may be p.
void qo_transform_pt(const double m[4][3], const double* p, double* out);
void qo_scale(double* out, double s, const double* v);
double qo_dotp(const double* a, const double* b);
void qo_addvec(double* out, const double* a, const double* b);
// out = a + s * b
void qo_add_multvec(double* out, const double* a, const double* b, double s);
void qo_subvec(double* out, const double* a, const double* b);
double qo_sqabsv(const double* v);
double qo_fabsv(const double* v);
// out = a x b; out must not be a or b. qo_cross is the same product.
void qo_crossp(double* out, const double* a, const double* b);
void qo_cross(double* out, const double* a, const double* b);
// out = v / |v| when |v|^2 exceeds 1e-40 (out may be v); else 0 and out untouched.
short qo_univec(double* out, const double* v);
// v / |v| in place when |v| is at least 1e-10; else 0 and v untouched.
int qo_normalize(double* v);
// 1 when every coordinate differs by less than 2^-26.
short qo_compvec(const double* a, const double* b);
// 1 when |a - b| is below 2^-26.
short qo_equal(double a, double b);
// Plane angle of p2 - p1 (atan2 of the y and x differences).
double qo_angle(const double* p1, const double* p2);
// The n-th (from 0) item of the chain with that group code, or null.
resbuf* scanrb(resbuf* chain, int groupCode, int n);

// Coordinate conversions through the host. disp 1 converts a vector, 0 a point. The short forms
// give 1 when the host answers 5100, else 0; the forms with a normal first make it a unit vector
// in place (a normal too short to scale stays as it is).
short qo_wc2uc(const double* p, double* out, short disp);
short qo_uc2wc(const double* p, double* out, short disp);
short qo_wc2ec(const double* p, double* out, double* normal, short disp);
short qo_uc2ec(const double* p, double* out, double* normal, short disp);
short qo_ec2wc(const double* p, double* out, double* normal, short disp);
short qo_ec2uc(const double* p, double* out, double* normal, short disp);
// Points; the host's status.
int qo_u2w(const double* p, double* out);
int qo_w2u(const double* p, double* out);
// Distance of the display images of two user points, in display x and y only.
double qo_visual_distance(const double* p, const double* q);

// Planes and arcs.
// The arbitrary-axis system of the normal, origin 0: 5100, or -5001 for a normal shorter than
// 1e-10.
int qo_make_arb_matrix(const double* n, double out[4][3]);
// Two points that span, with p, the plane through p perpendicular to q - p: 5100 or -5001.
int qo_plane_from_point_and_normal(const double* p, const double* q, double* out1, double* out2);
// 1 when the directions from p1 to p2 and p3 agree within the cosine 0.99999, or either is
// too short to have one.
int qo_points_are_collinear(const double* p1, const double* p2, const double* p3);
// 1 with the unit normal of the plane of the points (turned towards the viewer when it points
// straight away from the current view); 0 for fewer than three points, all points equal, or
// points off the plane. Collinear points get a normal perpendicular to their line.
short verify_pts_on_plane(int count, const double pts[][3], double* n);
// Swaps p0 with p3 and p1 with p2 when p3 lies below p0, along z unless p0 - p3 is nearly
// horizontal, then along its larger of x and y.
void qo_orientate_cs_upwards(double* p0, double* p1, double* p2, double* p3);
// Centre of the circle through three points at one height: 5100, or -5001 with c untouched for
// points at different heights or points on one line.
int qo_arc_center(const double* p1, const double* p2, const double* p3, double* c);
// Bulge of the arc from P1 through P2 to P3 in the x-y plane (negative clockwise): 5100, or
// -5001 with bulge 0 for points on one line.
int qo_calc_bulge(double x1, double y1, double x2, double y2, double x3, double y3, double* bulge);

// Polylines, by the entity name of a vertex.
// The polyline header: 5100 or -5001.
int qo_pline_name_from_vertex_name(const kds_name v, kds_name out);
// 1 for a 2-D polyline (normal out, 0 when the header has none), else 0.
int qo_is_planar_pline(const kds_name v, double* n);
// The segment that starts at the vertex, in the polyline's own system: start, end, and for an
// arc segment its centre and radius (radius 0 and the midpoint for a straight one), and the
// polyline's normal. data is the vertex's data list, which stays the caller's (null: it is
// read). 5100, -5001, or -5003 when the polyline is not planar.
int qo_get_pline_segment_data(const kds_name v, const resbuf* data, double* start, double* end,
                              double* centre, double* radius, double* n);
// Prompts for a line, arc, circle or polyline segment (no lines when flag is 0) until one is
// picked and gives its coordinate system in user coordinates: o the origin, a, b and c points
// on the x, y and z axes (for a line and, with flag set, a straight segment: a = b = o and c the
// other end). 5100, -5001, or the host's -5002 / -5003 when the prompt was cancelled or
// rejected.
int qo_get_cs_of_picked_entity(const char* prompt, int flag, double* o, double* a, double* b,
                               double* c);

// CMDECHO off and back on: one saved value, so calls do not nest.
void qo_cmdecho_off();
void qo_cmdecho_back();

// "BYBLOCK" 0, "BYLAYER" 256, else the leading decimal number (0 for none).
int cs_to_ci(const char* text);
// Inverse trigonometry that never fails: atan2 gives pi/2 for two values below 1e-20, the
// others clamp their argument to [-1, 1].
double oqatan2(double y, double x);
double oqasin(double x);
double oqacos(double x);
// A malloc'd copy (freed with free), null when allocation fails or text is null.
char* oq_strdup(const char* text);
// Compares the parts after the last "$" byte-wise (-1, 0, 1); 1 when either is null.
int qo_strcmp(const char* a, const char* b);
