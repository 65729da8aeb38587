// Bodies, faces, loops, edges and vertices of the library over the modeller's entities.
#include "kvbrbrep.h"
#include "kvdb.h"

// Answers topology and geometry questions about boundary-representation parts by running a lambda
// through query, which hands it the marked entity and the modeller's entity and gives back its
// status. Navigation goes down from a face to its first loop, then to that loop's first edge or
// vertex, and on from an edge to its ends, each step filling the caller's object. A loop carries
// its face's path and a 1-based index, so the loop calls cast the queried entity to FACE and pick
// the loop from there.
KVRX_DEFINE_MEMBERS(KvBrBrep, KvBrEntity)
KVRX_DEFINE_MEMBERS(KvBrFace, KvBrEntity)
KVRX_DEFINE_MEMBERS(KvBrLoop, KvBrEntity)
KVRX_DEFINE_MEMBERS(KvBrEdge, KvBrEntity)
KVRX_DEFINE_MEMBERS(KvBrVertex, KvBrEntity)

namespace {

// Registered when the library is loaded.
KvRxClass* const gClasses[] = {KvBrBrep::desc(), KvBrFace::desc(), KvBrLoop::desc(),
                               KvBrEdge::desc(), KvBrVertex::desc()};

// The path of the entity's subentity, with the ids of the path it was reached from.
KvDbFullSubentPath pathOf(const KvDbFullSubentPath& from, const KvDbMarkedEntity& entity,
                          const ENTITY* modeller) {
    return KvDbFullSubentPath(from.objectIds(), entity.internalSubentId(modeller));
}

} // namespace

KvBr::ErrorStatus KvBrFace::getFirstLoop(KvBrLoop& loop) const {
    return query([&](const KvDbMarkedEntity&, const ENTITY& m) {
        // A face without loops is reported here as degenerate; set would turn index 1 away as not
        // found instead.
        if (static_cast<const FACE&>(m).loops().empty())
            return KvBr::eDegenerateTopology;
        return loop.set(path(), 1);
    });
}

KvBr::ErrorStatus KvBrFace::getSurfaceEnvelope(interval& u, interval& v) const {
    return query([&](const KvDbMarkedEntity&, const ENTITY& m) {
        return static_cast<const FACE&>(m).paramRanges(u, v) ? KvBr::eOk
                                                             : KvBr::eDegenerateTopology;
    });
}

KvBr::ErrorStatus KvBrFace::evalPoint(double u, double v, KvGePoint3d& point) const {
    return query([&](const KvDbMarkedEntity&, const ENTITY& m) {
        return static_cast<const FACE&>(m).pointAt(u, v, point) ? KvBr::eOk
                                                                : KvBr::eDegenerateTopology;
    });
}

// The path must lead to a face and the index must lie in 1 to the number of its loops. The members
// change only after both checks pass, so a failed call leaves the loop as it was.
KvBr::ErrorStatus KvBrLoop::set(const KvDbFullSubentPath& facePath, int index) {
    KvBr::ErrorStatus es =
        queryPath(facePath, KvDb::kFaceSubentType, [&](const KvDbMarkedEntity&, const ENTITY& m) {
            const int n = static_cast<int>(static_cast<const FACE&>(m).loops().size());
            return index >= 1 && index <= n ? KvBr::eOk : KvBr::eObjectNotFound;
        });
    if (es == KvBr::eOk) {
        setPath(facePath);
        mIndex = index;
    }
    return es;
}

KvBr::ErrorStatus KvBrLoop::getFace(KvBrFace& face) const {
    if (isNull())
        return KvBr::eNullObject;
    // The loop's path is already the face's path, so it is passed on unchanged.
    return face.setSubentPath(path());
}

KvBr::ErrorStatus KvBrLoop::getFirstEdge(KvBrEdge& edge) const {
    return query([&](const KvDbMarkedEntity& ent, const ENTITY& m) {
        std::vector<int> loops = static_cast<const FACE&>(m).loops();
        // The index is tested against the loops the face lists now, not those it had when set ran.
        if (mIndex < 1 || mIndex > static_cast<int>(loops.size()))
            return KvBr::eObjectNotFound;
        // The face lists loop ids that the body resolves, while mIndex is the 1-based position in
        // that list: index 1 reads loops[0].
        const LOOP* loop = m.body()->loop(loops[mIndex - 1]);
        std::vector<int> edges = loop ? loop->edges() : std::vector<int>();
        if (edges.empty())
            return KvBr::eDegenerateTopology;
        return edge.setSubentPath(pathOf(path(), ent, m.body()->edge(edges.front())));
    });
}

KvBr::ErrorStatus KvBrLoop::getFirstVertex(KvBrVertex& vertex) const {
    return query([&](const KvDbMarkedEntity& ent, const ENTITY& m) {
        std::vector<int> loops = static_cast<const FACE&>(m).loops();
        if (mIndex < 1 || mIndex > static_cast<int>(loops.size()))
            return KvBr::eObjectNotFound;
        const LOOP* loop = m.body()->loop(loops[mIndex - 1]);
        // A loop the body cannot find is treated like one without vertices, and both end as
        // degenerate topology.
        std::vector<int> verts = loop ? loop->vertices() : std::vector<int>();
        if (verts.empty())
            return KvBr::eDegenerateTopology;
        return vertex.setSubentPath(pathOf(path(), ent, m.body()->vertex(verts.front())));
    });
}

KvBr::ErrorStatus KvBrEdge::vertexAt(int end, KvBrVertex& vertex) const {
    return query([&](const KvDbMarkedEntity& ent, const ENTITY& m) {
        std::vector<int> verts = static_cast<const EDGE&>(m).vertices();
        if (verts.empty())
            return KvBr::eDegenerateTopology;
        // An edge that lists a single vertex gives it for both ends. With vertices {4, 7}, end 2
        // gives 7 and other values give 4.
        const int i = end == 2 && verts.size() > 1 ? verts[1] : verts[0];
        return vertex.setSubentPath(pathOf(path(), ent, m.body()->vertex(i)));
    });
}

KvBr::ErrorStatus KvBrEdge::getVertex1(KvBrVertex& vertex) const {
    return vertexAt(1, vertex);
}

KvBr::ErrorStatus KvBrEdge::getVertex2(KvBrVertex& vertex) const {
    return vertexAt(2, vertex);
}

KvBr::ErrorStatus KvBrVertex::getPoint(KvGePoint3d& point) const {
    return query([&](const KvDbMarkedEntity&, const ENTITY& m) {
        point = static_cast<const VERTEX&>(m).position();
        return KvBr::eOk;
    });
}
