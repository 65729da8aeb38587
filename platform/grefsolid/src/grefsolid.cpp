// The solid-reference library: the geometry of solids' faces, edges and vertices, answered from
// the modeller's shapes.
#include "grefsolid_internal.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <Geom_BSplineSurface.hxx>
#include <IntCurvesFace_ShapeIntersector.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Lin.hxx>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace grefsolid {

KvGePoint3d pt(const gp_Pnt& p) {
    return {p.X(), p.Y(), p.Z()};
}
KvGeVector3d vec(const gp_Dir& d) {
    return {d.X(), d.Y(), d.Z()};
}

// Null for a null entity as well as for one of another class, so callers need a single test.
const KvDbMarkedEntity* marked(const KvDbEntity* e) {
    return dynamic_cast<const KvDbMarkedEntity*>(e);
}

ENTITY* subent(const KvDbEntity* e, const KvDbSubentId& id) {
    const KvDbMarkedEntity* m = marked(e);
    return m ? m->internalSubentPtr(id) : nullptr;
}

// The edge's curve along the edge's direction, as the geometry library's curve; null for a kind
// it has none for.
KvGeCurve3d* edgeCurve(const EDGE* edge) {
    // The forms are tried in this order and the first one the edge accepts is copied to the heap
    // for the caller to own. An edge that more than one form would accept therefore gets the
    // earliest.
    KvGeLineSeg3d seg;
    KvGeCircArc3d arc;
    KvGeEllipArc3d ell;
    KvGeNurbCurve3d nurb;
    if (edge->lineSeg(seg))
        return new KvGeLineSeg3d(seg);
    if (edge->circArc(arc))
        return new KvGeCircArc3d(arc);
    if (edge->ellipArc(ell))
        return new KvGeEllipArc3d(ell);
    if (edge->nurbCurve(nurb))
        return new KvGeNurbCurve3d(nurb);
    return nullptr;
}

// Gives a new surface the caller owns, placed where the face lies, since the adaptor applies the
// face's location. It is the underlying surface: the face's boundary and its orientation are not
// carried over. Null stands both for a kind outside the switch and for a failure in the modeller.
KvGeSurface* faceSurface(const FACE* face) {
    try {
        BRepAdaptor_Surface s(TopoDS::Face(kvbrShapeOf(face)));
        switch (s.GetType()) {
        case GeomAbs_Plane: {
            gp_Ax3 a = s.Plane().Position();
            return new KvGePlane(pt(a.Location()), vec(a.XDirection()), vec(a.YDirection()));
        }
        case GeomAbs_Cylinder: {
            gp_Cylinder c = s.Cylinder();
            return new KvGeCylinder(c.Radius(), pt(c.Location()), vec(c.Axis().Direction()));
        }
        case GeomAbs_Cone: {
            gp_Cone c = s.Cone();
            // The reference radius is the cone's radius at its location point, so the two must be
            // passed together.
            return new KvGeCone(c.SemiAngle(), c.RefRadius(), pt(c.Location()),
                                vec(c.Axis().Direction()));
        }
        case GeomAbs_Sphere: {
            gp_Sphere c = s.Sphere();
            return new KvGeSphere(c.Radius(), pt(c.Location()));
        }
        case GeomAbs_Torus: {
            gp_Torus t = s.Torus();
            return new KvGeTorus(t.MajorRadius(), t.MinorRadius(), pt(t.Location()),
                                 vec(t.Axis().Direction()));
        }
        case GeomAbs_BSplineSurface: {
            // Periodic surfaces as their non-periodic form, whose knots count as the poles do.
            Handle(Geom_BSplineSurface) b =
                Handle(Geom_BSplineSurface)::DownCast(s.BSpline()->Copy());
            // The conversion changes the surface in place, which is why it runs on a copy.
            if (b->IsUPeriodic())
                b->SetUNotPeriodic();
            if (b->IsVPeriodic())
                b->SetVNotPeriodic();
            // Knots are written out with their multiplicities, poles + degree + 1 in each
            // direction: 4 poles of degree 3 need 8. The arrays must have this length before the
            // sequences are filled, and it holds only once the surface is no longer periodic.
            TColStd_Array1OfReal uk(1, b->NbUPoles() + b->UDegree() + 1);
            TColStd_Array1OfReal vk(1, b->NbVPoles() + b->VDegree() + 1);
            b->UKnotSequence(uk);
            b->VKnotSequence(vk);
            std::vector<double> ku(uk.begin(), uk.end()), kv(vk.begin(), vk.end());
            std::vector<KvGePoint3d> pts;
            std::vector<double> w;
            // Poles count from 1 and go out with v running fastest: 2 by 3 poles give (1,1),
            // (1,2), (1,3), (2,1) and so on. The weights follow the same order, and w stays empty
            // when the surface is rational in neither direction.
            for (int i = 1; i <= b->NbUPoles(); ++i)
                for (int j = 1; j <= b->NbVPoles(); ++j) {
                    pts.push_back(pt(b->Pole(i, j)));
                    if (b->IsURational() || b->IsVRational())
                        w.push_back(b->Weight(i, j));
                }
            return new KvGeNurbSurface(b->UDegree(), b->VDegree(), KvGeKnotVector(ku),
                                       KvGeKnotVector(kv), b->NbUPoles(), b->NbVPoles(), pts, w);
        }
        default:
            return nullptr;
        }
    } catch (const Standard_Failure&) {
        return nullptr;
    }
}

// The box is computed from the geometry itself, without triangulation and without the shape's
// tolerances, so it is not widened by them. A void box has to be caught before Get, which throws
// on one.
bool boxOf(const TopoDS_Shape& shape, KvDbExtents& ext) {
    Bnd_Box box;
    BRepBndLib::AddOptimal(shape, box, false, false);
    if (box.IsVoid())
        return false;
    double x0, y0, z0, x1, y1, z1;
    box.Get(x0, y0, z0, x1, y1, z1);
    return ext.set({x0, y0, z0}, {x1, y1, z1}) == Korv::eOk;
}

} // namespace grefsolid

using namespace grefsolid;

extern "C" {

// The pointer must have been an ENTITY pointer before it became untyped, because its kind can be
// read only after the cast. Null, an entity that is no edge and an edge of another curve kind all
// give kWrongKind.
int resUtilConvertAcisArcEdgeToKvGe(void* edge, KvGeCircArc3d& arc) {
    auto* e = static_cast<ENTITY*>(edge);
    if (!e || e->kind() != ENTITY::kEdge)
        return kWrongKind;
    return static_cast<EDGE*>(e)->circArc(arc) ? kOk : kWrongKind;
}

int resUtilConvertAcisEllipseEdgeToKvGe(void* edge, KvGeEllipArc3d& arc) {
    auto* e = static_cast<ENTITY*>(edge);
    if (!e || e->kind() != ENTITY::kEdge)
        return kWrongKind;
    return static_cast<EDGE*>(e)->ellipArc(arc) ? kOk : kWrongKind;
}

int resUtilConvertAcisSplineEdgeToKvGe(void* edge, KvGeNurbCurve3d& curve) {
    auto* e = static_cast<ENTITY*>(edge);
    if (!e || e->kind() != ENTITY::kEdge)
        return kWrongKind;
    return static_cast<EDGE*>(e)->nurbCurve(curve) ? kOk : kWrongKind;
}

// The last id of the path names the entity that is opened. No transform is applied for the ids
// before it, so the point is in that entity's own coordinates.
int getPointOnAcisEntity(const KvDbFullSubentPath& path, KvGePoint3d& point) {
    const KvDbObjectIdArray& ids = path.objectIds();
    if (ids.length() == 0)
        return kFail;
    KvDbEntity* ent = nullptr;
    if (kvdbOpenObject(ent, ids[ids.length() - 1], KvDb::kForRead) != Korv::eOk)
        return kFail;
    // With the entity open, the branches below record their result here instead of returning, so
    // that close is reached. A subentity that is not found enters no branch and stays a failure.
    int es = kFail;
    ENTITY* m = subent(ent, path.subentId());
    try {
        if (m && m->kind() == ENTITY::kVertex) {
            point = static_cast<VERTEX*>(m)->position();
            es = kOk;
        } else if (m && m->kind() == ENTITY::kEdge) {
            BRepAdaptor_Curve c(TopoDS::Edge(kvbrShapeOf(m)));
            // The middle of the parameter range lies on the edge but need not be halfway along its
            // length.
            point = pt(c.Value(0.5 * (c.FirstParameter() + c.LastParameter())));
            es = kOk;
        } else if (m && m->kind() == ENTITY::kFace) {
            // A point inside the face: the first of a grid over its parameters that is in.
            const TopoDS_Face& f = TopoDS::Face(kvbrShapeOf(m));
            double u0, u1, v0, v1;
            BRepTools::UVBounds(f, u0, u1, v0, v1);
            BRepAdaptor_Surface s(f);
            for (int k = 0; k < 81 && es != kOk; ++k) {
                // k walks a 9 by 9 grid with i running fastest: k = 10 gives i = 1 and j = 1.
                int i = k % 9, j = k / 9;
                // From the middle outwards.
                double fu = 0.5 + ((i % 2) ? 1 : -1) * 0.1 * ((i + 1) / 2);
                // Indices 0 to 4 give 0.5, 0.6, 0.4, 0.7 and 0.3, and 7 and 8 end at 0.9 and 0.1,
                // so no sample falls on the limits of the parameter range.
                double fv = 0.5 + ((j % 2) ? 1 : -1) * 0.1 * ((j + 1) / 2);
                gp_Pnt2d uv(u0 + fu * (u1 - u0), v0 + fv * (v1 - v0));
                BRepClass_FaceClassifier cls(f, uv, 1e-7);
                // Points on the boundary, in a hole or outside the trimmed face are passed over.
                // When none of the 81 is inside, as can happen with a very narrow face, the result
                // stays kFail.
                if (cls.State() == TopAbs_IN) {
                    point = pt(s.Value(uv.X(), uv.Y()));
                    es = kOk;
                }
            }
        }
    } catch (const Standard_Failure&) {
        // A modeller exception becomes a plain failure here, so it neither skips the close below
        // nor leaves through the C interface.
        es = kFail;
    }
    ent->close();
    return es;
}

int solidXMassPropsBodyExtents(const KvDbEntity* e, KvDbExtents& ext) {
    const KvDbMarkedEntity* m = marked(e);
    if (!m || !m->body())
        return kFail;
    return boxOf(kvbrShapeOf(m->body()), ext) ? kOk : kFail;
}

// The geometry is built only to test its kind and is freed on return. A vertex has none and so
// gives kWrongKind. m is cleared first and set only together with kOk.
int subentIsValid(const KvDbEntity* e, const KvDbSubentId& id, int kind, ENTITY*& m) {
    m = nullptr;
    ENTITY* found = subent(e, id);
    if (!found)
        return kFail;
    std::unique_ptr<KvGeEntity3d> geom;
    if (found->kind() == ENTITY::kEdge)
        geom.reset(edgeCurve(static_cast<EDGE*>(found)));
    else if (found->kind() == ENTITY::kFace)
        geom.reset(faceSurface(static_cast<FACE*>(found)));
    if (!geom || !geom->isKindOf(static_cast<KvGe::EntityId>(kind)))
        return kWrongKind;
    m = found;
    return kOk;
}

int subentGeometry(const KvDbEntity* e, const KvDbSubentId& id, KvGeEntity3d*& g) {
    g = nullptr;
    ENTITY* m = subent(e, id);
    if (!m)
        return kFail;
    if (m->kind() == ENTITY::kEdge)
        g = edgeCurve(static_cast<EDGE*>(m));
    else if (m->kind() == ENTITY::kFace)
        g = faceSurface(static_cast<FACE*>(m));
    // The subentity exists at this point, so a null geometry means a vertex or a curve or surface
    // that could not be converted, not a missing subentity.
    return g ? kOk : kWrongKind;
}

int subentEndPoints(const KvDbEntity* e, const KvDbSubentId& id, KvGePoint3d& s, KvGePoint3d& t) {
    ENTITY* m = subent(e, id);
    if (!m)
        return kFail;
    if (m->kind() != ENTITY::kEdge)
        return kWrongKind;
    return static_cast<EDGE*>(m)->endPoints(s, t) ? kOk : kNoEndPoints;
}

int subentExtents(const KvDbEntity* e, const KvDbSubentId& id, KvDbExtents& ext) {
    ENTITY* m = subent(e, id);
    if (!m)
        return kFail;
    return boxOf(kvbrShapeOf(m), ext) ? kOk : kFail;
}

int pickFace(const KvDbEntity* e, const KvGePoint3d& p, const KvGeVector3d& view,
             KvDbSubentId& face) {
    const KvDbMarkedEntity* m = marked(e);
    if (!m || !m->body() || view.isZeroLength())
        return kFail;
    try {
        IntCurvesFace_ShapeIntersector hits;
        hits.Load(kvbrShapeOf(m->body()), 1e-7);
        // At unit length, the parameter of a hit is its signed distance from the pick point.
        KvGeVector3d d = view.normal();
        // The line is searched both ways, so faces behind the pick point count as well.
        hits.Perform(gp_Lin(gp_Pnt(p.x, p.y, p.z), gp_Dir(d.x, d.y, d.z)),
                     -std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
        if (!hits.IsDone() || hits.NbPnt() == 0)
            return kFail;
        // The direction points to the viewer, so the largest parameter is the nearest hit: of -2
        // and 5, 5 wins. Equal parameters keep the earlier hit.
        int best = 1;
        for (int i = 2; i <= hits.NbPnt(); ++i)
            if (hits.WParameter(i) > hits.WParameter(best))
                best = i;
        // The position in the body's face map, counted from 1, becomes the subentity's number; 0
        // means the face is not in the map.
        int index = m->body()->data().faces.FindIndex(hits.Face(best));
        if (index <= 0)
            return kFail;
        face = KvDbSubentId(KvDb::kFaceSubentType, index);
        return kOk;
    } catch (const Standard_Failure&) {
        return kFail;
    }
}

int entityMassProps(const KvDbEntity* e, double density, double& mass, double& volume,
                    KvGePoint3d& centroid, KvGeMatrix3d& inertia) {
    const KvDbMarkedEntity* m = marked(e);
    KvBrMassProps props;
    if (!m || !m->body() || !m->body()->massProps(props))
        return kFail;
    volume = props.volume;
    // The body's properties are for unit density, so mass and inertia both scale with it: volume 3
    // at density 2 gives mass 6.
    mass = density * props.volume;
    centroid = props.centroid;
    // Only the upper-left 3 by 3 block is filled below; the rest keeps its identity values.
    inertia.setToIdentity();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            inertia(r, c) = density * props.inertia[r][c];
    return kOk;
}

// The several-entity request is the engine's: one entity here. Principal axes, moments and radii
// of gyration are written where the arrays are given, when the request asks for them.
int solidXMassPropsMassProperties(KvMeSolidXMassProps*, const KvDbEntity* e, double density,
                                  PropertyCalc calc, double, double& mass, double& volume,
                                  KvGePoint3d& centroid, KvGeMatrix3d& inertia, KvGeVector3d* axes,
                                  double* moments, double* radii) {
    // Success is 0, so any other status goes straight back to the caller.
    if (int es = entityMassProps(e, density, mass, volume, centroid, inertia))
        return es;
    // This relies on the order of the enumeration: requests below this value leave the three
    // arrays untouched.
    if (calc < kPrincipalProperties)
        return kOk;
    double t[3][3], m[3];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            t[r][c] = inertia(r, c);
    KvGeVector3d ax[3];
    kvbr::principalAxes(t, m, ax);
    for (int i = 0; i < 3; ++i) {
        if (axes)
            axes[i] = ax[i];
        if (moments)
            moments[i] = m[i];
        // The radius of gyration is the root of moment over mass: 8 over 2 gives 2. A mass or
        // moment that is not positive gives 0, which avoids dividing by zero or taking the root of
        // a negative number.
        if (radii)
            radii[i] = mass > 0 && m[i] > 0 ? std::sqrt(m[i] / mass) : 0.0;
    }
    return kOk;
}

void assignGeNurbSurface(const KvGeNurbSurface& from, KvGeNurbSurface& to) {
    to = from;
}

// The range is not used: the curve covers the whole edge, and the caller owns it.
KvGeEntity3d* resUtilGetGeExternalCurve(void* edge, const interval&) {
    auto* e = static_cast<ENTITY*>(edge);
    if (!e || e->kind() != ENTITY::kEdge)
        return nullptr;
    return edgeCurve(static_cast<EDGE*>(e));
}

} // extern "C"
