#include "korvsim.h"
#include "kvmesim.h"
#include "zel_descrip.h"
#include "zel_objectkey.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// What the release hooks were asked to release, with the class the handle had by then.
struct Released {
    const void* handle;
    KvRxClass* isA;
    long appId;
};
std::vector<Released> gDescrips;
std::vector<Released> gInformers;
Zel::Status recordDescrip(ZelFeatDescrip* d) {
    gDescrips.push_back({d, d->isA(), d->appId()});
    return Zel::eNoImplementation;
}
Zel::Status recordInformer(ZelInformer* i) {
    gInformers.push_back({i, i->isA(), i->appId()});
    return Zel::eNoImplementation;
}

struct Handles : testing::Test {
    void SetUp() override {
        korvsim::fullReset();
        kvmesim::reset();
        kvrxDynamicLinker()->addModuleFolder(KV_BIN_DIR);
        ASSERT_TRUE(kvrxDynamicLinker()->loadModule("orvoapi"));
        gDescrips.clear();
        gInformers.clear();
        mOldDescrip = zelSetDescripRelease(&recordDescrip);
        mOldInformer = zelSetInformerRelease(&recordInformer);
    }
    void TearDown() override {
        zelSetDescripRelease(mOldDescrip);
        zelSetInformerRelease(mOldInformer);
        korvsim::fullReset();
        kvmesim::reset();
    }
    ZelDescripReleaseFcn mOldDescrip = nullptr;
    ZelInformerReleaseFcn mOldInformer = nullptr;
};

TEST_F(Handles, CastsFollowTheTwoTrees) {
    ZelCBoreHoleDescrip cbore;
    ZelHoleDescrip hole;
    ZelRevolveDescrip revolve;
    ZelExtrusionDescrip extrusion;
    ZelOffsetLoc offset;
    ZelAtomLocator atom;
    ZelLocator locator;
    ZelBlindTerm blind;
    ZelLineKey line;
    struct Case {
        const char* what;
        const KvRxObject* obj;
        const void* (*cast)(const KvRxObject*);
        bool same;
    };
#define ZEL_CAST(CLASS) [](const KvRxObject* o) -> const void* { return CLASS::cast(o); }
    const Case cases[] = {
        {"hole of counterbore", &cbore, ZEL_CAST(ZelHoleDescrip), true},
        {"fillet of hole", &hole, ZEL_CAST(ZelFilletDescrip), false},
        {"revolve of revolve", &revolve, ZEL_CAST(ZelRevolveDescrip), true},
        {"revolve of extrusion", &extrusion, ZEL_CAST(ZelRevolveDescrip), false},
        {"atom locator of offset", &offset, ZEL_CAST(ZelAtomLocator), true},
        {"locator of offset", &offset, ZEL_CAST(ZelLocator), false},
        {"informer of offset", &offset, ZEL_CAST(ZelInformer), true},
        {"informer of locator", &locator, ZEL_CAST(ZelInformer), true},
        {"informer of blind", &blind, ZEL_CAST(ZelInformer), true},
        {"terminator of atom locator", &atom, ZEL_CAST(ZelTerminator), false},
        {"key of descriptor", &cbore, ZEL_CAST(ZelObjectKey), false},
        {"key of informer", &blind, ZEL_CAST(ZelObjectKey), false},
        {"descriptor of key", &line, ZEL_CAST(ZelFeatDescrip), false},
        {"descriptor of informer", &blind, ZEL_CAST(ZelFeatDescrip), false},
        {"informer of descriptor", &hole, ZEL_CAST(ZelInformer), false},
        {"null", nullptr, ZEL_CAST(ZelFeatDescrip), false},
    };
#undef ZEL_CAST
    for (const Case& c : cases)
        EXPECT_EQ(c.cast(c.obj), c.same ? c.obj : nullptr) << c.what;
}

TEST_F(Handles, DeletedThroughTheRootReleasedOnceAsTheRoot) {
    std::unique_ptr<ZelFeatDescrip> plane(new ZelWorkPlaneDescrip);
    plane->setAppId(7);
    const void* at = plane.get();
    EXPECT_EQ(plane->isA(), ZelWorkPlaneDescrip::desc());
    plane.reset();
    ASSERT_EQ(gDescrips.size(), 1u);
    EXPECT_EQ(gDescrips[0].handle, at);
    EXPECT_EQ(gDescrips[0].isA, ZelFeatDescrip::desc()) << "the root's destructor releases";
    EXPECT_EQ(gDescrips[0].appId, 7);

    std::unique_ptr<ZelInformer> blind(new ZelBlindTerm);
    blind.reset();
    ASSERT_EQ(gInformers.size(), 1u);
    EXPECT_EQ(gInformers[0].isA, ZelInformer::desc());
    EXPECT_EQ(gInformers[0].appId, -1) << "unbound";
    EXPECT_TRUE(gDescrips.size() == 1u) << "the other family's hook is not called";
}

TEST_F(Handles, MadeUnboundAndCopiesShareWithoutReleasing) {
    // Made by the class's pseudo-constructor: unbound.
    for (const char* name :
         {"ZelFeatDescrip", "ZelShellDescrip", "ZelInformer", "ZelOutsideTerm"}) {
        KvRxObject* made = kvrxFindClass(name)->create();
        ASSERT_NE(made, nullptr) << name;
        if (auto* d = ZelFeatDescrip::cast(made)) {
            EXPECT_EQ(d->appId(), -1) << name;
            EXPECT_EQ(d->imp(), nullptr) << name;
        } else {
            auto* i = ZelInformer::cast(made);
            ASSERT_NE(i, nullptr) << name;
            EXPECT_EQ(i->appId(), -1) << name;
            EXPECT_EQ(i->imp(), nullptr) << name;
        }
        delete made;
    }
    EXPECT_EQ(gDescrips.size() + gInformers.size(), 4u);
    gDescrips.clear();
    gInformers.clear();

    KvRxObject imp;
    ZelUniFilletDescrip source;
    source.setAppId(3);
    source.setImp(&imp);
    {
        ZelUniFilletDescrip copy(source);
        ZelUniFilletDescrip assigned;
        assigned = source;
        EXPECT_EQ(copy.imp(), &imp);
        EXPECT_EQ(assigned.appId(), 3);
        EXPECT_TRUE(gDescrips.empty()) << "copying releases nothing";
        copy.setImp(nullptr);
        assigned.setImp(nullptr);
    }
    source.setImp(nullptr);
}

TEST_F(Handles, InformerCopyFromTakesOnlyInformers) {
    KvRxObject imp;
    ZelAngledLoc source;
    source.setAppId(5);
    source.setImp(&imp);
    ZelToFaceTerm target;
    target.copyFrom(&source);
    EXPECT_EQ(target.appId(), 5);
    EXPECT_EQ(target.imp(), &imp);
    ZelBaseDescrip descrip;
    target.copyFrom(&descrip);
    target.copyFrom(nullptr);
    EXPECT_EQ(target.appId(), 5) << "a descriptor or null changes nothing";
    target.setImp(nullptr);
    source.setImp(nullptr);
}

} // namespace
