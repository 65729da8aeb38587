// The key handles: the root ZelObjectKey and the 30 key classes below it. A key holds the id of
// the application that made it and that application's implementation object; deleting a
// concrete key releases the implementation object through zelDeleteKey.
#pragma once

#include "kvrx.h"
#include "zel.h"
#include "zel_rxclass.h"

class ZelObjectKey : public KvRxObject {
public:
    ZEL_RX_DECLARE_MEMBERS(ZelObjectKey);

    ZelObjectKey() = default;
    // Copies share the implementation object; nothing is released.
    ZelObjectKey(const ZelObjectKey&) = default;
    ZelObjectKey& operator=(const ZelObjectKey&) = default;
    // Releases nothing: the concrete keys' destructors do.
    ~ZelObjectKey() override = default;

    long appId() const { return mAppId; }
    void setAppId(long appId) { mAppId = appId; }
    KvRxObject* imp() const { return mpImp; }
    void setImp(KvRxObject* imp) { mpImp = imp; }

    // Takes appId and imp of another key (or of an object without a class); anything else, null
    // included, changes nothing.
    virtual void copyFrom(const KvRxObject* other);
    virtual KvRxClass* objectClass() const = 0;

private:
    long mAppId = -1;
    KvRxObject* mpImp = nullptr;
};

// What a concrete key's destructor calls to release its implementation object: zelDeleteKey once
// the API functions are in the module; a test may put its own in. Null releases nothing. Gives
// the function it replaced.
using ZelKeyReleaseFcn = Zel::Status (*)(ZelObjectKey* key);
ZelKeyReleaseFcn zelSetKeyRelease(ZelKeyReleaseFcn fcn);

namespace zel_keys {
void release(ZelObjectKey* key);
} // namespace zel_keys

#define ZEL_ABSTRACT_KEY(CLASS, BASE)                                                              \
    class CLASS : public BASE {                                                                    \
    public:                                                                                        \
        ZEL_RX_DECLARE_MEMBERS(CLASS);                                                             \
        CLASS() = default;                                                                         \
        CLASS(const CLASS&) = default;                                                             \
        CLASS& operator=(const CLASS&) = default;                                                  \
        ~CLASS() override = default;                                                               \
    };

// The destructor runs while the object is still a CLASS, so the release sees the concrete class.
#define ZEL_CONCRETE_KEY(CLASS, BASE)                                                              \
    class CLASS : public BASE {                                                                    \
    public:                                                                                        \
        ZEL_RX_DECLARE_MEMBERS(CLASS);                                                             \
        CLASS() = default;                                                                         \
        CLASS(const CLASS&) = default;                                                             \
        CLASS& operator=(const CLASS&) = default;                                                  \
        ~CLASS() override { zel_keys::release(this); }                                             \
        KvRxClass* objectClass() const override { return isA(); }                                  \
    };

// Every key class below the root with its key type and base, in key-type order.
//     KEY(Class, type, Base, ZEL_ABSTRACT_KEY or ZEL_CONCRETE_KEY)
#define ZEL_KEY_CLASSES(KEY)                                                                       \
    KEY(ZelGeomKey, Zel::kGeomKey, ZelObjectKey, ZEL_ABSTRACT_KEY)                                 \
    KEY(ZelPointKey, Zel::kPointKey, ZelGeomKey, ZEL_CONCRETE_KEY)                                 \
    KEY(ZelCurveKey, Zel::kCurveKey, ZelGeomKey, ZEL_ABSTRACT_KEY)                                 \
    KEY(ZelLineKey, Zel::kLineKey, ZelCurveKey, ZEL_CONCRETE_KEY)                                  \
    KEY(ZelArcKey, Zel::kArcKey, ZelCurveKey, ZEL_CONCRETE_KEY)                                    \
    KEY(ZelEllipseKey, Zel::kEllipseKey, ZelCurveKey, ZEL_CONCRETE_KEY)                            \
    KEY(ZelSplineCrvKey, Zel::kSplineCrvKey, ZelCurveKey, ZEL_CONCRETE_KEY)                        \
    KEY(ZelPolylineKey, Zel::kPolylineKey, ZelCurveKey, ZEL_CONCRETE_KEY)                          \
    KEY(ZelAuglineKey, Zel::kAuglineKey, ZelCurveKey, ZEL_CONCRETE_KEY)                            \
    KEY(ZelSurfKey, Zel::kSurfKey, ZelGeomKey, ZEL_ABSTRACT_KEY)                                   \
    KEY(ZelPlaneKey, Zel::kPlaneKey, ZelSurfKey, ZEL_CONCRETE_KEY)                                 \
    KEY(ZelConeKey, Zel::kConeKey, ZelSurfKey, ZEL_CONCRETE_KEY)                                   \
    KEY(ZelCylinderKey, Zel::kCylinderKey, ZelSurfKey, ZEL_CONCRETE_KEY)                           \
    KEY(ZelSphereKey, Zel::kSphereKey, ZelSurfKey, ZEL_CONCRETE_KEY)                               \
    KEY(ZelTorusKey, Zel::kTorusKey, ZelSurfKey, ZEL_CONCRETE_KEY)                                 \
    KEY(ZelSplineSrfKey, Zel::kSplineSrfKey, ZelSurfKey, ZEL_CONCRETE_KEY)                         \
    KEY(ZelConstrKey, Zel::kConstrKey, ZelObjectKey, ZEL_ABSTRACT_KEY)                             \
    KEY(ZelCompConstrKey, Zel::kCompConstrKey, ZelConstrKey, ZEL_CONCRETE_KEY)                     \
    KEY(ZelSketchConstrKey, Zel::kSketchConstrKey, ZelConstrKey, ZEL_CONCRETE_KEY)                 \
    KEY(ZelParamKey, Zel::kParamKey, ZelObjectKey, ZEL_CONCRETE_KEY)                               \
    KEY(ZelSketchKey, Zel::kSketchKey, ZelObjectKey, ZEL_CONCRETE_KEY)                             \
    KEY(ZelFeatKey, Zel::kFeatKey, ZelObjectKey, ZEL_CONCRETE_KEY)                                 \
    KEY(ZelBodyKey, Zel::kBodyKey, ZelObjectKey, ZEL_ABSTRACT_KEY)                                 \
    KEY(ZelSolidKey, Zel::kSolidKey, ZelBodyKey, ZEL_CONCRETE_KEY)                                 \
    KEY(ZelPartKey, Zel::kPartKey, ZelBodyKey, ZEL_CONCRETE_KEY)                                   \
    KEY(ZelCompKey, Zel::kCompKey, ZelObjectKey, ZEL_CONCRETE_KEY)                                 \
    KEY(ZelCompDefKey, Zel::kCompDefKey, ZelObjectKey, ZEL_CONCRETE_KEY)                           \
    KEY(ZelVectorKey, Zel::kVectorKey, ZelGeomKey, ZEL_CONCRETE_KEY)                               \
    KEY(ZelDwVwKey, Zel::kDwVwKey, ZelObjectKey, ZEL_CONCRETE_KEY)                                 \
    KEY(ZelDwAnnotKey, Zel::kDwAnnotKey, ZelObjectKey, ZEL_CONCRETE_KEY)

#define ZEL_DECLARE_KEY(CLASS, TYPE, BASE, KIND) KIND(CLASS, BASE)
ZEL_KEY_CLASSES(ZEL_DECLARE_KEY)
#undef ZEL_DECLARE_KEY
