// The resolvers of a solid's, body's or region's edges: a straight, circular, elliptical or
// spline edge named by its subentity id, its geometry answered by the solid-reference library
// and seen through the block references of its adjuster.
#pragma once

#include "kvdb_sol_res.h"
#include "kvge.h"

class KvDbSolCurveRes : public KvDbSolidCurveBase {
public:
    KVGREF_RX_DECLARE_MEMBERS(KvDbSolCurveRes);

    // A new snapshot of the edge's current geometry, the caller's.
    virtual KvMe::Status getCurrentState(KvRfStateObj*& state) const = 0;

    // Compares a fresh snapshot with the one held; a difference is taken over and, unless
    // quiet, marks the held one changed and sets changed. getCurrentState's failure is returned.
    KvMe::Status updateState(int& changed, const KvDbObject* object, int flag, int quiet,
                             KvRfContext* context) override;
    // eFailure when the target does not open or is erased; else the edge's check (an adjuster's
    // failure too).
    KvMe::Status isValid(KvRfContext* context) override;
    // A new curve of the edge (the library's), moved by the adjuster's transform.
    KvMe::Status geomObject(KvGeEntity3d*& geometry, KvRfContext* context) override;

    Korv::ErrorStatus deepClone(KvDbObject* owner, KvDbObject*& clone, KvDbIdMapping& map,
                                bool isPrimary = true) const override;

protected:
    KvDbSolCurveRes() = default;
    KvDbSolCurveRes(const DbRef__KvDbEntity& entity, const KvDbFullSubentPath& path)
        : KvDbSolidCurveBase(entity, path) {}
    // Gives the resolver a first snapshot of its class.
    void takeFirstState(KvRfStateObj* state);
};

// Declares the maker, the constructors and the clone of a concrete edge or face resolver.
#define KVGREF_SOLID_RES_MEMBERS(CLASS, BASE)                                                      \
public:                                                                                            \
    KVGREF_RX_DECLARE_MEMBERS(CLASS);                                                              \
    CLASS() = default;                                                                             \
    static KvMe::Status make(KvDbDatabase* database, const DbRef__KvDbEntity& entity,              \
                             const KvDbFullSubentPath& path, KvRfGeom* geom);                      \
                                                                                                   \
protected:                                                                                         \
    CLASS(const DbRef__KvDbEntity& entity, const KvDbFullSubentPath& path);                        \
    KvMe::Status isSubEntValid(const KvDbEntity* entity, ENTITY*& subent) const override;          \
                                                                                                   \
public:

class KvDbSolLinEdgRes : public KvDbSolCurveRes {
    KVGREF_SOLID_RES_MEMBERS(KvDbSolLinEdgRes, KvDbSolCurveRes)
    // The edge's ends as the library gives them, moved by the adjuster's transform.
    KvMe::Status endPoints(KvGePoint3d& start, KvGePoint3d& end, const KvDbObject* object,
                           KvRfContext* context) override;
    // A new line snapshot from the library.
    KvMe::Status getCurrentState(KvRfStateObj*& state) const override;
    // The unbounded line through the end points.
    virtual KvMe::Status lineAr(KvGeLine3d& line, KvRfContext* context);
    // The target's id and a path of the subentity alone, for the library.
    void edge(KvDbObjectId& id, KvDbFullSubentPath& path) const;
    KvRfStateObj* newLineState(const KvGeLineSeg3d& segment) const override;
};

class KvDbSolCircArcRes : public KvDbSolCurveRes {
    KVGREF_SOLID_RES_MEMBERS(KvDbSolCircArcRes, KvDbSolCurveRes)
    // The arc's ends; KvMe::eNoEndPoints, points untouched, for a full circle.
    KvMe::Status endPoints(KvGePoint3d& start, KvGePoint3d& end, const KvDbObject* object,
                           KvRfContext* context) override;
    KvMe::Status getCurrentState(KvRfStateObj*& state) const override;
    // The edge's arc, moved by the adjuster's transform; the output untouched on failure.
    virtual KvMe::Status arc(KvGeCircArc3d& arc, KvRfContext* context) const;
    // The target and a path of the subentity alone, for the library.
    void arcId(DbRef__KvDbEntity& entity, KvDbFullSubentPath& path) const;
};

class KvDbSolEllipEdgeRes : public KvDbSolCurveRes {
    KVGREF_SOLID_RES_MEMBERS(KvDbSolEllipEdgeRes, KvDbSolCurveRes)
    KvMe::Status endPoints(KvGePoint3d& start, KvGePoint3d& end, const KvDbObject* object,
                           KvRfContext* context) override;
    KvMe::Status getCurrentState(KvRfStateObj*& state) const override;
    virtual KvMe::Status ellipse(KvGeEllipArc3d& ellipse, KvRfContext* context) const;
};

class KvDbSolSplineEdgeRes : public KvDbSolCurveRes {
    KVGREF_SOLID_RES_MEMBERS(KvDbSolSplineEdgeRes, KvDbSolCurveRes)
    KvMe::Status endPoints(KvGePoint3d& start, KvGePoint3d& end, const KvDbObject* object,
                           KvRfContext* context) override;
    KvMe::Status getCurrentState(KvRfStateObj*& state) const override;
    virtual KvMe::Status spline(KvGeNurbCurve3d& curve, KvRfContext* context) const;
};
