/*
 * Drives the attribute functions through the loaded orvoapi module against a simulated host:
 * classes are defined in a shared registry, instances are added to the drawing, and classes are
 * written to and read from text files. The fixture gives each test an empty registry and a file
 * name of its own, and after the test checks that the simulated database was left balanced.
 * Instances of a class meet in one class record, which holds the class-wide values and the
 * instance count, so several tests compare record ids and counts as well as returned statuses.
 * Many tests run a table of cases in order on shared state, so moving a row can change what later
 * rows see.
 */
#include "zel_attribute_functions.h"

#include "korvsim.h"
#include "kvdb.h"
#include "kvmesim.h"
#include "zel_appmgr.h"
#include "zel_att_class_record.h"
#include "zel_att_class_registry.h"
#include "zel_fieldless_attribute_testkit.h"
#include "zel_inst_att_imp.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Stores the pointers and not copies, so the strings must outlive the descriptor; the literals
// passed here do. The casts are needed because the descriptor's members are plain char pointers.
ZelAttFieldDesc field(const char* name, int32_t type, bool classWide = false,
                      const char* text = "") {
    return {const_cast<char*>(name), const_cast<char*>(text), type, classWide ? 1 : 0};
}

// Binary mode keeps line ends as they are on disk, since the tests compare whole files byte for
// byte. A file that cannot be opened reads as an empty string.
std::string readFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces any earlier content, and binary mode leaves "\r\n" and "\n" as the case spells them.
// The stream is closed on return, so the function under test finds the complete text.
void writeFile(const std::string& name, const std::string& text) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out << text;
}

// The module loaded with an empty registry; Plate: Width (double, class-wide, "mm"), Count
// (long), Holes (double array), Tag (char array), Code (short).
struct AttFunctions : testing::Test {
    // The simulators are reset before the module loads, so that nothing from an earlier test is
    // present while it starts up. If loading fails, the assertion ends the setup there.
    void SetUp() override {
        korvsim::fullReset();
        kvmesim::reset();
        // The folder has to be known first, because the module is then asked for by its bare name.
        kvrxDynamicLinker()->addModuleFolder(KV_BIN_DIR);
        ASSERT_TRUE(kvrxDynamicLinker()->loadModule("orvoapi"));
        attClassRegistry().clear();
        // The process id and the test name keep runs in the same temporary folder from sharing a
        // file. Process 4711 running FileFailuresAreReported uses
        // zelatt_4711_FileFailuresAreReported.txt.
        file = ::testing::TempDir() + "zelatt_" + std::to_string(getpid()) + "_" +
               testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt";
        // Several tests expect no file at the start. The result is ignored because usually there
        // is nothing to remove.
        std::remove(file.c_str());
    }
    void TearDown() override {
        std::remove(file.c_str());
        attClassRegistry().clear();
        // Checked before the simulator is reset, so that it judges what the test itself left
        // behind. On imbalance the explanation in why is printed with the failure.
        EXPECT_TRUE(korvsim::dbLedgerBalanced(&why)) << why;
        EXPECT_TRUE(kvrxDynamicLinker()->unloadModule("orvoapi"));
        korvsim::fullReset();
        kvmesim::reset();
    }
    // A failed assertion leaves just this helper; the calling test goes on.
    void definePlate() {
        ASSERT_EQ(zelDefineAttClass("Plate", static_cast<int>(plate.size()), plate.data()),
                  Zel::eOk);
    }
    // A new instance, closed; its id.
    KvDbObjectId make(const char* cls = "Plate") {
        ZelInstAtt* inst = nullptr;
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. The null test below then covers the failure.
        EXPECT_EQ(zelMakeInstAtt(cls, inst), Zel::eOk);
        if (!inst)
            return KvDbObjectId();
        // The id is taken while the instance is still open; after close the pointer must not be
        // used.
        KvDbObjectId id = inst->objectId();
        inst->close();
        return id;
    }
    // Runs f on the instance open for read, closing it after.
    void with(KvDbObjectId id, const std::function<void(ZelInstAtt*)>& f) {
        ZelInstAtt* inst = nullptr;
        // If the open fails, the assertion returns before f could run on a null pointer.
        ASSERT_EQ(kvdbOpenObject(inst, id, KvDb::kForRead), Korv::eOk);
        // A fatal assertion inside f returns from f alone, so the close below still runs.
        f(inst);
        inst->close();
    }
    void erase(KvDbObjectId id) {
        KvDbObject* obj = nullptr;
        ASSERT_EQ(kvdbOpenObject(obj, id, KvDb::kForWrite), Korv::eOk);
        EXPECT_EQ(obj->erase(), Korv::eOk);
        obj->close();
    }
    // Two instances of one class give the same id here, which is how the tests see that a record
    // is shared. An instance that cannot be opened fails the test and gives a null id.
    static KvDbObjectId recordOf(KvDbObjectId inst) {
        ZelInstAttImp* imp = nullptr;
        EXPECT_EQ(kvdbOpenObject(imp, inst, KvDb::kForRead, true), Korv::eOk);
        KvDbObjectId rec = imp ? imp->recordId() : KvDbObjectId();
        if (imp)
            imp->close();
        return rec;
    }
    // Gives -1 when the record cannot be opened, which no real count can be confused with.
    static int32_t instances(KvDbObjectId rec) {
        ZelInstAttClassRecord* r = nullptr;
        if (kvdbOpenObject(r, rec, KvDb::kForRead, true) != Korv::eOk)
            return -1;
        int32_t n = r->instanceCount();
        r->close();
        return n;
    }
    std::vector<std::string> classNames() {
        int count = -1;
        const char** names = nullptr;
        EXPECT_EQ(zelGetAttClasses(count, names), Zel::eOk);
        // The strings are copied before the array is released. The caller owns the array but not
        // the names it points to, so a single delete[] is all that is due.
        std::vector<std::string> out(names, names + count);
        delete[] names;
        return out;
    }

    std::string why;
    std::string file;
    // The tests address these fields by position as well as by name: Width is 0, Count 1, Holes 2,
    // Tag 3 and Code 4. Reordering them breaks the index calls and plateText below.
    std::vector<ZelAttFieldDesc> plate = {field("Width", 2, true, "mm"), field("Count", 1),
                                          field("Holes", 6), field("Tag", 7), field("Code", 0)};
    // The file form of one class: its name, its field count, then four lines per field for name,
    // text, type keyword and flag. An empty text still takes a line, so the five fields make 2 + 5
    // * 4 = 22 lines. The class count that opens a file is not part of it.
    const std::string plateText = "Plate\n5\nWidth\nmm\ndouble\nTRUE\nCount\n\nlong\nFALSE\n"
                                  "Holes\n\ndouble*\nFALSE\nTag\n\nchar*\nFALSE\nCode\n\nshort\n"
                                  "FALSE\n";
};

// The row with "plate" and type 9 fixes the order of the checks: the name is already taken, yet
// the answer is eBadArgument and not eAlreadyDefined. Bolt has to be refused in every row before
// the last, or that row would find it defined.
TEST_F(AttFunctions, DefiningChecksTheDefinitionThenTheName) {
    definePlate();
    std::vector<ZelAttFieldDesc> one = {field("A", 0)};
    struct Case {
        const char* what;
        const char* name;
        int count;
        std::vector<ZelAttFieldDesc> fields;
        Zel::Status status;
    };
    const Case cases[] = {
        {"null name", nullptr, 1, one, Zel::eBadArgument},
        {"no fields", "Bolt", 0, one, Zel::eBadArgument},
        {"no array", "Bolt", 1, {}, Zel::eBadArgument},
        {"type past 7", "Bolt", 1, {field("A", 8)}, Zel::eBadArgument},
        {"negative type", "Bolt", 1, {field("A", -1)}, Zel::eBadArgument},
        {"line feed in the name", "Bo\nlt", 1, one, Zel::eBadArgument},
        {"line feed in a field name", "Bolt", 1, {field("A\nB", 0)}, Zel::eBadArgument},
        {"tab in a field text", "Bolt", 1, {field("A", 0, false, "x\ty")}, Zel::eBadArgument},
        {"ill-formed definition of a known name", "plate", 1, {field("A", 9)}, Zel::eBadArgument},
        {"the same name in other letters", "PLATE", 1, one, Zel::eAlreadyDefined},
        {"a new class", "Bolt", 1, one, Zel::eOk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A row without fields passes a null array explicitly, since data() of an empty vector
        // need not be null.
        EXPECT_EQ(zelDefineAttClass(c.name, c.count, c.fields.empty() ? nullptr : c.fields.data()),
                  c.status);
    }
    // The refused rows left nothing behind, and the names come in order of definition with the
    // spelling they were defined with.
    EXPECT_EQ(classNames(), (std::vector<std::string>{"Plate", "Bolt"}));

    int count = 0;
    ZelAttFieldDesc* fields = nullptr;
    // Names match without regard to case, and the array handed out belongs to the caller, who
    // releases it below.
    ASSERT_EQ(zelGetAttClassFields("pLaTe", count, fields), Zel::eOk);
    ASSERT_EQ(count, 5);
    EXPECT_STREQ(fields[0].name, "Width");
    EXPECT_STREQ(fields[0].text, "mm");
    EXPECT_EQ(fields[0].classWide, 1);
    EXPECT_EQ(fields[2].type, 6);
    delete[] fields;
    EXPECT_EQ(zelGetAttClassFields("Nut", count, fields), Zel::eNotFound);
    EXPECT_EQ(zelGetAttClassFields(nullptr, count, fields), Zel::eBadArgument);
}

// Width is class-wide, so a value set through a is read through b. Count and Holes belong to each
// instance, so b still has its initial 0 and empty array.
TEST_F(AttFunctions, InstancesShareClassWideValuesAndHoldTheirOwn) {
    definePlate();
    KvDbObjectId a = make(), b = make();
    // One record serves both instances and counts them.
    EXPECT_EQ(recordOf(a), recordOf(b));
    EXPECT_EQ(instances(recordOf(a)), 2);
    with(a, [](ZelInstAtt* i) {
        // Field names match in any case too. The instance is open for read here, and the setters
        // are still expected to succeed.
        EXPECT_EQ(zelSetAttFieldDouble(i, "width", 12.5), Zel::eOk);
        EXPECT_EQ(zelSetAttFieldLongI(i, 1, 7), Zel::eOk);
        const double holes[] = {1, 2, 3};
        EXPECT_EQ(zelSetAttFieldDoubleArray(i, "Holes", 3, holes), Zel::eOk);
    });
    with(b, [](ZelInstAtt* i) {
        double w = 0;
        EXPECT_EQ(zelGetAttFieldDoubleI(i, 0, w), Zel::eOk);
        EXPECT_EQ(w, 12.5);
        int32_t n = -1;
        EXPECT_EQ(zelGetAttFieldLong(i, "Count", n), Zel::eOk);
        EXPECT_EQ(n, 0);
        int count = -1;
        const double* holes = nullptr;
        // An array that was never set is a success with count 0, not an error.
        EXPECT_EQ(zelGetAttFieldDoubleArray(i, "Holes", count, holes), Zel::eOk);
        EXPECT_EQ(count, 0);
        const char* name = nullptr;
        EXPECT_EQ(zelGetAttClassName(i, name), Zel::eOk);
        EXPECT_STREQ(name, "Plate");
        int index = 0;
        EXPECT_EQ(zelGetAttFieldIndex(i, "TAG", index), Zel::eOk);
        EXPECT_EQ(index, 3);
        // Looking up the index of an unknown field succeeds with -1, whereas the typed functions
        // answer eFieldNotFound for the same name.
        EXPECT_EQ(zelGetAttFieldIndex(i, "Depth", index), Zel::eOk);
        EXPECT_EQ(index, -1);
    });
    with(a, [](ZelInstAtt* i) {
        int count = 0;
        const double* holes = nullptr;
        // The array passed to the setter was a local of the earlier lambda and is gone by now, so
        // the three values must have been copied into the instance.
        EXPECT_EQ(zelGetAttFieldDoubleArrayI(i, 2, count, holes), Zel::eOk);
        ASSERT_EQ(count, 3);
        EXPECT_EQ(holes[2], 3);
    });
}

// An attribute of another application.
class OtherAtt : public ZelFieldlessAttribute<ZelInstAtt> {
public:
    // Belongs to the application "Other" and reports the class name "OtherClass", which lets the
    // tests tell it from an instance attribute.
    OtherAtt() : ZelFieldlessAttribute("Other", "OtherClass") {}
};

// Where a call has several faults, the status shows which check comes first: a null instance with
// index -1 is eBadArgument, not eIndexOutOfRange. With five fields the valid indexes are 0 to 4,
// so -1 and 5 are the nearest values outside.
TEST_F(AttFunctions, TypedStatusesInTheirOrder) {
    definePlate();
    KvDbObjectId id = make();
    OtherAtt other;
    with(id, [&](ZelInstAtt* i) {
        int16_t s = 0;
        int32_t l = 0;
        int count = -1;
        const char* chars = nullptr;
        const int16_t* shorts = nullptr;
        struct Case {
            const char* what;
            Zel::Status got;
            Zel::Status status;
        };
        // The calls run while the array is being built, from top to bottom, and the loop below
        // merely compares the stored statuses. The variables they fill therefore hold what the
        // last call to write them left.
        const Case cases[] = {
            {"null instance before the index", zelGetAttFieldShortI(nullptr, -1, s),
             Zel::eBadArgument},
            {"null field name", zelGetAttFieldShort(i, nullptr, s), Zel::eBadArgument},
            {"another application's attribute", zelGetAttFieldShortI(&other, 0, s),
             Zel::eBadArgument},
            {"another application's attribute, set", zelSetAttFieldLong(&other, "Count", 1),
             Zel::eBadArgument},
            {"index -1", zelGetAttFieldShortI(i, -1, s), Zel::eIndexOutOfRange},
            {"index past the fields", zelSetAttFieldShortI(i, 5, 1), Zel::eIndexOutOfRange},
            {"no such field", zelGetAttFieldLong(i, "Depth", l), Zel::eFieldNotFound},
            {"long on a double", zelSetAttFieldLong(i, "Width", 3), Zel::eFieldTypeMismatch},
            {"short array on a double array", zelGetAttFieldShortArrayI(i, 2, count, shorts),
             Zel::eFieldTypeMismatch},
            {"a new char array is empty", zelGetAttFieldCharArray(i, "Tag", count, chars),
             Zel::eOk},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            EXPECT_EQ(c.got, c.status);
        }
        // Set by the last row, which read the char array of a new instance; count started at -1,
        // so the 0 was really written.
        EXPECT_EQ(count, 0);
        double w = -1;
        EXPECT_EQ(zelGetAttFieldDouble(i, "Width", w), Zel::eOk);
        // The refused attempt to store 3 as a long left the double at its initial value.
        EXPECT_EQ(w, 0.0);
        const char* name = nullptr;
        // The class name is given for an attribute of any application, here OtherAtt, while the
        // index lookup below refuses the same object.
        EXPECT_EQ(zelGetAttClassName(&other, name), Zel::eOk);
        EXPECT_STREQ(name, "OtherClass");
        EXPECT_EQ(zelGetAttClassName(nullptr, name), Zel::eBadArgument);
        EXPECT_EQ(zelGetAttFieldIndex(&other, "A", l), Zel::eBadArgument);
    });
}

// What blocks undefining is the class record, which stays as long as one instance is left. With
// two instances, erasing a changes nothing for the caller; erasing b frees the class.
TEST_F(AttFunctions, UndefiningWhileTheDrawingHoldsTheRecord) {
    definePlate();
    EXPECT_EQ(zelUndefineAttClass(nullptr), Zel::eBadArgument);
    EXPECT_EQ(zelUndefineAttClass("Nut"), Zel::eNotFound);
    KvDbObjectId a = make(), b = make();
    EXPECT_EQ(zelUndefineAttClass("plate"), Zel::eInUse);
    erase(a);
    EXPECT_EQ(zelUndefineAttClass("Plate"), Zel::eInUse);
    erase(b);
    // The last instance took the record with it.
    EXPECT_EQ(zelUndefineAttClass("Plate"), Zel::eOk);
    EXPECT_TRUE(classNames().empty());
    ZelInstAtt* inst = nullptr;
    // Once undefined, the name is unknown to the instance maker as well.
    EXPECT_EQ(zelMakeInstAtt("Plate", inst), Zel::eNotFound);
    EXPECT_EQ(zelMakeInstAtt(nullptr, inst), Zel::eBadArgument);
}

// Erasing every instance removes the record but not the definition, so the next instance has to
// get a fresh record.
TEST_F(AttFunctions, AClassIsUsableAgainAfterEveryInstanceWasErased) {
    definePlate();
    KvDbObjectId a = make(), b = make();
    KvDbObjectId first = recordOf(a);
    // The value goes into the shared record, so it should disappear with it.
    with(a, [](ZelInstAtt* i) { EXPECT_EQ(zelSetAttFieldDouble(i, "Width", 4), Zel::eOk); });
    erase(a);
    erase(b);
    KvDbObjectId c = make();
    KvDbObjectId second = recordOf(c);
    EXPECT_FALSE(second.isNull());
    // The new record counts from the beginning: 1, not 3.
    EXPECT_EQ(instances(second), 1);
    with(c, [](ZelInstAtt* i) {
        double w = -1;
        EXPECT_EQ(zelGetAttFieldDouble(i, "Width", w), Zel::eOk);
        // Zero and not 4 shows that the class-wide value was not carried over from the erased
        // record.
        EXPECT_EQ(w, 0.0);
        EXPECT_EQ(zelSetAttFieldShort(i, "Code", 9), Zel::eOk);
        int16_t code = 0;
        EXPECT_EQ(zelGetAttFieldShortI(i, 4, code), Zel::eOk);
        EXPECT_EQ(code, 9);
    });
    EXPECT_EQ(zelUndefineAttClass("Plate"), Zel::eInUse);
    (void)first;
}

// The count must match what is really in the drawing. If the failed instance were counted, the
// record would show 2 and could outlive its last real instance.
TEST_F(AttFunctions, AnInstanceThatCannotBeAddedIsDeletedAndNotCounted) {
    definePlate();
    KvDbObjectId a = make();
    KvDbObjectId rec = recordOf(a);
    korvsim::setDrawingOpen(false);
    ZelInstAtt* inst = nullptr;
    EXPECT_EQ(zelMakeInstAtt("Plate", inst), Zel::eFailure);
    // The caller gets no pointer on failure, so there is nothing left for it to close or delete.
    EXPECT_EQ(inst, nullptr);
    korvsim::setDrawingOpen(true);
    EXPECT_EQ(instances(rec), 1);
}

TEST_F(AttFunctions, EveryFunctionBracketsItsWorkInOneTransaction) {
    definePlate();
    KvDbObjectId id = make();
    with(id, [](ZelInstAtt* i) {
        int16_t s = 0;
        int count = 0;
        const char** names = nullptr;
        // The calls are kept as functions and not run in place, so that each can be measured alone
        // between two readings of the counters.
        const std::vector<std::pair<const char*, std::function<Zel::Status()>>> calls = {
            {"define, refused", [] { return zelDefineAttClass(nullptr, 0, nullptr); }},
            {"undefine, refused", [] { return zelUndefineAttClass("Plate"); }},
            {"classes", [&] { return zelGetAttClasses(count, names); }},
            {"typed, refused", [&] { return zelGetAttFieldShortI(nullptr, 0, s); }},
            {"typed", [&] { return zelSetAttFieldShort(i, "Code", 2); }},
            {"write, refused", [] { return zelWriteAttClassesToFile(nullptr, 0); }},
            {"read, refused", [] { return zelReadAttClassesFromFile(nullptr); }},
        };
        for (const auto& c : calls) {
            SCOPED_TRACE(c.first);
            int opened = kvmesim::transactionsOpened(), closed = kvmesim::transactionsClosed();
            // The status does not matter here. A call refused for its arguments must open and
            // close its one transaction like any other.
            c.second();
            EXPECT_EQ(kvmesim::transactionsOpened(), opened + 1);
            EXPECT_EQ(kvmesim::transactionsClosed(), closed + 1);
            // Filled by the "classes" row; for the others it is null and the delete does nothing.
            // Resetting it prevents a second release in the next round.
            delete[] names;
            names = nullptr;
        }
        // Inside a transaction of the caller none is opened.
        kvmesim::forceTransactionState(0);
        int opened = kvmesim::transactionsOpened();
        EXPECT_EQ(zelSetAttFieldShort(i, "Code", 3), Zel::eOk);
        EXPECT_EQ(kvmesim::transactionsOpened(), opened);
        kvmesim::forceTransactionState(-1);
    });
}

// Answers with a failure on purpose: if it were ever asked, definePlate would not get its eOk.
Zel::Status otherDefine(const char*, int, const ZelAttFieldDesc*) {
    return Zel::eFailure;
}

TEST_F(AttFunctions, ARegisteredImplementationIsNeverAsked) {
    long app = -1;
    ASSERT_EQ(ZelAppMgr::getAppId("Other", app), Zel::eOk);
    // Registering is accepted and reports success, yet the definition that follows is still
    // handled by the module itself.
    EXPECT_EQ(registerImp_zelDefineAttClass(&otherDefine, app), Zel::eOk);
    definePlate();
    EXPECT_EQ(classNames(), std::vector<std::string>{"Plate"});
}

TEST_F(AttFunctions, WritingOneClassToANewFile) {
    definePlate();
    // The class is found as "plate" but written with the spelling of its definition, as the
    // comparison shows.
    EXPECT_EQ(zelWriteAttClassToFile("plate", file.c_str(), 0), Zel::eOk);
    EXPECT_EQ(readFile(file), "1\n" + plateText);
    EXPECT_EQ(zelWriteAttClassToFile("Nut", file.c_str(), 0), Zel::eNotFound);
    EXPECT_EQ(zelWriteAttClassToFile(nullptr, file.c_str(), 0), Zel::eBadArgument);
    EXPECT_EQ(zelWriteAttClassToFile("Plate", nullptr, 0), Zel::eBadArgument);
}

TEST_F(AttFunctions, AppendingCountsOnAndKeepsTheRest) {
    definePlate();
    // Two classes in file form: A without fields and B with one. The lower-case "false" matters,
    // because classes are written with "FALSE"; finding it unchanged shows that the old text is
    // carried over and not rewritten.
    const std::string rest = "A\n0\nB\n1\nx\n\nchar\nfalse\n";
    struct Case {
        const char* what;
        bool exists;
        std::string before;
        std::string after;
    };
    // Appending goes by the number on the first line and does not count the classes: 9 stands
    // above two classes and becomes 10. Leading blanks, a sign and trailing words are accepted, so
    // "  +2 classes" becomes 3, and a line without a number counts as 0 and becomes 1. In the row
    // without a final line feed one is added, or the old last line would run into "Plate".
    const Case cases[] = {
        {"a count of 9", true, "9\n" + rest, "10\n" + rest + plateText},
        {"blanks and a sign", true, "  +2 classes\n" + rest, "3\n" + rest + plateText},
        {"no number", true, "none\n" + rest, "1\n" + rest + plateText},
        {"CR LF", true, "4\r\n" + rest, "5\n" + rest + plateText},
        {"a last line without its line feed", true, "1\nA\n0", "2\nA\n0\n" + plateText},
        {"no file", false, "", "1\n" + plateText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row starts without a file, so the "no file" row does not find the one from the row
        // before.
        std::remove(file.c_str());
        if (c.exists)
            writeFile(file, c.before);
        EXPECT_EQ(zelWriteAttClassToFile("Plate", file.c_str(), 1), Zel::eOk);
        EXPECT_EQ(readFile(file), c.after);
        // No file with the ".new" ending may be left beside the result.
        std::ifstream gone(file + ".new");
        EXPECT_FALSE(gone.good());
    }
    std::remove(file.c_str());
    // Bolt borrows the fifth descriptor of plate, so its single field is Code, a short.
    ASSERT_EQ(zelDefineAttClass("Bolt", 1, plate.data() + 4), Zel::eOk);
    writeFile(file, "9\n" + rest);
    EXPECT_EQ(zelWriteAttClassesToFile(file.c_str(), 1), Zel::eOk);
    // Both defined classes are appended at once, so the count goes from 9 to 11. With 0 as the
    // last argument, the next call replaces the file and starts again at 2.
    EXPECT_EQ(readFile(file), "11\n" + rest + plateText + "Bolt\n1\nCode\n\nshort\nFALSE\n");
    EXPECT_EQ(zelWriteAttClassesToFile(file.c_str(), 0), Zel::eOk);
    EXPECT_EQ(readFile(file), "2\n" + plateText + "Bolt\n1\nCode\n\nshort\nFALSE\n");
}

TEST_F(AttFunctions, FileFailuresAreReported) {
    definePlate();
    // The folder is not created, so neither writing nor reading can open a file in it.
    const std::string missing =
        ::testing::TempDir() + "no_such_folder_" + std::to_string(getpid()) + "/classes.txt";
    EXPECT_EQ(zelWriteAttClassToFile("Plate", missing.c_str(), 0), Zel::eFailure);
    EXPECT_EQ(zelWriteAttClassesToFile(missing.c_str(), 1), Zel::eFailure);
    EXPECT_EQ(zelReadAttClassesFromFile(missing.c_str()), Zel::eFailure);
    // A folder by the name cannot be read: appending to it would lose it.
    const std::string folder = ::testing::TempDir();
    EXPECT_EQ(zelWriteAttClassToFile("Plate", folder.c_str(), 1), Zel::eFailure);
    // One more class would push the count past what a long can hold. The append is refused and the
    // file stays exactly as it was.
    writeFile(file, std::to_string(LONG_MAX) + "\nA\n0\n");
    EXPECT_EQ(zelWriteAttClassToFile("Plate", file.c_str(), 1), Zel::eFailure);
    EXPECT_EQ(readFile(file), std::to_string(LONG_MAX) + "\nA\n0\n");
}

TEST_F(AttFunctions, ReadingClassesBack) {
    struct Case {
        const char* what;
        std::string text;
        Zel::Status status;
        std::vector<std::string> classes;
    };
    // Classes are defined one by one while reading, so those completed before an error stay: the
    // "int" row keeps A and drops B and C. A class broken off within its fields is not defined at
    // all. Counts are read more strictly than when appending, as "1x" is refused.
    const Case cases[] = {
        {"keywords in any case",
         "1\nA\n2\nx\n\nSHORT\ntrue\ny\nt\nDouble*\nFaLsE\n",
         Zel::eOk,
         {"A"}},
        {"CR LF lines", "2\r\nA\r\n1\r\nx\r\n\r\nlong\r\nTRUE\r\nB\r\n0\r\n", Zel::eOk, {"A", "B"}},
        {"\"int\" stops with the classes before kept",
         "3\nA\n0\nB\n1\nx\n\nint\nFALSE\nC\n0\n",
         Zel::eBadFormat,
         {"A"}},
        {"a bad flag", "1\nA\n1\nx\n\nchar\nyes\n", Zel::eBadFormat, {}},
        {"a count larger than the file", "5\nA\n0\n", Zel::eBadFormat, {"A"}},
        {"a field count larger than the class", "1\nA\n3\nx\n\nchar\nTRUE\n", Zel::eBadFormat, {}},
        {"a count that is no number", "two\nA\n0\n", Zel::eBadFormat, {}},
        {"a field count that is no number", "1\nA\n1x\n", Zel::eBadFormat, {}},
        {"a duplicate dropped", "2\nplate\n0\nB\n0\n", Zel::eOk, {"Plate", "B"}},
        {"an empty file", "", Zel::eBadFormat, {}},
        {"no classes", "0\n", Zel::eOk, {}},
        {"a control character in a name", "1\nA\x01\n0\n", Zel::eBadFormat, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        attClassRegistry().clear();
        // Tied to the label of the row, so renaming the row means changing this text as well.
        if (std::string(c.what) == "a duplicate dropped")
            definePlate();
        writeFile(file, c.text);
        EXPECT_EQ(zelReadAttClassesFromFile(file.c_str()), c.status);
        std::vector<std::string> expect = c.classes;
        if (!expect.empty() && expect[0] == "Plate") {
            int count = 0;
            ZelAttFieldDesc* fields = nullptr;
            EXPECT_EQ(zelGetAttClassFields("Plate", count, fields), Zel::eOk);
            // The file gave "plate" no fields, so the five prove that the existing definition wins
            // over the duplicate.
            EXPECT_EQ(count, 5);
            delete[] fields;
        }
        EXPECT_EQ(classNames(), expect);
    }
}

// zelDefineAttClass refuses a class without fields, but a file may hold one, and it must then work
// for instances and for writing.
TEST_F(AttFunctions, AClassReadWithoutFieldsIsUsable) {
    writeFile(file, "1\nMarker\n0\n");
    ASSERT_EQ(zelReadAttClassesFromFile(file.c_str()), Zel::eOk);
    int count = -1;
    ZelAttFieldDesc* fields = nullptr;
    EXPECT_EQ(zelGetAttClassFields("Marker", count, fields), Zel::eOk);
    EXPECT_EQ(count, 0);
    // Without fields no array is handed out, so there is nothing to release.
    EXPECT_EQ(fields, nullptr);
    KvDbObjectId id = make("Marker");
    EXPECT_FALSE(id.isNull());
    with(id, [](ZelInstAtt* i) {
        int16_t s = 0;
        // With no fields, even index 0 is past the end.
        EXPECT_EQ(zelGetAttFieldShortI(i, 0, s), Zel::eIndexOutOfRange);
    });
    EXPECT_EQ(zelWriteAttClassesToFile(file.c_str(), 0), Zel::eOk);
    EXPECT_EQ(readFile(file), "1\nMarker\n0\n");
}

TEST_F(AttFunctions, WrittenClassesReadBackAsTheyWere) {
    definePlate();
    ASSERT_EQ(zelWriteAttClassesToFile(file.c_str(), 0), Zel::eOk);
    // Undefining in between is essential: reading drops duplicates, so with Plate still defined
    // the comparison would look at the old definition and prove nothing.
    ASSERT_EQ(zelUndefineAttClass("Plate"), Zel::eOk);
    ASSERT_EQ(zelReadAttClassesFromFile(file.c_str()), Zel::eOk);
    int count = 0;
    ZelAttFieldDesc* fields = nullptr;
    ASSERT_EQ(zelGetAttClassFields("Plate", count, fields), Zel::eOk);
    // Fatal, because the loop below uses count to index plate.
    ASSERT_EQ(count, static_cast<int>(plate.size()));
    for (int i = 0; i < count; ++i) {
        EXPECT_STREQ(fields[i].name, plate[i].name);
        EXPECT_STREQ(fields[i].text, plate[i].text);
        EXPECT_EQ(fields[i].type, plate[i].type);
        EXPECT_EQ(fields[i].classWide, plate[i].classWide);
    }
    delete[] fields;
}

} // namespace
