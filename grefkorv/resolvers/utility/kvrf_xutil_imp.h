// The reference server's implementation of the engine's utility protocol, attached to the class
// of the reference-utility object: each operation hands the engine's call to the RfUtilImp given
// (an object of another class gives KvMe::eInvalidInput). The picking, highlighting and
// attribute operations are not served yet (KvMe::eNotSupported, the base's answer).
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
    KvMe::Status getProjectionMatrix(KvRxObject* obj, const KvGeVector3d& direction,
                                     KvGeMatrix3d& matrix) override;
    KvMe::Status getPointOnAcisEntity(KvRxObject* obj, const KvDbFullSubentPath& path,
                                      KvGePoint3d& point) override;
};
