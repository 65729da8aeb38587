// The boundary-representation library and the solid modeller's calls: bodies made by the
// modeller, their faces, loops, edges and vertices as entities, parameter intervals.
#pragma once

#include "kvge.h"

#include <cstdint>
#include <memory>
#include <vector>

class BODY;

// A parameter range.
class interval {
public:
    interval() = default;
    interval(double low, double high) : mLow(low), mHigh(high) {}
    double start_pt() const { return mLow; }
    double end_pt() const { return mHigh; }
    double length() const { return mHigh - mLow; }
    bool bounded() const { return mBounded; }
    static interval unbounded() {
        interval i;
        i.mBounded = false;
        return i;
    }

private:
    double mLow = 0.0;
    double mHigh = 0.0;
    bool mBounded = true;
};

// Root of the modeller's entities. A body owns every entity it hands out; they live as long as
// the body does.
class ENTITY {
public:
    enum Kind { kBody, kFace, kLoop, kEdge, kVertex };
    virtual ~ENTITY();
    ENTITY(const ENTITY&) = delete;
    ENTITY& operator=(const ENTITY&) = delete;
    virtual Kind kind() const = 0;
    // The body it belongs to (a body is its own).
    virtual BODY* body() const = 0;
    // Its number among the body's entities of its kind, from 1; 0 for a body.
    virtual int index() const = 0;

protected:
    ENTITY() = default;
};

// The surface a face lies on, and the curve of an edge.
enum class KvBrSurfaceKind { kPlane, kCylinder, kCone, kSphere, kTorus, kSpline, kOther };
enum class KvBrCurveKind { kLine, kCircle, kEllipse, kSpline, kOther };
const char* kvbrSurfaceKindName(KvBrSurfaceKind kind);
const char* kvbrCurveKindName(KvBrCurveKind kind);

class FACE : public ENTITY {
public:
    Kind kind() const override { return kFace; }
    virtual KvBrSurfaceKind surfaceKind() const = 0;
    virtual double area() const = 0;
    // The face's edges by their body numbers, in the order the face's boundary gives them.
    virtual std::vector<int> edges() const = 0;
    // Its loops by their body numbers, the outer one first.
    virtual std::vector<int> loops() const = 0;
    // The ranges of the surface's parameters over the face, and the surface's point at a pair of
    // parameters; false when the surface cannot be evaluated.
    virtual bool paramRanges(interval& u, interval& v) const = 0;
    virtual bool pointAt(double u, double v, KvGePoint3d& point) const = 0;
};

class LOOP : public ENTITY {
public:
    Kind kind() const override { return kLoop; }
    // The face the loop bounds.
    virtual FACE* face() const = 0;
    // Its edges by their body numbers in the order the loop runs, without degenerate edges (an
    // apex); empty for a loop of a single vertex.
    virtual std::vector<int> edges() const = 0;
    // Its vertices by their body numbers in the order the loop runs.
    virtual std::vector<int> vertices() const = 0;
};

class EDGE : public ENTITY {
public:
    Kind kind() const override { return kEdge; }
    virtual KvBrCurveKind curveKind() const = 0;
    // The edge's parameter range on its curve.
    virtual interval param_range() const = 0;
    // False for a closed edge (a full circle), which has no distinct end points.
    virtual bool endPoints(KvGePoint3d& start, KvGePoint3d& end) const = 0;
    virtual double length() const = 0;
    // The edge as a segment or a circular arc (angles along the edge's direction); false for an
    // edge of another kind.
    virtual bool lineSeg(KvGeLineSeg3d& seg) const = 0;
    virtual bool circArc(KvGeCircArc3d& arc) const = 0;
    // The same for an elliptical edge, and a spline edge as a non-periodic NURBS curve over the
    // edge's range.
    virtual bool ellipArc(KvGeEllipArc3d& arc) const = 0;
    virtual bool nurbCurve(KvGeNurbCurve3d& curve) const = 0;
    // A seam: the edge where a closed surface meets itself.
    virtual bool isSeam() const = 0;
    // The faces on either side, by their body numbers.
    virtual std::vector<int> faces() const = 0;
    // Its start and end vertex by their body numbers along the edge's direction; one for a
    // closed edge.
    virtual std::vector<int> vertices() const = 0;
    // An edge without extent, where a surface closes in a point (a cone's apex).
    virtual bool isDegenerate() const = 0;
};

class VERTEX : public ENTITY {
public:
    Kind kind() const override { return kVertex; }
    virtual KvGePoint3d position() const = 0;
};

// Mass properties of a body at density 1.
struct KvBrMassProps {
    double volume = 0.0; // the area for a flat body
    double area = 0.0;   // surface area
    KvGePoint3d centroid;
    // The inertia tensor about the centroid: moments on the diagonal, products negated off it
    // (-integral of xy, ...).
    double inertia[3][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    // Its principal moments, smallest first, and their unit axes.
    double principalMoments[3] = {0, 0, 0};
    KvGeVector3d principalAxes[3];
};

// A body: a solid or a sheet. Faces, edges and vertices are numbered from 1 in the order the
// modeller's map of the body's sub-shapes gives them; the same operations give the same
// numbering.
class BODY : public ENTITY {
public:
    ~BODY() override;
    Kind kind() const override { return kBody; }
    BODY* body() const override { return const_cast<BODY*>(this); }
    int index() const override { return 0; }

    int numFaces() const;
    int numLoops() const;
    int numEdges() const;
    int numVertices() const;
    // Null outside 1..count.
    FACE* face(int index) const;
    LOOP* loop(int index) const;
    EDGE* edge(int index) const;
    VERTEX* vertex(int index) const;
    // True for a closed solid, false for a sheet (a region).
    bool isSolid() const;
    // False for an empty body.
    bool extents(KvGePoint3d& min, KvGePoint3d& max) const;
    bool massProps(KvBrMassProps& props) const;
    // An independent copy, numbered the same.
    BODY* copy() const;

    // The stand-in's inside.
    struct Data;
    explicit BODY(std::unique_ptr<Data> data);
    Data& data() const { return *mData; }

private:
    std::unique_ptr<Data> mData;
};

// The modeller's making calls. Each gives a new body the caller owns, or null when the modeller
// refuses (zero sizes, a failed boolean, a polygon not in one plane).
namespace kvbr {
BODY* makeBox(const KvGePoint3d& corner, double dx, double dy, double dz);
BODY* makeCylinder(const KvGePoint3d& baseCenter, const KvGeVector3d& axis, double radius,
                   double height);
BODY* makeCone(const KvGePoint3d& baseCenter, const KvGeVector3d& axis, double baseRadius,
               double topRadius, double height);
BODY* makeSphere(const KvGePoint3d& center, double radius);
BODY* makeTorus(const KvGePoint3d& center, const KvGeVector3d& axis, double majorRadius,
                double minorRadius);
// A flat region bounded by the closed polygon through the points.
BODY* makeRegion(const std::vector<KvGePoint3d>& polygon);
// Booleans: the bodies given are left as they are.
BODY* unite(const BODY& a, const BODY& b);
BODY* subtract(const BODY& from, const BODY& tool);
BODY* intersect(const BODY& a, const BODY& b);
// A sheet body of the face alone.
BODY* faceBody(const FACE& face);
// The body moved by a uniformly scaled orthogonal transform (null for any other).
BODY* transformed(const BODY& body, const KvGeMatrix3d& xform);
// The solid with its edges (body numbers) rounded to the radius: a straight edge between planes
// gives a cylinder face, a circular edge a torus face.
BODY* fillet(const BODY& body, const std::vector<int>& edges, double radius);
// The part of the solid on the side of the plane opposite to its normal.
BODY* slice(const BODY& body, const KvGePoint3d& origin, const KvGeVector3d& normal);
// A solid lofted through closed sections, each a smooth closed curve through its points (at least
// three, in planes one above the other): its side is a B-spline surface.
BODY* loft(const std::vector<std::vector<KvGePoint3d>>& sections);

// The principal moments of a symmetric 3 x 3 inertia tensor, smallest first, and their unit axes
// (a right-handed set).
void principalAxes(const double inertia[3][3], double moments[3], KvGeVector3d axes[3]);
} // namespace kvbr
