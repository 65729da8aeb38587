// The modeller's shapes behind the bodies. Only for the few sources that work on the shapes
// themselves: the modeller's headers compile slowly.
#pragma once

#include "kvbr.h"

#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Shape.hxx>

#include <memory>
#include <vector>

struct BODY::Data {
    TopoDS_Shape shape;
    TopTools_IndexedMapOfShape faces, loops, edges, vertices;
    std::vector<std::unique_ptr<ENTITY>> entities;
    std::vector<ENTITY*> faceEnts, loopEnts, edgeEnts, vertexEnts;
};

// A new body over the shape, null for a null shape.
BODY* kvbrBodyOf(const TopoDS_Shape& shape);
// The shape of an entity: the body's whole shape or its sub-shape; a null shape for null.
const TopoDS_Shape& kvbrShapeOf(const ENTITY* entity);
