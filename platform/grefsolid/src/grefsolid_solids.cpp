// The library's entries for the resolvers of solids' faces and edges, the external bounded
// surfaces of their snapshots and the face selection of picks, answered from the modeller's
// shapes.
#include "grefsolid_internal.h"
#include "kvmepick.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRepGProp.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace grefsolid;

namespace {

// Within this, two external bounded surfaces are one.
const double kSameTol = 1e-7;

// The resolver's subentity on the opened entity, its geometry of the kind.
int validSubent(const KvGrefSolidRes* r, const KvDbEntity* e, KvGe::EntityId kind, ENTITY*& m) {
    // Cleared first, so that a failure doesn't leave the caller with the entity of an earlier
    // call.
    m = nullptr;
    if (!r || !e)
        return kFail;
    return subentIsValid(e, r->solidSubentId(), kind, m);
}

// The resolver's target and modeller entity, and the adjuster's transform.
int resolve(const KvGrefSolidRes* r, ENTITY*& m, KvGeMatrix3d& xform) {
    // Both outputs have a defined value before the first way out.
    m = nullptr;
    xform.setToIdentity();
    if (!r)
        return kFail;
    KvDbEntity* e = nullptr;
    // The resolver's own status is passed on unchanged, so the caller learns why the target could
    // not be had. The entity it opened is not closed here; that stays with the resolver.
    if (int es = r->solidTarget(e, xform))
        return es;
    m = subent(e, r->solidSubentId());
    return m ? kOk : kFail;
}

// The resolver's edge alone as a body, moved by the adjuster's transform.
int movedEdge(const KvGrefSolidRes* r, std::unique_ptr<BODY>& alone) {
    ENTITY* m = nullptr;
    KvGeMatrix3d xform;
    if (int es = resolve(r, m, xform))
        return es;
    if (m->kind() != ENTITY::kEdge)
        return kWrongKind;
    // The edge goes into a body of its own, where it is edge 1 whatever its index in the solid.
    // The transform then moves this body and leaves the drawing's solid as it is.
    alone.reset(kvbrBodyOf(kvbrShapeOf(m)));
    // An identity transform needs no second body. The moved body is built before reset deletes the
    // old one, so reading from the old one in the argument is in order.
    if (alone && !xform.isEqualTo(KvGeMatrix3d::kIdentity))
        alone.reset(kvbr::transformed(*alone, xform));
    return alone && alone->edge(1) ? kOk : kFail;
}

// The straight edge's segment, moved.
int movedSegment(const KvGrefSolidRes* r, KvGeLineSeg3d& seg) {
    std::unique_ptr<BODY> alone;
    if (int es = movedEdge(r, alone))
        return es;
    // Points into the body held above, so it must not outlive this function; the segment takes the
    // end points instead.
    const EDGE* edge = alone->edge(1);
    if (edge->curveKind() != KvBrCurveKind::kLine)
        return kWrongKind;
    KvGePoint3d s, t;
    if (!edge->endPoints(s, t))
        return kNoEndPoints;
    seg.set(s, t);
    return kOk;
}

// The resolver's face.
int resolvedFace(const KvGrefSolidRes* r, const FACE*& face) {
    // The adjuster's transform is fetched but not applied: faces are given where the solid has
    // them, unlike edges. The face handed out is the modeller's own entity, not a copy.
    ENTITY* m = nullptr;
    KvGeMatrix3d unused;
    face = nullptr;
    if (int es = resolve(r, m, unused))
        return es;
    if (m->kind() != ENTITY::kFace)
        return kWrongKind;
    face = static_cast<const FACE*>(m);
    return kOk;
}

// The face in the modeller's own text form.
std::string faceBytes(const FACE* face) {
    std::ostringstream out;
    // Triangles and normals are left out, so a mesh made for display doesn't change the text of an
    // otherwise unchanged face.
    BRepTools::Write(kvbrShapeOf(face), out, false, false, TopTools_FormatVersion_VERSION_1);
    return out.str();
}

// What two faces must share to be one: their surface's kind, area, extents and the points of
// their boundary (each edge's ends and middle).
struct FaceSignature {
    GeomAbs_SurfaceType kind = GeomAbs_OtherSurface;
    double area = 0.0;
    // In the order xmin, ymin, zmin, xmax, ymax, zmax.
    double box[6] = {0, 0, 0, 0, 0, 0};
    // Three points for each edge, with shared corners repeated: a plain rectangular face has 4 * 3
    // = 12.
    std::vector<gp_Pnt> points;
};

// Rebuilds the face from its text and measures it. Text that holds no face, an empty box or an
// exception of the modeller gives false, and the caller then treats the two surfaces as different.
bool signatureOf(const std::string& bytes, FaceSignature& sig) {
    try {
        std::istringstream in(bytes);
        TopoDS_Shape shape;
        BRep_Builder builder;
        BRepTools::Read(shape, in, builder);
        if (shape.IsNull() || shape.ShapeType() != TopAbs_FACE)
            return false;
        const TopoDS_Face& face = TopoDS::Face(shape);
        sig.kind = BRepAdaptor_Surface(face).GetType();
        GProp_GProps props;
        BRepGProp::SurfaceProperties(face, props);
        // With unit density the mass of a surface is its area.
        sig.area = props.Mass();
        Bnd_Box box;
        // Without triangulation and shape tolerances the box follows the geometry itself; a box
        // widened by tolerances could differ by more than the comparison allows.
        BRepBndLib::AddOptimal(face, box, false, false);
        if (box.IsVoid())
            return false;
        box.Get(sig.box[0], sig.box[1], sig.box[2], sig.box[3], sig.box[4], sig.box[5]);
        for (TopExp_Explorer ex(face, TopAbs_EDGE); ex.More(); ex.Next()) {
            const TopoDS_Edge& e = TopoDS::Edge(ex.Current());
            // A degenerated edge, such as the one at a sphere's pole, has no curve in space to
            // take points from.
            if (BRep_Tool::Degenerated(e))
                continue;
            BRepAdaptor_Curve c(e);
            // The middle is that of the parameter range, which need not be halfway along the
            // length.
            const double a = c.FirstParameter(), b = c.LastParameter();
            for (double t : {a, 0.5 * (a + b), b})
                sig.points.push_back(c.Value(t));
        }
        return true;
    } catch (const Standard_Failure&) {
        return false;
    }
}

// True when each point of the first list has one of the second within the tolerance, in whatever
// order the edges were visited. Repeats are not counted: {P, P} is covered by {P, Q}, but not the
// other way round, which is why the caller asks in both directions.
bool covers(const std::vector<gp_Pnt>& a, const std::vector<gp_Pnt>& b) {
    return std::all_of(a.begin(), a.end(), [&](const gp_Pnt& p) {
        return std::any_of(b.begin(), b.end(),
                           [&](const gp_Pnt& q) { return p.Distance(q) <= kSameTol; });
    });
}

bool sameFace(const FaceSignature& a, const FaceSignature& b) {
    // The cheap tests go first, as matching the points takes quadratic time. The area's tolerance
    // grows with the area: 1e-5 at area 100, but never below 1e-7.
    if (a.kind != b.kind || a.points.size() != b.points.size() ||
        std::fabs(a.area - b.area) > kSameTol * std::max(1.0, std::fabs(a.area)))
        return false;
    for (int i = 0; i < 6; ++i)
        if (std::fabs(a.box[i] - b.box[i]) > kSameTol)
            return false;
    return covers(a.points, b.points) && covers(b.points, a.points);
}

} // namespace

extern "C" {

// The entries differ only in the kind of geometry they accept, so a new resolver class needs just
// one more line in the list.
#define KV_GREFSOLID_IS_VALID(NAME, KIND)                                                          \
    int NAME(const KvGrefSolidRes* r, const KvDbEntity* e, ENTITY*& m) {                           \
        return validSubent(r, e, KIND, m);                                                         \
    }
KV_GREFSOLID_IS_VALID(coneResIsSubEntValid, KvGe::kCone)
KV_GREFSOLID_IS_VALID(cylinderResIsSubEntValid, KvGe::kCylinder)
KV_GREFSOLID_IS_VALID(nurbSurfResIsSubEntValid, KvGe::kNurbSurface)
KV_GREFSOLID_IS_VALID(sphereResIsSubEntValid, KvGe::kSphere)
KV_GREFSOLID_IS_VALID(solPlaneResIsSubEntValid, KvGe::kPlane)
KV_GREFSOLID_IS_VALID(torusResIsSubEntValid, KvGe::kTorus)
KV_GREFSOLID_IS_VALID(solLinEdgResIsSubEntValid, KvGe::kLineSeg3d)
KV_GREFSOLID_IS_VALID(solCircArcResIsSubEntValid, KvGe::kCircArc3d)
KV_GREFSOLID_IS_VALID(solEllipEdgeResIsSubEntValid, KvGe::kEllipArc3d)
KV_GREFSOLID_IS_VALID(solSplineEdgeResIsSubEntValid, KvGe::kNurbCurve3d)
#undef KV_GREFSOLID_IS_VALID

int solLinEdgResEndPoints(const KvGrefSolidRes* r, KvGePoint3d& s, KvGePoint3d& t,
                          const KvDbObject*, KvRfContext*) {
    // The caller's points are written only on success and keep their old values otherwise.
    KvGeLineSeg3d seg;
    if (int es = movedSegment(r, seg))
        return es;
    s = seg.startPoint();
    t = seg.endPoint();
    return kOk;
}

int solLinEdgResGetCurrentState(const KvGrefSolidRes* r, KvRfStateObj*& state) {
    state = nullptr;
    KvGeLineSeg3d seg;
    if (int es = movedSegment(r, seg))
        return es;
    // The segment is a local, so a resolver that wants to keep it must copy it.
    state = r->newLineState(seg);
    return state ? kOk : kFail;
}

int solCurveResGeomObject(const KvGrefSolidRes* r, KvGeEntity3d*& g, KvRfContext*) {
    g = nullptr;
    std::unique_ptr<BODY> alone;
    if (int es = movedEdge(r, alone))
        return es;
    // The curve is a new one that belongs to the caller; the body it was taken from ends with this
    // call.
    g = edgeCurve(alone->edge(1));
    return g ? kOk : kWrongKind;
}

int solSurfResGeomObject(const KvGrefSolidRes* r, KvGeEntity3d*& g, KvRfContext*) {
    g = nullptr;
    const FACE* face = nullptr;
    if (int es = resolvedFace(r, face))
        return es;
    try {
        // The surface is built from the face's text, not from a pointer into the solid, so it can
        // be compared after the solid has been closed or changed.
        g = new KvGeExternalBoundedSurface(faceBytes(face));
        return kOk;
    } catch (const Standard_Failure&) {
        return kFail;
    }
}

int solSurfResGetBaseSurfaceGe(const KvGrefSolidRes* r, KvGeSurface*& s) {
    s = nullptr;
    const FACE* face = nullptr;
    if (int es = resolvedFace(r, face))
        return es;
    s = faceSurface(face);
    return s ? kOk : kWrongKind;
}

KvGeExternalBoundedSurface* getNewDefaultXBndSurface() {
    return new KvGeExternalBoundedSurface();
}

// The counterpart of the function above: making and deleting both happen inside the library, under
// one allocator.
void deleteXBndSurface(KvGeExternalBoundedSurface* s) {
    delete s;
}

void assignXBndSurface(const KvGeExternalBoundedSurface& from, KvGeExternalBoundedSurface& to) {
    to = from;
}

int areXBndSurfacesEqual(const KvGeExternalBoundedSurface& a, const KvGeExternalBoundedSurface& b) {
    // An undefined surface equals nothing, not even itself.
    if (!a.isDefined() || !b.isDefined())
        return 0;
    // Equal text settles the matter without rebuilding a face; differing text does not, so the
    // geometry is compared next.
    if (a.externalData() == b.externalData())
        return 1;
    FaceSignature sa, sb;
    return signatureOf(a.externalData(), sa) && signatureOf(b.externalData(), sb) &&
           sameFace(sa, sb);
}

// Gives 0 with the face put into the pick's path, 1 when an edge pick is left as it is, and 1000
// or 1007 on failure. A flag other than 0 asks for a face even when an edge was picked.
int selectFace(KvRfPickObj& pick, int flag) {
    KvDbEntity* ent = nullptr;
    if (kvdbOpenObject(ent, pick.entity().objectId(), KvDb::kForRead) != Korv::eOk)
        return kFail;
    // A reference into the pick's path, so the assignment further down changes the pick itself.
    KvDbSubentId& id = pick.path().subentId();
    const KvDbMarkedEntity* m = marked(ent);
    int es = kOk;
    if (!m) {
        es = kWrongKind;
    } else if (!m->body()) {
        es = kFail;
    } else if (id.type() == KvDb::kEdgeSubentType && flag == 0) {
        es = 1;
    } else {
        KvDbSubentId face;
        es = pickFace(ent, pick.pickPoint(), pick.viewDir(), face);
        const EDGE* edge = id.type() == KvDb::kEdgeSubentType
                               ? m->body()->edge(static_cast<int>(id.index()))
                               : nullptr;
        // The line of sight may miss every face, as when an edge of a hole is picked while looking
        // through the hole. The first of the edge's own faces then stands in; for other picks the
        // failure remains.
        if (es != kOk && edge && !edge->faces().empty()) {
            face = KvDbSubentId(KvDb::kFaceSubentType, edge->faces().front());
            es = kOk;
        }
        if (es == kOk) {
            // A path that already names its objects is kept, and only an empty one gets the
            // entity.
            if (pick.path().objectIds().length() == 0)
                pick.path().objectIds().append(ent->objectId());
            id = face;
        }
    }
    // Each branch above comes through here, so the entity is closed whatever the status.
    ent->close();
    return es;
}

} // extern "C"
