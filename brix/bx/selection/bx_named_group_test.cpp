/*
 * Runs Bx_Grp's static operations against a simulated drawing and checks both the status returned
 * and what the drawing holds afterwards. A case usually files its groups with makeGroup, calls the
 * operations, then reads members or entry names back with helpers that use the host's own calls,
 * so the class under test does not vouch for itself. Members are written as letters, one for each
 * fixture line, which makes a group's order readable as a short string such as "PSR". Whatever a
 * helper or a case opens it must close again, because TearDown checks the simulator's ledger and
 * an object left open for writing makes later opens fail.
 */
#include "bx_named_group.h"

#include "bx_testkit.h"
#include "kvdb.h"

#include <malloc.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Ids = std::vector<KvDbObjectId>;
using Names = std::vector<std::string>;

// The lines P, Q, R, S, T of a fresh drawing; the ledger is checked after every case.
class GroupTest : public BxTest {
protected:
    // Line i runs from (0, i) to (1, i). Its place in the vector is its identity in these tests:
    // members() turns that index into a letter.
    void SetUp() override {
        BxTest::SetUp();
        for (int i = 0; i < 5; ++i)
            lines.push_back(korvsim::makeLine({0, double(i), 0}, {1, double(i), 0}));
    }
    // The ledger is checked with EXPECT, not ASSERT, so that the base class is still torn down
    // when the check fails.
    void TearDown() override {
        std::string why;
        EXPECT_TRUE(korvsim::dbLedgerBalanced(&why)) << why;
        BxTest::TearDown();
    }

    // The order of these accessors has to match the "PQRST" literal in members().
    KvDbObjectId P() const { return lines[0]; }
    KvDbObjectId Q() const { return lines[1]; }
    KvDbObjectId R() const { return lines[2]; }
    KvDbObjectId S() const { return lines[3]; }
    KvDbObjectId T() const { return lines[4]; }

    // A group of the members given, made through the host directly.
    static KvDbObjectId makeGroup(const char* name, const Ids& members) {
        // The group is filed before its members are appended, so it already has its object id
        // then. It is closed afterwards, not deleted, as the dictionary holds it from setAt on.
        KvDbDictionary* dict = nullptr;
        // EXPECT is needed here: gtest's ASSERT macros return without a value and do not compile
        // in a function that returns an id.
        EXPECT_EQ(kvdbCurDwg()->getGroupDictionary(dict, KvDb::kForWrite), Korv::eOk);
        auto* g = new KvDbGroup("made by the test");
        KvDbObjectId id;
        EXPECT_EQ(dict->setAt(name, g, id), Korv::eOk);
        for (KvDbObjectId m : members)
            EXPECT_EQ(g->append(m), Korv::eOk);
        g->close();
        dict->close();
        return id;
    }
    // The status of getAt is not looked at; callers notice a missing entry when they open the id
    // they get.
    static KvDbObjectId groupId(const char* name) {
        KvDbDictionary* dict = nullptr;
        EXPECT_EQ(kvdbCurDwg()->getGroupDictionary(dict, KvDb::kForRead), Korv::eOk);
        KvDbObjectId id;
        dict->getAt(name, id);
        dict->close();
        return id;
    }
    // The members as the letters of the lines, "?" for another entity.
    std::string members(const char* name) const {
        // An empty string stands for an empty group, and also for one that could not be opened;
        // the second case has already recorded a failure.
        std::string out;
        KvDbGroup* g = nullptr;
        EXPECT_EQ(kvdbOpenObject(g, groupId(name), KvDb::kForRead), Korv::eOk);
        if (!g)
            return out;
        std::unique_ptr<KvDbGroupIterator> it(g->newIterator());
        for (; !it->done(); it->next()) {
            // The offset in lines picks the letter: S is lines[3], and "PQRST"[3] is 'S'.
            const auto at = std::find(lines.begin(), lines.end(), it->objectId());
            out += at == lines.end() ? '?' : "PQRST"[at - lines.begin()];
        }
        g->close();
        return out;
    }
    // Gives the names in the iterator's order, which the cases below expect to be the order of
    // filing, not the alphabet.
    static Names dictionaryNames() {
        Names out;
        KvDbDictionary* dict = nullptr;
        EXPECT_EQ(kvdbCurDwg()->getGroupDictionary(dict, KvDb::kForRead), Korv::eOk);
        std::unique_ptr<KvDbDictionaryIterator> it(dict->newIterator());
        for (; !it->done(); it->next())
            out.push_back(it->name());
        dict->close();
        return out;
    }
    // The iterator starts before the first element, so ++it yields the first one and then null at
    // the end. The texts are copied, which lets callers pass a temporary list.
    static Names texts(const Bx_StrBx_GdlistNonvirtual& list) {
        Names out;
        Bx_StrBx_GdlistNonvirtualIterator it(list);
        while (Bx_Str* s = ++it)
            out.push_back(s->data());
        return out;
    }
    // A selection of each entity, in order.
    static void selections(Bx_SelectionBx_GdlistVirtual& list, const Ids& ids) {
        // A null id gives a selection with no object set in it; the failure table uses this for
        // its empty selection.
        for (KvDbObjectId id : ids) {
            auto* sel = new Bx_Selection;
            if (!id.isNull())
                sel->setObjectId(id);
            list.append(sel);
        }
    }
    // A failed ASSERT leaves only this helper; the calling test goes on.
    static void erase(KvDbObjectId id) {
        KvDbObject* obj = nullptr;
        ASSERT_EQ(kvdbOpenObject(obj, id, KvDb::kForWrite), Korv::eOk);
        obj->erase();
        obj->close();
    }

    Ids lines;
};

TEST_F(GroupTest, ValidNameTable) {
    struct Case {
        int codePage;
        std::string name;
        int valid;
    };
    // The 28 and 29 byte names sit on both sides of the length limit. The bytes 'A', 0x81, '.'
    // appear twice: under 932 the lead byte 0x81 takes the dot as its trail byte and the name is
    // valid, under 1252 the dot counts by itself and is refused.
    const Case cases[] = {
        {1252, "PART_01", 1},
        {1252, "A$B-Q", 1},
        {1252, std::string(28, 'G'), 1},
        {1252, "", 0},
        {1252, std::string(29, 'G'), 0},
        {1252, "A B", 0},
        {1252, "A.B", 0},
        {1252, "A%B", 0},
        // A double-byte character, whatever its trail byte.
        {932, "\x82\xa0X", 1},
        {932, "A\x81.", 1},
        // A lead byte without its trail byte ends the name too early.
        {932, "AB\x82", 0},
        // Not a lead byte in the single-byte code page.
        {1252, "A\x81.", 0},
    };
    for (const Case& c : cases) {
        // The code page has to be set before the check, as it decides which bytes are lead bytes.
        // It stays in force for the whole process; the last row leaves it at 1252.
        _setmbcp(c.codePage);
        Bx_Str name;
        // The text is not passed to the constructor, which takes a printf-style format and would
        // read the "%B" of "A%B" as a conversion.
        name.setFromUserInput(c.name.c_str());
        EXPECT_EQ(Bx_Grp::validName(name), c.valid) << c.codePage << " \"" << c.name << "\"";
    }
}

TEST_F(GroupTest, NextNameCountsOnPastThreeDigits) {
    Bx_Str out("untouched");
    ASSERT_EQ(Bx_Grp::nextName("PART", out), Korv::eOk);
    EXPECT_EQ(out, "PART001");

    // With 001 and 002 both taken, the search has to pass two names, the second of them differing
    // in case, before it reaches PART003.
    makeGroup("PART001", {});
    makeGroup("part002", {}); // names compare ignoring case
    ASSERT_EQ(Bx_Grp::nextName("PART", out), Korv::eOk);
    EXPECT_EQ(out, "PART003");

    // Fills 003 to 999, so together with the two groups above no three-digit number is left. The
    // next name has to grow to four digits instead of wrapping or being cut.
    for (int n = 3; n <= 999; ++n)
        ASSERT_EQ(Bx_Grp::create(Bx_Str("PART%03d", n), "", 1), Korv::eOk) << n;
    ASSERT_EQ(Bx_Grp::nextName("PART", out), Korv::eOk);
    EXPECT_EQ(out, "PART1000");

    // A prefix holding "%" is text, not a format.
    ASSERT_EQ(Bx_Grp::nextName(Bx_Str("%%s%%d"), out), Korv::eOk);
    EXPECT_EQ(out, "%s%d001");

    // An empty prefix never asks the drawing; another one fails without it and keeps out.
    korvsim::setDrawingOpen(false);
    // Set anew, so that the text found after the failure cannot come from an earlier call.
    out = "kept";
    EXPECT_EQ(Bx_Grp::nextName("PART", out), Korv::eNoDatabase);
    EXPECT_EQ(out, "kept");
    EXPECT_EQ(Bx_Grp::nextName("", out), Korv::eOk);
    EXPECT_EQ(out, "");
    // The checks above are EXPECTs, so this line is reached, and the drawing open again for
    // TearDown, even when one of them fails.
    korvsim::setDrawingOpen(true);
}

TEST_F(GroupTest, ClearDictionaryByPrefixIgnoringCase) {
    // TMP1 and TMPX are neighbours, which would show a walk that skips an entry after removing
    // one. ATMP holds the prefix but not at its start, and Tm is shorter than "tmp", so it goes
    // only with the prefix "TM".
    for (const char* name : {"TMP1", "TMPX", "ATMP", "tmp_low", "Tm", "KEEP"})
        makeGroup(name, {P()});
    EXPECT_EQ(Bx_Grp::clearDictionary(""), Korv::eInvalidInput);
    EXPECT_EQ(dictionaryNames().size(), 6u);

    // The adjacent matches are all taken out.
    ASSERT_EQ(Bx_Grp::clearDictionary("tmp"), Korv::eOk);
    EXPECT_EQ(dictionaryNames(), (Names{"ATMP", "Tm", "KEEP"}));
    ASSERT_EQ(Bx_Grp::clearDictionary("TM"), Korv::eOk);
    EXPECT_EQ(dictionaryNames(), (Names{"ATMP", "KEEP"}));
    int n = 0;
    ASSERT_EQ(Bx_Grp::nbrGroups(n), Korv::eOk);
    EXPECT_EQ(n, 2);
}

TEST_F(GroupTest, DictionaryQueriesAndRemoval) {
    makeGroup("TMP1", {});
    makeGroup("Other", {});
    makeGroup("TMP2", {});
    // Starting from an error shows that the call itself writes eOk.
    Korv::ErrorStatus st = Korv::eUnknownError;
    EXPECT_EQ(texts(Bx_Grp::wcmatch("TMP*", st)), (Names{"TMP1", "TMP2"}));
    EXPECT_EQ(st, Korv::eOk);
    EXPECT_EQ(texts(Bx_Grp::wcmatch("*", st)), (Names{"TMP1", "Other", "TMP2"}));

    EXPECT_EQ(Bx_Grp::exists("other"), 1);
    EXPECT_EQ(Bx_Grp::remove("OTHER"), Korv::eOk);
    EXPECT_EQ(Bx_Grp::exists("Other"), 0);
    EXPECT_EQ(Bx_Grp::remove("Other"), Korv::eKeyNotFound);
    EXPECT_EQ(Bx_Grp::rename("TMP1", "TMP9"), Korv::eNotImplementedYet);
    EXPECT_EQ(dictionaryNames(), (Names{"TMP1", "TMP2"}));

    // TMP1 is still filed, yet exists() answers 0 without a drawing; only the forms that return a
    // status can tell the two situations apart.
    korvsim::setDrawingOpen(false);
    EXPECT_EQ(Bx_Grp::exists("TMP1"), 0);
    EXPECT_TRUE(Bx_Grp::wcmatch("*", st).isEmpty());
    EXPECT_EQ(st, Korv::eNoDatabase);
    korvsim::setDrawingOpen(true);
}

TEST_F(GroupTest, CreateKeepsAnExistingGroup) {
    ASSERT_EQ(Bx_Grp::create("PARTS", "the parts", 0, P()), Korv::eOk);
    EXPECT_EQ(Bx_Grp::create("PARTS", "other", 1), Korv::eDuplicateKey);
    // This form also has a member to add. Q must not land in the existing group, which the "P"
    // below confirms.
    EXPECT_EQ(Bx_Grp::create("parts", "other", 1, Q()), Korv::eDuplicateKey);
    EXPECT_EQ(Bx_Grp::create("", "empty", 1), Korv::eInvalidInput);
    EXPECT_EQ(members("PARTS"), "P");
    // Description and selectability must still be those of the first create, not "other" and 1
    // from the refused ones.
    KvDbGroup* g = nullptr;
    ASSERT_EQ(kvdbOpenObject(g, groupId("PARTS"), KvDb::kForRead), Korv::eOk);
    EXPECT_STREQ(g->description(), "the parts");
    EXPECT_FALSE(g->isSelectable());
    g->close();
    EXPECT_EQ(dictionaryNames(), (Names{"PARTS"}));

    // The member forms: the group is made even when its member is refused.
    const auto q = korvsim::entityName(Q());
    ASSERT_EQ(Bx_Grp::create("BYNAME", "", 1, q.data()), Korv::eOk);
    EXPECT_EQ(members("BYNAME"), "Q");
    Bx_SelectionBx_GdlistVirtual list;
    selections(list, {R(), S()});
    ASSERT_EQ(Bx_Grp::create("BYLIST", "", 1, list), Korv::eOk);
    EXPECT_EQ(members("BYLIST"), "RS");
    // The group is filed first and only then is the null id refused, so the caller gets an error
    // and a new, empty group.
    EXPECT_EQ(Bx_Grp::create("NOBODY", "", 1, KvDbObjectId()), Korv::eNullObjectId);
    EXPECT_EQ(Bx_Grp::exists("NOBODY"), 1);
}

TEST_F(GroupTest, ListFormsKeepTheListOrder) {
    struct Case {
        const char* what;
        std::function<Korv::ErrorStatus(const Bx_SelectionBx_GdlistVirtual&)> op;
        const char* want;
    };
    // Each case starts from PQR with the list S, T. Prepending gives SPQR, then TSPQR. Inserting
    // at 1 gives PSQR, then T at 2 gives PSTQR. Index 3 equals the length and is still allowed.
    // Replacing Q frees index 1, where S and T go in: PSTR.
    const Case cases[] = {
        {"append", [](auto& l) { return Bx_Grp::append("G", l); }, "PQRST"},
        {"prepend", [](auto& l) { return Bx_Grp::prepend("G", l); }, "TSPQR"},
        {"insert", [](auto& l) { return Bx_Grp::insert("G", l, 1); }, "PSTQR"},
        {"insert at the end", [](auto& l) { return Bx_Grp::insert("G", l, 3); }, "PQRST"},
        {"replace by id", [this](auto& l) { return Bx_Grp::replace("G", Q(), l); }, "PSTR"},
        {"replace by name",
         [this](auto& l) { return Bx_Grp::replace("G", korvsim::entityName(Q()).data(), l); },
         "PSTR"},
    };
    for (const Case& c : cases) {
        // The status is ignored on purpose of the loop: in the first round there is no G yet,
        // later it clears away the group the case before left.
        Bx_Grp::remove("G");
        makeGroup("G", {P(), Q(), R()});
        Bx_SelectionBx_GdlistVirtual list;
        selections(list, {S(), T()});
        EXPECT_EQ(c.op(list), Korv::eOk) << c.what;
        EXPECT_EQ(members("G"), c.want) << c.what;
    }

    // Works on the PSTR left by the last case. The list names R before P, so removal cannot depend
    // on the group's own order.
    Bx_SelectionBx_GdlistVirtual list;
    selections(list, {R(), P()});
    ASSERT_EQ(Bx_Grp::removeMember("G", list), Korv::eOk);
    EXPECT_EQ(members("G"), "ST");
}

TEST_F(GroupTest, ListFormsReportTheFirstFailure) {
    const KvDbObjectId gone = korvsim::makeLine({5, 5, 0}, {6, 6, 0});
    erase(gone);
    // want is the group after the failure. Removing P, S, R takes P out, stops at the non-member S
    // and leaves QR. Replacing Q by P puts nothing in, so Q returns to index 1: PQR. Replacing Q
    // by S, R puts S in before R is refused; the place is taken, Q stays out, and PSR remains.
    // Inserting at 4 fails because 3 is the last index a group of three accepts.
    struct Case {
        const char* what;
        Ids list;
        std::function<Korv::ErrorStatus(const Bx_SelectionBx_GdlistVirtual&)> op;
        Korv::ErrorStatus status;
        const char* want;
    };
    // The group starts as (P, Q, R); what came before the failure stays, nothing after it.
    const Case cases[] = {
        {"append of a member",
         {S(), P(), T()},
         [](auto& l) { return Bx_Grp::append("G", l); },
         Korv::eAlreadyInGroup,
         "PQRS"},
        {"append of an erased entity",
         {S(), gone, T()},
         [](auto& l) { return Bx_Grp::append("G", l); },
         Korv::eWasErased,
         "PQRS"},
        {"append of an empty selection",
         {S(), KvDbObjectId(), T()},
         [](auto& l) { return Bx_Grp::append("G", l); },
         Korv::eInvalidAdsName,
         "PQRS"},
        {"prepend of a member",
         {S(), R()},
         [](auto& l) { return Bx_Grp::prepend("G", l); },
         Korv::eAlreadyInGroup,
         "SPQR"},
        {"insert past the end",
         {S()},
         [](auto& l) { return Bx_Grp::insert("G", l, 4); },
         Korv::eInvalidIndex,
         "PQR"},
        {"remove of a non-member",
         {P(), S(), R()},
         [](auto& l) { return Bx_Grp::removeMember("G", l); },
         Korv::eNotInGroup,
         "QR"},
        {"replace, nothing put in",
         {P()},
         [this](auto& l) { return Bx_Grp::replace("G", Q(), l); },
         Korv::eAlreadyInGroup,
         "PQR"},
        {"replace, one put in",
         {S(), R()},
         [this](auto& l) { return Bx_Grp::replace("G", Q(), l); },
         Korv::eAlreadyInGroup,
         "PSR"},
        {"replace of a non-member",
         {S()},
         [this](auto& l) { return Bx_Grp::replace("G", T(), l); },
         Korv::eNotInGroup,
         "PQR"},
        {"missing group",
         {S()},
         [](auto& l) { return Bx_Grp::append("NONE", l); },
         Korv::eKeyNotFound,
         "PQR"},
    };
    for (const Case& c : cases) {
        Bx_Grp::remove("G");
        makeGroup("G", {P(), Q(), R()});
        Bx_SelectionBx_GdlistVirtual list;
        // A null id arrives here as an empty selection and fails in the conversion to an id, hence
        // eInvalidAdsName and not the eNullObjectId that a null id passed directly gets.
        selections(list, c.list);
        EXPECT_EQ(c.op(list), c.status) << c.what;
        EXPECT_EQ(members("G"), c.want) << c.what;
    }
}

TEST_F(GroupTest, MembersByIdAndEntityName) {
    makeGroup("G", {P(), Q(), R()});
    const auto s = korvsim::entityName(S());
    // An entity name that converts to no object id.
    const long bad[2] = {0, 0};

    EXPECT_EQ(Bx_Grp::replace("G", Q(), S()), Korv::eOk);
    EXPECT_EQ(members("G"), "PSR");
    // A refused replacement puts the old member back.
    EXPECT_EQ(Bx_Grp::replace("G", S(), P()), Korv::eAlreadyInGroup);
    EXPECT_EQ(members("G"), "PSR");
    EXPECT_EQ(Bx_Grp::replace("G", s.data(), korvsim::entityName(Q()).data()), Korv::eOk);
    // The same bad name gives different statuses by position: as the old member it is merely not
    // found, as the new one its failed conversion is reported. Neither call may change the group.
    EXPECT_EQ(Bx_Grp::replace("G", bad, s.data()), Korv::eNotInGroup);
    EXPECT_EQ(Bx_Grp::replace("G", korvsim::entityName(Q()).data(), bad), Korv::eInvalidAdsName);
    EXPECT_EQ(members("G"), "PQR");

    // PQR becomes SPQR, and T at index 2 then gives SPTQR.
    EXPECT_EQ(Bx_Grp::prepend("G", s.data()), Korv::eOk);
    EXPECT_EQ(Bx_Grp::insert("G", T(), 2), Korv::eOk);
    EXPECT_EQ(members("G"), "SPTQR");
    unsigned long index = 99;
    EXPECT_EQ(Bx_Grp::index("G", korvsim::entityName(T()).data(), index), Korv::eOk);
    EXPECT_EQ(index, 2u);
    EXPECT_EQ(Bx_Grp::removeMember("G", s.data()), Korv::eOk);
    EXPECT_EQ(Bx_Grp::removeMember("G", S()), Korv::eNotInGroup);
    EXPECT_EQ(Bx_Grp::index("G", S(), index), Korv::eNotInGroup);
    // The failed lookup must leave index at the 2 that the successful one wrote.
    EXPECT_EQ(index, 2u);
    EXPECT_EQ(Bx_Grp::append("G", bad), Korv::eInvalidAdsName);
    EXPECT_EQ(Bx_Grp::insert("G", S(), 9), Korv::eInvalidIndex);
    // With a 64-bit unsigned long this is 2 to the power 32, which cut to 32 bits would be 0, a
    // valid index. It has to be refused before any narrowing.
    EXPECT_EQ(Bx_Grp::insert("G", S(), 0x100000000ul), Korv::eInvalidIndex);
    EXPECT_EQ(members("G"), "PTQR");

    int n = 0;
    EXPECT_EQ(Bx_Grp::nbrEntities("G", n), Korv::eOk);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(Bx_Grp::reverse("G"), Korv::eOk);
    EXPECT_EQ(members("G"), "RQTP");
    // Empties the group but keeps its entry: nbrEntities still finds G and overwrites the 4 in n
    // with 0.
    EXPECT_EQ(Bx_Grp::clear("G"), Korv::eOk);
    EXPECT_EQ(Bx_Grp::nbrEntities("G", n), Korv::eOk);
    EXPECT_EQ(n, 0);
}

TEST_F(GroupTest, PropertiesGoToTheMembers) {
    makeGroup("G", {P(), Q()});
    korvsim::makeLayer("PARTS");
    EXPECT_EQ(Bx_Grp::setColor("G", static_cast<unsigned short>(3)), Korv::eOk);
    EXPECT_EQ(Bx_Grp::setLayer("G", "PARTS"), Korv::eOk);
    EXPECT_EQ(Bx_Grp::setLinetypeScale("G", 2.0), Korv::eOk);
    EXPECT_EQ(Bx_Grp::setVisibility("G", KvDb::kInvisible), Korv::eOk);
    // The failed call must leave the members on PARTS, which the loop below checks.
    EXPECT_EQ(Bx_Grp::setLayer("G", "NO SUCH LAYER"), Korv::eKeyNotFound);
    EXPECT_EQ(Bx_Grp::setColor("NONE", KvCmColor()), Korv::eKeyNotFound);
    for (KvDbObjectId id : {P(), Q()}) {
        KvDbEntity* e = nullptr;
        ASSERT_EQ(kvdbOpenObject(e, id, KvDb::kForRead), Korv::eOk);
        EXPECT_EQ(e->colorIndex(), 3);
        EXPECT_EQ(e->layer(), "PARTS");
        EXPECT_EQ(e->linetypeScale(), 2.0);
        EXPECT_EQ(e->visibility(), KvDb::kInvisible);
        e->close();
    }
    // Drops the events recorded so far, so that the list compared holds only those of the
    // highlight, one for each member in group order.
    korvsim::clearDisplayEvents();
    EXPECT_EQ(Bx_Grp::setHighlight("G", 1), Korv::eOk);
    EXPECT_EQ(korvsim::displayEvents(),
              (std::vector<std::string>{"redraw 20 3 vport 2", "redraw 21 3 vport 2"}));
}

TEST_F(GroupTest, GroupsHoldingAnObject) {
    // P comes first in A and last in C, so it has to be found at either end of a group.
    makeGroup("A", {P(), Q()});
    makeGroup("B", {R()});
    makeGroup("C", {Q(), P()});
    Korv::ErrorStatus st = Korv::eUnknownError;
    EXPECT_EQ(texts(Bx_Grp::groups(P(), st)), (Names{"A", "C"}));
    EXPECT_EQ(st, Korv::eOk);
    EXPECT_EQ(texts(Bx_Grp::groups(korvsim::entityName(R()).data(), st)), (Names{"B"}));
    // An object in no group gives an empty list with eOk; the bad entity name below gives an empty
    // list too, and only the status differs.
    EXPECT_TRUE(Bx_Grp::groups(S(), st).isEmpty());
    EXPECT_EQ(st, Korv::eOk);
    const long bad[2] = {0, 0};
    EXPECT_TRUE(Bx_Grp::groups(bad, st).isEmpty());
    EXPECT_EQ(st, Korv::eInvalidAdsName);

    // A group that cannot be opened ends the walk with what was found before it.
    KvDbGroup* held = nullptr;
    // B does not hold P, but the walk has to open it to find out. It stops there and never reaches
    // C, which does hold P.
    ASSERT_EQ(kvdbOpenObject(held, groupId("B"), KvDb::kForWrite), Korv::eOk);
    EXPECT_EQ(texts(Bx_Grp::groups(P(), st)), (Names{"A"}));
    EXPECT_EQ(st, Korv::eWasOpenForWrite);
    // Operations on it fail and close what they opened.
    EXPECT_EQ(Bx_Grp::append("B", S()), Korv::eWasOpenForWrite);
    held->close();
}

TEST_F(GroupTest, AnEntryThatIsNotAGroup) {
    makeGroup("A", {P()});
    KvDbDictionary* dict = nullptr;
    ASSERT_EQ(kvdbCurDwg()->getGroupDictionary(dict, KvDb::kForWrite), Korv::eOk);
    // A dictionary filed among the groups has a valid entry and id, but cannot be opened as a
    // KvDbGroup.
    auto* other = new KvDbDictionary;
    KvDbObjectId id;
    ASSERT_EQ(dict->setAt("ODD", other, id), Korv::eOk);
    other->close();
    dict->close();

    EXPECT_EQ(Bx_Grp::append("ODD", Q()), Korv::eNotThatKindOfClass);
    int n = 0;
    EXPECT_EQ(Bx_Grp::nbrEntities("ODD", n), Korv::eNotThatKindOfClass);
    // Starts as eOk, so the error must come from the call. A is filed before ODD and is therefore
    // still reported.
    Korv::ErrorStatus st = Korv::eOk;
    EXPECT_EQ(texts(Bx_Grp::groups(P(), st)), (Names{"A"}));
    EXPECT_EQ(st, Korv::eNotThatKindOfClass);
}

TEST_F(GroupTest, NameOfAGroupId) {
    const KvDbObjectId parts = makeGroup("Parts", {P()});
    Korv::ErrorStatus st = Korv::eUnknownError;
    EXPECT_EQ(Bx_Grp::name(parts, st), "Parts");
    EXPECT_EQ(st, Korv::eOk);
    EXPECT_EQ(Bx_Grp::name(korvsim::entityName(parts).data(), st), "Parts");
    EXPECT_EQ(st, Korv::eOk);

    // An entity is not filed in the dictionary; a bad entity name names nothing.
    EXPECT_EQ(Bx_Grp::name(korvsim::entityName(P()).data(), st), "");
    EXPECT_EQ(st, Korv::eKeyNotFound);
    const long bad[2] = {0, 0};
    EXPECT_EQ(Bx_Grp::name(bad, st), "");
    EXPECT_EQ(st, Korv::eInvalidAdsName);

    // A name holding "%%" comes back as it stands.
    const KvDbObjectId odd = makeGroup("A%%B", {});
    // makeGroup takes its text as it stands, while the Bx_Str constructor formats: four percent
    // signs are needed there to get the two in the name.
    EXPECT_EQ(Bx_Grp::name(odd, st), Bx_Str("A%%%%B"));
}

TEST_F(GroupTest, NameReleasesTheHostText) {
    const KvDbObjectId id = makeGroup(std::string(200, 'N').c_str(), {});
    Korv::ErrorStatus st = Korv::eUnknownError;
    Bx_Grp::name(id, st); // settle the allocator
    // uordblks counts the bytes malloc has handed out and not got back. A thousand names of 200
    // bytes left behind would add 200000, ten times the 20000 allowed below.
    const size_t before = mallinfo2().uordblks;
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(Bx_Grp::name(id, st).byteLength(), 200);
    const size_t after = mallinfo2().uordblks;
    // Each text left behind would hold 200 bytes.
    EXPECT_LT(after, before + 20000);
}

} // namespace
