// Bodies over the modeller's shapes and their numbered entities.
#include "kvbr_occ.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRepGProp.hxx>
#include <BRepTools.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GProp_GProps.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>

#include <algorithm>
#include <cmath>

ENTITY::~ENTITY() = default;

// The names are string literals, so a caller must not free them. kOther has no case of its own and
// falls to the default, "surface", as would any value added to the enum later.
const char* kvbrSurfaceKindName(KvBrSurfaceKind kind) {
    switch (kind) {
    case KvBrSurfaceKind::kPlane:
        return "plane";
    case KvBrSurfaceKind::kCylinder:
        return "cylinder";
    case KvBrSurfaceKind::kCone:
        return "cone";
    case KvBrSurfaceKind::kSphere:
        return "sphere";
    case KvBrSurfaceKind::kTorus:
        return "torus";
    case KvBrSurfaceKind::kSpline:
        return "spline surface";
    default:
        return "surface";
    }
}

// Works as kvbrSurfaceKindName does: kOther, or a kind without a case here, reads as "curve".
const char* kvbrCurveKindName(KvBrCurveKind kind) {
    switch (kind) {
    case KvBrCurveKind::kLine:
        return "line";
    case KvBrCurveKind::kCircle:
        return "circle";
    case KvBrCurveKind::kEllipse:
        return "ellipse";
    case KvBrCurveKind::kSpline:
        return "spline";
    default:
        return "curve";
    }
}

namespace {

KvGePoint3d toPoint(const gp_Pnt& p) {
    return {p.X(), p.Y(), p.Z()};
}

// What every entity of a body keeps: the body and its number.
template <typename Base> class Owned : public Base {
public:
    // The index counts from 1, matching the modeller's indexed maps, and number() passes the map
    // position straight in.
    Owned(BODY* body, int index) : mBody(body), mIndex(index) {}
    BODY* body() const override { return mBody; }
    int index() const override { return mIndex; }

protected:
    // The entity holds no shape itself. It is looked up by kind and index in the body's maps on
    // each call, so the reference stays good only as long as the body does.
    const TopoDS_Shape& shape() const { return kvbrShapeOf(this); }
    // A plain back pointer that owns nothing: the body's data owns this entity, so deleting the
    // body ends both.
    BODY* mBody;
    int mIndex;
};

class FaceImpl : public Owned<FACE> {
public:
    using Owned::Owned;
    // The adaptor sees the surface that carries the face, whatever its trimming. A failure inside
    // the modeller is reported as kOther rather than passed on.
    KvBrSurfaceKind surfaceKind() const override {
        try {
            BRepAdaptor_Surface s(TopoDS::Face(shape()));
            switch (s.GetType()) {
            case GeomAbs_Plane:
                return KvBrSurfaceKind::kPlane;
            case GeomAbs_Cylinder:
                return KvBrSurfaceKind::kCylinder;
            case GeomAbs_Cone:
                return KvBrSurfaceKind::kCone;
            case GeomAbs_Sphere:
                return KvBrSurfaceKind::kSphere;
            case GeomAbs_Torus:
                return KvBrSurfaceKind::kTorus;
            // Bezier and B-spline surfaces share one kind, so callers cannot tell them apart by
            // it.
            case GeomAbs_BSplineSurface:
            case GeomAbs_BezierSurface:
                return KvBrSurfaceKind::kSpline;
            default:
                return KvBrSurfaceKind::kOther;
            }
        } catch (const Standard_Failure&) {
            return KvBrSurfaceKind::kOther;
        }
    }
    // The modeller's surface properties use unit density, so the "mass" is the area.
    double area() const override {
        GProp_GProps props;
        BRepGProp::SurfaceProperties(shape(), props);
        return props.Mass();
    }
    // The explorer meets a seam edge twice in one face, once in each direction. The map ignores
    // orientation and gives both visits the same number, so the second is dropped. FindIndex
    // returns 0 for a shape that is not in the map, which is left out as well.
    std::vector<int> edges() const override {
        std::vector<int> out;
        for (TopExp_Explorer ex(shape(), TopAbs_EDGE); ex.More(); ex.Next()) {
            int i = mBody->data().edges.FindIndex(ex.Current());
            bool seen = false;
            for (int j : out)
                seen = seen || j == i;
            if (i > 0 && !seen)
                out.push_back(i);
        }
        return out;
    }
    // The outer loop comes first, so a caller can take the front entry as the boundary and the
    // rest as holes. The explorer then meets the outer wire again, and the search in out keeps it
    // from being listed twice.
    std::vector<int> loops() const override {
        std::vector<int> out;
        const TopoDS_Face& f = TopoDS::Face(shape());
        TopoDS_Wire outer = BRepTools::OuterWire(f);
        if (!outer.IsNull())
            out.push_back(mBody->data().loops.FindIndex(outer));
        for (TopExp_Explorer ex(f, TopAbs_WIRE); ex.More(); ex.Next()) {
            int i = mBody->data().loops.FindIndex(ex.Current());
            if (i > 0 && std::find(out.begin(), out.end(), i) == out.end())
                out.push_back(i);
        }
        return out;
    }
    // The ranges bound the trimmed face in its parameter plane, not the whole surface beneath it.
    // Both outputs are assigned after the modeller's call, so a failure leaves them as they were.
    bool paramRanges(interval& u, interval& v) const override {
        try {
            double u0, u1, v0, v1;
            BRepTools::UVBounds(TopoDS::Face(shape()), u0, u1, v0, v1);
            u = interval(u0, u1);
            v = interval(v0, v1);
            return true;
        } catch (const Standard_Failure&) {
            return false;
        }
    }
    // Evaluates the carrying surface without testing the face's boundary: parameters that fall in
    // a hole still give a point and true.
    bool pointAt(double u, double v, KvGePoint3d& point) const override {
        try {
            BRepAdaptor_Surface s(TopoDS::Face(shape()));
            point = toPoint(s.Value(u, v));
            return true;
        } catch (const Standard_Failure&) {
            return false;
        }
    }
};

class LoopImpl : public Owned<LOOP> {
public:
    using Owned::Owned;
    // A wire does not know its face, so every face is searched in number order, and the first that
    // holds this wire wins. IsSame ignores orientation, so a reversed use still matches. The
    // result is null when no face holds the wire, as in a body made of a bare wire.
    FACE* face() const override {
        const BODY::Data& d = mBody->data();
        for (int i = 1; i <= d.faces.Extent(); ++i)
            for (TopExp_Explorer ex(d.faces(i), TopAbs_WIRE); ex.More(); ex.Next())
                if (ex.Current().IsSame(shape()))
                    return mBody->face(i);
        return nullptr;
    }
    // Edges come in running order and repeats stay: a loop that passes its seam twice lists that
    // number twice, unlike the face's edges().
    std::vector<int> edges() const override {
        std::vector<int> out;
        const BODY::Data& d = mBody->data();
        for (TopoDS_Edge e : wireEdges())
            if (!BRep_Tool::Degenerated(e))
                out.push_back(d.edges.FindIndex(e));
        return out;
    }
    // Takes the start vertex of each edge, because in a closed loop the end of one edge is the
    // start of the next. A rectangle's four edges therefore give four numbers, without repeats.
    std::vector<int> vertices() const override {
        std::vector<int> out;
        const BODY::Data& d = mBody->data();
        for (const TopoDS_Edge& e : wireEdges()) {
            TopoDS_Vertex v1, v2;
            // The last argument makes the modeller respect the edge's orientation, so v1 is where
            // the edge begins as the loop runs and not where its curve begins.
            TopExp::Vertices(e, v1, v2, true);
            int i = v1.IsNull() ? 0 : d.vertices.FindIndex(v1);
            if (i > 0 && std::find(out.begin(), out.end(), i) == out.end())
                out.push_back(i);
        }
        return out;
    }

private:
    // The wire's edges in the order it runs, on its face when it has one.
    std::vector<TopoDS_Edge> wireEdges() const {
        std::vector<TopoDS_Edge> out;
        const TopoDS_Wire& w = TopoDS::Wire(shape());
        // With a face, the explorer can use the edges' parameter curves to choose the next edge.
        // That matters where more than two edges meet at one vertex, as beside a seam, since the
        // points in space alone do not settle the order.
        FACE* f = face();
        BRepTools_WireExplorer ex;
        if (f)
            ex.Init(w, TopoDS::Face(kvbrShapeOf(f)));
        else
            ex.Init(w);
        for (; ex.More(); ex.Next())
            out.push_back(ex.Current());
        return out;
    }
};

class EdgeImpl : public Owned<EDGE> {
public:
    using Owned::Owned;
    KvBrCurveKind curveKind() const override {
        try {
            BRepAdaptor_Curve c(TopoDS::Edge(shape()));
            switch (c.GetType()) {
            case GeomAbs_Line:
                return KvBrCurveKind::kLine;
            case GeomAbs_Circle:
                return KvBrCurveKind::kCircle;
            case GeomAbs_Ellipse:
                return KvBrCurveKind::kEllipse;
            case GeomAbs_BSplineCurve:
            case GeomAbs_BezierCurve:
                return KvBrCurveKind::kSpline;
            default:
                return KvBrCurveKind::kOther;
            }
        } catch (const Standard_Failure&) {
            return KvBrCurveKind::kOther;
        }
    }
    // This is the curve's own range and takes no account of orientation. For a reversed edge it
    // differs from the angles of circArc and ellipArc, which are mirrored: a range of 0 to 1 there
    // becomes -1 to 0.
    interval param_range() const override {
        double a = 0, b = 0;
        BRep_Tool::Range(TopoDS::Edge(shape()), a, b);
        return {a, b};
    }
    // Start and end follow the edge's orientation. A closed edge, whose two vertices are the same,
    // and an edge lacking a vertex both return false and leave the outputs untouched.
    bool endPoints(KvGePoint3d& start, KvGePoint3d& end) const override {
        TopoDS_Vertex v1, v2;
        TopExp::Vertices(TopoDS::Edge(shape()), v1, v2, true);
        if (v1.IsNull() || v2.IsNull() || v1.IsSame(v2))
            return false;
        start = toPoint(BRep_Tool::Pnt(v1));
        end = toPoint(BRep_Tool::Pnt(v2));
        return true;
    }
    // Measured over the edge's own range, not the whole curve. Zero also stands for a failure in
    // the modeller, so it does not prove that the edge has no extent.
    double length() const override {
        try {
            BRepAdaptor_Curve c(TopoDS::Edge(shape()));
            return GCPnts_AbscissaPoint::Length(c);
        } catch (const Standard_Failure&) {
            return 0.0;
        }
    }
    // Built from endPoints, so the segment runs the way the edge does, and a line that lacks two
    // distinct vertices is refused.
    bool lineSeg(KvGeLineSeg3d& seg) const override {
        KvGePoint3d a, b;
        if (curveKind() != KvBrCurveKind::kLine || !endPoints(a, b))
            return false;
        seg.set(a, b);
        return true;
    }
    // Gives the arc so that increasing angle always follows the edge's orientation. An edge that
    // is not a circle returns false with arc unchanged.
    bool circArc(KvGeCircArc3d& arc) const override {
        try {
            const TopoDS_Edge& e = TopoDS::Edge(shape());
            BRepAdaptor_Curve c(e);
            if (c.GetType() != GeomAbs_Circle)
                return false;
            gp_Circ circ = c.Circle();
            gp_Ax2 ax = circ.Position();
            double a = c.FirstParameter(), b = c.LastParameter();
            gp_Dir n = ax.Direction();
            if (e.Orientation() == TopAbs_REVERSED) {
                // Run the other way round: the normal flips, the angles mirror.
                n.Reverse();
                // With a quarter circle from 0 to pi/2, the mirrored range is -pi/2 to 0. Angle -t
                // about the flipped normal is the same point as t about the old one, so the arc
                // now starts at the old end. The range still increases.
                double a2 = -b, b2 = -a;
                a = a2;
                b = b2;
            }
            // The reference direction is not flipped: it marks angle zero, which mirroring leaves
            // in place.
            gp_Dir x = ax.XDirection();
            arc.set(toPoint(circ.Location()), {n.X(), n.Y(), n.Z()}, {x.X(), x.Y(), x.Z()},
                    circ.Radius(), a, b);
            return true;
        } catch (const Standard_Failure&) {
            return false;
        }
    }
    // The same scheme as circArc, but the arc is described by its two axes, so the minor axis is
    // turned where the circle turns its normal.
    bool ellipArc(KvGeEllipArc3d& arc) const override {
        try {
            const TopoDS_Edge& e = TopoDS::Edge(shape());
            BRepAdaptor_Curve c(e);
            if (c.GetType() != GeomAbs_Ellipse)
                return false;
            gp_Elips el = c.Ellipse();
            gp_Ax2 ax = el.Position();
            double a = c.FirstParameter(), b = c.LastParameter();
            gp_Dir minor = ax.YDirection();
            if (e.Orientation() == TopAbs_REVERSED) {
                // The other way round: the minor axis flips and the parameters mirror.
                minor.Reverse();
                // b must be set from the old a before a is overwritten. A range of 0 to pi/2
                // becomes -pi/2 to 0.
                double a2 = -b;
                b = -a;
                a = a2;
            }
            gp_Dir major = ax.XDirection();
            arc.set(toPoint(el.Location()), {major.X(), major.Y(), major.Z()},
                    {minor.X(), minor.Y(), minor.Z()}, el.MajorRadius(), el.MinorRadius(), a, b);
            return true;
        } catch (const Standard_Failure&) {
            return false;
        }
    }
    // Accepts B-spline curves alone. A Bezier edge returns false although curveKind calls it
    // kSpline, so the kind does not promise a result here.
    bool nurbCurve(KvGeNurbCurve3d& curve) const override {
        try {
            const TopoDS_Edge& e = TopoDS::Edge(shape());
            BRepAdaptor_Curve c(e);
            if (c.GetType() != GeomAbs_BSplineCurve)
                return false;
            // The adaptor may hand out the very curve the edge is built on. The steps below change
            // the curve, so they must work on a copy or they would alter the shape.
            Handle(Geom_BSplineCurve) b = Handle(Geom_BSplineCurve)::DownCast(c.BSpline()->Copy());
            // Must come before the knots are read: the array size used below, poles + degree + 1,
            // is right for a non-periodic curve only.
            if (b->IsPeriodic())
                b->SetNotPeriodic();
            double first = c.FirstParameter(), last = c.LastParameter();
            // Cuts the curve when the edge uses just part of it. An edge over 0.25 to 0.75 of a
            // curve on 0 to 1 is cut, while an edge over the full range keeps its poles and knots
            // as they are.
            if (first > b->FirstParameter() || last < b->LastParameter())
                b->Segment(first, last);
            // Reversing comes after the cut because first and last are parameters of the
            // unreversed curve. On a curve over 0 to 1, reversing first would make 0 to 0.25
            // select what was 0.75 to 1.
            if (e.Orientation() == TopAbs_REVERSED)
                b->Reverse();
            // The flat sequence repeats each knot by its multiplicity. Four poles of degree 3 need
            // 4 + 3 + 1 = 8 entries.
            TColStd_Array1OfReal flat(1, b->NbPoles() + b->Degree() + 1);
            b->KnotSequence(flat);
            std::vector<double> knots(flat.begin(), flat.end());
            std::vector<KvGePoint3d> pts;
            std::vector<double> w;
            for (int i = 1; i <= b->NbPoles(); ++i) {
                pts.push_back(toPoint(b->Pole(i)));
                // The weights stay empty for a non-rational curve; otherwise there is one for each
                // pole, in the same order.
                if (b->IsRational())
                    w.push_back(b->Weight(i));
            }
            curve = KvGeNurbCurve3d(b->Degree(), KvGeKnotVector(knots), pts, w);
            return true;
        } catch (const Standard_Failure&) {
            return false;
        }
    }
    // An edge is a seam if it has two parameter curves on one face, as the closing line of a full
    // cylinder has. All faces are tried, since the edge does not record which one it closes.
    bool isSeam() const override {
        const BODY::Data& d = mBody->data();
        const TopoDS_Edge& e = TopoDS::Edge(shape());
        for (int i = 1; i <= d.faces.Extent(); ++i)
            if (BRep_Tool::IsClosed(e, TopoDS::Face(d.faces(i))))
                return true;
        return false;
    }
    // Searches every face, so the numbers come out ascending. The break lists a face once even
    // when the edge is its seam and turns up twice in the explorer.
    std::vector<int> faces() const override {
        std::vector<int> out;
        const BODY::Data& d = mBody->data();
        for (int i = 1; i <= d.faces.Extent(); ++i)
            for (TopExp_Explorer ex(d.faces(i), TopAbs_EDGE); ex.More(); ex.Next())
                if (ex.Current().IsSame(shape())) {
                    out.push_back(i);
                    break;
                }
        return out;
    }
    // Start before end in the edge's orientation. A closed edge yields one number and an edge
    // without vertices an empty list.
    std::vector<int> vertices() const override {
        std::vector<int> out;
        TopoDS_Vertex v1, v2;
        TopExp::Vertices(TopoDS::Edge(shape()), v1, v2, true);
        const BODY::Data& d = mBody->data();
        for (const TopoDS_Vertex& v : {v1, v2}) {
            int i = v.IsNull() ? 0 : d.vertices.FindIndex(v);
            if (i > 0 && std::find(out.begin(), out.end(), i) == out.end())
                out.push_back(i);
        }
        return out;
    }
    bool isDegenerate() const override { return BRep_Tool::Degenerated(TopoDS::Edge(shape())); }
};

class VertexImpl : public Owned<VERTEX> {
public:
    using Owned::Owned;
    KvGePoint3d position() const override {
        return toPoint(BRep_Tool::Pnt(TopoDS::Vertex(shape())));
    }
};

template <typename Impl>
void number(BODY* body, BODY::Data& d, const TopTools_IndexedMapOfShape& map,
            std::vector<ENTITY*>& list) {
    // Slot i of the map becomes entry i - 1 of the list, which at() relies on. The entities list
    // owns the objects, and the typed lists hold plain pointers that stay valid when it grows,
    // since each object has its own allocation.
    for (int i = 1; i <= map.Extent(); ++i) {
        d.entities.push_back(std::make_unique<Impl>(body, i));
        list.push_back(d.entities.back().get());
    }
}

} // namespace

BODY::BODY(std::unique_ptr<Data> data) : mData(std::move(data)) {}
BODY::~BODY() = default;

// Builds a body whose numbers follow the modeller's traversal order, so the same shape is always
// numbered alike. The caller owns the result; a null shape gives null.
BODY* kvbrBodyOf(const TopoDS_Shape& shape) {
    if (shape.IsNull())
        return nullptr;
    auto data = std::make_unique<BODY::Data>();
    data->shape = shape;
    // Each map keeps a sub-shape once, whatever its orientation, at its first visit. A box's six
    // faces visit 24 edges but number 12, and each edge keeps the orientation it was first met
    // with, which decides the direction of the edge queries.
    TopExp::MapShapes(shape, TopAbs_FACE, data->faces);
    TopExp::MapShapes(shape, TopAbs_WIRE, data->loops);
    TopExp::MapShapes(shape, TopAbs_EDGE, data->edges);
    TopExp::MapShapes(shape, TopAbs_VERTEX, data->vertices);
    // Taken before the move below. Moving the pointer hands over ownership but leaves the data at
    // its address, so d stays usable.
    BODY::Data& d = *data;
    // The body has to exist before number() runs, because each entity stores a pointer to it.
    auto* body = new BODY(std::move(data));
    number<FaceImpl>(body, d, d.faces, d.faceEnts);
    number<LoopImpl>(body, d, d.loops, d.loopEnts);
    number<EdgeImpl>(body, d, d.edges, d.edgeEnts);
    number<VertexImpl>(body, d, d.vertices, d.vertexEnts);
    return body;
}

const TopoDS_Shape& kvbrShapeOf(const ENTITY* e) {
    // Lets the function return a reference even when there is no shape to give; callers see a null
    // shape.
    static const TopoDS_Shape none;
    if (!e)
        return none;
    const BODY::Data& d = e->body()->data();
    switch (e->kind()) {
    case ENTITY::kBody:
        return d.shape;
    case ENTITY::kFace:
        return d.faces(e->index());
    case ENTITY::kLoop:
        return d.loops(e->index());
    case ENTITY::kEdge:
        return d.edges(e->index());
    case ENTITY::kVertex:
        return d.vertices(e->index());
    }
    return none;
}

int BODY::numFaces() const {
    return mData->faces.Extent();
}
int BODY::numLoops() const {
    return mData->loops.Extent();
}
int BODY::numEdges() const {
    return mData->edges.Extent();
}
int BODY::numVertices() const {
    return mData->vertices.Extent();
}

namespace {
// Indices count from 1, so with 15 edges index 15 reads slot 14, while 0 and 16 give null. The
// cast is unchecked and holds because number() fills each list with a single kind.
template <typename T> T* at(const std::vector<ENTITY*>& list, int index) {
    return index >= 1 && index <= static_cast<int>(list.size()) ? static_cast<T*>(list[index - 1])
                                                                : nullptr;
}
} // namespace

FACE* BODY::face(int index) const {
    return at<FACE>(mData->faceEnts, index);
}
LOOP* BODY::loop(int index) const {
    return at<LOOP>(mData->loopEnts, index);
}
EDGE* BODY::edge(int index) const {
    return at<EDGE>(mData->edgeEnts, index);
}
VERTEX* BODY::vertex(int index) const {
    return at<VERTEX>(mData->vertexEnts, index);
}

// True as soon as one solid is found at any depth, so a compound that also holds loose faces
// counts as solid.
bool BODY::isSolid() const {
    TopExp_Explorer ex(mData->shape, TopAbs_SOLID);
    return ex.More();
}

bool BODY::extents(KvGePoint3d& min, KvGePoint3d& max) const {
    Bnd_Box box;
    // The two flags turn off the use of triangulation and of shape tolerances, so the box comes
    // from the exact geometry and is not widened by the tolerances.
    BRepBndLib::AddOptimal(mData->shape, box, false, false);
    if (box.IsVoid())
        return false;
    double x0, y0, z0, x1, y1, z1;
    box.Get(x0, y0, z0, x1, y1, z1);
    min.set(x0, y0, z0);
    max.set(x1, y1, z1);
    return true;
}

bool BODY::massProps(KvBrMassProps& out) const {
    try {
        GProp_GProps props;
        // For a body without a solid, the centroid, the inertia and the volume field all come from
        // the surface. A flat 4 by 3 region then reports 12 as its volume as well as its area.
        if (isSolid())
            BRepGProp::VolumeProperties(mData->shape, props);
        else
            BRepGProp::SurfaceProperties(mData->shape, props);
        GProp_GProps surface;
        BRepGProp::SurfaceProperties(mData->shape, surface);
        out.volume = props.Mass();
        out.area = surface.Mass();
        out.centroid = toPoint(props.CentreOfMass());
        // The modeller gives this matrix about the centre of mass, not about the origin.
        gp_Mat m = props.MatrixOfInertia();
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                out.inertia[r][c] = m(r + 1, c + 1);
        kvbr::principalAxes(out.inertia, out.principalMoments, out.principalAxes);
        return true;
    } catch (const Standard_Failure&) {
        return false;
    }
}

namespace kvbr {
// The result is a separate body that the caller owns. Its numbering starts afresh, so the face is
// number 1 there whatever its index was before.
BODY* faceBody(const FACE& face) {
    return kvbrBodyOf(kvbrShapeOf(&face));
}

// Jacobi rotations until the off-diagonal part vanishes.
void principalAxes(const double inertia[3][3], double moments[3], KvGeVector3d axes[3]) {
    // v starts as the identity and gathers every rotation applied to a. When a has become
    // diagonal, the columns of v are the axes.
    double a[3][3], v[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    // Averaging each pair of mirrored entries makes the matrix exactly symmetric, which the
    // rotations depend on.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            a[r][c] = 0.5 * (inertia[r][c] + inertia[c][r]);
    for (int sweep = 0; sweep < 50; ++sweep) {
        const double off = std::fabs(a[0][1]) + std::fabs(a[0][2]) + std::fabs(a[1][2]);
        const double diag = std::fabs(a[0][0]) + std::fabs(a[1][1]) + std::fabs(a[2][2]);
        // The limit is relative to the diagonal, so the size of the body does not matter. An
        // all-zero matrix stops here at once, and the sweep count bounds the loop for the rest.
        if (off <= 1e-15 * diag || off == 0.0)
            break;
        for (int p = 0; p < 2; ++p) {
            for (int q = p + 1; q < 3; ++q) {
                // This entry is already zero, and the next line would divide by it.
                if (a[p][q] == 0.0)
                    continue;
                const double theta = (a[q][q] - a[p][p]) / (2 * a[p][q]);
                // The smaller root of t*t + 2*theta*t - 1 = 0, which keeps the turn within 45
                // degrees. For diagonal entries 2 and 2 with 1 beside them, theta is 0 and t is 1,
                // and the diagonal becomes 1 and 3.
                const double t =
                    (theta >= 0 ? 1.0 : -1.0) / (std::fabs(theta) + std::sqrt(theta * theta + 1));
                const double c = 1 / std::sqrt(t * t + 1), sn = t * c;
                for (int k = 0; k < 3; ++k) {
                    const double akp = a[k][p], akq = a[k][q];
                    a[k][p] = c * akp - sn * akq;
                    a[k][q] = sn * akp + c * akq;
                }
                // The rows are turned after the columns, using the values just written. Both
                // passes are needed to clear the entry and keep the matrix symmetric.
                for (int k = 0; k < 3; ++k) {
                    const double apk = a[p][k], aqk = a[q][k];
                    a[p][k] = c * apk - sn * aqk;
                    a[q][k] = sn * apk + c * aqk;
                }
                for (int k = 0; k < 3; ++k) {
                    const double vkp = v[k][p], vkq = v[k][q];
                    v[k][p] = c * vkp - sn * vkq;
                    v[k][q] = sn * vkp + c * vkq;
                }
            }
        }
    }
    int order[3] = {0, 1, 2};
    // Moments come out ascending. The stable sort keeps the original order among equal ones, so a
    // matrix with three equal diagonal entries and nothing beside them gives x, y, z.
    std::stable_sort(order, order + 3, [&](int i, int j) { return a[i][i] < a[j][j]; });
    for (int i = 0; i < 3; ++i) {
        moments[i] = a[order[i]][order[i]];
        axes[i] = KvGeVector3d(v[0][order[i]], v[1][order[i]], v[2][order[i]]).normal();
    }
    // A right-handed set.
    axes[2] = axes[0].crossProduct(axes[1]).normal();
}
} // namespace kvbr

// The copy has entities of its own, so pointers taken from this body do not belong to it; carry
// the numbers over instead.
BODY* BODY::copy() const {
    // Shapes are shared, not changed in place: the copy numbers the same sub-shapes alike.
    return kvbrBodyOf(mData->shape);
}
