// ZelUtil's picks from paths, the two pick protocols of a picked entity, and keys from engine
// references.
#include "kds.h"
#include "kvmegeomkinds.h"
#include "kvmegeomprotocol.h"
#include "kvmepick.h"
#include "zel_objectkey.h"
#include "zel_pick.h"
#include "zel_util.h"

#include <memory>
#include <new>

namespace {

// The protocol of the object's class, null for none or an id naming no object.
template <class X> X* protocolOf(const KvDbObjectId& id) {
    KvRxClass* cls = id.objectClass();
    if (!cls)
        return nullptr;
    // The cast gives null both for a missing protocol and for one of another type, so callers have
    // a single null test to make.
    return dynamic_cast<X*>(cls->queryX(X::desc()));
}

// The current view direction, normalised; the z axis when VIEWDIR gives none.
KvGeVector3d viewDirection() {
    resbuf rb{};
    // This default stays when the variable cannot be read.
    KvGeVector3d dir(0, 0, 1);
    if (kds_getvar("VIEWDIR", &rb) == KV_NORM)
        dir = KvGeVector3d(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
    // Tested before normalising, because a zero vector has no direction. A VIEWDIR of (0, 0, 2)
    // passes and comes back as (0, 0, 1).
    if (dir.isZeroLength())
        return KvGeVector3d(0, 0, 1);
    return dir.normalize();
}

} // namespace

Zel::Status ZelUtil::buildPickObject(const KvDbFullSubentPath& path, Zel::KeyType type,
                                     const KvGePoint3d& point, ZelPickObj& pick) {
    const KvDbObjectIdArray& ids = path.objectIds();
    if (ids.length() == 0)
        return Zel::eFailure;
    // A key type with no engine counterpart is not an error here: the record is then marked as a
    // curve, while the pick still keeps the type the caller gave.
    int refType = kRfCurve;
    if (mapTypesKeyToRef(type, refType) != Zel::eOk)
        refType = kRfCurve;
    // Builds a right-handed frame with z along the view: x is a unit vector perpendicular to z,
    // and y is z cross x. With z (0, 0, 1) and x (1, 0, 0), y is (0, 1, 0). Its origin is the
    // world origin, not the pick point.
    const KvGeVector3d z = viewDirection();
    const KvGeVector3d x = z.perpVector().normal();
    const KvGeVector3d y = z.crossProduct(x);
    KvGeMatrix3d view;
    view.setCoordSystem(KvGePoint3d(0, 0, 0), x, y, z);

    // Both objects are held by unique_ptr until the end, so if one allocation fails the other is
    // freed and pick is left as it was.
    std::unique_ptr<ZelPickObjImp> imp(new (std::nothrow) ZelPickObjImp);
    std::unique_ptr<KvRfPickObj> record(new (std::nothrow) KvRfPickObj);
    if (!imp || !record)
        return Zel::eOutOfMemory;
    // The path runs from the outermost container to the picked entity. For ids A, B, E the entity
    // is E, and the loop below appends B and then A; a path of one id gets no inserts.
    record->entity() = DbRef(ids.last());
    record->path() = path;
    record->setRefType(static_cast<KvRfRefType>(refType));
    record->pickPoint() = point;
    record->transform() = view;
    record->viewDir() = z;
    // The containing objects, from the innermost block reference out.
    for (int i = ids.length() - 2; i >= 0; --i)
        record->inserts().append(DbRef(ids[i]));
    imp->setKeyType(type);
    // The record passes to the implementation and the implementation to the pick, each release
    // coming only once nothing more can fail.
    imp->setRfPickObj(record.release());
    pick.setImp(imp.release());
    return Zel::eOk;
}

// For a path A, B, E the protocol is asked of A; for E alone it is asked of E. The output is
// cleared first, so it never keeps an old pointer on failure.
Zel::Status ZelUtil::getRefXPick(const KvDbFullSubentPath& path, KvRfXPick*& protocol) {
    const KvDbObjectIdArray& ids = path.objectIds();
    protocol = nullptr;
    if (ids.length() == 0)
        return Zel::eNoRefProtocol;
    // Inside a block reference the outermost one answers for the pick.
    protocol = protocolOf<KvRfXPick>(ids.length() >= 2 ? ids.first() : ids.last());
    return protocol ? Zel::eOk : Zel::eNoRefProtocol;
}

Zel::Status ZelUtil::getRefXPick(const KvRfPickObj& record, KvRfXPick*& protocol) {
    return getRefXPick(record.path(), protocol);
}

Zel::Status ZelUtil::getZelXPick(const ZelPickObj& pick, ZelXPick*& protocol) {
    protocol = nullptr;
    const ZelPickObjImp* imp = pick.imp();
    const KvRfPickObj* record = imp ? imp->getRfPickObj() : nullptr;
    if (!record)
        return Zel::eBadArgument;
    // buildPickObject sets this entity to the last id of the path, so for its picks this overload
    // and the path one below ask the same object.
    protocol = protocolOf<ZelXPick>(record->entity().objectId());
    return protocol ? Zel::eOk : Zel::eNoKeyProtocol;
}

Zel::Status ZelUtil::getZelXPick(const KvDbFullSubentPath& path, ZelXPick*& protocol) {
    protocol = nullptr;
    if (path.objectIds().length() == 0)
        return Zel::eNoKeyProtocol;
    // The last id is used even inside a block reference, unlike getRefXPick: for A, B, E this asks
    // E where that one asks A.
    protocol = protocolOf<ZelXPick>(path.objectIds().last());
    return protocol ? Zel::eOk : Zel::eNoKeyProtocol;
}

namespace {

// Pairs a reference class with its key type and a maker for the key. The class is held as a
// function and called only at lookup, so the table needs no registered class when it is
// initialised.
struct RefKind {
    KvRxClass* (*ref)();
    Zel::KeyType type;
    ZelGeomKey* (*make)();
};
template <class K> ZelGeomKey* makeKey() {
    return new (std::nothrow) K;
}
// Tested in this order; the first class the reference derives from decides.
const RefKind kRefKinds[] = {
    {&KvRfPoint::desc, Zel::kPointKey, &makeKey<ZelPointKey>},
    {&KvRfVector::desc, Zel::kVectorKey, &makeKey<ZelVectorKey>},
    {&KvRfLine::desc, Zel::kLineKey, &makeKey<ZelLineKey>},
    {&KvRfCircArc::desc, Zel::kArcKey, &makeKey<ZelArcKey>},
    {&KvRfEllipse::desc, Zel::kEllipseKey, &makeKey<ZelEllipseKey>},
    {&KvRfSplineCrv::desc, Zel::kSplineCrvKey, &makeKey<ZelSplineCrvKey>},
    {&KvRfPolyline::desc, Zel::kPolylineKey, &makeKey<ZelPolylineKey>},
    {&KvRfAugline::desc, Zel::kAuglineKey, &makeKey<ZelAuglineKey>},
    {&KvRfPlane::desc, Zel::kPlaneKey, &makeKey<ZelPlaneKey>},
    {&KvRfCone::desc, Zel::kConeKey, &makeKey<ZelConeKey>},
    {&KvRfCylinder::desc, Zel::kCylinderKey, &makeKey<ZelCylinderKey>},
    {&KvRfSphere::desc, Zel::kSphereKey, &makeKey<ZelSphereKey>},
    {&KvRfTorus::desc, Zel::kTorusKey, &makeKey<ZelTorusKey>},
    {&KvRfSplineSurf::desc, Zel::kSplineSrfKey, &makeKey<ZelSplineSrfKey>},
};

} // namespace

Zel::Status ZelUtil::geomKeyFromRef(KvRfGeom* reference, ZelGeomKey*& key, Zel::KeyType& type) {
    if (!reference)
        return Zel::eBadArgument;
    const KvRxClass* cls = reference->isA();
    for (const RefKind& kind : kRefKinds) {
        if (cls && !cls->isDerivedFrom(kind.ref()))
            continue;
        ZelGeomKey* made = kind.make();
        if (!made)
            return Zel::eOutOfMemory;
        made->setAppId(OrvoApiId);
        made->setImp(reference);
        // The outputs are written only once the key is complete, so a failed call leaves both
        // untouched.
        key = made;
        type = kind.type;
        return Zel::eOk;
    }
    return Zel::eNoTypeMapping;
}

Zel::Status ZelUtil::completeSubentPathForComp(KvDbFullSubentPath& path, ZelCompKey*) {
    // Each call adds one more null, so a second call on the same path lengthens it again. From
    // then on the last id is the null, not the picked entity.
    path.objectIds().append(KvDbObjectId::kNull);
    return Zel::eOk;
}
