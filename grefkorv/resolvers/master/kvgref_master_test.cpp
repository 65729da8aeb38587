/*
 * Checks how the master object is registered, filed in a drawing and read back. The drawing tests
 * go through the static functions and a real dictionary entry, including a refused addition and a
 * master that is open elsewhere. The filing tests use tape filers, which list each value as text
 * and can be told to fail at a chosen item, so they pin down the exact record as well as the
 * statuses. A full record has ten items: the host's owner id, four for the data version and five
 * for the library version.
 */
#include "kvgref_master.h"
#include "kvgref_main.h"

#include "korvsim.h"
#include "kvmesim.h"
#include "kvrf_dwg_io.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

class Master : public ::testing::Test {
protected:
    // The class is registered before its group is initialised, and the hierarchy is built last, so
    // that lookups by name and casts work in the tests.
    void SetUp() override {
        korvsim::reset();
        kvmesim::reset();
        kvgref::registerClasses();
        initKvMeClasses(kKvGrefClassGroup);
        kvrxBuildClassHierarchy();
    }
    void TearDown() override {
        EXPECT_TRUE(korvsim::openObjects().empty());
        std::string why;
        EXPECT_TRUE(korvsim::dbLedgerBalanced(&why)) << why;
    }
    static std::string libVersionText(const KvGeLibVersion& v) {
        return std::to_string(v.majorVersion()) + "." + std::to_string(v.minorVersion()) + "." +
               std::to_string(v.correctiveVersion()) + "." + std::to_string(v.schemaVersion()) +
               "." + std::to_string(v.maintenanceVersion());
    }
};

TEST_F(Master, RegistersThroughTheEngineClassInitialisers) {
    KvRxClass* cls = kvrxFindClass("KvGrefMaster");
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(KvGrefMaster::desc(), cls);
    EXPECT_EQ(cls->myParent(), KvDbObject::desc());
    EXPECT_STREQ(cls->dxfName(), "KVGREFMASTER");
    EXPECT_STREQ(cls->appName(), "KvGrefServices");
    std::unique_ptr<KvRxObject> made(cls->create());
    ASSERT_NE(KvGrefMaster::cast(made.get()), nullptr);
    EXPECT_EQ(KvGrefMaster::cast(made.get())->databaseVersion(), kGrefImageVersion);

    const auto group = kvmesim::classGroup(kKvGrefClassGroup);
    const std::pair<std::string, std::string> entry{"KvGrefMaster", "PARENT_NAME"};
    EXPECT_NE(std::find(group.begin(), group.end(), entry), group.end());

    // Removing the group takes the class out of the registry and clears desc(), so it has to be
    // registered again before the group is initialised a second time.
    removeKvMeClasses(kKvGrefClassGroup);
    EXPECT_EQ(kvrxFindClass("KvGrefMaster"), nullptr);
    EXPECT_EQ(KvGrefMaster::desc(), nullptr);
    kvgref::registerClasses();
    initKvMeClasses(kKvGrefClassGroup);
    EXPECT_NE(KvGrefMaster::desc(), nullptr) << "registered again on the next start";
}

TEST_F(Master, MissingMasterAnswersTheDefaults) {
    KvDbDatabase* db = kvdbCurDwg();
    EXPECT_TRUE(KvGrefMaster::master(db).isNull());
    EXPECT_EQ(KvGrefMaster::databaseVersion(db), KvMeVersion(0, 0, 0, 3));
    EXPECT_EQ(KvGrefMaster::gelibDatabaseVersion(db), KvGeLibVersion::kRelease0_95);
    EXPECT_EQ(KvGrefMaster::databaseVersion(nullptr), kGrefNoMasterVersion);
    EXPECT_TRUE(KvGrefMaster::make(nullptr).isNull());
    EXPECT_EQ(KvGrefMaster::imageVersion().text(), "2.0.0/6");
}

TEST_F(Master, MakeFilesOneMasterUnderItsKeyAndItCannotBeErased) {
    KvDbDatabase* db = kvdbCurDwg();
    // Makes just the next dictionary addition fail: the second make() below succeeds on the same
    // drawing.
    kvmesim::failAddNamedObject(1);
    EXPECT_TRUE(KvGrefMaster::make(db).isNull()) << "the dictionary refused it: none made";
    EXPECT_TRUE(KvGrefMaster::master(db).isNull());
    KvDbObjectId id = KvGrefMaster::make(db);
    ASSERT_FALSE(id.isNull());
    EXPECT_EQ(KvGrefMaster::make(db), id) << "the existing master, nothing added";
    EXPECT_EQ(KvGrefMaster::master(db), id);
    KvDbDictionary* dict = nullptr;
    ASSERT_EQ(db->getNamedObjectsDictionary(dict, KvDb::kForRead), Korv::eOk);
    KvDbObjectId filed;
    EXPECT_EQ(dict->getAt("KVGREF_MASTER", filed), Korv::eOk);
    EXPECT_EQ(filed, id);
    dict->close();
    EXPECT_EQ(KvGrefMaster::databaseVersion(db), kGrefImageVersion);
    EXPECT_EQ(KvGrefMaster::gelibDatabaseVersion(db), KvGe::gLibVersion);

    KvGrefMaster* m = nullptr;
    // Opened for write so that the refusal comes from the master itself and not from missing write
    // access.
    ASSERT_EQ(kvdbOpenObject(m, id, KvDb::kForWrite), Korv::eOk);
    EXPECT_EQ(m->erase(), Korv::eCannotBeErasedByCaller);
    EXPECT_FALSE(m->isErased());
    KvDbDxfFiler dxf;
    EXPECT_EQ(m->dxfOutFields(&dxf), Korv::eNotApplicable);
    EXPECT_EQ(m->dxfInFields(&dxf), Korv::eNotApplicable);
    m->close();
    // Opened for write elsewhere, the master does not open for read: the image version.
    ASSERT_EQ(kvdbOpenObject(m, id, KvDb::kForWrite), Korv::eOk);
    EXPECT_EQ(KvGrefMaster::databaseVersion(db), kGrefImageVersion);
    EXPECT_EQ(KvGrefMaster::gelibDatabaseVersion(db), KvGeLibVersion::kRelease0_95);
    m->close();
}

// The record after the owner id. The first four items are the image version 2.0.0 with build 6,
// the build being the only 16-bit value; the last five are the library's current version.
const std::vector<std::string> kVersionItems = {"UInt8 2",  "UInt8 0", "UInt8 0",
                                                "UInt16 6", "UInt8 1", "UInt8 0",
                                                "UInt8 0",  "UInt8 1", "UInt8 0"};

struct FilerCase {
    int type;
    Korv::ErrorStatus expected;
    bool versions; // the versions are filed after the host's part
};

const FilerCase kFilerCases[] = {
    {0, Korv::eOk, true},
    {1, Korv::eOk, true},
    {2, Korv::eOk, true},
    {4, Korv::eOk, true},
    {6, Korv::eOk, true},
    {9, Korv::eOk, true},
    {8, Korv::eOk, false},
    {3, Korv::eFilerTypeNotHandled, false},
    {5, Korv::eFilerTypeNotHandled, false},
    {7, Korv::eFilerTypeNotHandled, false},
    {10, Korv::eFilerTypeNotHandled, false},
    {40, Korv::eFilerTypeNotHandled, false},
};

TEST_F(Master, FilesByFilerType) {
    for (const FilerCase& c : kFilerCases) {
        SCOPED_TRACE("filer type " + std::to_string(c.type));
        KvGrefMaster written;
        KvDbTapeFiler tape(c.type);
        EXPECT_EQ(written.dwgOutFields(&tape), c.expected);
        std::vector<std::string> items = tape.listing();
        ASSERT_FALSE(items.empty());
        // Dropping one item is right for refused filer types too, because the host's part is
        // written before the type is looked at.
        items.erase(items.begin()); // the host's part: the owner
        EXPECT_EQ(items, c.versions ? kVersionItems : std::vector<std::string>{});

        // Read back from a tape that holds the versions of 1.1.0/4 and library 0.95.
        KvDbTapeFiler in(c.type);
        // The null owner fills the place of the host's part, which is read before the versions.
        in.writeSoftPointerId(KvDbObjectId());
        for (uint8_t n : {1, 1, 0})
            in.writeUInt8(n);
        in.writeUInt16(4);
        KvRfDwgIO io(&in);
        KvGeFileIO::outFields(&io, KvGeLibVersion::kRelease0_95);
        in.rewind();
        KvGrefMaster read;
        EXPECT_EQ(read.dwgInFields(&in), c.expected);
        EXPECT_EQ(read.databaseVersion(), c.versions ? kGrefAttVersion4 : kGrefImageVersion);
        EXPECT_EQ(read.gelibDatabaseVersion(),
                  c.versions ? KvGeLibVersion::kRelease0_95 : KvGe::gLibVersion);
        // Types that file the versions use up the whole tape. The others stop after the owner, at
        // position 1, although the versions follow on the tape.
        EXPECT_EQ(in.readPosition(), c.versions ? in.size() : 1u);
    }
}

TEST_F(Master, PurgeFilerAnswersTheFilerStatus) {
    KvGrefMaster m;
    KvDbTapeFiler tape(KvDb::kPurgeFiler);
    // Item 0 is the owner id, so even a purge filer, which gets no versions, has something to fail
    // on. The empty tape below likewise ends at the first read.
    tape.failAtItem(0);
    EXPECT_EQ(m.dwgOutFields(&tape), Korv::eFilerError);
    KvDbTapeFiler empty(KvDb::kPurgeFiler);
    EXPECT_EQ(m.dwgInFields(&empty), Korv::eEndOfObject);
}

TEST_F(Master, WritingFilesTheImageVersionWhateverItHolds) {
    KvDbTapeFiler in;
    in.writeSoftPointerId(KvDbObjectId());
    for (uint8_t n : {1, 1, 0})
        in.writeUInt8(n);
    in.writeUInt16(4);
    KvRfDwgIO io(&in);
    KvGeFileIO::outFields(&io, KvGeLibVersion::kRelease0_95);
    in.rewind();
    // Loading 1.1.0/4 first makes the held version differ from the image version. A new master
    // holds the image version already and could not show which of the two is written.
    KvGrefMaster m;
    ASSERT_EQ(m.dwgInFields(&in), Korv::eOk);
    ASSERT_EQ(m.databaseVersion(), kGrefAttVersion4);
    KvDbTapeFiler out;
    ASSERT_EQ(m.dwgOutFields(&out), Korv::eOk);
    std::vector<std::string> items = out.listing();
    items.erase(items.begin());
    EXPECT_EQ(items, kVersionItems);
    EXPECT_EQ(m.databaseVersion(), kGrefAttVersion4) << "the object keeps what it read";
}

TEST_F(Master, DrawingFileOfAnOlderBuildKeepsTheDefaultLibraryVersion) {
    for (int type : {KvDb::kFileFiler, KvDb::kCopyFiler}) {
        SCOPED_TRACE("filer type " + std::to_string(type));
        KvDbTapeFiler in(type);
        in.writeSoftPointerId(KvDbObjectId());
        for (uint8_t n : {1, 0, 0})
            in.writeUInt8(n);
        // Build 2 lies just below the threshold of 3. The build alone decides: the version 1.0.0
        // in front of it is higher than the 0.0.0 of the threshold and plays no part.
        in.writeUInt16(2);
        KvRfDwgIO io(&in);
        KvGeFileIO::outFields(&io, KvGeLibVersion::kRelease0_95);
        in.rewind();
        KvGrefMaster m;
        EXPECT_EQ(m.dwgInFields(&in), Korv::eOk);
        EXPECT_EQ(m.databaseVersion(), KvMeVersion(1, 0, 0, 2));
        if (type == KvDb::kFileFiler) {
            // The tape does hold a library version, yet the master keeps its default. Position 5
            // is the owner, three version bytes and the build.
            EXPECT_EQ(m.gelibDatabaseVersion(), KvGe::gLibVersion);
            EXPECT_EQ(in.readPosition(), 5u) << "the library version is not read";
        } else {
            EXPECT_EQ(m.gelibDatabaseVersion(), KvGeLibVersion::kRelease0_95)
                << "other filers always file it";
        }
    }
}

TEST_F(Master, FilerFailuresPassThrough) {
    // Fails each of the ten items of a full record in turn, so that a status lost anywhere along
    // the way would show.
    for (long at = 0; at < 10; ++at) {
        SCOPED_TRACE("failing item " + std::to_string(at));
        KvGrefMaster m;
        KvDbTapeFiler out;
        out.failAtItem(at);
        EXPECT_EQ(m.dwgOutFields(&out), Korv::eFilerError);
        KvDbTapeFiler in;
        KvGrefMaster().dwgOutFields(&in);
        in.rewind();
        in.failAtItem(at);
        EXPECT_EQ(m.dwgInFields(&in), Korv::eFilerError);
        // Holds for every failing item: up to item 4 nothing is stored, and from item 5 on the
        // version stored is the image version the tape was written with.
        EXPECT_EQ(m.databaseVersion(), kGrefImageVersion);
    }
    KvGrefMaster m;
    // The host's part answers for the null filer before its type is asked for.
    EXPECT_EQ(m.dwgOutFields(nullptr), Korv::eNullObjectPointer);
    EXPECT_EQ(m.dwgInFields(nullptr), Korv::eNullObjectPointer);
}

} // namespace
