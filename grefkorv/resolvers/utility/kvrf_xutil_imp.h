// The reference server's implementation of the engine's utility protocol, attached to the class
// of the reference-utility object: each operation hands the engine's call to the RfUtilImp given
// (an object of another class gives KvMe::eWrongKind).
#pragma once

#include "kvmegeomprotocols.h"

class KvRfXUtilImp : public KvRfXUtil {
public:
    KvMe::Status makePointRef(KvRxObject* obj, KvRfPoint* point, KvRfPickObj& pick,
                              RfUtil::PointType type, KvRfPoint*& result) override;
    KvMe::Status makePointRef(KvRxObject* obj, KvRfPickObj& pick1, KvRfPickObj& pick2,
                              RfUtil::PointType type, KvRfPoint*& result) override;
    KvMe::Status makePointRef(KvRxObject* obj, KvRfPickObj& pick, RfUtil::PointType type,
                              KvRfPoint*& result) override;
    KvMe::Status makeLineRef(KvRxObject* obj, KvRfPoint* point, KvRfPickObj& pick,
                             KvRfLine*& result) override;
    KvMe::Status makeLineRef(KvRxObject* obj, KvRfPickObj& pick1, KvRfPickObj& pick2,
                             KvRfLine*& result) override;
    KvMe::Status makeLineRef(KvRxObject* obj, KvRfPickObj& pick, KvRfLine*& result) override;
    KvMe::Status makePlaneRef(KvRxObject* obj, KvRfPoint* point, KvRfPickObj& pick,
                              KvRfPlane*& result) override;
    KvMe::Status makePlaneRef(KvRxObject* obj, KvRfPickObj& pick1, KvRfPickObj& pick2,
                              KvRfPlane*& result) override;
    KvMe::Status makePlaneRef(KvRxObject* obj, KvRfPickObj& pick, KvRfPlane*& result) override;
    KvMe::Status makeFaceRef(KvRxObject* obj, KvRfPickObj& pick, KvRfGeom*& result) override;
    KvMe::Status makeVectorRef(KvRxObject* obj, KvRfPickObj& pick, KvRfVector*& result) override;
    KvMe::Status makeVectorRef(KvRxObject* obj, KvRfGeom* geom, KvRfVector*& result) override;
    KvMe::Status retargetRef(KvRxObject* obj, KvRfGeom* geom, KvDbFullSubentPath* path, int flag,
                             KvRfGeom*& result) override;
    KvMe::Status getXPick(KvRxObject* obj, KvRfPickObj& pick, KvRfXPick*& xpick) override;
    KvMe::Status fillPickObj(KvRxObject* obj, KvRfPickObj& pick, resbuf* list, KvRfRefType type,
                             int flag, KvRfContext* context, int faceFlag) override;
    KvMe::Status pickEntity(KvRxObject* obj, KvRfPickObj& pick, const char* prompt,
                            KvRfRefType type, resbuf* filter, int flag,
                            KvRfContext* context) override;
    KvMe::Status highlight(KvRxObject* obj, const KvRfGeom& geom, int on,
                           double deviation) override;
    KvMe::Status chordArrow(KvRxObject* obj, const KvGePoint3d& point, const KvGeVector3d& vector,
                            KvDbVoidPtrArray& points) override;
    // The member's mode is 1.
    KvMe::Status highlightPointSet(KvRxObject* obj, KvDbVoidPtrArray& points, int on) override;
    // Drawn with the highlight flag set.
    KvMe::Status highlightLine(KvRxObject* obj, const KvGePoint3d& from, const KvGePoint3d& to,
                               int colour) override;
    KvMe::Status highlightPoint(KvRxObject* obj, const KvGePoint3d& point, int colour) override;
    KvMe::Status attachPtrAttribute(KvRxObject* obj, KvRxObject* geom, DbRef attribute,
                                    RfUtil::AttrAssocType kind) override;
    KvMe::Status detachPtrAttribute(KvRxObject* obj, KvRxObject* geom, DbRef attribute) override;
    KvMe::Status getPtrAttributes(KvRxObject* obj, KvRxObject* geom,
                                  DbRefKvMeValSet& attributes) override;
    KvMe::Status attachObjAttribute(KvRxObject* obj, const DbRef& object, DbRef attribute,
                                    RfUtil::AttrAssocType kind) override;
    KvMe::Status detachObjAttribute(KvRxObject* obj, const DbRef& object, DbRef attribute) override;
    KvMe::Status getObjAttributes(KvRxObject* obj, const DbRef& object,
                                  DbRefKvMeValSet& attributes) override;
    KvMe::Status getAttributeHolders(KvRxObject* obj, const DbRef& attribute,
                                     KvRxObjectKvMePtrArray& geoms,
                                     DbRefKvMeValSet& objects) override;
    KvMe::Status getProjectionMatrix(KvRxObject* obj, const KvGeVector3d& direction,
                                     KvGeMatrix3d& matrix) override;
    KvMe::Status getPointOnAcisEntity(KvRxObject* obj, const KvDbFullSubentPath& path,
                                      KvGePoint3d& point) override;
};
