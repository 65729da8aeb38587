// The reference server's reference-utility object: the engine's front RfUtil reaches it through
// the utility protocol (KvRfXUtilImp) to make geometry references from picks. A reference is made
// in two stages: the pick protocol of the picked entity's class makes a plain reference of the
// kind it recognises (with its resolver), and this object wraps it into the derived kind asked
// for. Every reference handed out is the caller's; on failure nothing made here stays behind:
// references made are erased (their resolvers taken out of the drawing) and deleted.
//
// It also turns host selections into pick records, prompts for them, and shows references and
// marker geometry with temporary vectors, keeping the references it highlighted (with the
// viewport of the moment) for as long as it lives.
#pragma once

#include "kvgref_rxclass.h"
#include "kvmegeomderived.h"
#include "kvmegeomprotocol.h"
#include "kvmeprotocol.h"
#include "kvmerfutil.h"
#include "kvrx.h"

#include <vector>

struct resbuf;
class KvGeCurve3d;
class KvGeExternalBoundedSurface;
class KvGeExternalCurve3d;
class KvGeNurbSurface;
class KvRfAssociativity;

// A new associativity (the caller's) with the protocol's type of the kind for each event;
// eFailure when it cannot be made.
KvMe::Status buildAssociativity(KvRfORVOAPIAttXProtocol::AttrAssocType kind,
                                KvRfAssociativity*& assoc, KvRfORVOAPIAttXProtocol* protocol);
// The protocol's association types are the attachments' own.
int convertAssocType(int type);

class RfUtilImp : public KvRxObject {
public:
    KVGREF_RX_DECLARE_MEMBERS(RfUtilImp);
    RfUtilImp() = default;
    ~RfUtilImp() override = default;
    RfUtilImp(const RfUtilImp&) = delete;
    RfUtilImp& operator=(const RfUtilImp&) = delete;

    // A point between the copy of the given point and one made from the pick, of the point
    // type (a KvRfPtAlong2Pts). eWrongKind for a null point.
    KvMe::Status makePointRef(KvRfPoint* point, KvRfPickObj& pick, RfUtil::PointType type,
                              KvRfPoint*& result);
    // A point between the points made from two picks.
    KvMe::Status makePointRef(KvRfPickObj& pick1, KvRfPickObj& pick2, RfUtil::PointType type,
                              KvRfPoint*& result);
    // A point on the picked geometry: of the point type on a curve, else nearest the pick point
    // seen along the view direction.
    KvMe::Status makePointRef(KvRfPickObj& pick, RfUtil::PointType type, KvRfPoint*& result);
    // The line through the copy of the point and one made from the pick; through two points
    // made from picks; a line on the picked geometry (itself, or an axis).
    KvMe::Status makeLineRef(KvRfPoint* point, KvRfPickObj& pick, KvRfLine*& result);
    KvMe::Status makeLineRef(KvRfPickObj& pick1, KvRfPickObj& pick2, KvRfLine*& result);
    KvMe::Status makeLineRef(KvRfPickObj& pick, KvRfLine*& result);
    // Planes: through a point and the picked geometry, from two picks, from one pick.
    KvMe::Status makePlaneRef(KvRfPoint* point, KvRfPickObj& pick, KvRfPlane*& result);
    KvMe::Status makePlaneRef(KvRfPickObj& pick1, KvRfPickObj& pick2, KvRfPlane*& result);
    KvMe::Status makePlaneRef(KvRfPickObj& pick, KvRfPlane*& result);
    // A surface of any kind, else a plane as makePlaneRef(pick).
    KvMe::Status makeFaceRef(KvRfPickObj& pick, KvRfGeom*& result);
    // A direction from a pick, or on a reference (the caller keeps its reference).
    KvMe::Status makeVectorRef(KvRfPickObj& pick, KvRfVector*& result);
    KvMe::Status makeVectorRef(KvRfGeom* geom, KvRfVector*& result);
    // A copy of the reference on copies of its resolvers, retargeted onto the insert path of the
    // full subentity path; null with the status when anything fails.
    KvMe::Status retargetRef(KvRfGeom* geom, KvDbFullSubentPath* path, int flag, KvRfGeom*& result);
    // The pick protocol of the picked entity's class, or of the block-reference class for a pick
    // through block references. eNoPickProtocol (1017), null, when there is none.
    KvMe::Status getXPick(KvRfPickObj& pick, KvRfXPick*& xpick);
    // The projection along the direction onto the plane through the origin normal to it; the
    // identity for a zero direction. Always 0.
    KvMe::Status getProjectionMatrix(const KvGeVector3d& direction, KvGeMatrix3d& matrix);
    // A point on the solid's subentity, from the solid-reference library (eFailure without it).
    KvMe::Status getPointOnAcisEntity(const KvDbFullSubentPath& path, KvGePoint3d& point);

    // The solid-reference library's curve and surface entries, exported under their own names:
    // each calls the library's entry and answers what it answers; without the library (or the
    // entry) 0, null or nothing, and the next call looks for it again.
    // 1 with a new curve of the geometry library's kinds (the caller's) for the external curve.
    static int isExternalCurve3dANativeCurve(const KvGeExternalCurve3d& curve,
                                             KvGeCurve3d*& native);
    // 1 for a straight curve; 1 for an elliptical one, circles included.
    static int isExternalCurve3dALineSeg(const KvGeExternalCurve3d& curve);
    static int isExternalCurve3dAEllipArc(const KvGeExternalCurve3d& curve);
    // Copies one external bounded surface into another.
    static void assignXBndSurface(const KvGeExternalBoundedSurface& from,
                                  KvGeExternalBoundedSurface& to);
    // 1 when both hold faces of the same kind of surface, area, extents and boundary.
    static int areXBndSurfacesEqual(const KvGeExternalBoundedSurface& a,
                                    const KvGeExternalBoundedSurface& b);
    // A new empty external bounded surface, given back with deleteXBndSurface.
    static KvGeExternalBoundedSurface* getNewDefaultXBndSurface();
    static void deleteXBndSurface(KvGeExternalBoundedSurface* surface);
    // Copies one NURBS surface into another.
    static void assignGeNurbSurface(const KvGeNurbSurface& from, KvGeNurbSurface& to);

    // Fills the pick from the host's description of one selected entity (kds_ssnamex): the
    // requested type, the further integer and the context first; then the entity, for picks and
    // fences the pick point, view direction and the view transform, for picks the block
    // references around the entity (added to the insert path), the subentity path with the
    // graphics marker, and for face-like and unclassed types the solid library's face selection
    // (faceFlag for face-like types). eFailure for a list that does not read (each item's type is
    // checked before it is used), an entity that does not open or a block reference.
    KvMe::Status fillPickObj(KvRfPickObj& pick, resbuf* list, KvRfRefType type, int flag,
                             KvRfContext* context, int faceFlag);
    // Asks the host for one entity by a pick, and fills the pick through the engine front.
    // eCancelled (1023) when the user cancels, eWrongKind (1007) when the host fails the prompt,
    // eFailure for other ends; the pick is untouched then.
    KvMe::Status pickEntity(KvRfPickObj& pick, const char* prompt, KvRfRefType type, resbuf* filter,
                            int flag, KvRfContext* context);
    // Highlights the reference (on) or takes its highlight off (nothing while HIGHLIGHT is 0):
    // a direct reference through its entity and path, another one by its display points.
    // eNotSupported (1001) for a reference highlighted already; it is kept as highlighted only
    // once it was drawn.
    KvMe::Status highlight(const KvRfGeom& geom, int on, double deviation);
    // Appends the points of an arrow from point along vector (heap points, null between runs).
    KvMe::Status chordArrow(const KvGePoint3d& point, const KvGeVector3d& vector,
                            KvDbVoidPtrArray& points);
    // Draws the runs of the array (a single point as the point marker) and deletes each point,
    // leaving its slot null; the array stays the caller's. Mode 1: the current colour (0 with on
    // 0) with the highlight flag; other modes: the current colour, on as the flag. eFailure when
    // a draw fails (the rest is still drawn and every point deleted).
    KvMe::Status highlightPointSet(KvDbVoidPtrArray& points, int on, int mode);
    // One temporary vector between two world points (drawn in user coordinates). eFailure when
    // the host refuses the transform or the draw.
    KvMe::Status highlightLine(const KvGePoint3d& from, const KvGePoint3d& to, int colour,
                               int highlight);
    // The host's point marker for PDMODE and PDSIZE at the point.
    KvMe::Status highlightPoint(const KvGePoint3d& point, int colour);

    // Attributes on a geometry reference (through its holder protocol and its geometry group
    // manager, made on the first attach) and on a database object (its object group manager).
    // eFailure for a reference without the protocol or a manager that does not open,
    // eNoAttProtocol (1024) for an attribute without its protocol, eTargetDeleted (1025) for an
    // erased object; the managers' statuses pass through.
    KvMe::Status attachPtrAttribute(KvRxObject* geom, DbRef attribute, RfUtil::AttrAssocType kind);
    KvMe::Status detachPtrAttribute(KvRxObject* geom, DbRef attribute);
    // The attributes of every geometry manager, in the drawings of the reference's entity and
    // block references, whose geometry is the reference's (by the insert paths when only the
    // adjusters differ).
    KvMe::Status getPtrAttributes(KvRxObject* geom, DbRefKvMeValSet& attributes);
    KvMe::Status attachObjAttribute(const DbRef& object, DbRef attribute,
                                    RfUtil::AttrAssocType kind);
    KvMe::Status detachObjAttribute(const DbRef& object, DbRef attribute);
    // The object's attributes; for an object of another drawing, those its own drawing keeps too.
    KvMe::Status getObjAttributes(const DbRef& object, DbRefKvMeValSet& attributes);
    // Copies of the geometry references (the caller's) and the objects holding the attribute.
    KvMe::Status getAttributeHolders(const DbRef& attribute, KvRxObjectKvMePtrArray& geoms,
                                     DbRefKvMeValSet& objects);

    // The current colour as temporary vectors take it: CECOLOR, BYLAYER the colour of the current
    // layer, BYBLOCK 0; 7 for anything outside 1 to 255 and a layer not found.
    static int currentColour();
    // The references highlighted now.
    int highlightedCount() const { return static_cast<int>(mHighlighted.size()); }

    // The point type of a pick's snap kind: 1, 2, 3 the same, 4 to 7 the centre (4), others 0.
    static RfUtil::PointType pickKindToPointKind(int snapKind);
    // The line type of an ellipse for a snap kind: 4 and 5 give 0, 6 gives 1, 7 gives 2;
    // eWrongKind for the others.
    static KvMe::Status ellipseLineType(int snapKind, int& lineType);
    // The row of the point-type table for a point between two points.
    static constexpr int kBetweenPoints = -1;
    // The point type of the engine point class of a plain reference kind (2, 3, 7, 8, 9, 10, or
    // kBetweenPoints) for the caller's point type 1 to 4; eWrongKind where the table refuses it
    // and for any other kind or type.
    static KvMe::Status mapPointType(int kind, RfUtil::PointType type, int& mapped);

private:
    // A highlighted reference (compared by address, not owned) and the CVPORT of the moment.
    struct Highlighted {
        const KvRfGeom* geom;
        int viewport;
    };
    std::vector<Highlighted> mHighlighted;
};
