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
};

class LOOP : public ENTITY {
public:
    Kind kind() const override { return kLoop; }
    // The face the loop bounds.
    virtual FACE* face() const = 0;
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
    double inertia[3][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}; // about the centroid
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
} // namespace kvbr
