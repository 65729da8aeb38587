// The solid-reference library's curve entries: the curves of solids' edges in external form,
// told apart, converted and written into host ellipses and splines.
#include "grefsolid.h"

#include "kvbr_occ.h"
#include "kvge_occ.h"

#include <BRep_Tool.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>

#include <cmath>
#include <memory>

namespace {

enum : int { kOk = 0, kFail = 1000, kWrongKind = 1007 };

KvGrefSolidNurbCurveWriter sWriter = nullptr;

bool bounded(const KvGeExternalCurve3d& c) {
    KvGeInterval range;
    c.getInterval(range);
    return c.isDefined() && range.isBounded();
}

// The host ellipse's form of an ellipse arc (a circular one too): major axis as a vector, the
// ratio in (0, 1], the parameters from that axis.
void ellipseFormOf(const KvGeCurve3d& native, KvGePoint3d& center, KvGeVector3d& normal,
                   KvGeVector3d& major, double& ratio, double& start, double& end) {
    if (native.type() == KvGe::kCircArc3d) {
        const auto& a = static_cast<const KvGeCircArc3d&>(native);
        center = a.center();
        normal = a.normal();
        major = a.refVec() * a.radius();
        ratio = 1.0;
        start = a.startAng();
        end = a.endAng();
        return;
    }
    const auto& e = static_cast<const KvGeEllipArc3d&>(native);
    center = e.center();
    normal = e.normal();
    if (e.minorRadius() <= e.majorRadius()) {
        major = e.majorAxis() * e.majorRadius();
        ratio = e.minorRadius() / e.majorRadius();
        start = e.startAng();
        end = e.endAng();
        return;
    }
    // The longer axis is the minor one: it becomes the major axis, a quarter turn on.
    major = e.minorAxis() * e.minorRadius();
    ratio = e.majorRadius() / e.minorRadius();
    start = e.startAng() - 0.5 * M_PI;
    end = e.endAng() - 0.5 * M_PI;
}

} // namespace

extern "C" {

int isExternalCurve3dANativeCurve(const KvGeExternalCurve3d& c, KvGeCurve3d*& native) {
    return c.isNativeCurve(native) ? 1 : 0;
}

int isExternalCurve3dALineSeg(const KvGeExternalCurve3d& c) {
    return c.isLine() && bounded(c) ? 1 : 0;
}

int isExternalCurve3dAEllipArc(const KvGeExternalCurve3d& c) {
    return c.isEllipArc() && bounded(c) ? 1 : 0;
}

// Nothing is written for another kind of curve; the ellipse refuses when it is not open for
// write.
void acisToDbEllipse(const KvGeExternalCurve3d& c, KvDbEllipse* e) {
    if (!e || !isExternalCurve3dAEllipArc(c))
        return;
    KvGeCurve3d* n = nullptr;
    if (!c.isNativeCurve(n))
        return;
    std::unique_ptr<KvGeCurve3d> native(n);
    if (native->type() != KvGe::kCircArc3d && native->type() != KvGe::kEllipArc3d)
        return;
    KvGePoint3d center;
    KvGeVector3d normal, major;
    double ratio = 1.0, start = 0.0, end = 0.0;
    ellipseFormOf(*native, center, normal, major, ratio, start, end);
    e->set(center, normal, major, ratio, start, end);
}

// 1007 for geometry that is not an external curve or has no NURBS form, 1000 without a writer.
int nurbCurveResSetGeometry(KvDbNurbCurveRes* r, const KvGeEntity3d& g, KvRfContext* context) {
    if (!r || !sWriter)
        return kFail;
    if (g.type() != KvGe::kExternalCurve3d)
        return kWrongKind;
    KvGeNurbCurve3d nurb;
    if (!static_cast<const KvGeExternalCurve3d&>(g).toNurbCurve(nurb))
        return kWrongKind;
    return sWriter(r, nurb, context);
}

void setNurbCurveResWriter(KvGrefSolidNurbCurveWriter w) {
    sWriter = w;
}

int subentExternalCurve(const KvDbEntity* e, const KvDbSubentId& id, KvGeExternalCurve3d*& c) {
    c = nullptr;
    const auto* marked = dynamic_cast<const KvDbMarkedEntity*>(e);
    ENTITY* m = marked ? marked->internalSubentPtr(id) : nullptr;
    if (!m)
        return kFail;
    if (m->kind() != ENTITY::kEdge)
        return kWrongKind;
    try {
        const TopoDS_Edge& edge = TopoDS::Edge(kvbrShapeOf(m));
        double first = 0.0, last = 0.0;
        Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, first, last);
        if (curve.IsNull())
            return kWrongKind;
        if (edge.Orientation() == TopAbs_REVERSED) {
            // Along the edge: the reversed curve over the mirrored range.
            Handle(Geom_Curve) back = curve->Reversed();
            double a = curve->ReversedParameter(last), b = curve->ReversedParameter(first);
            curve = back;
            first = a;
            last = b;
        }
        c = new KvGeExternalCurve3d(kvgeExternalCurve(curve, first, last));
        return kOk;
    } catch (const Standard_Failure&) {
        return kFail;
    }
}

} // extern "C"
