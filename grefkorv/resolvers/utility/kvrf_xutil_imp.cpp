#include "kvrf_xutil_imp.h"

#include "kvrf_served.h"
#include "kvrf_util_imp.h"

namespace {

RfUtilImp* served(KvRxObject* obj) {
    return kvgrefServed<RfUtilImp>(obj);
}

template <class Op> KvMe::Status forward(KvRxObject* obj, Op op) {
    RfUtilImp* util = served(obj);
    return util ? op(*util) : KvMe::eWrongKind;
}

} // namespace

KvMe::Status KvRfXUtilImp::makePointRef(KvRxObject* obj, KvRfPoint* point, KvRfPickObj& pick,
                                        RfUtil::PointType type, KvRfPoint*& result) {
    return forward(obj, [&](RfUtilImp& u) { return u.makePointRef(point, pick, type, result); });
}
KvMe::Status KvRfXUtilImp::makePointRef(KvRxObject* obj, KvRfPickObj& pick1, KvRfPickObj& pick2,
                                        RfUtil::PointType type, KvRfPoint*& result) {
    return forward(obj, [&](RfUtilImp& u) { return u.makePointRef(pick1, pick2, type, result); });
}
KvMe::Status KvRfXUtilImp::makePointRef(KvRxObject* obj, KvRfPickObj& pick, RfUtil::PointType type,
                                        KvRfPoint*& result) {
    return forward(obj, [&](RfUtilImp& u) { return u.makePointRef(pick, type, result); });
}
KvMe::Status KvRfXUtilImp::makeLineRef(KvRxObject* obj, KvRfPoint* point, KvRfPickObj& pick,
                                       KvRfLine*& result) {
    return forward(obj, [&](RfUtilImp& u) { return u.makeLineRef(point, pick, result); });
}
KvMe::Status KvRfXUtilImp::makeLineRef(KvRxObject* obj, KvRfPickObj& pick1, KvRfPickObj& pick2,
                                       KvRfLine*& result) {
    return forward(obj, [&](RfUtilImp& u) { return u.makeLineRef(pick1, pick2, result); });
}
KvMe::Status KvRfXUtilImp::makeLineRef(KvRxObject* obj, KvRfPickObj& pick, KvRfLine*& result) {
    return forward(obj, [&](RfUtilImp& u) { return u.makeLineRef(pick, result); });
}
KvMe::Status KvRfXUtilImp::makePlaneRef(KvRxObject* obj, KvRfPoint* point, KvRfPickObj& pick,
                                        KvRfPlane*& result) {
    return forward(obj, [&](RfUtilImp& u) { return u.makePlaneRef(point, pick, result); });
}
KvMe::Status KvRfXUtilImp::makePlaneRef(KvRxObject* obj, KvRfPickObj& pick1, KvRfPickObj& pick2,
                                        KvRfPlane*& result) {
    return forward(obj, [&](RfUtilImp& u) { return u.makePlaneRef(pick1, pick2, result); });
}
KvMe::Status KvRfXUtilImp::makePlaneRef(KvRxObject* obj, KvRfPickObj& pick, KvRfPlane*& result) {
    return forward(obj, [&](RfUtilImp& u) { return u.makePlaneRef(pick, result); });
}
KvMe::Status KvRfXUtilImp::makeFaceRef(KvRxObject* obj, KvRfPickObj& pick, KvRfGeom*& result) {
    return forward(obj, [&](RfUtilImp& u) { return u.makeFaceRef(pick, result); });
}
KvMe::Status KvRfXUtilImp::makeVectorRef(KvRxObject* obj, KvRfPickObj& pick, KvRfVector*& result) {
    return forward(obj, [&](RfUtilImp& u) { return u.makeVectorRef(pick, result); });
}
KvMe::Status KvRfXUtilImp::makeVectorRef(KvRxObject* obj, KvRfGeom* geom, KvRfVector*& result) {
    return forward(obj, [&](RfUtilImp& u) { return u.makeVectorRef(geom, result); });
}
KvMe::Status KvRfXUtilImp::retargetRef(KvRxObject* obj, KvRfGeom* geom, KvDbFullSubentPath* path,
                                       int flag, KvRfGeom*& result) {
    return forward(obj, [&](RfUtilImp& u) { return u.retargetRef(geom, path, flag, result); });
}
KvMe::Status KvRfXUtilImp::getXPick(KvRxObject* obj, KvRfPickObj& pick, KvRfXPick*& xpick) {
    return forward(obj, [&](RfUtilImp& u) { return u.getXPick(pick, xpick); });
}
KvMe::Status KvRfXUtilImp::fillPickObj(KvRxObject* obj, KvRfPickObj& pick, resbuf* list,
                                       KvRfRefType type, int flag, KvRfContext* context,
                                       int faceFlag) {
    return forward(obj, [&](RfUtilImp& u) {
        return u.fillPickObj(pick, list, type, flag, context, faceFlag);
    });
}
KvMe::Status KvRfXUtilImp::pickEntity(KvRxObject* obj, KvRfPickObj& pick, const char* prompt,
                                      KvRfRefType type, resbuf* filter, int flag,
                                      KvRfContext* context) {
    return forward(
        obj, [&](RfUtilImp& u) { return u.pickEntity(pick, prompt, type, filter, flag, context); });
}
KvMe::Status KvRfXUtilImp::highlight(KvRxObject* obj, const KvRfGeom& geom, int on,
                                     double deviation) {
    return forward(obj, [&](RfUtilImp& u) { return u.highlight(geom, on, deviation); });
}
KvMe::Status KvRfXUtilImp::chordArrow(KvRxObject* obj, const KvGePoint3d& point,
                                      const KvGeVector3d& vector, KvDbVoidPtrArray& points) {
    return forward(obj, [&](RfUtilImp& u) { return u.chordArrow(point, vector, points); });
}
KvMe::Status KvRfXUtilImp::highlightPointSet(KvRxObject* obj, KvDbVoidPtrArray& points, int on) {
    return forward(obj, [&](RfUtilImp& u) { return u.highlightPointSet(points, on, 1); });
}
KvMe::Status KvRfXUtilImp::highlightLine(KvRxObject* obj, const KvGePoint3d& from,
                                         const KvGePoint3d& to, int colour) {
    return forward(obj, [&](RfUtilImp& u) { return u.highlightLine(from, to, colour, 1); });
}
KvMe::Status KvRfXUtilImp::highlightPoint(KvRxObject* obj, const KvGePoint3d& point, int colour) {
    return forward(obj, [&](RfUtilImp& u) { return u.highlightPoint(point, colour); });
}
KvMe::Status KvRfXUtilImp::getProjectionMatrix(KvRxObject* obj, const KvGeVector3d& direction,
                                               KvGeMatrix3d& matrix) {
    return forward(obj, [&](RfUtilImp& u) { return u.getProjectionMatrix(direction, matrix); });
}
KvMe::Status KvRfXUtilImp::getPointOnAcisEntity(KvRxObject* obj, const KvDbFullSubentPath& path,
                                                KvGePoint3d& point) {
    return forward(obj, [&](RfUtilImp& u) { return u.getPointOnAcisEntity(path, point); });
}
KvMe::Status KvRfXUtilImp::attachPtrAttribute(KvRxObject* obj, KvRxObject* geom, DbRef attribute,
                                              RfUtil::AttrAssocType kind) {
    return forward(obj, [&](RfUtilImp& u) { return u.attachPtrAttribute(geom, attribute, kind); });
}
KvMe::Status KvRfXUtilImp::detachPtrAttribute(KvRxObject* obj, KvRxObject* geom, DbRef attribute) {
    return forward(obj, [&](RfUtilImp& u) { return u.detachPtrAttribute(geom, attribute); });
}
KvMe::Status KvRfXUtilImp::getPtrAttributes(KvRxObject* obj, KvRxObject* geom,
                                            DbRefKvMeValSet& attributes) {
    return forward(obj, [&](RfUtilImp& u) { return u.getPtrAttributes(geom, attributes); });
}
KvMe::Status KvRfXUtilImp::attachObjAttribute(KvRxObject* obj, const DbRef& object, DbRef attribute,
                                              RfUtil::AttrAssocType kind) {
    return forward(obj,
                   [&](RfUtilImp& u) { return u.attachObjAttribute(object, attribute, kind); });
}
KvMe::Status KvRfXUtilImp::detachObjAttribute(KvRxObject* obj, const DbRef& object,
                                              DbRef attribute) {
    return forward(obj, [&](RfUtilImp& u) { return u.detachObjAttribute(object, attribute); });
}
KvMe::Status KvRfXUtilImp::getObjAttributes(KvRxObject* obj, const DbRef& object,
                                            DbRefKvMeValSet& attributes) {
    return forward(obj, [&](RfUtilImp& u) { return u.getObjAttributes(object, attributes); });
}
KvMe::Status KvRfXUtilImp::getAttributeHolders(KvRxObject* obj, const DbRef& attribute,
                                               KvRxObjectKvMePtrArray& geoms,
                                               DbRefKvMeValSet& objects) {
    return forward(obj,
                   [&](RfUtilImp& u) { return u.getAttributeHolders(attribute, geoms, objects); });
}
