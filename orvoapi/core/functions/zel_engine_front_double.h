// Test doubles of the engine's reference side for the tests of the geometry-key and pick
// functions (not part of the module): a resolver class whose resolver protocol answers what a
// test set in the resolver, and a reference-utility object whose utility protocol records its
// calls, handed to the engine front with RfUtil::setUtils.
#pragma once

#include "korvsim.h"
#include "kvmeclass.h"
#include "kvmegeomkinds.h"
#include "kvmegeomprotocol.h"
#include "kvmegeomprotocols.h"
#include "kvmeresobject.h"
#include "kvmerfutil.h"
#include "kvmesim.h"
#include "zel_appmgr.h"
#include "zel_objectkey.h"
#include "zel_util.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zel_front_double {

// A resolver answering the entity query with what it holds: status when it fails, else what it
// holds with answer.
class ZelFrontDoubleRes : public KvDbResObject {
public:
    KVDB_DECLARE_MEMBERS(ZelFrontDoubleRes);
    KvDbObjectId entity;
    std::vector<KvDbFullSubentPath> paths;
    int direct = 0;
    KvMe::Status status = KvMe::eOk;
    KvMe::Status answer = KvMe::eOk;
    KvGePoint3d point;
};

// The resolver protocol of the double's resolvers.
class ZelFrontDoubleXGeom : public KvRfXGeom {
public:
    std::vector<std::string> calls;
    KvDbBlockReferenceKvMeDbRefSet retargeted;
    int retargetFlag = -1;

    KvMe::Status getEntity(KvRxObject* obj, DbRef__KvDbEntity& entity, int& count,
                           KvDbFullSubentPath*& paths, int& direct) override;
    KvMe::Status retarget(KvRxObject* obj, KvDbBlockReferenceKvMeDbRefSet inserts,
                          int replace) override;
    KvMe::Status removeResolver(KvRxObject* obj, int flag) override;
    KvMe::Status copyResolver(KvRxObject* obj, KvDbObjectId& id, KvRfContext* context) override;
};

class ZelFrontDoubleXPoint : public KvRfXPoint {
public:
    KvMe::Status pointAr(KvRxObject* obj, KvGePoint3d& point, KvRfContext* context) override;
};

// The object handed to RfUtil::setUtils.
class ZelFrontDoubleUtils : public KvRxObject {
public:
    KVRX_DECLARE_MEMBERS(ZelFrontDoubleUtils);
};

// The utility protocol: records each call and answers with the status set for it.
class ZelFrontRecordingXUtil : public KvRfXUtil {
public:
    std::vector<std::string> calls;
    KvMe::Status status = KvMe::eOk;
    // pickEntity and fillPickObj.
    std::string prompt;
    KvRfRefType refType = kRfAny;
    int flag = -1;
    int faceFlag = -1;
    const resbuf* list = nullptr;
    KvRfPickObj* record = nullptr;
    // highlight.
    const KvRfGeom* highlighted = nullptr;
    int on = -1;
    double deviation = 0;
    // The attribute calls: the holder asked and the attribute; what the getters fill in.
    KvRxObject* geom = nullptr;
    DbRef object;
    DbRef attribute;
    int kind = -1;
    std::vector<KvDbObjectId> attributes;
    std::vector<KvRxObject*> holderGeoms;
    std::vector<KvDbObjectId> holderObjects;
    // retargetRef: a new reference on the same resolver, unless status says otherwise.
    const KvDbFullSubentPath* retargetPath = nullptr;

    KvMe::Status pickEntity(KvRxObject*, KvRfPickObj& pick, const char* prompt, KvRfRefType type,
                            resbuf* filter, int flag, KvRfContext* context) override;
    KvMe::Status fillPickObj(KvRxObject*, KvRfPickObj& pick, resbuf* list, KvRfRefType type,
                             int flag, KvRfContext* context, int faceFlag) override;
    KvMe::Status highlight(KvRxObject*, const KvRfGeom& geom, int on, double deviation) override;
    KvMe::Status attachPtrAttribute(KvRxObject*, KvRxObject* geom, DbRef attribute,
                                    RfUtil::AttrAssocType kind) override;
    KvMe::Status detachPtrAttribute(KvRxObject*, KvRxObject* geom, DbRef attribute) override;
    KvMe::Status getPtrAttributes(KvRxObject*, KvRxObject* geom,
                                  DbRefKvMeValSet& attributes) override;
    KvMe::Status attachObjAttribute(KvRxObject*, const DbRef& object, DbRef attribute,
                                    RfUtil::AttrAssocType kind) override;
    KvMe::Status detachObjAttribute(KvRxObject*, const DbRef& object, DbRef attribute) override;
    KvMe::Status getObjAttributes(KvRxObject*, const DbRef& object,
                                  DbRefKvMeValSet& attributes) override;
    KvMe::Status getAttributeHolders(KvRxObject*, const DbRef& attribute,
                                     KvRxObjectKvMePtrArray& geoms,
                                     DbRefKvMeValSet& objects) override;
    KvMe::Status retargetRef(KvRxObject*, KvRfGeom* geom, KvDbFullSubentPath* path, int flag,
                             KvRfGeom*& result) override;
};

// The host, the engine and the module's classes and application manager as the module starts
// them, with the doubles in place.
class EngineFront : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new resolver in the drawing answering for entity, closed.
    static KvDbObjectId resolver(KvDbObjectId entity, std::vector<KvDbFullSubentPath> paths = {},
                                 const KvGePoint3d& point = KvGePoint3d(0, 0, 0));
    // A new reference of the kind bound to the resolver.
    template <class R> static R* bound(KvDbObjectId res) {
        auto* ref = new R;
        EXPECT_EQ(ref->setResolver(DbRef(res)), KvMe::eOk);
        return ref;
    }
    // A key of the class of this module's application holding the reference (the key owns it).
    template <class K> static std::unique_ptr<K> keyOn(KvRfGeom* ref) {
        auto key = std::make_unique<K>();
        key->setAppId(ZelUtil::OrvoApiId);
        key->setImp(ref);
        return key;
    }

    ZelFrontDoubleXGeom mXGeom;
    ZelFrontDoubleXPoint mXPoint;
    ZelFrontRecordingXUtil mUtil;
    ZelFrontDoubleUtils mUtils;
};

} // namespace zel_front_double
