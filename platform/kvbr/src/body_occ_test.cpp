// Bodies over shapes made with the modeller directly.
#include "kvbr_occ.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <Geom_BSplineCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TopoDS_Edge.hxx>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(BodyOcc, ASplineEdgeComesBackAsItsNurbsOverTheEdgesRange) {
    TColgp_Array1OfPnt poles(1, 4);
    poles(1) = gp_Pnt(0, 0, 0);
    poles(2) = gp_Pnt(1, 2, 0);
    poles(3) = gp_Pnt(3, 2, 0);
    poles(4) = gp_Pnt(4, 0, 0);
    TColStd_Array1OfReal knots(1, 2);
    knots(1) = 0;
    knots(2) = 1;
    TColStd_Array1OfInteger mults(1, 2);
    // A multiplicity of degree + 1 at both ends clamps the curve to its first and last pole, and 4
    // + 4 matches 4 poles + degree 3 + 1.
    mults(1) = mults(2) = 4;
    Handle(Geom_BSplineCurve) c = new Geom_BSplineCurve(poles, knots, mults, 3);
    std::unique_ptr<BODY> whole(kvbrBodyOf(BRepBuilderAPI_MakeEdge(c).Edge()));
    // The same curve, but the edge covers its middle half, so nurbCurve has to cut it.
    std::unique_ptr<BODY> part(kvbrBodyOf(BRepBuilderAPI_MakeEdge(c, 0.25, 0.75).Edge()));
    ASSERT_TRUE(whole && part);
    ASSERT_EQ(whole->numEdges(), 1);
    EXPECT_EQ(whole->edge(1)->curveKind(), KvBrCurveKind::kSpline);
    KvGeNurbCurve3d n;
    ASSERT_TRUE(whole->edge(1)->nurbCurve(n));
    EXPECT_EQ(n.degree(), 3);
    EXPECT_EQ(n.knots().asVector(), (std::vector<double>{0, 0, 0, 0, 1, 1, 1, 1}));
    // At the middle, the poles weigh 1, 3, 3 and 1 eighths: x is (0 + 3 + 9 + 4) / 8 = 2 and y is
    // (6 + 6) / 8 = 1.5.
    EXPECT_TRUE(n.evalPoint(0.5).isEqualTo({2, 1.5, 0}));
    EXPECT_FALSE(n.isRational());
    ASSERT_TRUE(part->edge(1)->nurbCurve(n));
    // The cut curve must begin where the full curve stands at 0.25, not at its first pole.
    gp_Pnt q = c->Value(0.25);
    EXPECT_TRUE(n.startPoint().isEqualTo({q.X(), q.Y(), q.Z()}, KvGeTol()));
    KvGeEllipArc3d e;
    EXPECT_FALSE(part->edge(1)->ellipArc(e));
    EXPECT_FALSE(part->isSolid());
}

} // namespace
