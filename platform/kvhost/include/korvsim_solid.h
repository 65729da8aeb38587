// Real solids made directly in the stand-in host's drawing, as the host's solid commands would
// make them. Not part of the host's own interface.
#pragma once

#include "kvdb.h"

#include <string>
#include <vector>

namespace korvsim {

// Each adds a 3D solid to the named block record of the current drawing ("*MODEL_SPACE" unless
// given) and closes it; the null id when the modeller or the drawing refuses.
KvDbObjectId makeBox(const KvGePoint3d& corner, double dx, double dy, double dz,
                     const char* block = "*MODEL_SPACE");
// Standing on the base centre along the axis.
KvDbObjectId makeCylinder(const KvGePoint3d& baseCenter, double radius, double height,
                          const KvGeVector3d& axis = KvGeVector3d::kZAxis,
                          const char* block = "*MODEL_SPACE");
KvDbObjectId makeCone(const KvGePoint3d& baseCenter, double baseRadius, double topRadius,
                      double height, const KvGeVector3d& axis = KvGeVector3d::kZAxis,
                      const char* block = "*MODEL_SPACE");
KvDbObjectId makeSphere(const KvGePoint3d& center, double radius,
                        const char* block = "*MODEL_SPACE");
KvDbObjectId makeTorus(const KvGePoint3d& center, double majorRadius, double minorRadius,
                       const KvGeVector3d& axis = KvGeVector3d::kZAxis,
                       const char* block = "*MODEL_SPACE");
// A region bounded by the closed polygon through the points (all in one plane).
KvDbObjectId makeFlatRegion(const std::vector<KvGePoint3d>& polygon,
                            const char* block = "*MODEL_SPACE");

// The booleans of the host's commands: the first solid takes the result (its change counter
// counts it) and the second is erased. false with a reason when either is not a solid with a
// body, they are the same, or the modeller refuses.
enum class Boolean { kUnite, kSubtract, kIntersect };
bool combineSolids(KvDbObjectId target, KvDbObjectId tool, Boolean op, std::string* why = nullptr);

// Changes of a solid's body as the host's editing commands make them, each counted by the solid's
// change counter; false with a reason when the entity is not a solid with a body or the modeller
// refuses. Edges are numbered as the body numbers them.
bool filletEdges(KvDbObjectId solid, const std::vector<int>& edges, double radius,
                 std::string* why = nullptr);
// Keeps the part on the side of the plane opposite to its normal.
bool sliceSolid(KvDbObjectId solid, const KvGePoint3d& origin, const KvGeVector3d& normal,
                std::string* why = nullptr);
// Moves the whole solid.
bool moveSolid(KvDbObjectId solid, const KvGeVector3d& offset, std::string* why = nullptr);
// The solid takes a copy of the other solid's body (which stays as it is), as an edit that
// remakes it: made by the same steps, the bodies number their faces and edges alike, so the
// subentities of the solid keep their ids with their new geometry (a hole moved:
// copyBody(box, makeBoxWithHole(4, 5))).
bool copyBody(KvDbObjectId solid, KvDbObjectId from, std::string* why = nullptr);

// Test solids of known geometry, in model space; the null id when refused.
// A 10 x 10 x 10 box on the origin with a through hole of radius 2 along z at x = cx, y = cy:
// 7 faces (6 planes, a cylinder), 15 edges (12 lines, 2 circles, a seam), 10 vertices.
KvDbObjectId makeBoxWithHole(double cx = 5, double cy = 5);
// A 10 x 10 x 10 box on the origin united with a cylinder of radius 3 and height 5 standing on
// its top face at (5, 5, 10).
KvDbObjectId makeBoxAndCylinder();
// A cylinder of radius 5 and height 10 on the origin along z whose top circular edge is rounded
// to radius 1: a torus face of major radius 4 and minor radius 1 about z at height 9.
KvDbObjectId makeRoundedCylinder();
// A solid lofted between a circle of radius 4 at height 0 and an ellipse of radii 3 and 2 at
// height 6, both about the z axis: two planar ends and a B-spline side face.
KvDbObjectId makeLoftedSolid();
// A cylinder of radius 2 and height 10 on the origin along z, cut by the plane through (0, 0, 5)
// tilted 30 degrees about x (normal (0, -sin 30, cos 30)): its top is a planar face bounded by an
// ellipse of minor radius 2 along x and major radius 2 / cos 30 along (0, cos 30, sin 30).
KvDbObjectId makeTiltedCut();

// Each face and edge of a solid, body or region as "face 1 plane", "edge 5 circle", in the
// order of their subentity ids; empty for an entity without a body.
std::vector<std::string> subentityListing(KvDbObjectId entity);

} // namespace korvsim
