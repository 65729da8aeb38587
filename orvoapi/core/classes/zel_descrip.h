// The feature descriptors and the informers (locators and terminators): handles like the keys,
// holding the id of the application that made them and its implementation object, but not keys.
// Deleting one releases the implementation object through zelDeleteFeatDescrip or
// zelDeleteInformer, run by the family's root destructor.
#pragma once

#include "kvrx.h"
#include "zel.h"
#include "zel_rxclass.h"

// The two fields and their access, shared by both roots.
#define ZEL_HANDLE_FIELDS                                                                          \
public:                                                                                            \
    long appId() const {                                                                           \
        return mAppId;                                                                             \
    }                                                                                              \
    void setAppId(long appId) {                                                                    \
        mAppId = appId;                                                                            \
    }                                                                                              \
    KvRxObject* imp() const {                                                                      \
        return mpImp;                                                                              \
    }                                                                                              \
    void setImp(KvRxObject* imp) {                                                                 \
        mpImp = imp;                                                                               \
    }                                                                                              \
                                                                                                   \
private:                                                                                           \
    long mAppId = -1;                                                                              \
    KvRxObject* mpImp = nullptr;

class ZelFeatDescrip : public KvRxObject {
public:
    ZEL_RX_DECLARE_MEMBERS(ZelFeatDescrip);

    ZelFeatDescrip() = default;
    // Copies share the implementation object; nothing is released.
    ZelFeatDescrip(const ZelFeatDescrip&) = default;
    ZelFeatDescrip& operator=(const ZelFeatDescrip&) = default;
    // Releases the implementation object; its status is not looked at.
    ~ZelFeatDescrip() override;

    ZEL_HANDLE_FIELDS
};

class ZelInformer : public KvRxObject {
public:
    ZEL_RX_DECLARE_MEMBERS(ZelInformer);

    ZelInformer() = default;
    ZelInformer(const ZelInformer&) = default;
    ZelInformer& operator=(const ZelInformer&) = default;
    ~ZelInformer() override;

    // Takes appId and imp of another informer, as a key's copyFrom does; anything else changes
    // nothing.
    virtual void copyFrom(const KvRxObject* other);

    ZEL_HANDLE_FIELDS
};

#undef ZEL_HANDLE_FIELDS

// What the roots' destructors call: zelDeleteFeatDescrip and zelDeleteInformer once the API
// functions are in the module; null releases nothing. Each gives the function it replaced.
using ZelDescripReleaseFcn = Zel::Status (*)(ZelFeatDescrip* descrip);
using ZelInformerReleaseFcn = Zel::Status (*)(ZelInformer* informer);
ZelDescripReleaseFcn zelSetDescripRelease(ZelDescripReleaseFcn fcn);
ZelInformerReleaseFcn zelSetInformerRelease(ZelInformerReleaseFcn fcn);

#define ZEL_HANDLE_CLASS(CLASS, BASE)                                                              \
    class CLASS : public BASE {                                                                    \
    public:                                                                                        \
        ZEL_RX_DECLARE_MEMBERS(CLASS);                                                             \
        CLASS() = default;                                                                         \
        CLASS(const CLASS&) = default;                                                             \
        CLASS& operator=(const CLASS&) = default;                                                  \
        ~CLASS() override = default;                                                               \
    };

// The descriptor classes below the root, parents first.
//     ROW(Class, Base)
#define ZEL_DESCRIP_CLASSES(ROW)                                                                   \
    ROW(ZelBaseDescrip, ZelFeatDescrip)                                                            \
    ROW(ZelHoleDescrip, ZelFeatDescrip)                                                            \
    ROW(ZelDrilledHoleDescrip, ZelHoleDescrip)                                                     \
    ROW(ZelCBoreHoleDescrip, ZelHoleDescrip)                                                       \
    ROW(ZelCSinkHoleDescrip, ZelHoleDescrip)                                                       \
    ROW(ZelExtrusionDescrip, ZelFeatDescrip)                                                       \
    ROW(ZelRevolveDescrip, ZelFeatDescrip)                                                         \
    ROW(ZelChamferDescrip, ZelFeatDescrip)                                                         \
    ROW(ZelFilletDescrip, ZelFeatDescrip)                                                          \
    ROW(ZelUniFilletDescrip, ZelFilletDescrip)                                                     \
    ROW(ZelIndFilletDescrip, ZelFilletDescrip)                                                     \
    ROW(ZelFixedFilletDescrip, ZelFilletDescrip)                                                   \
    ROW(ZelCubicFilletDescrip, ZelFilletDescrip)                                                   \
    ROW(ZelLinearFilletDescrip, ZelFilletDescrip)                                                  \
    ROW(ZelSweepDescrip, ZelFeatDescrip)                                                           \
    ROW(ZelParametricBoolDescrip, ZelFeatDescrip)                                                  \
    ROW(ZelConstrGeomDescrip, ZelFeatDescrip)                                                      \
    ROW(ZelWorkPointDescrip, ZelConstrGeomDescrip)                                                 \
    ROW(ZelWorkAxisDescrip, ZelConstrGeomDescrip)                                                  \
    ROW(ZelWorkPlaneDescrip, ZelConstrGeomDescrip)                                                 \
    ROW(ZelArrayDescrip, ZelFeatDescrip)                                                           \
    ROW(ZelRecArrayDescrip, ZelArrayDescrip)                                                       \
    ROW(ZelPolarArrayDescrip, ZelArrayDescrip)                                                     \
    ROW(ZelSurfCutDescrip, ZelFeatDescrip)                                                         \
    ROW(ZelShellDescrip, ZelFeatDescrip)

// The informer classes below the root, parents first. A locator is not an atom locator.
#define ZEL_INFORMER_CLASSES(ROW)                                                                  \
    ROW(ZelLocator, ZelInformer)                                                                   \
    ROW(ZelAtomLocator, ZelInformer)                                                               \
    ROW(ZelConcentricLoc, ZelAtomLocator)                                                          \
    ROW(ZelDistFromLoc, ZelAtomLocator)                                                            \
    ROW(ZelAlignedLoc, ZelAtomLocator)                                                             \
    ROW(ZelPerpendicLoc, ZelAtomLocator)                                                           \
    ROW(ZelParallelLoc, ZelAtomLocator)                                                            \
    ROW(ZelCollinearLoc, ZelAtomLocator)                                                           \
    ROW(ZelTangentLoc, ZelAtomLocator)                                                             \
    ROW(ZelHorizontalLoc, ZelAtomLocator)                                                          \
    ROW(ZelVerticalLoc, ZelAtomLocator)                                                            \
    ROW(ZelCoincidentLoc, ZelAtomLocator)                                                          \
    ROW(ZelOnPlaneLoc, ZelAtomLocator)                                                             \
    ROW(ZelAbsoluteLoc, ZelAtomLocator)                                                            \
    ROW(ZelAngledLoc, ZelAtomLocator)                                                              \
    ROW(ZelOffsetLoc, ZelAtomLocator)                                                              \
    ROW(ZelTerminator, ZelInformer)                                                                \
    ROW(ZelBlindTerm, ZelTerminator)                                                               \
    ROW(ZelThroughTerm, ZelTerminator)                                                             \
    ROW(ZelToPlaneTerm, ZelTerminator)                                                             \
    ROW(ZelToFaceTerm, ZelTerminator)                                                              \
    ROW(ZelFromToTerm, ZelTerminator)                                                              \
    ROW(ZelMidPlaneTerm, ZelTerminator)                                                            \
    ROW(ZelInsideTerm, ZelTerminator)                                                              \
    ROW(ZelOutsideTerm, ZelTerminator)

ZEL_DESCRIP_CLASSES(ZEL_HANDLE_CLASS)
ZEL_INFORMER_CLASSES(ZEL_HANDLE_CLASS)
