// What the library's sources share: statuses, the modeller's shapes and the geometry of faces and
// edges as the geometry library's curves and surfaces.
#pragma once

#include "grefsolid.h"
#include "kvbr_occ.h"

#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>

namespace grefsolid {

enum : int { kOk = 0, kFail = 1000, kWrongKind = 1007, kNoEndPoints = 1013 };

KvGePoint3d pt(const gp_Pnt& p);
KvGeVector3d vec(const gp_Dir& d);
// The entity as a solid, body or region; null for another.
const KvDbMarkedEntity* marked(const KvDbEntity* e);
// The modeller's entity of the subentity; null when there is none.
ENTITY* subent(const KvDbEntity* e, const KvDbSubentId& id);
// The edge's curve along the edge's direction (a new one), the face's surface; null for a kind
// the geometry library has none for.
KvGeCurve3d* edgeCurve(const EDGE* edge);
KvGeSurface* faceSurface(const FACE* face);
// The box around the shape; false for an empty one.
bool boxOf(const TopoDS_Shape& shape, KvDbExtents& ext);

} // namespace grefsolid
