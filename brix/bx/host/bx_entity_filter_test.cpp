/*
 * Checks the filter evaluator from whole filters on database entities down to single values and
 * operator texts. The fixture builds a small set of entities and keeps their names by key; a table
 * of cases then runs each filter through matchFilterOnEntity, or through evaluateEntityFilter for
 * a bare data list. Results, consistency reports and printed messages are checked together, so a
 * right answer with a stray report still fails. The logs are shared state and are cleared before
 * each table row. Lists made by kds_buildlist belong to the test, which releases them after use.
 */
#include "bx_entity_filter.h"

#include "bx_testkit.h"
#include "bx_util.h"
#include "kvdb.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Group 0 written as the host writes it in data lists, not as the list builder's KV_T_DXF0.
resbuf* asGroup0(resbuf* filter) {
    // The items are changed in place and the same list is returned, so the call can wrap
    // kds_buildlist inside a table row and the row still owns one list.
    for (resbuf* rb = filter; rb; rb = rb->rbnext)
        if (rb->restype == KV_T_DXF0)
            rb->restype = 0;
    return filter;
}

// Each test gets freshly made entities, and names maps a short key to the entity name that the
// filter functions take.
class Filter : public BxTest {
protected:
    void SetUp() override {
        BxTest::SetUp();
        // The layer is made before the first entity that is put on it.
        korvsim::makeLayer("LAYERA");
        // This is the one entity with a colour of its own. The others keep 256, for which the
        // cases expect no group 62 item, so a test on 62 finds nothing there.
        add("lineA", korvsim::makeLine({0, 0, 0}, {1, 0, 0}), "LAYERA", 1);
        add("arc", korvsim::makeArc({0, 0, 0}, 1.0, 0.0, 1.0));
        // The two circles differ by 1e-10 in radius, enough to tell an exact comparison of reals
        // from one with a tolerance.
        add("circle", korvsim::makeCircle({0, 0, 0}, 1.0000000001));
        add("circle1", korvsim::makeCircle({0, 0, 0}, 1.0));
        add("pline2d", korvsim::make2dPolyline({{0, 0, 0}, {1, 0, 0}}));
        add("pline3d", korvsim::make3dPolyline({{0, 0, 0}, {1, 0, 1}}));
        KvDbObjectId tagged = add("xdata", korvsim::makeLine({0, 0, 0}, {0, 1, 0}));
        // The application name is registered before extended data is attached under it.
        EXPECT_EQ(kds_regapp("MYAPP"), KV_NORM);
        setXData(tagged, kds_buildlist(1001, "MYAPP", 1000, "tag", 1070, 5, 1040, 2.5, 0));
        // The erased line keeps its entry in names, which gives the cases a name that can be
        // looked up but whose object cannot be opened for reading.
        KvDbObjectId gone = add("gone", korvsim::makeLine({0, 0, 0}, {2, 0, 0}));
        KvDbObject* obj = nullptr;
        ASSERT_EQ(kvdbOpenObject(obj, gone, KvDb::kForWrite), Korv::eOk);
        obj->erase();
        obj->close();
    }
    void TearDown() override {
        std::string why;
        // The balance is asked for while the base fixture is still up; the reason written to why
        // is printed if the check fails.
        EXPECT_TRUE(korvsim::dbLedgerBalanced(&why)) << why;
        BxTest::TearDown();
    }

    KvDbObjectId add(const char* key, KvDbObjectId id, const char* layer = nullptr,
                     int color = 256) {
        KvDbEntity* ent = nullptr;
        // EXPECT is used here because the function returns a value, and gtest's ASSERT macros work
        // only in functions returning void.
        EXPECT_EQ(kvdbOpenObject(ent, id, KvDb::kForWrite), Korv::eOk);
        if (layer) {
            EXPECT_EQ(ent->setLayer(layer), Korv::eOk);
        }
        EXPECT_EQ(ent->setColorIndex(static_cast<uint16_t>(color)), Korv::eOk);
        // The entity is closed before its id is handed back, so that setXData or SetUp can open it
        // again for writing.
        ent->close();
        names[key] = korvsim::entityName(id);
        return id;
    }
    static void setXData(KvDbObjectId id, resbuf* xdata) {
        KvDbObject* obj = nullptr;
        ASSERT_EQ(kvdbOpenObject(obj, id, KvDb::kForWrite), Korv::eOk);
        EXPECT_EQ(obj->setXData(xdata), Korv::eOk);
        obj->close();
        // The list is released here after it has been set, so the caller passes a fresh list and
        // must not use it again.
        kds_relrb(xdata);
    }

    // An array of two longs can be stored in a map, and its data() serves as the kds_name
    // argument.
    std::map<std::string, std::array<long, 2>> names;
};

// A case names a fixture entity, or a data list "flags N" of one group 70 item.
struct Case {
    const char* what;
    const char* subject;
    // The loop in Evaluator releases the filter after its row, so no two rows may share one list.
    resbuf* filter;
    int expected;
    bool reported = false;     // a consistency report is expected
    const char* app = nullptr; // extended data of this application
    int error = 0;             // catalog text 4:error is printed
};

TEST_F(Filter, Evaluator) {
    const double origin[3] = {0, 0, 0};
    // Flags below 8 or above 64, and flags 8, 9 or 12: the polyline lists of the entity types.
    auto listA = [] {
        // A lambda builds a new list for each row, since each row's filter is released. With flags
        // 7, 7 < 8 gives 1 and 7 > 64 gives 0, so the OR is 1; 8 and 64 fail both tests, and 65
        // passes the second.
        return kds_buildlist(-4, "<or", -4, "<", 70, 8, -4, ">", 70, 64, -4, "or>", 0);
    };
    auto listB = [] {
        // Three equality tests in an OR group: flags 12 equals the last and gives 1, while 10
        // equals none and gives 0.
        return kds_buildlist(-4, "<or", -4, "=", 70, 8, -4, "=", 70, 9, -4, "=", 70, 12, -4, "or>",
                             0);
    };
    // In the nested row the arc gives NOT 0 = 1, then OR of a missing colour (0) and layer "0" (1)
    // = 1, and the AND of both is 1. Two top-level tests leave two entries, hence 0 with a report.
    // A lone opener leaves exactly one entry, so it gives 0 without a report. The unopenable
    // entity prints message 148 when its own data is wanted, but with an application name it is
    // tested silently as having no data.
    std::vector<Case> cases = {
        {"no filter", "lineA", nullptr, 1},
        {"text", "lineA", kds_buildlist(8, "LAYERA", 0), 1},
        {"text case matters", "lineA", kds_buildlist(8, "layera", 0), 0},
        {"no wild cards", "lineA", kds_buildlist(8, "LAYER*", 0), 0},
        {"text missing", "arc", kds_buildlist(62, 1, 0), 0},
        {"has item", "lineA", kds_buildlist(-4, "*", 62, 99, 0), 1},
        {"has no item", "arc", kds_buildlist(-4, "*", 62, 1, 0), 0},
        {"not equal", "lineA", kds_buildlist(-4, "/=", 62, 2, 0), 1},
        {"not equal, same", "lineA", kds_buildlist(-4, "<>", 62, 1, 0), 0},
        {"text before", "lineA", kds_buildlist(-4, "<", 8, "LAYERB", 0), 1},
        {"grouping ignores case", "lineA", kds_buildlist(-4, "<oR", 8, "X", 62, 1, -4, "Or>", 0),
         1},
        {"or, none", "arc", kds_buildlist(-4, "<OR", 8, "X", 62, 1, -4, "OR>", 0), 0},
        {"unknown operator skipped", "lineA", kds_buildlist(-4, "==", 8, "LAYERA", 0), 1},
        {"only an unknown operator", "lineA", kds_buildlist(-4, "==", 0), 0, true},
        {"list A, 2-D polyline", "pline2d", listA(), 1},
        {"list A, 3-D polyline", "pline3d", listA(), 0},
        {"list B, 3-D polyline", "pline3d", listB(), 1},
        {"list B, 2-D polyline", "pline2d", listB(), 0},
        {"list A, 7", "flags 7", listA(), 1},
        {"list A, 8", "flags 8", listA(), 0},
        {"list A, 64", "flags 64", listA(), 0},
        {"list A, 65", "flags 65", listA(), 1},
        {"list B, 12", "flags 12", listB(), 1},
        {"list B, 10", "flags 10", listB(), 0},
        {"and", "lineA", kds_buildlist(-4, "<AND", 62, 1, 8, "LAYERA", -4, "AND>", 0), 1},
        {"and, first fails", "lineA",
         kds_buildlist(-4, "<AND", 62, 2, 8, "LAYERA", -4, "*", 10, origin, -4, "AND>", 0), 0},
        {"and, middle fails", "lineA",
         kds_buildlist(-4, "<AND", 62, 1, 8, "X", -4, "*", 10, origin, -4, "AND>", 0), 0},
        {"and, last fails", "lineA",
         kds_buildlist(-4, "<AND", 62, 1, 8, "LAYERA", -4, "*", 40, 1.0, -4, "AND>", 0), 0},
        {"not a line", "arc", kds_buildlist(-4, "<NOT", KV_T_DXF0, "LINE", -4, "NOT>", 0), 1},
        {"not, a line", "lineA", kds_buildlist(-4, "<NOT", KV_T_DXF0, "LINE", -4, "NOT>", 0), 0},
        {"not, group 0", "arc",
         asGroup0(kds_buildlist(-4, "<NOT", KV_T_DXF0, "LINE", -4, "NOT>", 0)), 1},
        {"not, two operands", "arc", kds_buildlist(-4, "<NOT", 62, 1, 8, "X", -4, "NOT>", 0), 0,
         true},
        {"xor, one", "lineA", kds_buildlist(-4, "<XOR", 62, 1, -4, "XOR>", 0), 1},
        {"xor, both", "lineA", kds_buildlist(-4, "<XOR", 62, 1, 8, "LAYERA", -4, "XOR>", 0), 0},
        {"xor, one of two", "lineA", kds_buildlist(-4, "<XOR", 62, 1, 8, "X", -4, "XOR>", 0), 1},
        {"xor, three", "lineA", kds_buildlist(-4, "<XOR", 62, 1, 8, "X", 8, "Y", -4, "XOR>", 0), 0,
         true},
        {"nested groups", "arc",
         kds_buildlist(-4, "<and", -4, "<not", KV_T_DXF0, "LINE", -4, "not>", -4, "<or", 62, 1, 8,
                       "0", -4, "or>", -4, "and>", 0),
         1},
        {"type alternatives, line", "lineA", kds_buildlist(KV_T_DXF0, "LINE", KV_T_DXF0, "ARC", 0),
         1},
        {"type alternatives, arc", "arc", kds_buildlist(KV_T_DXF0, "LINE", KV_T_DXF0, "ARC", 0), 1},
        {"type alternatives, circle", "circle",
         kds_buildlist(KV_T_DXF0, "LINE", KV_T_DXF0, "ARC", 0), 0},
        {"type alternatives, group 0", "arc",
         asGroup0(kds_buildlist(KV_T_DXF0, "LINE", KV_T_DXF0, "ARC", 0)), 1},
        {"type text with commas", "lineA", kds_buildlist(KV_T_DXF0, "ARC,LINE", 0), 0},
        {"type text with a wild card", "lineA", kds_buildlist(KV_T_DXF0, "LIN*", 0), 0},
        {"type case matters", "lineA", kds_buildlist(KV_T_DXF0, "line", 0), 0},
        {"two top-level tests", "lineA", kds_buildlist(KV_T_DXF0, "LINE", 62, 1, 0), 0, true},
        {"relational last", "lineA", kds_buildlist(8, "LAYERA", -4, "=", 0), 1, true},
        {"real, exact", "circle", kds_buildlist(-4, "=", 40, 1.0, 0), 0},
        {"real, equal", "circle1", kds_buildlist(40, 1.0, 0), 1},
        {"real, above", "circle", kds_buildlist(-4, ">", 40, 1.0, 0), 1},
        {"angle", "arc", kds_buildlist(-4, "<=", 51, 1.0, 0), 1},
        {"point equal", "lineA", kds_buildlist(-4, "=", 10, origin, 0), 0, true},
        {"point plain", "lineA", kds_buildlist(10, origin, 0), 0, true},
        {"point exists", "lineA", kds_buildlist(-4, "*", 10, origin, 0), 1},
        {"unopenable, type only", "gone", kds_buildlist(KV_T_DXF0, "LINE", 0), 0},
        {"unopenable, data", "gone", kds_buildlist(8, "0", 0), 0, false, nullptr, 148},
        {"unopenable, extended data", "gone", kds_buildlist(-4, "<NOT", 1070, 5, -4, "NOT>", 0), 1,
         false, "MYAPP"},
        {"extended data", "xdata", kds_buildlist(1070, 5, 0), 1, false, "MYAPP"},
        {"extended data, application case", "xdata", kds_buildlist(1000, "tag", 0), 1, false,
         "myapp"},
        {"extended data, text case", "xdata", kds_buildlist(1000, "TAG", 0), 0, false, "MYAPP"},
        {"extended data, real", "xdata", kds_buildlist(-4, ">", 1040, 2.0, 0), 1, false, "MYAPP"},
        {"extended data, own data", "xdata", kds_buildlist(1070, 5, 0), 0},
        {"extended data, empty app name", "xdata", kds_buildlist(1070, 5, 0), 0, false, ""},
        {"extended data, other application", "xdata", kds_buildlist(1070, 5, 0), 0, false, "OTHER"},
        {"extended data, none", "lineA",
         kds_buildlist(-4, "<NOT", -4, "*", 1000, "", -4, "NOT>", 0), 1, false, "MYAPP"},
        {"empty group", "lineA", kds_buildlist(-4, "<AND", -4, "AND>", 0), 0, true},
        {"negated empty group", "lineA",
         kds_buildlist(-4, "<NOT", -4, "<OR", -4, "OR>", -4, "NOT>", 0), 0, true},
        {"mismatched closer", "lineA", kds_buildlist(-4, "<AND", 62, 1, -4, "OR>", 0), 0, true},
        {"crossed groups", "arc",
         kds_buildlist(-4, "<NOT", -4, "<OR", 62, 1, -4, "NOT>", -4, "OR>", 0), 0, true},
        {"closer without opener", "lineA", kds_buildlist(62, 1, -4, "AND>", 0), 0, true},
        {"closer first", "arc", kds_buildlist(-4, "NOT>", -4, "<NOT", 62, 1, -4, "NOT>", 0), 0,
         true},
        {"opener left open", "lineA", kds_buildlist(-4, "<AND", 62, 1, 0), 0, true},
        {"only an opener", "lineA", kds_buildlist(-4, "<AND", 0), 0},
    };
    for (Case& c : cases) {
        // Both logs are emptied for each row, so a report or message left by an earlier case
        // cannot count for this one.
        asserts().clear();
        korvsim::clearTranscript();
        // The start value is neither 0 nor 1, so it cannot pass for a result.
        int got = -1;
        const std::string subject = c.subject;
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test. The number begins after the six characters of the prefix: "flags 12" gives
        // 12.
        if (subject.rfind("flags ", 0) == 0) {
            resbuf* data = kds_buildlist(70, std::stoi(subject.substr(6)), 0);
            // The bare list goes straight to the evaluator, which allows flag values that none of
            // the fixture's polylines has to supply.
            got = evaluateEntityFilter(data, c.filter);
            kds_relrb(data);
        } else {
            // An unknown key throws in at(), where operator[] would add a zero name and test that
            // instead.
            got = matchFilterOnEntity(names.at(subject).data(), c.filter, c.app);
        }
        EXPECT_EQ(got, c.expected) << c.what;
        // This fails in both directions: on a missing report and on one that was not expected.
        EXPECT_EQ(!asserts().empty(), c.reported) << c.what;
        // An expected message is catalog text 4:1, then the text itself and a line break. The
        // other rows must print nothing at all.
        EXPECT_EQ(transcript(), c.error ? cat(4, 1) + cat(4, c.error) + "\n" : "") << c.what;
        kds_relrb(c.filter);
    }
}

TEST_F(Filter, NullFilterAndDataList) {
    // The null filter is settled before the data list is looked at, so it passes even without one.
    // With a filter, a null list just has no items, and the plain test gives 0.
    EXPECT_EQ(evaluateEntityFilter(nullptr, nullptr), 1);
    resbuf* filter = kds_buildlist(8, "0", 0);
    EXPECT_EQ(evaluateEntityFilter(nullptr, filter), 0);
    kds_relrb(filter);
    EXPECT_EQ(filterIsTypeOnly(nullptr), 0);
}

// An object the caller has open, as the entity walks hand it over.
TEST_F(Filter, OpenObject) {
    KvDbObjectId id = korvsim::objectIdOf(names["lineA"].data());
    KvDbObject* obj = nullptr;
    ASSERT_EQ(Bx_Util::openObject(obj, id, KvDb::kForRead), Korv::eOk);
    // The matching type stands second, so the walk has to go on past the first alternative.
    resbuf* type = kds_buildlist(KV_T_DXF0, "ARC", KV_T_DXF0, "LINE", 0);
    // The AND items keep this from being a type-only filter, so it is evaluated on the data list,
    // fetched by name while the object is still open.
    resbuf* data = kds_buildlist(-4, "<AND", KV_T_DXF0, "LINE", 8, "LAYERA", -4, "AND>", 0);
    resbuf* other = kds_buildlist(-4, "<AND", KV_T_DXF0, "LINE", 8, "X", -4, "AND>", 0);
    EXPECT_EQ(matchFilterOnObject(obj, nullptr, nullptr), 1);
    EXPECT_EQ(matchFilterOnObject(obj, type, nullptr), 1);
    EXPECT_EQ(matchFilterOnObject(obj, data, nullptr), 1);
    EXPECT_EQ(matchFilterOnObject(obj, other, nullptr), 0);
    // The line carries no extended data for this application, so both tests find nothing and the
    // AND is 0, without a report.
    EXPECT_EQ(matchFilterOnObject(obj, data, "MYAPP"), 0);
    EXPECT_TRUE(asserts().empty());
    // The calls above leave the object open; closing it is up to the test.
    Bx_Util::closeObject(obj);
    // A null object is refused before the filter is considered, and the single report counted
    // below comes from this call.
    EXPECT_EQ(matchFilterOnObject(nullptr, type, nullptr), 0);
    EXPECT_EQ(asserts().size(), 1u);
    kds_relrb(type);
    kds_relrb(data);
    kds_relrb(other);
}

// Values by type: texts as unsigned bytes, orientations as the doubles they are held as.
TEST_F(Filter, CompareValues) {
    resbuf* a = kds_newrb(KV_T_ORIENT);
    resbuf* b = kds_newrb(KV_T_ORIENT);
    // The values are written directly into the real member, the one compareFilterValue reads for
    // orientations.
    a->resval.rreal = 1.5;
    b->resval.rreal = 2.5;
    EXPECT_EQ(compareFilterValue(a, 2, b), 0);
    EXPECT_EQ(compareFilterValue(a, 4, b), 1);
    kds_relrb(a);
    kds_relrb(b);

    resbuf* accented = kds_buildlist(8, "\xe9", 0);
    resbuf* plain = kds_buildlist(8, "z", 0);
    // 0xE9 is 233 as an unsigned byte and "z" is 122, so the accented text is greater; as a signed
    // char it would be -23 and come first.
    EXPECT_EQ(compareFilterValue(accented, 6, plain), 1);
    EXPECT_EQ(compareFilterValue(plain, 7, accented), 0);
    kds_relrb(accented);
    kds_relrb(plain);

    resbuf* big = kds_buildlist(1071, int32_t{70000}, 0);
    // 70000 - 65536 = 4464, so a comparison that used only the low 16 bits would call the two
    // equal.
    resbuf* small = kds_buildlist(1071, int32_t{4464}, 0); // 70000 cut to 16 bits
    EXPECT_EQ(compareFilterValue(big, 3, small), 1);
    resbuf* flags = kds_buildlist(70, -1, 0);
    resbuf* zero = kds_buildlist(70, 0, 0);
    // Read as unsigned, -1 would be 65535 and not below 0.
    EXPECT_EQ(compareFilterValue(flags, 4, zero), 1); // signed
    EXPECT_TRUE(asserts().empty());
    EXPECT_EQ(compareFilterValue(flags, 1, zero), 0); // not a comparison code
    // Group 70 holds a 16-bit and group 1071 a 32-bit integer, and the two are not converted to
    // each other.
    EXPECT_EQ(compareFilterValue(flags, 2, big), 0);  // types differ
    EXPECT_EQ(compareFilterValue(nullptr, 2, big), 0);
    // One report for each of the three refused calls above; the comparisons before them left the
    // log empty.
    EXPECT_EQ(asserts().size(), 3u);
    kds_relrb(big);
    kds_relrb(small);
    kds_relrb(flags);
    kds_relrb(zero);
    EXPECT_EQ(combineFilterOperands(1, -1, 0), 0);
    EXPECT_EQ(combineFilterOperands(1, -2, 0), 1);
    EXPECT_EQ(combineFilterOperands(1, -3, 1), 0);
    // NOT takes a single operand, so its closer is not accepted here and adds the fourth report.
    EXPECT_EQ(combineFilterOperands(1, -4, 1), 0);
    EXPECT_EQ(asserts().size(), 4u);
}

// The two functions depend on their argument alone, so this test runs without the fixture.
TEST(FilterOperators, Codes) {
    const struct {
        const char* text;
        int relational;
        int grouping;
    } table[] = {
        {"*", 1, 0},        {"=", 2, 0},     {"!=", 3, 0},    {"/=", 3, 0},    {"<>", 3, 0},
        {"<", 4, 0},        {"<=", 5, 0},    {">", 6, 0},     {">=", 7, 0},    {"==", 0, 0},
        {"<AND", 0, 1},     {"And>", 0, -1}, {"<or", 0, 2},   {"OR>", 0, -2},  {"<xOr", 0, 3},
        {"XOR>", 0, -3},    {"<NOT", 0, 4},  {"not>", 0, -4}, {"<NOTE", 0, 0}, {"", 0, 0},
        {"<ANDXXXX", 0, 0},
    };
    // Each text goes through both functions, and none has a code in both columns. The evaluator
    // asks for a relational code first, so a text known to both would never reach the grouping
    // step.
    for (const auto& t : table) {
        EXPECT_EQ(relationalOperatorCode(t.text), t.relational) << t.text;
        EXPECT_EQ(groupingOperatorCode(t.text), t.grouping) << t.text;
    }
    // Null stands for a -4 item without text; with 0 from both functions the evaluator skips such
    // an item.
    EXPECT_EQ(relationalOperatorCode(nullptr), 0);
    EXPECT_EQ(groupingOperatorCode(nullptr), 0);
}

} // namespace
