// Entities: the common entity properties and the host's entity classes.
#pragma once

#include "kvcmcolor.h"
#include "kvdbsymtb.h"

#include <map>
#include <memory>

// Something a block record holds: owner block, layer, colour, linetype and visibility.
class KvDbEntity : public KvDbObject {
public:
    KVDB_DECLARE_MEMBERS(KvDbEntity);

    // The block record that owns the entity (for a vertex: its polyline's owner).
    KvDbObjectId blockId() const;
    // The layer; until the entity is added to a drawing it may have none (the null id), and
    // adding it gives it the layer named by CLAYER.
    KvDbObjectId layerId() const;
    std::string layer() const;
    // eKeyNotFound when the entity's drawing (or the current drawing, for an entity not yet in
    // one) has no such layer.
    Korv::ErrorStatus setLayer(const char* name);
    Korv::ErrorStatus setLayer(KvDbObjectId layer);
    // 0 by block, 256 by layer (the default), 1 to 255 a colour; other values eInvalidInput.
    uint16_t colorIndex() const;
    Korv::ErrorStatus setColorIndex(uint16_t color);
    // The colour as a colour value.
    KvCmColor color() const;
    Korv::ErrorStatus setColor(const KvCmColor& color);
    // The linetype record; null (by layer) until set.
    KvDbObjectId linetypeId() const;
    std::string linetype() const;
    Korv::ErrorStatus setLinetype(const char* name);
    Korv::ErrorStatus setLinetype(KvDbObjectId linetype);
    double linetypeScale() const;
    Korv::ErrorStatus setLinetypeScale(double scale);
    KvDb::Visibility visibility() const;
    // With doSubents the vertices and end marker of a polyline follow.
    Korv::ErrorStatus setVisibility(KvDb::Visibility visibility, bool doSubents = true);

    // The subentity paths of a type at a graphics marker: a new[] array of numPaths paths that
    // the caller frees with delete[]. Entities without subentities give eNotApplicable.
    virtual Korv::ErrorStatus
    getSubentPathsAtGsMarker(KvDb::SubentType type, long gsMark, const KvGePoint3d& pickPoint,
                             const KvGeMatrix3d& viewXform, int& numPaths,
                             KvDbFullSubentPath*& subentPaths, int numInserts = 0,
                             KvDbObjectId* entAndInsertStack = nullptr) const;
    // The graphics markers of the subentity the path names (its last id the entity's own), in
    // the order they are drawn. Entities without subentities give eNotApplicable.
    virtual Korv::ErrorStatus getGsMarkersAtSubentPath(const KvDbFullSubentPath& path,
                                                       KvDbIntPtrArray& gsMarkers) const;

    // Highlights or unhighlights the entity, or a subentity path that starts at it (the path
    // from the entity, as the outermost container, down to the nested entity); an empty path
    // stands for the entity itself. Recorded (korvsim::highlightedPaths). eNotInDatabase before
    // the entity is in a drawing, eInvalidInput for a path that starts elsewhere or names an
    // object that is gone.
    Korv::ErrorStatus highlight(const KvDbFullSubentPath& path = KvDbFullSubentPath()) const;
    Korv::ErrorStatus unhighlight(const KvDbFullSubentPath& path = KvDbFullSubentPath()) const;

    // The normal of the entity's own coordinate system (the arbitrary-axis system of the
    // normal); false for entities whose points are world points.
    virtual bool ecsNormal(KvGeVector3d& normal) const;

    void dataList(KvDbDataList& out) const override;
    Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
    Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;

protected:
    KvDbEntity();

private:
    friend struct KvDbAccess;
    KvDbObjectId mLayer;
    KvDbObjectId mLinetype;
    uint16_t mColor = 256;
    double mLinetypeScale = 1.0;
    KvDb::Visibility mVisibility = KvDb::kVisible;
};

class KvDbCurve : public KvDbEntity {
public:
    KVDB_DECLARE_MEMBERS(KvDbCurve);
    virtual bool isClosed() const;
    // eNotApplicable for curves without ends.
    virtual Korv::ErrorStatus getStartPoint(KvGePoint3d& p) const;
    virtual Korv::ErrorStatus getEndPoint(KvGePoint3d& p) const;

protected:
    KvDbCurve() = default;
};

class KvDbLine : public KvDbCurve {
public:
    KVDB_DECLARE_MEMBERS(KvDbLine);
    KvDbLine() = default;
    KvDbLine(const KvGePoint3d& start, const KvGePoint3d& end);
    KvGePoint3d startPoint() const;
    Korv::ErrorStatus setStartPoint(const KvGePoint3d& p);
    KvGePoint3d endPoint() const;
    Korv::ErrorStatus setEndPoint(const KvGePoint3d& p);
    KvGeVector3d normal() const;
    Korv::ErrorStatus setNormal(const KvGeVector3d& n);
    Korv::ErrorStatus getStartPoint(KvGePoint3d& p) const override;
    Korv::ErrorStatus getEndPoint(KvGePoint3d& p) const override;
    void dataList(KvDbDataList& out) const override;
    Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
    Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;

private:
    KvGePoint3d mStart, mEnd;
    KvGeVector3d mNormal{0, 0, 1};
};

class KvDbPoint : public KvDbEntity {
public:
    KVDB_DECLARE_MEMBERS(KvDbPoint);
    KvDbPoint() = default;
    explicit KvDbPoint(const KvGePoint3d& position);
    KvGePoint3d position() const;
    Korv::ErrorStatus setPosition(const KvGePoint3d& p);
    KvGeVector3d normal() const;
    Korv::ErrorStatus setNormal(const KvGeVector3d& n);
    void dataList(KvDbDataList& out) const override;
    Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
    Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;

private:
    KvGePoint3d mPosition;
    KvGeVector3d mNormal{0, 0, 1};
};

// Centre (world), radius and normal; the entity system follows the normal.
class KvDbCircle : public KvDbCurve {
public:
    KVDB_DECLARE_MEMBERS(KvDbCircle);
    KvDbCircle() = default;
    KvDbCircle(const KvGePoint3d& center, const KvGeVector3d& normal, double radius);
    KvGePoint3d center() const;
    Korv::ErrorStatus setCenter(const KvGePoint3d& p);
    double radius() const;
    // eInvalidInput for a radius not above 0.
    Korv::ErrorStatus setRadius(double r);
    KvGeVector3d normal() const;
    // eInvalidInput for a zero normal; stored as a unit vector.
    Korv::ErrorStatus setNormal(const KvGeVector3d& n);
    bool isClosed() const override { return true; }
    Korv::ErrorStatus getStartPoint(KvGePoint3d& p) const override;
    Korv::ErrorStatus getEndPoint(KvGePoint3d& p) const override;
    bool ecsNormal(KvGeVector3d& normal) const override;
    void dataList(KvDbDataList& out) const override;
    Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
    Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;

private:
    KvGePoint3d mCenter;
    KvGeVector3d mNormal{0, 0, 1};
    double mRadius = 1.0;
};

// A circle's part from the start angle to the end angle (radians, counter-clockwise about the
// normal, measured from the entity system's x axis).
class KvDbArc : public KvDbCurve {
public:
    KVDB_DECLARE_MEMBERS(KvDbArc);
    KvDbArc() = default;
    KvDbArc(const KvGePoint3d& center, const KvGeVector3d& normal, double radius, double startAngle,
            double endAngle);
    KvGePoint3d center() const;
    Korv::ErrorStatus setCenter(const KvGePoint3d& p);
    double radius() const;
    Korv::ErrorStatus setRadius(double r);
    KvGeVector3d normal() const;
    Korv::ErrorStatus setNormal(const KvGeVector3d& n);
    double startAngle() const;
    Korv::ErrorStatus setStartAngle(double a);
    double endAngle() const;
    Korv::ErrorStatus setEndAngle(double a);
    Korv::ErrorStatus getStartPoint(KvGePoint3d& p) const override;
    Korv::ErrorStatus getEndPoint(KvGePoint3d& p) const override;
    bool ecsNormal(KvGeVector3d& normal) const override;
    void dataList(KvDbDataList& out) const override;

private:
    KvGePoint3d pointAt(double angle) const;
    KvGePoint3d mCenter;
    KvGeVector3d mNormal{0, 0, 1};
    double mRadius = 1.0;
    double mStart = 0.0;
    double mEnd = 3.141592653589793;
};

// Centre, unit normal, major axis (world vector from the centre), ratio of minor to major axis
// in (0, 1] and start and end parameters.
class KvDbEllipse : public KvDbCurve {
public:
    KVDB_DECLARE_MEMBERS(KvDbEllipse);
    KvDbEllipse() = default;
    KvDbEllipse(const KvGePoint3d& center, const KvGeVector3d& unitNormal,
                const KvGeVector3d& majorAxis, double radiusRatio, double startAngle = 0.0,
                double endAngle = 6.283185307179586);
    // eInvalidInput for a zero normal or axis, an axis not perpendicular to the normal, a ratio
    // outside (0, 1] or a value that is not finite; the ellipse is left as it was.
    Korv::ErrorStatus set(const KvGePoint3d& center, const KvGeVector3d& unitNormal,
                          const KvGeVector3d& majorAxis, double radiusRatio,
                          double startAngle = 0.0, double endAngle = 6.283185307179586);
    // What set takes: centre, unit normal, major axis, ratio, start and end parameters.
    Korv::ErrorStatus get(KvGePoint3d& center, KvGeVector3d& unitNormal, KvGeVector3d& majorAxis,
                          double& radiusRatio, double& startAngle, double& endAngle) const;
    KvGePoint3d center() const;
    KvGeVector3d normal() const;
    KvGeVector3d majorAxis() const;
    KvGeVector3d minorAxis() const;
    double radiusRatio() const;
    double startAngle() const;
    double endAngle() const;
    bool isClosed() const override;
    Korv::ErrorStatus getStartPoint(KvGePoint3d& p) const override;
    Korv::ErrorStatus getEndPoint(KvGePoint3d& p) const override;
    void dataList(KvDbDataList& out) const override;

private:
    KvGePoint3d pointAt(double param) const;
    KvGePoint3d mCenter;
    KvGeVector3d mNormal{0, 0, 1};
    KvGeVector3d mMajor{1, 0, 0};
    double mRatio = 1.0;
    double mStart = 0.0;
    double mEnd = 6.283185307179586;
};

// A spline given by its degree and control points (world).
class KvDbSpline : public KvDbCurve {
public:
    KVDB_DECLARE_MEMBERS(KvDbSpline);
    KvDbSpline() = default;
    KvDbSpline(int degree, const std::vector<KvGePoint3d>& controlPoints, bool closed = false);
    int degree() const;
    int numControlPoints() const;
    // eInvalidIndex outside 0..numControlPoints()-1.
    Korv::ErrorStatus getControlPointAt(int index, KvGePoint3d& p) const;
    // Keeps no knots or weights of before: the knots are the clamped uniform ones again.
    Korv::ErrorStatus setControlPoints(int degree, const std::vector<KvGePoint3d>& points,
                                       bool closed);
    // The NURBS form: degree, rational (weights given), closed, periodic, control points, knots
    // (control points + degree + 1 of them; clamped and uniform unless set), weights (none unless
    // rational), and the tolerances of the control points and knots (0 unless set).
    Korv::ErrorStatus getNurbsData(int& degree, bool& rational, bool& closed, bool& periodic,
                                   std::vector<KvGePoint3d>& controlPoints,
                                   std::vector<double>& knots, std::vector<double>& weights,
                                   double& controlPtTol, double& knotTol) const;
    // eInvalidInput for a degree below 1, too few control points, knots of the wrong count or
    // decreasing, weights given for a spline that is not rational (or missing, or not above 0, for
    // one that is), a point, knot, weight or tolerance that is not finite, or a negative
    // tolerance; the spline is left as it was.
    Korv::ErrorStatus setNurbsData(int degree, bool rational, bool closed, bool periodic,
                                   const std::vector<KvGePoint3d>& controlPoints,
                                   const std::vector<double>& knots,
                                   const std::vector<double>& weights, double controlPtTol = 0.0,
                                   double knotTol = 0.0);
    // The same with the geometry library's arrays (the ones given are replaced).
    Korv::ErrorStatus getNurbsData(int& degree, bool& rational, bool& closed, bool& periodic,
                                   KvGePoint3dArray& controlPoints, KvGeDoubleArray& knots,
                                   KvGeDoubleArray& weights, double& controlPtTol,
                                   double& knotTol) const;
    Korv::ErrorStatus setNurbsData(int degree, bool rational, bool closed, bool periodic,
                                   const KvGePoint3dArray& controlPoints,
                                   const KvGeDoubleArray& knots, const KvGeDoubleArray& weights,
                                   double controlPtTol = 0.0, double knotTol = 0.0);
    bool isClosed() const override;
    // True with the plane's normal when every control point lies in one plane.
    bool isPlanar(KvGeVector3d* normal = nullptr) const;
    Korv::ErrorStatus getStartPoint(KvGePoint3d& p) const override;
    Korv::ErrorStatus getEndPoint(KvGePoint3d& p) const override;
    void dataList(KvDbDataList& out) const override;

private:
    int mDegree = 3;
    std::vector<KvGePoint3d> mPoints;
    bool mClosed = false;
    bool mPeriodic = false;
    std::vector<double> mKnots;   // empty: the clamped uniform knots
    std::vector<double> mWeights; // empty: not rational
    double mPointTol = 0.0;
    double mKnotTol = 0.0;
};

// A half-infinite line: base point and unit direction.
class KvDbRay : public KvDbCurve {
public:
    KVDB_DECLARE_MEMBERS(KvDbRay);
    KvDbRay() = default;
    KvDbRay(const KvGePoint3d& base, const KvGeVector3d& direction);
    KvGePoint3d basePoint() const;
    Korv::ErrorStatus setBasePoint(const KvGePoint3d& p);
    KvGeVector3d unitDir() const;
    // eInvalidInput for a zero vector; stored as a unit vector.
    Korv::ErrorStatus setUnitDir(const KvGeVector3d& v);
    Korv::ErrorStatus getStartPoint(KvGePoint3d& p) const override;
    void dataList(KvDbDataList& out) const override;

private:
    KvGePoint3d mBase;
    KvGeVector3d mDir{1, 0, 0};
};

// A construction line, infinite both ways.
class KvDbXline : public KvDbCurve {
public:
    KVDB_DECLARE_MEMBERS(KvDbXline);
    KvDbXline() = default;
    KvDbXline(const KvGePoint3d& base, const KvGeVector3d& direction);
    KvGePoint3d basePoint() const;
    Korv::ErrorStatus setBasePoint(const KvGePoint3d& p);
    KvGeVector3d unitDir() const;
    Korv::ErrorStatus setUnitDir(const KvGeVector3d& v);
    void dataList(KvDbDataList& out) const override;

private:
    KvGePoint3d mBase;
    KvGeVector3d mDir{1, 0, 0};
};

// Walks the vertices of a polyline, in order; erased ones are skipped unless asked for.
class KvDbObjectIterator : public KvDbIdWalker {
public:
    KvDbObjectId objectId() const { return current(); }
    // At the first vertex, or at the last one with atEnd.
    void start(bool atEnd = false, bool skipErased = true) {
        KvDbIdWalker::start(!atEnd, skipErased);
    }
    // To the next vertex, or to the one before with backwards.
    void step(bool backwards = false, bool skipErased = true) {
        KvDbIdWalker::step(!backwards, skipErased);
    }

private:
    friend class KvDbVertexPolyline;
    using KvDbIdWalker::KvDbIdWalker;
};

class KvDbSequenceEnd;

// The part that 2-D and 3-D polylines share: vertices they own, in order, and the end marker that
// follows them in the drawing. Not a host class of its own.
class KvDbVertexPolyline : public KvDbCurve {
public:
    bool isClosed() const override;
    Korv::ErrorStatus makeClosed();
    Korv::ErrorStatus makeOpen();
    // The caller deletes it.
    KvDbObjectIterator* vertexIterator() const;
    Korv::ErrorStatus openSequenceEnd(KvDbSequenceEnd*& seqEnd, KvDb::OpenMode mode) const;
    Korv::ErrorStatus getStartPoint(KvGePoint3d& p) const override;
    Korv::ErrorStatus getEndPoint(KvGePoint3d& p) const override;

protected:
    KvDbVertexPolyline() = default;
    // The polyline must be in a drawing and open for write; the vertex of the right class and in
    // no drawing yet. It stays open for write.
    Korv::ErrorStatus appendVertexOf(KvDbObjectId& id, KvDbEntity* vertex, KvRxClass* vertexClass);
    // World positions of the vertices.
    virtual std::vector<KvGePoint3d> worldPoints() const = 0;
    Korv::ErrorStatus subErase(bool erasing) override;
    bool mClosed = false;

private:
    friend struct KvDbAccess;
    friend class KvDbObjectIterator;
    std::vector<KvDbObjectId> mVertices;
    KvDbObjectId mSeqEnd;
};

class KvDb2dVertex;
class KvDb3dPolylineVertex;

// Vertices in the entity system of the normal, at the elevation.
class KvDb2dPolyline : public KvDbVertexPolyline {
public:
    KVDB_DECLARE_MEMBERS(KvDb2dPolyline);
    explicit KvDb2dPolyline(KvDb::Poly2dType type = KvDb::k2dSimplePoly, double elevation = 0.0,
                            bool closed = false, const KvGeVector3d& normal = KvGeVector3d::kZAxis);
    Korv::ErrorStatus appendVertex(KvDbObjectId& id, KvDb2dVertex* vertex);
    Korv::ErrorStatus appendVertex(KvDb2dVertex* vertex);
    KvDb::Poly2dType polyType() const;
    Korv::ErrorStatus setPolyType(KvDb::Poly2dType type);
    double elevation() const;
    Korv::ErrorStatus setElevation(double elevation);
    KvGeVector3d normal() const;
    Korv::ErrorStatus setNormal(const KvGeVector3d& n);
    bool ecsNormal(KvGeVector3d& normal) const override;
    void dataList(KvDbDataList& out) const override;

protected:
    std::vector<KvGePoint3d> worldPoints() const override;

private:
    friend struct KvDbAccess;
    KvDb::Poly2dType mType;
    double mElevation;
    KvGeVector3d mNormal;
};

class KvDb3dPolyline : public KvDbVertexPolyline {
public:
    KVDB_DECLARE_MEMBERS(KvDb3dPolyline);
    explicit KvDb3dPolyline(KvDb::Poly3dType type = KvDb::k3dSimplePoly, bool closed = false);
    Korv::ErrorStatus appendVertex(KvDbObjectId& id, KvDb3dPolylineVertex* vertex);
    Korv::ErrorStatus appendVertex(KvDb3dPolylineVertex* vertex);
    KvDb::Poly3dType polyType() const;
    Korv::ErrorStatus setPolyType(KvDb::Poly3dType type);
    void dataList(KvDbDataList& out) const override;

protected:
    std::vector<KvGePoint3d> worldPoints() const override;

private:
    KvDb::Poly3dType mType;
};

// A vertex of a 2-D polyline: position in the polyline's entity system and the bulge of the
// segment that starts at it.
class KvDb2dVertex : public KvDbEntity {
public:
    KVDB_DECLARE_MEMBERS(KvDb2dVertex);
    KvDb2dVertex() = default;
    explicit KvDb2dVertex(const KvGePoint3d& position, double bulge = 0.0, double startWidth = 0.0,
                          double endWidth = 0.0, double tangent = 0.0);
    KvGePoint3d position() const;
    // eInvalidInput for a position that is not finite.
    Korv::ErrorStatus setPosition(const KvGePoint3d& p);
    double bulge() const;
    // eInvalidInput for a bulge that is not finite.
    Korv::ErrorStatus setBulge(double b);
    double startWidth() const;
    double endWidth() const;
    // eInvalidInput for a negative width or one that is not finite.
    Korv::ErrorStatus setStartWidth(double w);
    Korv::ErrorStatus setEndWidth(double w);
    double tangent() const;
    Korv::ErrorStatus setTangent(double t);
    // The polyline's system.
    bool ecsNormal(KvGeVector3d& normal) const override;
    void dataList(KvDbDataList& out) const override;

private:
    friend class KvDb2dPolyline;
    KvGePoint3d mPosition;
    double mBulge = 0.0;
    double mStartWidth = 0.0;
    double mEndWidth = 0.0;
    double mTangent = 0.0;
};

class KvDb3dPolylineVertex : public KvDbEntity {
public:
    KVDB_DECLARE_MEMBERS(KvDb3dPolylineVertex);
    KvDb3dPolylineVertex() = default;
    explicit KvDb3dPolylineVertex(const KvGePoint3d& position);
    KvGePoint3d position() const;
    // eInvalidInput for a position that is not finite.
    Korv::ErrorStatus setPosition(const KvGePoint3d& p);
    void dataList(KvDbDataList& out) const override;

private:
    friend class KvDb3dPolyline;
    KvGePoint3d mPosition;
};

// The marker after the vertices of a polyline; made with the polyline.
class KvDbSequenceEnd : public KvDbEntity {
public:
    KVDB_DECLARE_MEMBERS(KvDbSequenceEnd);
    KvDbSequenceEnd() = default;
    void dataList(KvDbDataList& out) const override;
};

// The lightweight polyline: 2-D points with bulges and widths in the entity system of the
// normal, at the elevation. Segment i runs from vertex i to vertex i + 1 (the closing one of a
// closed polyline from the last vertex to the first) with the bulge of vertex i: the tangent of a
// quarter of its arc's sweep, positive counter-clockwise about the normal, 0 for a line. A width
// of -1 stands for the polyline's constant width. Writers refuse values that are not finite
// (eInvalidInput) and leave the polyline as it was.
class KvDbPolyline : public KvDbCurve {
public:
    KVDB_DECLARE_MEMBERS(KvDbPolyline);
    enum SegType { kLine = 0, kArc = 1, kCoincident = 2, kPoint = 3, kEmpty = 4 };
    KvDbPolyline() = default;
    unsigned int numVerts() const;
    // index may be numVerts() to append; eInvalidIndex beyond; eInvalidInput for a width below 0
    // other than -1.
    Korv::ErrorStatus addVertexAt(unsigned int index, const KvGePoint2d& pt, double bulge = 0.0,
                                  double startWidth = -1.0, double endWidth = -1.0);
    Korv::ErrorStatus removeVertexAt(unsigned int index);
    // With reuse, the first numVerts vertices stay (all when there are fewer); without, none.
    Korv::ErrorStatus reset(bool reuse, unsigned int numVerts);
    Korv::ErrorStatus getWidthsAt(unsigned int index, double& startWidth, double& endWidth) const;
    Korv::ErrorStatus setWidthsAt(unsigned int index, double startWidth, double endWidth);
    // The kind of segment i: kEmpty without vertices, kPoint with one, kCoincident when its ends
    // are one point, else kArc for a bulge other than 0 and kLine. An index past the last segment
    // (numVerts() - 1 of an open polyline, or beyond) gives kEmpty.
    SegType segType(unsigned int index) const;
    // Segment i in world coordinates, from vertex i on; eInvalidIndex past the last segment,
    // eNotApplicable for a segment of the other kind (a coincident one is a line of no length).
    // The arc turns counter-clockwise about its normal: the polyline's for a positive bulge, the
    // opposite one for a negative bulge; its reference vector is the entity system's x axis.
    Korv::ErrorStatus getLineSegAt(unsigned int index, KvGeLineSeg3d& seg) const;
    Korv::ErrorStatus getArcSegAt(unsigned int index, KvGeCircArc3d& arc) const;
    // Every segment straight (every bulge of a segment 0).
    bool isOnlyLines() const;
    // eInvalidIndex outside 0..numVerts()-1. The 3-D form gives the world point.
    Korv::ErrorStatus getPointAt(unsigned int index, KvGePoint2d& pt) const;
    Korv::ErrorStatus getPointAt(unsigned int index, KvGePoint3d& pt) const;
    Korv::ErrorStatus setPointAt(unsigned int index, const KvGePoint2d& pt);
    Korv::ErrorStatus getBulgeAt(unsigned int index, double& bulge) const;
    Korv::ErrorStatus setBulgeAt(unsigned int index, double bulge);
    double elevation() const;
    Korv::ErrorStatus setElevation(double elevation);
    KvGeVector3d normal() const;
    Korv::ErrorStatus setNormal(const KvGeVector3d& n);
    bool isClosed() const override;
    Korv::ErrorStatus setClosed(bool closed);
    Korv::ErrorStatus getStartPoint(KvGePoint3d& p) const override;
    Korv::ErrorStatus getEndPoint(KvGePoint3d& p) const override;
    bool ecsNormal(KvGeVector3d& normal) const override;
    void dataList(KvDbDataList& out) const override;

private:
    struct Vertex {
        KvGePoint2d pt;
        double bulge;
        double startWidth;
        double endWidth;
    };
    // The segment's end vertex index, or false past the last segment.
    bool segmentEnd(unsigned int index, unsigned int& end) const;
    std::vector<Vertex> mVerts;
    double mElevation = 0.0;
    KvGeVector3d mNormal{0, 0, 1};
    bool mClosed = false;
};

// An insert of a block record: position (world), scale factors, rotation about the normal.
class KvDbBlockReference : public KvDbEntity {
public:
    KVDB_DECLARE_MEMBERS(KvDbBlockReference);
    KvDbBlockReference() = default;
    KvDbBlockReference(const KvGePoint3d& position, KvDbObjectId blockTableRecord);
    KvDbObjectId blockTableRecord() const;
    Korv::ErrorStatus setBlockTableRecord(KvDbObjectId record);
    KvGePoint3d position() const;
    Korv::ErrorStatus setPosition(const KvGePoint3d& p);
    KvGeScale3d scaleFactors() const;
    // eInvalidInput for a zero factor.
    Korv::ErrorStatus setScaleFactors(const KvGeScale3d& scale);
    double rotation() const;
    Korv::ErrorStatus setRotation(double angle);
    KvGeVector3d normal() const;
    Korv::ErrorStatus setNormal(const KvGeVector3d& n);
    // Block definition to world: translation to the position, the entity system of the normal,
    // the rotation about its z axis, the scaling, after moving the block's origin to 0.
    KvGeMatrix3d blockTransform() const;
    bool ecsNormal(KvGeVector3d& normal) const override;
    void dataList(KvDbDataList& out) const override;
    Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
    Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;

private:
    KvDbObjectId mBlock;
    KvGePoint3d mPosition;
    KvGeScale3d mScale;
    double mRotation = 0.0;
    KvGeVector3d mNormal{0, 0, 1};
};

class BODY;
class ENTITY;

// An axis-aligned box: the lowest and highest corner. Empty until a point is added.
class KvDbExtents {
public:
    KvDbExtents() = default;
    KvDbExtents(const KvGePoint3d& min, const KvGePoint3d& max) { set(min, max); }
    KvGePoint3d minPoint() const { return mMin; }
    KvGePoint3d maxPoint() const { return mMax; }
    bool isEmpty() const { return mEmpty; }
    // eInvalidExtents when min lies above max in any coordinate.
    Korv::ErrorStatus set(const KvGePoint3d& min, const KvGePoint3d& max);
    void addPoint(const KvGePoint3d& p);

private:
    KvGePoint3d mMin, mMax;
    bool mEmpty = true;
};

// Solids, bodies and regions: a modeller body (none while the entity is empty) whose faces, edges
// and vertices are the entity's subentities, numbered as the body numbers them (face 1, edge 1,
// vertex 1, ...), and a change counter. The body is drawn with a graphics marker per face and
// edge: edge n has marker n, face n marker -n. Tests may add markers of their own to a table; a
// marker in the table gives what the table holds for it.
class KvDbMarkedEntity : public KvDbEntity {
public:
    ~KvDbMarkedEntity() override;

    // The body, null for an empty entity.
    const BODY* body() const;
    // Takes over the body (null empties the entity) and counts a change. Needs the entity open
    // for write (the body is deleted when refused). eIllegalEntityType for a body that does not
    // suit the class: a region takes a sheet, solids and bodies a closed solid (a body takes
    // sheets too).
    Korv::ErrorStatus setBody(BODY* body);
    // Changes of the geometry since the entity was made.
    uint32_t numChanges() const;
    // The modeller entity of a face, edge or vertex subentity, null when there is none.
    ENTITY* internalSubentPtr(const KvDbSubentId& id) const;
    // The subentity of a modeller entity of this entity's body, the null id for any other.
    KvDbSubentId internalSubentId(const ENTITY* entity) const;
    // The subentity of the path (its object ids are not looked at) as a new entity in no drawing,
    // which the caller owns: a face as a region (flat) or body, a straight edge as a line, a
    // circular one as a circle or arc, an elliptical one as an ellipse, a spline edge as a spline,
    // a vertex as a point; null for none or for edges of other curves.
    KvDbEntity* subentPtr(const KvDbFullSubentPath& path) const;
    // The box around the body; eInvalidExtents for an empty entity.
    Korv::ErrorStatus getGeomExtents(KvDbExtents& extents) const;

    // Adds a subentity at a graphics marker (open for write).
    Korv::ErrorStatus addSubentAtMarker(long gsMark, const KvDbSubentId& subent);
    // At a face's marker: the face for faces; at an edge's: the edge for edges, the faces either
    // side of it for faces and its end vertices for vertices. eInvalidInput when there is no
    // subentity of the type at the marker; eNotImplementedYet when a stack of inserts is passed.
    Korv::ErrorStatus
    getSubentPathsAtGsMarker(KvDb::SubentType type, long gsMark, const KvGePoint3d& pickPoint,
                             const KvGeMatrix3d& viewXform, int& numPaths,
                             KvDbFullSubentPath*& subentPaths, int numInserts = 0,
                             KvDbObjectId* entAndInsertStack = nullptr) const override;
    // The table's markers of the face or edge first, then the body's own. eInvalidInput for a
    // path that does not end at the entity, or a subentity without markers (a vertex).
    Korv::ErrorStatus getGsMarkersAtSubentPath(const KvDbFullSubentPath& path,
                                               KvDbIntPtrArray& gsMarkers) const override;

    // For the host's end only: drops the body.
    void releaseBodyAtExit();

protected:
    KvDbMarkedEntity();

private:
    std::multimap<long, KvDbSubentId> mMarkers;
    std::unique_ptr<BODY> mBody;
    uint32_t mChanges = 0;
};

class KvDb3dSolid : public KvDbMarkedEntity {
public:
    KVDB_DECLARE_MEMBERS(KvDb3dSolid);
    KvDb3dSolid() = default;

    // Mass properties at density 1: the volume, the centroid; the moments of inertia about the
    // world axes (x: the integral of y^2 + z^2), the products of inertia (the integrals of xy, yz
    // and zx) and the radii of gyration about the world axes (the root of moment over volume);
    // the principal moments about the centroid, smallest first, and their axes; the extents.
    // eNotApplicable for an empty solid, eInvalidInput when the modeller cannot compute them.
    Korv::ErrorStatus getMassProp(double& volume, KvGePoint3d& centroid, double momInertia[3],
                                  double prodInertia[3], double prinMoments[3],
                                  KvGeVector3d prinAxes[3], double radiiGyration[3],
                                  KvDbExtents& extents) const;
    // The surface area; eNotApplicable for an empty solid.
    Korv::ErrorStatus getArea(double& area) const;
};

class KvDbBody : public KvDbMarkedEntity {
public:
    KVDB_DECLARE_MEMBERS(KvDbBody);
    KvDbBody() = default;
};

class KvDbRegion : public KvDbMarkedEntity {
public:
    KVDB_DECLARE_MEMBERS(KvDbRegion);
    KvDbRegion() = default;

    // The area of the flat region; eNotApplicable for an empty region.
    Korv::ErrorStatus getArea(double& area) const;
};
