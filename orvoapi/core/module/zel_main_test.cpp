/*
 * Loads the built module through the simulated host's linker and checks what start-up installs,
 * what unloading takes back, and how the drawing's ZelMaster stamp is made, kept and filed. Each
 * test starts from reset simulators and loads the module afresh, because its classes and service
 * are registered only while it is loaded. FiledStamp goes further: it opens the stamp for write
 * and gives it known version fields, so a test can tell from the version whether a read changed
 * anything.
 */
#include "bx_selection.h"
#include "korvsim.h"
#include "kvdb.h"
#include "kvdbfiler.h"
#include "kved.h"
#include "kvmedbutil.h"
#include "kvmepick.h"
#include "kvmeprotocol.h"
#include "kvmeservice.h"
#include "kvmesim.h"
#include "zel_attribute.h"
#include "zel_main.h"
#include "zel_master.h"
#include "zel_protocols.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// The host as it starts, with the module found where the build puts it.
struct OrvoapiEntry : testing::Test {
    void SetUp() override {
        korvsim::fullReset();
        kvmesim::reset();
        kvrxDynamicLinker()->addModuleFolder(KV_BIN_DIR);
    }
    void TearDown() override {
        korvsim::fullReset();
        kvmesim::reset();
    }
    static bool load() { return kvrxDynamicLinker()->loadModule("orvoapi"); }
    static bool unload() { return kvrxDynamicLinker()->unloadModule("orvoapi"); }
    // The stamp's entries in the current drawing's named-object dictionary.
    static int stampEntries() {
        // A result of -1 means that the dictionary could not be opened, which keeps it apart from
        // 0, a dictionary without a stamp. The iterator is deleted and the dictionary closed
        // before the count is returned, so the ledger checks are not upset.
        KvDbDictionary* dict = nullptr;
        if (kvdbCurDwg()->getNamedObjectsDictionary(dict, KvDb::kForRead) != Korv::eOk)
            return -1;
        int n = 0;
        KvDbDictionaryIterator* it = dict->newIterator();
        for (; !it->done(); it->next())
            n += std::string(it->name()) == ZEL_MASTER_KEY;
        delete it;
        dict->close();
        return n;
    }
};

using MasterStamp = OrvoapiEntry;

TEST_F(OrvoapiEntry, StartUpInstallsAndUnloadTakesEverythingBack) {
    // A command of the module's group, as another part of the product might leave there.
    kvedRegCmds()->addCommand("ZelServices", "ZELLEFT", "ZELLEFT", 0, [] {});
    ASSERT_TRUE(load());
    // One extension for each row of the module's table.
    EXPECT_EQ(zel_protocols::live(), 3);
    EXPECT_NE(KvDb3dSolid::desc()->queryX(ZelXPick::desc()), nullptr);
    EXPECT_NE(ZelAttribute::desc()->queryX(KvRfORVOAPIAttXProtocol::desc()), nullptr);
    EXPECT_NE(KvRfGeom::desc()->queryX(KvRfAttHolderXProtocol::desc()), nullptr);
    EXPECT_NE(qoget_pickFcnPtr(0), nullptr);
    EXPECT_NE(qoget_pickFcnPtr(1), nullptr);
    EXPECT_NE(bxPickFunctionTable[0], nullptr);
    EXPECT_NE(bxPickFunctionTable[1], nullptr);
    KvRxService* service = KvMeService::service()->serviceRegistry()->service("ZelServices");
    ASSERT_NE(service, nullptr);
    const auto& entries = KvMeService::service()->serviceRegistry()->entries();
    // The registry was emptied by the reset, so the module's own entry must be the only one,
    // carrying the type, name and version it passed.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].type, 1);
    EXPECT_EQ(entries[0].appName, "ORVOAPI");
    EXPECT_EQ(entries[0].version, "I.2.064");
    EXPECT_EQ(kvmesim::localeSettings(), 1);
    // The boundary-representation library was missing its classes: loaded as a plain library.
    EXPECT_TRUE(kvrxDynamicLinker()->isLoaded("libkvbr"));

    ASSERT_TRUE(unload());
    EXPECT_EQ(zel_protocols::live(), 0) << "an extension was left attached or not deleted";
    EXPECT_EQ(qoget_pickFcnPtr(0), nullptr);
    EXPECT_EQ(qoget_pickFcnPtr(1), nullptr);
    EXPECT_EQ(bxPickFunctionTable[0], nullptr);
    EXPECT_EQ(bxPickFunctionTable[1], nullptr);
    EXPECT_EQ(KvMeService::service()->serviceRegistry()->service("ZelServices"), nullptr);
    EXPECT_FALSE(kvrxServiceIsRegistered("ZelServices"));
    // The command was added before the module was loaded, yet it goes as well, because the whole
    // group is removed by its name.
    EXPECT_EQ(kvedRegCmds()->lookupCmd("ZELLEFT"), nullptr);
    EXPECT_EQ(kvrxFindClass("ZelMaster"), nullptr);
    EXPECT_TRUE(korvsim::dbLedgerBalanced());
}

TEST_F(OrvoapiEntry, LibraryWithItsClassesRegisteredIsNotLoaded) {
    // A class of that name is enough, whoever registered it: the module looks in the class
    // dictionary and not at the linker's list of libraries.
    newKvRxClass("KvBrEntity", "KvRxObject");
    ASSERT_TRUE(load());
    EXPECT_FALSE(kvrxDynamicLinker()->isLoaded("libkvbr"));
}

TEST_F(OrvoapiEntry, OtherMessagesDoNothing) {
    ASSERT_TRUE(load());
    EXPECT_EQ(kvrxEntryPoint(kvrxLoadDwgMsg, nullptr), 0);
    EXPECT_EQ(kvrxEntryPoint(7, nullptr), 0);
    EXPECT_EQ(zel_protocols::live(), 3);
    // Loading set the locale once; if either message had run the start-up again, the count would
    // have gone past 1.
    EXPECT_EQ(kvmesim::localeSettings(), 1);
}

TEST_F(MasterStamp, RegisteredAsAPersistentClassOfTheGroup) {
    ASSERT_TRUE(load());
    KvRxClass* cls = kvrxFindClass("ZelMaster");
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls, ZelMaster::desc());
    EXPECT_EQ(cls->myParent(), KvDbObject::desc());
    EXPECT_STREQ(cls->dxfName(), "ZELMASTER");
    EXPECT_STREQ(cls->appName(), "ZelServices");
    EXPECT_EQ(cls->flags(), 0);
    const auto group = kvmesim::classGroup("ZelServices");
    const std::pair<std::string, std::string> row("ZelMaster", "PARENT_NAME");
    EXPECT_NE(std::find(group.begin(), group.end(), row), group.end());
    // The object is made outside any drawing, so the test owns it and deletes it.
    KvRxObject* made = cls->create();
    auto* stamp = ZelMaster::cast(made);
    ASSERT_NE(stamp, nullptr);
    EXPECT_EQ(stamp->version(), kZelImageVersion);
    delete made;
    KvRxClass* att = kvrxFindClass("ZelAttribute");
    ASSERT_NE(att, nullptr);
    EXPECT_EQ(att->myParent(), KvDbObject::desc());
    // Unlike the stamp, an attribute cannot be made from its descriptor, although its class is
    // registered.
    EXPECT_EQ(att->create(), nullptr);
}

TEST_F(MasterStamp, MadeOnceOverTwoCallbacks) {
    ASSERT_TRUE(load());
    // Registration ran the first callback for the open drawing.
    const KvDbObjectId id = ZelMaster::master(kvdbCurDwg());
    ASSERT_FALSE(id.isNull());
    // The callback does not use its argument, so null will do.
    zelServiceInitialize(nullptr);
    zelServiceInitialize(nullptr);
    EXPECT_EQ(ZelMaster::master(kvdbCurDwg()), id);
    // Calling make directly bypasses the check in zelServiceInitialize, and it still returns the
    // stamp already there instead of filing a second one.
    EXPECT_EQ(ZelMaster::make(kvdbCurDwg()), id);
    EXPECT_EQ(stampEntries(), 1);
    EXPECT_EQ(ZelMaster::databaseVersion(kvdbCurDwg()), kZelImageVersion);
    std::string why;
    EXPECT_TRUE(korvsim::dbLedgerBalanced(&why)) << why;
}

TEST_F(MasterStamp, RefusedFilingDeletesTheNewStamp) {
    ASSERT_TRUE(load());
    // This drawing is not the current one, so loading the module has not stamped it.
    KvDbDatabase* db = korvsim::newDrawing();
    ASSERT_TRUE(ZelMaster::master(db).isNull());
    // Only the next filing is refused, which is why the second make below succeeds without further
    // preparation.
    kvmesim::failAddNamedObject(1);
    EXPECT_TRUE(ZelMaster::make(db).isNull());
    EXPECT_TRUE(ZelMaster::master(db).isNull());
    // A drawing without a stamp reports the image version and not an error or zeros.
    EXPECT_EQ(ZelMaster::databaseVersion(db), kZelImageVersion);
    EXPECT_FALSE(ZelMaster::make(db).isNull()) << "a later make files it";
    std::string why;
    EXPECT_TRUE(korvsim::dbLedgerBalanced(&why)) << why;
}

TEST_F(MasterStamp, IsNeverErased) {
    ASSERT_TRUE(load());
    const KvDbObjectId id = ZelMaster::master(kvdbCurDwg());
    KvDbObject* obj = nullptr;
    // Opened for write, so the refusal below comes from the stamp itself and not from the way it
    // was opened.
    ASSERT_EQ(kvdbOpenObject(obj, id, KvDb::kForWrite), Korv::eOk);
    EXPECT_EQ(obj->erase(), Korv::eCannotBeErasedByCaller);
    EXPECT_FALSE(obj->isErased());
    obj->close();
    EXPECT_EQ(ZelMaster::master(kvdbCurDwg()), id);
    std::string why;
    EXPECT_TRUE(korvsim::dbLedgerBalanced(&why)) << why;
}

// A stamp read with 2.1.3 build 9, opened for write.
struct FiledStamp : MasterStamp {
    void SetUp() override {
        MasterStamp::SetUp();
        ASSERT_TRUE(load());
        ASSERT_EQ(kvdbOpenObject(stamp, ZelMaster::master(kvdbCurDwg()), KvDb::kForWrite),
                  Korv::eOk);
        KvDbTapeFiler in;
        // Items are written in the order the stamp reads them: the owner first, which is the
        // host's part, then three bytes and a 16-bit build.
        in.writeSoftPointerId(KvDbObjectId());
        in.writeUInt8(2);
        in.writeUInt8(1);
        in.writeUInt8(3);
        in.writeUInt16(9);
        ASSERT_EQ(stamp->dwgInFields(&in), Korv::eOk);
    }
    void TearDown() override {
        // A test that closes the stamp itself sets the pointer to null, so it is not closed twice.
        // The close has to come before the ledger check, or the open stamp would count against it.
        if (stamp)
            stamp->close();
        std::string why;
        EXPECT_TRUE(korvsim::dbLedgerBalanced(&why)) << why;
        MasterStamp::TearDown();
    }
    ZelMaster* stamp = nullptr;
};

TEST_F(FiledStamp, FilesByFilerType) {
    EXPECT_EQ(stamp->version(), (ZelVersion{2, 1, 3, 9}));
    struct Case {
        int type;
        Korv::ErrorStatus status;
        bool fields;
    };
    // There are three outcomes: the full record, a refusal with eFilerTypeNotHandled, and type 8,
    // which succeeds but files none of the stamp's own fields.
    const Case cases[] = {
        {0, Korv::eOk, true},
        {1, Korv::eOk, true},
        {2, Korv::eOk, true},
        {3, Korv::eFilerTypeNotHandled, false},
        {4, Korv::eOk, true},
        {5, Korv::eFilerTypeNotHandled, false},
        {6, Korv::eOk, true},
        {7, Korv::eFilerTypeNotHandled, false},
        {8, Korv::eOk, false},
        {9, Korv::eOk, true},
        {12, Korv::eFilerTypeNotHandled, false},
    };
    for (const Case& c : cases) {
        // A new filer for each case, so the size and the listing describe one record only.
        KvDbTapeFiler out(c.type);
        EXPECT_EQ(stamp->dwgOutFields(&out), c.status) << "type " << c.type;
        // The host's part (the owner) comes first in every case.
        if (!c.fields) {
            EXPECT_EQ(out.size(), 1u) << "type " << c.type;
            continue;
        }
        // The image version is written, not the one read.
        EXPECT_EQ(out.listing(), (std::vector<std::string>{out.listing()[0], "UInt8 1", "UInt8 0",
                                                           "UInt8 0", "UInt16 1"}))
            << "type " << c.type;
        // Read back by the same type it gives the image version.
        out.rewind();
        ASSERT_EQ(stamp->dwgInFields(&out), Korv::eOk) << "type " << c.type;
        EXPECT_EQ(stamp->version(), kZelImageVersion);
        out.rewind();
        // Only resets the filer at the end of the round; the next case makes its own.
        out.setFilerType(KvDb::kFileFiler);
    }
}

TEST_F(FiledStamp, RefusedOrFailedReadsLeaveTheFields) {
    struct Case {
        const char* what;
        int type;
        // The item at which reading fails, counted from 0: the owner is 0, the three bytes 1 to 3
        // and the build 4. With -1 nothing fails.
        long failAt;
        bool mistyped;
        Korv::ErrorStatus status;
    };
    // The purge filer is the odd one: it reports success and still leaves the version alone. The
    // rest end in an error.
    const Case cases[] = {
        {"bag filer", KvDb::kBagFiler, -1, false, Korv::eFilerTypeNotHandled},
        {"page filer", KvDb::kPageFiler, -1, false, Korv::eFilerTypeNotHandled},
        {"id filer", KvDb::kIdFiler, -1, false, Korv::eFilerTypeNotHandled},
        {"purge filer", KvDb::kPurgeFiler, -1, false, Korv::eOk},
        {"failing at the build", KvDb::kFileFiler, 4, false, Korv::eFilerError},
        {"failing at the owner", KvDb::kFileFiler, 0, false, Korv::eFilerError},
        {"a build of another type", KvDb::kFileFiler, -1, true, Korv::eFilerError},
    };
    for (const Case& c : cases) {
        KvDbTapeFiler in(c.type);
        in.writeSoftPointerId(KvDbObjectId());
        // 7.7.7 build 7 differs from 2.1.3 build 9 in every field, so a single field stored before
        // the failure would show. With failAt 4 the three bytes are read properly and must still
        // not be kept: the read is all or nothing.
        in.writeUInt8(7);
        in.writeUInt8(7);
        in.writeUInt8(7);
        if (c.mistyped)
            in.writeInt16(7);
        else
            in.writeUInt16(7);
        in.rewind();
        in.failAtItem(c.failAt);
        EXPECT_EQ(stamp->dwgInFields(&in), c.status) << c.what;
        EXPECT_EQ(stamp->version(), (ZelVersion{2, 1, 3, 9})) << c.what;
    }
    KvDbTapeFiler ends;
    // The record holds the owner and one byte, so reading runs out at the second byte.
    ends.writeSoftPointerId(KvDbObjectId());
    ends.writeUInt8(7);
    ends.rewind();
    EXPECT_EQ(stamp->dwgInFields(&ends), Korv::eEndOfObject) << "a short record";
    EXPECT_EQ(stamp->version(), (ZelVersion{2, 1, 3, 9}));
}

TEST_F(FiledStamp, NotFiledInDxfAndReadBackAsTheDrawingsVersion) {
    KvDbDxfFiler dxf;
    EXPECT_EQ(stamp->dxfOutFields(&dxf), Korv::eNotApplicable);
    EXPECT_EQ(stamp->dxfInFields(&dxf), Korv::eNotApplicable);
    // Closed before the drawing is asked for its version, and set to null so that TearDown does
    // not close it again.
    stamp->close();
    stamp = nullptr;
    EXPECT_EQ(ZelMaster::databaseVersion(kvdbCurDwg()), (ZelVersion{2, 1, 3, 9}));
    // No drawing at all is treated like a drawing without a stamp: the answer is the image
    // version.
    EXPECT_EQ(ZelMaster::databaseVersion(nullptr), kZelImageVersion);
}

} // namespace
