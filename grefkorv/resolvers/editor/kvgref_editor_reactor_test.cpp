#include "kvgref_editor_reactor.h"
#include "kvgref_main.h"

#include "korvsim.h"
#include "kvdb.h"
#include "kvgref_master.h"
#include "kvmedbutil.h"
#include "kvmesim.h"
#include "kvrf_dwg_io.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

class EditorReactor : public ::testing::Test {
protected:
    void SetUp() override {
        korvsim::reset();
        kvmesim::reset();
        kvgref::registerClasses();
        initKvMeClasses(kKvGrefClassGroup);
        kvrxBuildClassHierarchy();
    }
    void TearDown() override {
        if (mRegistered)
            delete KvMeService::service()->serviceRegistry()->removeService(kKvGrefServiceName);
        std::string why;
        EXPECT_TRUE(korvsim::dbLedgerBalanced(&why)) << why;
        kvmesim::reset();
    }
    void registerService() {
        ASSERT_NE(KvMeService::service()->serviceRegistry()->registerService(
                      kKvGrefServiceName, nullptr, 0, "grefkorv", "1", &mReactor, nullptr, nullptr,
                      nullptr, ""),
                  nullptr);
        mRegistered = true;
    }
    // A master in the current drawing holding the versions 1.1.0/4 and the library's 0.95.
    static void makeOlderMaster() {
        KvGrefMaster* master = nullptr;
        ASSERT_EQ(kvdbOpenObject(master, KvGrefMaster::make(kvdbCurDwg()), KvDb::kForWrite),
                  Korv::eOk);
        KvDbTapeFiler in;
        in.writeSoftPointerId(master->ownerId());
        for (uint8_t n : {1, 1, 0})
            in.writeUInt8(n);
        in.writeUInt16(4);
        KvRfDwgIO io(&in);
        KvGeFileIO::outFields(&io, KvGeLibVersion::kRelease0_95);
        in.rewind();
        EXPECT_EQ(master->dwgInFields(&in), Korv::eOk);
        master->close();
    }

    KvGrefEditorReactor mReactor;
    bool mRegistered = false;
};

TEST_F(EditorReactor, WithoutTheServiceTheFlagIsNowhere) {
    KvGrefEditorReactor::setResolverCloned(1);
    EXPECT_EQ(KvGrefEditorReactor::resolverCloned(), 0);
    EXPECT_EQ(mReactor.isA(), nullptr) << "the module does not register the class";
    registerService();
    KvGrefEditorReactor::setResolverCloned(1);
    EXPECT_EQ(KvGrefEditorReactor::resolverCloned(), 1);
}

TEST_F(EditorReactor, AServiceReactorOfAnotherClassIsNotTouched) {
    KvMeEditorReactor other;
    ASSERT_NE(
        KvMeService::service()->serviceRegistry()->registerService(
            kKvGrefServiceName, nullptr, 0, "grefkorv", "1", &other, nullptr, nullptr, nullptr, ""),
        nullptr);
    mRegistered = true;
    KvGrefEditorReactor::setResolverCloned(1);
    EXPECT_EQ(KvGrefEditorReactor::resolverCloned(), 0);
}

TEST_F(EditorReactor, EachBlockWriteFormClearsTheFlag) {
    registerService();
    KvDbDatabase to;
    const KvGePoint3d base;
    const KvGePoint3d* at = &base;
    const std::function<void()> forms[] = {
        [&] { mReactor.beginWblock(&to, kvdbCurDwg()); },
        [&] { mReactor.beginWblock(&to, kvdbCurDwg(), KvDbObjectId()); },
        [&] { mReactor.beginWblock(&to, kvdbCurDwg(), at); },
    };
    for (const auto& begin : forms) {
        KvGrefEditorReactor::setResolverCloned(1);
        begin();
        EXPECT_EQ(KvGrefEditorReactor::resolverCloned(), 0);
    }
    EXPECT_EQ(kvmesim::wblockNotices().size(), 3u) << "the engine heard each first";
}

TEST_F(EditorReactor, EndOfABlockWriteCopiesTheMasterOnlyAfterAClone) {
    registerService();
    makeOlderMaster();
    struct Case {
        int cloned;
        bool master;
    };
    for (const Case c : {Case{0, false}, Case{1, true}}) {
        SCOPED_TRACE(c.cloned);
        KvDbDatabase to;
        mReactor.beginWblock(&to, kvdbCurDwg());
        KvGrefEditorReactor::setResolverCloned(c.cloned);
        mReactor.endWblock(&to);
        EXPECT_EQ(KvGrefEditorReactor::resolverCloned(), c.cloned) << "kept until the next begin";
        ASSERT_EQ(KvGrefMaster::master(&to).isNull(), !c.master);
        if (c.master) {
            EXPECT_EQ(KvGrefMaster::databaseVersion(&to), kGrefAttVersion4);
            EXPECT_EQ(KvGrefMaster::gelibDatabaseVersion(&to), KvGeLibVersion::kRelease0_95);
        }
    }
    EXPECT_EQ(kvmesim::wblockNotices().back(), "endWblock");
}

TEST_F(EditorReactor, NoMasterInTheSourceAddsNone) {
    registerService();
    KvDbDatabase to;
    mReactor.beginWblock(&to, kvdbCurDwg());
    KvGrefEditorReactor::setResolverCloned(1);
    mReactor.endWblock(&to);
    EXPECT_TRUE(KvGrefMaster::master(&to).isNull());
}

} // namespace
