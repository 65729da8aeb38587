// The modeller's making calls: primitives, flat regions and booleans.
#include "kvbr_occ.h"

#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeHalfSpace.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <GeomAPI_Interpolate.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Standard_Failure.hxx>
#include <TColgp_HArray1OfPnt.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Solid.hxx>
#include <gp_Ax2.hxx>
#include <gp_Pln.hxx>
#include <gp_Trsf.hxx>

namespace {

gp_Pnt pnt(const KvGePoint3d& p) {
    return {p.x, p.y, p.z};
}

// Gives false for a zero-length direction and leaves out untouched. The test has to come first
// because gp_Dir throws on a zero vector, and the makers call this outside guarded, where nothing
// would catch it.
bool axis(const KvGePoint3d& origin, const KvGeVector3d& dir, gp_Ax2& out) {
    if (dir.isZeroLength())
        return false;
    out = gp_Ax2(pnt(origin), gp_Dir(dir.x, dir.y, dir.z));
    return true;
}

// Runs a maker; anything the modeller throws is a refusal.
template <typename F> BODY* guarded(F make) {
    // The body is built inside the try as well, so a modeller failure there also ends as null.
    // Other exception types pass through to the caller.
    try {
        TopoDS_Shape s = make();
        // The null test must come before the analyzer. Makers return an empty TopoDS_Shape to
        // report failure, and this line turns it into a null body.
        if (s.IsNull() || !BRepCheck_Analyzer(s).IsValid())
            return nullptr;
        return kvbrBodyOf(s);
    } catch (const Standard_Failure&) {
        return nullptr;
    }
}

bool positive(double v) {
    // Sizes up to 1e-10 count as zero, so 1e-11 is refused. NaN is refused too, since the
    // comparison is false for it.
    return v > 1e-10;
}

} // namespace

namespace kvbr {

BODY* makeBox(const KvGePoint3d& corner, double dx, double dy, double dz) {
    if (!positive(dx) || !positive(dy) || !positive(dz))
        return nullptr;
    // The lambda returns the shape by value, so it outlives the temporary maker.
    return guarded([&] { return BRepPrimAPI_MakeBox(pnt(corner), dx, dy, dz).Shape(); });
}

BODY* makeCylinder(const KvGePoint3d& baseCenter, const KvGeVector3d& dir, double radius,
                   double height) {
    gp_Ax2 ax;
    if (!positive(radius) || !positive(height) || !axis(baseCenter, dir, ax))
        return nullptr;
    return guarded([&] { return BRepPrimAPI_MakeCylinder(ax, radius, height).Shape(); });
}

BODY* makeCone(const KvGePoint3d& baseCenter, const KvGeVector3d& dir, double baseRadius,
               double topRadius, double height) {
    gp_Ax2 ax;
    // One radius may be zero, which gives a pointed cone: radii 3 and 0 pass. Two zero radii are
    // refused, and so is a negative one even beside a positive one.
    if (baseRadius < 0 || topRadius < 0 || (!positive(baseRadius) && !positive(topRadius)) ||
        !positive(height) || !axis(baseCenter, dir, ax))
        return nullptr;
    return guarded([&] { return BRepPrimAPI_MakeCone(ax, baseRadius, topRadius, height).Shape(); });
}

BODY* makeSphere(const KvGePoint3d& center, double radius) {
    if (!positive(radius))
        return nullptr;
    return guarded([&] { return BRepPrimAPI_MakeSphere(pnt(center), radius).Shape(); });
}

BODY* makeTorus(const KvGePoint3d& center, const KvGeVector3d& dir, double majorRadius,
                double minorRadius) {
    gp_Ax2 ax;
    // The major radius must exceed the minor one, or the tube would reach the axis and the surface
    // would meet itself: 3 and 3 is refused, 3 and 1 passes.
    if (!positive(minorRadius) || majorRadius <= minorRadius || !axis(center, dir, ax))
        return nullptr;
    return guarded([&] { return BRepPrimAPI_MakeTorus(ax, majorRadius, minorRadius).Shape(); });
}

BODY* makeRegion(const std::vector<KvGePoint3d>& polygon) {
    if (polygon.size() < 3)
        return nullptr;
    return guarded([&] {
        BRepBuilderAPI_MakePolygon wire;
        for (const auto& p : polygon)
            wire.Add(pnt(p));
        // Adds the side from the last point back to the first, so callers need not repeat the
        // first point.
        wire.Close();
        if (!wire.IsDone())
            return TopoDS_Shape();
        // The true flag accepts planar wires only; points that do not share a plane leave the face
        // undone and the region null.
        BRepBuilderAPI_MakeFace face(wire.Wire(), true);
        return face.IsDone() ? face.Shape() : TopoDS_Shape();
    });
}

BODY* unite(const BODY& a, const BODY& b) {
    return guarded([&] {
        BRepAlgoAPI_Fuse op(kvbrShapeOf(&a), kvbrShapeOf(&b));
        return op.IsDone() ? op.Shape() : TopoDS_Shape();
    });
}

BODY* subtract(const BODY& from, const BODY& tool) {
    return guarded([&] {
        // Order matters here, unlike in unite and intersect: the first shape is kept and the
        // second is removed from it.
        BRepAlgoAPI_Cut op(kvbrShapeOf(&from), kvbrShapeOf(&tool));
        return op.IsDone() ? op.Shape() : TopoDS_Shape();
    });
}

BODY* intersect(const BODY& a, const BODY& b) {
    return guarded([&] {
        BRepAlgoAPI_Common op(kvbrShapeOf(&a), kvbrShapeOf(&b));
        return op.IsDone() ? op.Shape() : TopoDS_Shape();
    });
}

BODY* transformed(const BODY& body, const KvGeMatrix3d& m) {
    // gp_Trsf holds a rotation, one uniform scale and a translation, so a matrix with shear or
    // unequal scales cannot be expressed.
    if (!m.isUniScaledOrtho())
        return nullptr;
    return guarded([&] {
        gp_Trsf t;
        // The upper three rows go in row by row, with the translation as the fourth value of each.
        t.SetValues(m(0, 0), m(0, 1), m(0, 2), m(0, 3), m(1, 0), m(1, 1), m(1, 2), m(1, 3), m(2, 0),
                    m(2, 1), m(2, 2), m(2, 3));
        // The true flag copies the geometry, so the result does not share it with the source body.
        BRepBuilderAPI_Transform op(kvbrShapeOf(&body), t, true);
        return op.IsDone() ? op.Shape() : TopoDS_Shape();
    });
}

BODY* fillet(const BODY& body, const std::vector<int>& edges, double radius) {
    if (!positive(radius) || edges.empty() || !body.isSolid())
        return nullptr;
    // Every index is resolved before the modeller starts, so one unknown edge refuses the whole
    // call and the lambda can use body.edge without a null test.
    for (int i : edges)
        if (!body.edge(i))
            return nullptr;
    return guarded([&] {
        BRepFilletAPI_MakeFillet op(kvbrShapeOf(&body));
        for (int i : edges)
            op.Add(radius, TopoDS::Edge(kvbrShapeOf(body.edge(i))));
        // Add only records edges and radii; the rounding is computed here, so a radius that does
        // not fit the solid shows up as a failure from this point.
        op.Build();
        return op.IsDone() ? op.Shape() : TopoDS_Shape();
    });
}

BODY* slice(const BODY& body, const KvGePoint3d& origin, const KvGeVector3d& normal) {
    if (normal.isZeroLength() || !body.isSolid())
        return nullptr;
    return guarded([&] {
        KvGeVector3d n = normal.normal();
        gp_Pln plane(pnt(origin), gp_Dir(n.x, n.y, n.z));
        TopoDS_Face face = BRepBuilderAPI_MakeFace(plane).Face();
        // The half-space on the normal's side is taken away.
        BRepPrimAPI_MakeHalfSpace half(face, pnt(origin + n));
        BRepAlgoAPI_Cut op(kvbrShapeOf(&body), half.Solid());
        return op.IsDone() ? op.Shape() : TopoDS_Shape();
    });
}

BODY* loft(const std::vector<std::vector<KvGePoint3d>>& sections) {
    if (sections.size() < 2)
        return nullptr;
    for (const auto& s : sections)
        if (s.size() < 3)
            return nullptr;
    return guarded([&] {
        // The flags ask for a solid with capped ends and for smooth rather than ruled sides.
        BRepOffsetAPI_ThruSections op(true, false);
        // The sections are not realigned to each other, so their start points and directions
        // should correspond, or the side twists. Every wire has one edge, so the edge counts
        // already match.
        op.CheckCompatibility(false);
        for (const auto& section : sections) {
            Handle(TColgp_HArray1OfPnt) pts =
                new TColgp_HArray1OfPnt(1, static_cast<int>(section.size()));
            // OpenCASCADE's array is created with bounds from 1, hence the shift by one.
            for (size_t i = 0; i < section.size(); ++i)
                pts->SetValue(static_cast<int>(i) + 1, pnt(section[i]));
            // The periodic flag closes the curve smoothly from the last point to the first, so a
            // section must not repeat its first point at the end. The last argument is the
            // tolerance for telling neighbouring points apart.
            GeomAPI_Interpolate fit(pts, true, 1e-7);
            fit.Perform();
            if (!fit.IsDone())
                return TopoDS_Shape();
            TopoDS_Edge e = BRepBuilderAPI_MakeEdge(fit.Curve()).Edge();
            op.AddWire(BRepBuilderAPI_MakeWire(e).Wire());
        }
        op.Build();
        return op.IsDone() ? op.Shape() : TopoDS_Shape();
    });
}

} // namespace kvbr
