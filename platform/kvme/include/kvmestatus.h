// Results of the engine's operations.
#pragma once

namespace KvMe {

enum Status {
    eOk = 0,
    eInvalidInput = 3, // also: an object of the wrong class
    eOutOfMemory = 6,
    eGeomNotAccepted = 34, // a geometry kind the polyline resolvers take no reference on
    eFailure = 1000,       // also: a missing object or a missing solid-reference library
    eNotSupported = 1001,
    eWrongKind = 1007,   // wrong entity or geometry kind
    eNoEndPoints = 1013, // a closed curve, or no subentity
    eNoPickProtocol = 1017,
    eNotBuilt = 1018,        // a reference not built, or of another kind than asked for
    eManyPlanarFaces = 1019, // an edge between more than one planar face
    eNotOnSolids = 1020,     // a reference kind solids do not support
    eCancelled = 1023,
    eNoAttProtocol = 1024,
    eTargetDeleted = 1025,
};

} // namespace KvMe
