#include "bx_text_field.h"

#include "bx_command.h"
#include "bx_field_testkit.h"
#include "bx_integer_field.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using bxfield::FieldTest;
using bxfield::promptTexts;
using Strings = std::vector<std::string>;

// A binding to a host text variable, counting its reads and writes.
class HostText : public Bx_SystemVariable {
public:
    HostText(const char* name, int readOnly) : Bx_SystemVariable(Bx_Str(name), readOnly) {}

    int getText(Bx_Str& out) override {
        ++reads;
        resbuf rb{};
        if (kds_getvar(name().data(), &rb) != KV_NORM)
            return 0;
        if (rb.restype != KV_T_STR)
            return 0;
        out.setFromUserInput(rb.resval.rstring);
        std::free(rb.resval.rstring);
        return 1;
    }
    int setText(const Bx_Str& value) override {
        ++writes;
        resbuf rb{};
        rb.restype = KV_T_STR;
        rb.resval.rstring = value.data();
        return kds_setvar(name().data(), &rb) == KV_NORM ? 1 : 0;
    }
    int getLong(long&) override { return 0; }
    int getPoint(KvGePoint3d&) override { return 0; }
    int getReal(double&) override { return 0; }
    int getShort(short&) override { return 0; }
    int setLong(long) override { return 0; }
    int setPoint(const KvGePoint3d&) override { return 0; }
    int setReal(double) override { return 0; }
    int setShort(int) override { return 0; }
    int getMinReal(double&) override { return 0; }
    int getMinShort(short&) override { return 0; }
    int getMaxReal(double&) override { return 0; }
    int getMaxShort(short&) override { return 0; }

    int reads = 0;
    int writes = 0;
};

class StringField : public FieldTest {
protected:
    void TearDown() override {
        _setmbcp(1252);
        FieldTest::TearDown();
    }
    // The reason for a text longer than max, as the error shows it.
    static std::string tooLong(int max) {
        std::string t = cat(4, 16);
        t.replace(t.find("%d"), 2, std::to_string(max + 1));
        return cat(4, 1) + t + "\n";
    }
    static std::string error(int n) { return cat(4, 1) + cat(4, n) + "\n"; }
    static bool showsInOrder(const Strings& fragments) {
        size_t at = 0;
        for (const auto& f : fragments) {
            at = korvsim::transcript().find(f, at);
            if (at == std::string::npos)
                return false;
            at += f.size();
        }
        return true;
    }
};

// Three double-byte characters of code page 932.
const char* const kThreeWide = "\x82\xa0\x82\xa2\x82\xa4";
const char* const kFourWide = "\x82\xa0\x82\xa2\x82\xa4\x82\xa6";

// --- Construction, limits, value -------------------------------------------------------------

TEST_F(StringField, ConstructionCorrectsTheLimitAndTheDefault) {
    struct Row {
        int maxLength;
        const char* defaultText;
        int max;
        const char* value;
        size_t asserts;
    };
    const Row rows[] = {
        {5, "abcdefgh", 5, "abcde", 1},
        {5, "abcde", 5, "abcde", 0},
        {0, "abc", 1, "a", 2},
        {-3, "", 1, "", 1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.defaultText);
        asserts().clear();
        Bx_String f("Name", "NAME", r.maxLength, r.defaultText, Bx_String::BX_NO_SPACES);
        EXPECT_EQ(f.maxLength(), r.max);
        EXPECT_STREQ(f.value().data(), r.value);
        EXPECT_STREQ(f.origValue().data(), r.value);
        EXPECT_FALSE(f.valueIsSet());
        EXPECT_EQ(asserts().size(), r.asserts);
    }
    // No message of its own: the unbound constructor only fails its checks.
    EXPECT_TRUE(korvsim::transcript().empty());
}

TEST_F(StringField, RangeSettersAndReset) {
    class Counting : public Bx_String {
    public:
        Counting() : Bx_String(Bx_Str("Name"), Bx_Str("NAME"), 5, Bx_Str("abc"), BX_SPACES) {}
        void valueSetCB() override { ++set; }
        int set = 0;
    };
    Counting f;
    Bx_Str reason("keep");
    EXPECT_EQ(f.inRange("abcde", reason), 1);
    EXPECT_STREQ(reason.data(), "keep");
    EXPECT_EQ(f.inRange("abcdef", reason), 0);
    EXPECT_EQ(cat(4, 1) + reason.data() + "\n", tooLong(5));

    EXPECT_EQ(f.setValue("abcdef"), 0);
    EXPECT_EQ(f.setOrigValue("abcdef"), 0);
    EXPECT_STREQ(f.value().data(), "abc");
    EXPECT_STREQ(f.origValue().data(), "abc");
    EXPECT_EQ(f.set, 0);

    // The starting text changes both texts without marking the value set.
    EXPECT_EQ(f.setOrigValue("xy"), 1);
    EXPECT_STREQ(f.value().data(), "xy");
    EXPECT_FALSE(f.valueIsSet());
    EXPECT_EQ(f.set, 0);

    EXPECT_EQ(f.setValue("z"), 1);
    EXPECT_TRUE(f.valueIsSet());
    EXPECT_EQ(f.set, 1);
    f.setKwdLabel("Benennung,B _Name");
    EXPECT_STREQ(f.equation().data(), "Benennung = z");
    static_cast<InputField&>(f).reset();
    EXPECT_STREQ(f.value().data(), "xy");
}

TEST_F(StringField, DoubleByteCharacterCountsOnce) {
    _setmbcp(932);
    Bx_String f("Name", "NAME", 3, kFourWide, Bx_String::BX_NO_SPACES);
    // Cut to three characters, not three bytes.
    EXPECT_STREQ(f.value().data(), kThreeWide);
    EXPECT_EQ(f.inRange(kThreeWide), 1);
    EXPECT_EQ(f.inRange(kFourWide), 0);

    Bx_Command cmd("CMD", BX_NO_SERVICES);
    Bx_String g("Name", "NAME", 3, "", Bx_String::BX_NO_SPACES);
    cmd.setNext(g);
    korvsim::pushAnswers({kFourWide, kThreeWide});
    ASSERT_EQ(cmd.getUserInput(0), BX_FIELD_DONE);
    EXPECT_STREQ(g.value().data(), kThreeWide);
    EXPECT_EQ(korvsim::prompts().size(), 2u);
    EXPECT_TRUE(shows(tooLong(3)));
    _setmbcp(1252);
}

// --- The command-line prompt -----------------------------------------------------------------

enum Mode { Interactive, Lisp, LispCommand };

TEST_F(StringField, PromptFlow) {
    struct Case {
        const char* name;
        const char* defaultText;
        Bx_Bitfield services;
        Mode mode;
        const char* call;
        std::vector<const char*> answers;
        int result;
        const char* value;
        Strings shown; // in this order
        Strings prompts;
    };
    const Case cases[] = {
        {"five characters",
         "",
         BX_NO_SERVICES,
         Interactive,
         nullptr,
         {"abcde"},
         BX_FIELD_DONE,
         "abcde",
         {"Name: abcde\n"},
         {"Name: "}},
        {"six characters ask again",
         "",
         BX_NO_SERVICES,
         Interactive,
         nullptr,
         {"abcdef", "abcde"},
         BX_FIELD_DONE,
         "abcde",
         {"Name: abcdef\n", tooLong(5), "Name: abcde\n"},
         {"Name: ", "Name: "}},
        {"Enter on an empty value",
         "",
         BX_NO_SERVICES,
         Interactive,
         nullptr,
         {""},
         BX_FIELD_DONE,
         "",
         {},
         {"Name: "}},
        {"Enter takes the default",
         "abc",
         BX_NO_SERVICES,
         Interactive,
         nullptr,
         {""},
         BX_FIELD_DONE,
         "abc",
         {},
         {"Name <abc>: "}},
        {"cancel",
         "abc",
         BX_NO_SERVICES,
         Interactive,
         nullptr,
         {"^C"},
         BX_FIELD_CANCELLED,
         "abc",
         {"*Cancel*\n" + cat(4, 45) + "\n"},
         {"Name <abc>: "}},
        {"host error",
         "abc",
         BX_NO_SERVICES,
         Interactive,
         nullptr,
         {"^E"},
         BX_FIELD_CANCELLED,
         "abc",
         {error(3)},
         {"Name <abc>: "}},
        // Navigation texts are text while the command does not offer them.
        {"<< without the service",
         "",
         BX_NO_SERVICES,
         Interactive,
         nullptr,
         {"<<"},
         BX_FIELD_DONE,
         "<<",
         {},
         {"Name: "}},
        {"?? without the service",
         "",
         BX_BIDIR_CLI,
         Interactive,
         nullptr,
         {"??"},
         BX_FIELD_DONE,
         "??",
         {},
         {"Name: "}},
        {"<< at the command's first field",
         "",
         BX_BIDIR_CLI,
         Interactive,
         nullptr,
         {"<<", "abc"},
         BX_FIELD_DONE,
         "abc",
         {cat(4, 88) + "\n"},
         {"Name: ", "Name: "}},
        {">> with nothing ahead",
         "",
         BX_BIDIR_CLI,
         Interactive,
         nullptr,
         {">>", "abc"},
         BX_FIELD_DONE,
         "abc",
         {cat(4, 87) + "\n"},
         {"Name: ", "Name: "}},
        {"?? runs the advanced options",
         "",
         BX_ADV_OPTIONS,
         Interactive,
         nullptr,
         {"??", "12", "abc"},
         BX_FIELD_DONE,
         "abc",
         {},
         {"Name: ", "Spacing <10>: ", "Name: "}},
        {"from LISP",
         "",
         BX_NO_SERVICES,
         Lisp,
         R"((FTEST "abc"))",
         {},
         BX_FIELD_DONE,
         "abc",
         {},
         {}},
        {"too long from LISP",
         "",
         BX_NO_SERVICES,
         Lisp,
         R"((FTEST "abcdef"))",
         {},
         BX_FIELD_CANCELLED,
         "",
         {tooLong(5)},
         {}},
        // No argument left: the default, without a prompt.
        {"nil from LISP",
         "abc",
         BX_NO_SERVICES,
         Lisp,
         "(FTEST nil)",
         {},
         BX_FIELD_DONE,
         "abc",
         {},
         {}},
        {"too long in a LISP command expression",
         "",
         BX_NO_SERVICES,
         LispCommand,
         nullptr,
         {"abcdef"},
         BX_FIELD_CANCELLED,
         "",
         {tooLong(5)},
         {"Name: "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        korvsim::reset();
        for (const char* a : c.answers)
            korvsim::pushAnswers({a});
        int result = -1, set = -1;
        std::string value;
        auto run = [&] {
            Bx_Command::kdsBegin();
            Bx_Command cmd("CMD", c.services);
            Bx_String f("Name", "NAME", 5, c.defaultText, Bx_String::BX_NO_SPACES);
            Bx_Int spacing("Spacing", "SPACING", 0, 100, 10);
            cmd.setNext(f);
            cmd.setAdvanced(spacing);
            result = cmd.getUserInput(0);
            value = f.value().data();
            set = f.valueIsSet();
            Bx_Command::kdsEnd();
        };
        if (c.mode == Lisp) {
            bxfield::asLisp(c.call, run);
        } else {
            Bx_Command::setRxLispInput(c.mode == LispCommand ? 1 : 0);
            run();
            Bx_Command::setRxLispInput(0);
        }
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(set, c.result == BX_FIELD_DONE ? 1 : 0);
        EXPECT_TRUE(showsInOrder(c.shown)) << korvsim::transcript();
        // A text too long is never followed by the range failure of the number fields.
        EXPECT_FALSE(shows(cat(4, 22))) << korvsim::transcript();
        EXPECT_EQ(promptTexts(), c.prompts);
        EXPECT_EQ(korvsim::pendingAnswers(), 0u);
    }
}

TEST_F(StringField, CancelIsShownEvenWithMessagesOff) {
    Bx_String f("Name", "NAME", 5, "", Bx_String::BX_NO_SPACES);
    Bx_Msg::turnOffMessageOutput();
    korvsim::pushAnswers({"^C"});
    EXPECT_EQ(f.getUserInput(0), BX_FIELD_CANCELLED);
    korvsim::pushAnswers({"^E"});
    EXPECT_EQ(f.getUserInput(0), BX_FIELD_CANCELLED);
    Bx_Msg::turnOnMessageOutput();
    EXPECT_TRUE(shows(cat(4, 45) + "\n"));
    EXPECT_FALSE(shows(cat(4, 3)));
}

TEST_F(StringField, SpaceRule) {
    const std::string blankRefused = cat(5, 22);
    struct Case {
        int flag;
        const char* call; // a LISP call, or null for the typed answer "a b"
        int result;
        const char* value;
    };
    const Case cases[] = {
        {Bx_String::BX_SPACES, nullptr, BX_FIELD_DONE, "a b"},
        // The host ends the text at the blank.
        {Bx_String::BX_NO_SPACES, nullptr, BX_FIELD_DONE, "a"},
        {7, nullptr, BX_FIELD_DONE, "a"},
        {Bx_String::BX_SPACES, R"((FTEST "a b"))", BX_FIELD_DONE, "a b"},
        {Bx_String::BX_NO_SPACES, R"((FTEST "a b"))", BX_FIELD_CANCELLED, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.flag) + (c.call ? c.call : ""));
        korvsim::reset();
        int result = -1;
        std::string value;
        auto run = [&] {
            Bx_Command::kdsBegin();
            Bx_Command cmd("CMD", BX_NO_SERVICES);
            Bx_String f("Name", "NAME", 10, "", static_cast<Bx_String::SpaceFlag>(c.flag));
            cmd.setNext(f);
            result = cmd.getUserInput(0);
            value = f.value().data();
            Bx_Command::kdsEnd();
        };
        if (c.call) {
            bxfield::asLisp(c.call, run);
        } else {
            korvsim::pushAnswers({"a b"});
            run();
        }
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(value, c.value);
        if (c.result == BX_FIELD_CANCELLED) {
            EXPECT_TRUE(showsInOrder({blankRefused, error(3)})) << korvsim::transcript();
        }
    }
}

// --- Binding ---------------------------------------------------------------------------------

TEST_F(StringField, BoundToASystemVariable) {
    korvsim::defineSysVar("BXNAME", KV_T_STR, false);
    korvsim::setSysVarStr("BXNAME", "hello");
    HostText var("BXNAME", 0);
    Bx_Command cmd("CMD", BX_NO_SERVICES);
    Bx_String f("Name", "NAME", 10, var, Bx_String::BX_NO_SPACES);
    cmd.setNext(f);
    EXPECT_STREQ(f.origValue().data(), "hello");
    // Read on every call until a value is set.
    korvsim::setSysVarStr("BXNAME", "there");
    EXPECT_STREQ(f.value().data(), "there");

    korvsim::pushAnswers({"world"});
    ASSERT_EQ(cmd.getUserInput(0), BX_FIELD_DONE);
    EXPECT_EQ(promptTexts(), Strings{"Name <there>: "});
    EXPECT_EQ(korvsim::sysVarStr("BXNAME"), "world");
    const int reads = var.reads;
    korvsim::setSysVarStr("BXNAME", "other");
    EXPECT_STREQ(f.value().data(), "world");
    EXPECT_EQ(var.reads, reads);
    // reset goes back to the text read at construction.
    static_cast<InputField&>(f).reset();
    EXPECT_STREQ(f.value().data(), "hello");

    // An empty text is written too.
    f.setValue("");
    const int writes = var.writes;
    f.setSystemVariable();
    EXPECT_EQ(var.writes, writes + 1);
    EXPECT_EQ(korvsim::sysVarStr("BXNAME"), "");

    // A read-only binding is read, never written back.
    korvsim::setSysVarStr("BXNAME", "kept");
    HostText readOnly("BXNAME", 1);
    Bx_Command cmd2("CMD2", BX_NO_SERVICES);
    Bx_String g("Name", "NAME", 10, readOnly, Bx_String::BX_NO_SPACES);
    cmd2.setNext(g);
    korvsim::pushAnswers({"new"});
    ASSERT_EQ(cmd2.getUserInput(0), BX_FIELD_DONE);
    EXPECT_EQ(readOnly.writes, 0);
    EXPECT_EQ(korvsim::sysVarStr("BXNAME"), "kept");
}

TEST_F(StringField, BoundWithNoMaximumIsCorrectedToOne) {
    korvsim::defineSysVar("BXNAME", KV_T_STR, false);
    korvsim::setSysVarStr("BXNAME", "hello");
    HostText var("BXNAME", 0);
    Bx_Command cmd("CMD", BX_NO_SERVICES);
    Bx_String f("Name", "NAME", 0, var, Bx_String::BX_NO_SPACES);
    cmd.setNext(f);
    EXPECT_EQ(korvsim::transcript(), cat(4, 2) + cat(4, 10) + "\n");
    EXPECT_EQ(f.maxLength(), 1);
    // The variable's text is not cut; as the default it is refused.
    EXPECT_STREQ(f.value().data(), "hello");
    korvsim::pushAnswers({"", "x"});
    ASSERT_EQ(cmd.getUserInput(0), BX_FIELD_DONE);
    EXPECT_TRUE(showsInOrder({"Name <hello>: \n", tooLong(1), "Name <hello>: x\n"}))
        << korvsim::transcript();
    EXPECT_EQ(korvsim::sysVarStr("BXNAME"), "x");
    EXPECT_FALSE(asserts().empty());
}

} // namespace
