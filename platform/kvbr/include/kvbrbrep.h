// The boundary-representation library's bodies, faces, loops, edges and vertices.
#pragma once

#include "kvbr.h"
#include "kvbrentity.h"
#include "kvgepoint.h"

class KvBrEdge;
class KvBrFace;
class KvBrLoop;
class KvBrVertex;

// A whole solid, body or region.
class KvBrBrep : public KvBrEntity {
public:
    KVRX_DECLARE_MEMBERS(KvBrBrep);
    KvBrBrep() = default;

protected:
    KvDb::SubentType subentType() const override { return KvDb::kNullSubentType; }
};

class KvBrFace : public KvBrEntity {
public:
    KVRX_DECLARE_MEMBERS(KvBrFace);
    KvBrFace() = default;
    // The face's first loop (the outer one); eDegenerateTopology for a face without loops.
    KvBr::ErrorStatus getFirstLoop(KvBrLoop& loop) const;
    // The ranges of the surface's parameters over the face, and its point at a pair of them.
    KvBr::ErrorStatus getSurfaceEnvelope(interval& u, interval& v) const;
    KvBr::ErrorStatus evalPoint(double u, double v, KvGePoint3d& point) const;

protected:
    KvDb::SubentType subentType() const override { return KvDb::kFaceSubentType; }
};

// A loop of a face; its subentity path is its face's.
class KvBrLoop : public KvBrEntity {
public:
    KVRX_DECLARE_MEMBERS(KvBrLoop);
    KvBrLoop() = default;
    // The face's loop of that number, from 1 (the outer loop).
    KvBr::ErrorStatus set(const KvDbFullSubentPath& facePath, int index);
    KvBr::ErrorStatus getFace(KvBrFace& face) const;
    // The first edge the loop runs through; eDegenerateTopology for a loop without edges (a
    // single vertex, as at an apex).
    KvBr::ErrorStatus getFirstEdge(KvBrEdge& edge) const;
    KvBr::ErrorStatus getFirstVertex(KvBrVertex& vertex) const;

protected:
    KvDb::SubentType subentType() const override { return KvDb::kFaceSubentType; }

private:
    int mIndex = 1;
};

class KvBrEdge : public KvBrEntity {
public:
    KVRX_DECLARE_MEMBERS(KvBrEdge);
    KvBrEdge() = default;
    // The start and the end vertex along the edge; a closed edge's end is its start.
    KvBr::ErrorStatus getVertex1(KvBrVertex& vertex) const;
    KvBr::ErrorStatus getVertex2(KvBrVertex& vertex) const;

protected:
    KvDb::SubentType subentType() const override { return KvDb::kEdgeSubentType; }

private:
    KvBr::ErrorStatus vertexAt(int end, KvBrVertex& vertex) const;
};

class KvBrVertex : public KvBrEntity {
public:
    KVRX_DECLARE_MEMBERS(KvBrVertex);
    KvBrVertex() = default;
    KvBr::ErrorStatus getPoint(KvGePoint3d& point) const;

protected:
    KvDb::SubentType subentType() const override { return KvDb::kVertexSubentType; }
};
