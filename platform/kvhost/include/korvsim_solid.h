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

// Each face and edge of a solid, body or region as "face 1 plane", "edge 5 circle", in the
// order of their subentity ids; empty for an entity without a body.
std::vector<std::string> subentityListing(KvDbObjectId entity);

} // namespace korvsim
