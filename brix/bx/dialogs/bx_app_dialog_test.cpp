/*
 * Checks the operations a field dialog offers by control id: validating, setting and reading
 * values, bounds, labels and number texts. One table drives it all: each row is a lambda that
 * works on a new Rig and returns what it saw as a string, which is compared with the expected one.
 * A control id goes through Fields::fieldLabel to a label, and the label leads to a field of
 * Command. Rows also state whether the operation must fail a consistency check, so a silent
 * fallback and a reported one are told apart.
 */
#include "bx_app_dialog.h"

#include "bx_angle_field.h"
#include "bx_app_window.h"
#include "bx_command.h"
#include "bx_field_testkit.h"
#include "bx_file_field.h"
#include "bx_integer_field.h"
#include "bx_keyword_list.h"
#include "bx_logical_field.h"
#include "bx_real_field.h"
#include "bx_text_field.h"

#include "kvmfcsim.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// A real field whose verifyCB answers as a case asks, counting its calls.
class CheckedReal : public Bx_Real {
public:
    // Range 1 to 50 with default 10; the rows below pick their numbers against these bounds, so a
    // change here changes their expected strings.
    CheckedReal()
        : Bx_Real(Bx_Str("Diameter"), Bx_Str("DIAMETER"), 1.0, 50.0, 10.0, BX_ZERO_REFUSED) {}
    // The count goes up before anything else, so a row can prove that a text was refused or taken
    // without this call. The base class still runs, and its result is combined with answer: a case
    // can turn an acceptance into a refusal, not the reverse.
    int verifyCB(const Bx_Str& text, double& value, int& accept) override {
        ++calls;
        // Negative means the case leaves accept as the caller passed it; 0 or more overwrites it.
        if (setAccept >= 0)
            accept = setAccept;
        return Bx_Real::verifyCB(text, value, accept) && answer;
    }
    int calls = 0;
    int answer = 1;
    int setAccept = -1;
};

// A command with a field of each kind, the controls standing for them by id.
struct Command {
    // The fields are chained from cmd in the order the constructor links them, ending with shape.
    // round and square are not in that chain: they belong to shape as its keywords.
    Bx_Command cmd{Bx_Str("IDDLG"), BX_NO_SERVICES};
    CheckedReal diameter;
    Bx_Int count{Bx_Str("Count"), Bx_Str("COUNT"), 1, 12, 4};
    Bx_String label{Bx_Str("Label"), Bx_Str("LABEL"), 12, Bx_Str("HOLES"), Bx_String::BX_SPACES};
    Bx_Angle angle{Bx_Str("Angle"), Bx_Str("ANGLE"), 0.0, 3.0, M_PI / 4, Bx_Real::BX_ZERO_ALLOWED};
    Bx_Logical drill{Bx_Str("Drill"), Bx_Str("DRILL"), Bx_Logical::BX_YES_NO, 1, Bx_Str("")};
    Bx_File file{Bx_Str("File"), Bx_Str("FILE"), Bx_File::BX_NEW_FILE, Bx_Str(""), Bx_Str("txt")};
    Bx_ListEx shape{Bx_Str("Shape"), Bx_Str("SHAPE")};
    Bx_Int round{Bx_Str("Round"), Bx_Str("ROUND"), 0, 10, 1};
    Bx_Int square{Bx_Str("Square"), Bx_Str("SQUARE"), 0, 10, 1};
    Command() {
        cmd.setNext(diameter);
        diameter.setNext(count);
        count.setNext(label);
        label.setNext(angle);
        angle.setNext(drill);
        drill.setNext(file);
        file.setNext(shape);
        shape.add(round, Bx_Str("Round _Round"));
        shape.add(square, Bx_Str("Square _Square"));
        // ROUND is the keyword, not the label "Round _Round"; the list row relies on it for the
        // starting selection 0.
        shape.setValue(Bx_Str("ROUND"));
    }
};

// Ids stand in for the controls of a window; no window is made. NONE is mapped to a label that no
// field of Command carries, which gives the rows a control without a field.
enum Id {
    DIAMETER = 1001,
    COUNT = 1002,
    LABEL = 1003,
    ANGLE = 1004,
    DRILL = 1005,
    FILE_ID = 1006,
    SHAPE = 1007,
    NONE = 1999
};

class Fields : public Bx_AppDialog {
public:
    Fields() : Bx_AppDialog(Bx_Str("frl2.hlp"), Bx_Str("Holes")) {}
    // Answers through the reference. An id outside the table gives an empty label, whereas NONE
    // gives "NOTHING", a label that is present but matches no field.
    void fieldLabel(int controlId, Bx_Str& label) override {
        static const std::map<int, const char*> labels = {
            {DIAMETER, "DIAMETER"}, {COUNT, "COUNT"},  {LABEL, "LABEL"}, {ANGLE, "ANGLE"},
            {DRILL, "DRILL"},       {FILE_ID, "FILE"}, {SHAPE, "SHAPE"}, {NONE, "NOTHING"}};
        auto it = labels.find(controlId);
        label = it == labels.end() ? "" : it->second;
    }
};

std::string text(const Bx_Str& s) {
    return s.data();
}

// The command and its dialog.
struct Rig {
    // The command is declared before the dialog, so it is built first and destroyed last; the
    // dialog holds pointers into it.
    Command c;
    Fields dlg;
    // The list ends with nullptr and names just the first three fields. The rows for the angle,
    // drill, file and shape controls expect those to be found as well, though they are linked
    // solely through the command's chain.
    Rig() { dlg.setFields(&c.cmd, &c.diameter, &c.count, &c.label, nullptr); }
};

// Resets the simulated window library on both sides of a test, inside the base fixture's own
// set-up and tear-down, so no window state passes from one test to the next.
class IdDialog : public bxfield::FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        kvmfcsim::reset();
    }
    void TearDown() override {
        kvmfcsim::reset();
        FieldTest::TearDown();
    }
};

// The control-id operations over one command, a row per case: what the row does and shows,
// and whether it fails a consistency check.
TEST_F(IdDialog, ControlIdOperations) {
    struct Case {
        const char* what;
        std::function<std::string(Rig&)> run;
        std::string expected;
        // True when the row must leave at least one failed check behind, false when it must leave
        // none.
        bool asserts;
    };
    // The catalogue text expected as the reason when a text does not convert and when verifyCB
    // refuses; a range refusal is tested just for having some reason.
    auto invalid = cat(4, 3);
    const Case cases[] = {
        {"a real text is converted, checked and ranged",
         [](Rig& t) {
             Bx_Str why;
             // 12.5 lies within 1 to 50, and the second number shows that verifyCB ran exactly
             // once.
             int r = t.dlg.validate(DIAMETER, Bx_Str("12.5"), why);
             return std::to_string(r) + " " + std::to_string(t.c.diameter.calls);
         },
         "1 1", false},
        {"out of range: the field's reason",
         [](Rig& t) {
             Bx_Str why;
             int r = t.dlg.validate(DIAMETER, Bx_Str("80"), why);
             return std::to_string(r) + (why.isNull() ? " no reason" : " reason");
         },
         "0 reason", false},
        {"a real text that does not convert: refused before verifyCB",
         [](Rig& t) {
             Bx_Str why;
             // The trailing 0 in the expected string is the call count: conversion fails first, so
             // verifyCB never sees the text.
             int r = t.dlg.validate(DIAMETER, Bx_Str("abc"), why);
             return std::to_string(r) + " " + text(why) + " " + std::to_string(t.c.diameter.calls);
         },
         "0 " + invalid + " 0", false},
        {"a field taking arbitrary input takes such a text",
         [](Rig& t) {
             t.c.diameter.setArbitraryInput(1);
             Bx_Str why;
             // Same text as the row before, now accepted, and again without a verifyCB call, since
             // there is no number to hand it.
             int r = t.dlg.validate(DIAMETER, Bx_Str("abc"), why);
             return std::to_string(r) + " " + std::to_string(t.c.diameter.calls);
         },
         "1 0", false},
        {"verifyCB returning 0 refuses",
         [](Rig& t) {
             t.c.diameter.answer = 0;
             Bx_Str why;
             int r = t.dlg.validate(DIAMETER, Bx_Str("12"), why);
             return std::to_string(r) + " " + text(why);
         },
         "0 " + invalid, false},
        {"verifyCB clearing accept refuses, even inside the range",
         [](Rig& t) {
             // 12 is in range and answer stays 1, so the cleared accept flag alone causes the
             // refusal.
             t.c.diameter.setAccept = 0;
             Bx_Str why;
             int r = t.dlg.validate(DIAMETER, Bx_Str("12"), why);
             return std::to_string(r) + " " + text(why);
         },
         "0 " + invalid, false},
        {"an integer text that does not convert",
         [](Rig& t) {
             Bx_Str why;
             int r = t.dlg.validate(COUNT, Bx_Str("4.5"), why);
             return std::to_string(r) + " " + text(why);
         },
         "0 " + invalid, false},
        {"an integer in range; a text field by its length",
         [](Rig& t) {
             Bx_Str why;
             // The label holds 12 characters: "twelve chars" has exactly 12 and passes, "thirteen
             // char" has 13 and is refused. With 7 inside 1 to 12 that makes "110".
             return std::to_string(t.dlg.validate(COUNT, Bx_Str("7"), why)) +
                    std::to_string(t.dlg.validate(LABEL, Bx_Str("twelve chars"), why)) +
                    std::to_string(t.dlg.validate(LABEL, Bx_Str("thirteen char"), why));
         },
         "110", false},
        {"numbers: a real field by double and int, an integer field by int",
         [](Rig& t) {
             Bx_Str why;
             // 60.0 is above 50, 3 is inside 1 to 50, and 13 is one above the integer field's 12,
             // hence "010".
             return std::to_string(t.dlg.validate(DIAMETER, 60.0, why)) +
                    std::to_string(t.dlg.validate(DIAMETER, 3, why)) +
                    std::to_string(t.dlg.validate(COUNT, 13, why));
         },
         "010", false},
        {"a real field holding arbitrary text shows that text",
         [](Rig& t) {
             t.c.diameter.setArbitraryInput(1);
             // The text has to be stored as arbitrary input, and the flag is read back beside it,
             // because the shown text alone would not prove which kind of value the field holds.
             t.dlg.setValue(DIAMETER, Bx_Str("as drawn"));
             Bx_Str shown;
             t.dlg.getDefaultValue(DIAMETER, shown);
             return text(shown) + " " + std::to_string(t.c.diameter.haveArbitraryInput());
         },
         "as drawn 1", false},
        {"a number clears the arbitrary text again",
         [](Rig& t) {
             t.c.diameter.setArbitraryInput(1);
             t.dlg.setValue(DIAMETER, Bx_Str("as drawn"));
             // The order matters: the arbitrary text must be in place first for the number to have
             // something to clear. Arbitrary input stays allowed, so a text that converts is taken
             // as a number all the same.
             t.dlg.setValue(DIAMETER, Bx_Str("20"));
             Bx_Str shown;
             t.dlg.getDefaultValue(DIAMETER, shown);
             return text(shown) + " " + std::to_string(t.c.diameter.haveArbitraryInput());
         },
         "20.0000 0", false},
        {"no number, no arbitrary input: nothing changes",
         [](Rig& t) {
             // Without setArbitraryInput the text has nowhere to go: the default 10 stays, and the
             // call reports a failed check.
             t.dlg.setValue(DIAMETER, Bx_Str("abc"));
             return std::to_string(t.c.diameter.value());
         },
         "10.000000", true},
        {"the minimum beyond the open limit is the limit",
         [](Rig& t) {
             // -1000000000 is pulled up to -99999999 rather than refused, and no check fails.
             t.dlg.setMinValue(DIAMETER, -1e9);
             double v = 0;
             t.dlg.getMinValue(DIAMETER, v);
             return std::to_string(v);
         },
         "-99999999.000000", false},
        {"an integer maximum past 16 bits",
         [](Rig& t) {
             // 40000 does not wrap to a negative number; it is held at 32767, the largest 16-bit
             // value.
             t.dlg.setMaxValue(COUNT, 40000);
             return std::to_string(t.c.count.maxVal());
         },
         "32767", false},
        {"an integer bound from text",
         [](Rig& t) {
             t.dlg.setMinValue(COUNT, Bx_Str("2"));
             // The leading plus sign is accepted as part of an integer.
             t.dlg.setMaxValue(COUNT, Bx_Str("+9"));
             return std::to_string(t.c.count.minVal()) + " " + std::to_string(t.c.count.maxVal());
         },
         "2 9", false},
        {"an integer bound from a text that does not convert sets nothing",
         [](Rig& t) {
             t.dlg.setMinValue(COUNT, Bx_Str("abc"));
             return std::to_string(t.c.count.minVal());
         },
         "1", true},
        {"a real bound from a text that does not convert sets nothing",
         [](Rig& t) {
             t.dlg.setMaxValue(DIAMETER, Bx_Str("wide"));
             return std::to_string(t.c.diameter.maxVal());
         },
         "50.000000", true},
        {"a real minimum as an int is truncated toward zero",
         [](Rig& t) {
             // -2.7 tells truncation from the alternatives: rounding down or to the nearest would
             // both give -3, truncation gives -2.
             t.c.diameter.setMinVal(-2.7);
             int v = 0;
             t.dlg.getMinValue(DIAMETER, v);
             Bx_Str s;
             t.dlg.getMaxValue(COUNT, s);
             return std::to_string(v) + " " + text(s);
         },
         "-2 12", false},
        {"defaults by kind",
         [](Rig& t) {
             Bx_Str a, b, d;
             int n = 0;
             double x = 0;
             t.dlg.getDefaultValue(COUNT, a);
             t.dlg.getDefaultValue(LABEL, b);
             t.dlg.getDefaultValue(DRILL, d);
             // The types are crossed on purpose: a real field read into an int gives 10, an
             // integer field read into a double gives 4.000000.
             t.dlg.getDefaultValue(DIAMETER, n);
             t.dlg.getDefaultValue(COUNT, x);
             return text(a) + " " + text(b) + " " + text(d) + " " + std::to_string(n) + " " +
                    std::to_string(x);
         },
         "4 HOLES 1 10 4.000000", false},
        {"an angle in the drawing's units",
         [](Rig& t) {
             char buffer[Bx_Util::kNumberTextSize];
             // Runs before the row that changes the angle settings, and so sees plain degrees: a
             // quarter turn reads "90". Going back, 90 is 1.5708 radians, times 1000 and rounded
             // 1571.
             t.dlg.convertDoubleToString(ANGLE, M_PI / 2, buffer);
             double back = 0;
             t.dlg.convertStringToDouble(ANGLE, Bx_Str("90"), &back);
             return std::string(buffer) + " " + std::to_string(std::lround(back * 1000));
         },
         "90 1571", false},
        {"an angle field's default text in the drawing's angle units",
         [](Rig& t) {
             // Worked through: 0.7917 radians is 45.361069 degrees; 0.361069 of a degree is
             // 21.66412 minutes, and 0.66412 of a minute is 39.8471 seconds. No row puts these two
             // settings back, so an angle row added further down would start from them.
             korvsim::setSysVarInt("AUNITS", 1);
             korvsim::setSysVarInt("AUPREC", 8);
             t.c.angle.setValue(0.7917);
             Bx_Str shown;
             t.dlg.getDefaultValue(ANGLE, shown);
             return text(shown);
         },
         "45d21'39.8471\"", false},
        {"a keyword list: its labels, a choice by keyword, the default shown",
         [](Rig& t) {
             Bx_StrBx_GdlistNonvirtual labels;
             // -2 is no list position, so the 0 in the expected string must have been written by
             // getKwdLabels.
             int selected = -2;
             t.dlg.getKwdLabels(SHAPE, labels, selected);
             std::string before;
             Bx_StrBx_GdlistNonvirtualIterator it(labels);
             // The iterator gives a null pointer after the last label, which ends the loop.
             while (Bx_Str* l = it())
                 before += text(*l) + "|";
             before += std::to_string(selected);
             // Chosen by its full label, yet the field's value becomes the keyword SQUARE, while
             // the default shown is the label again.
             t.dlg.setValue(SHAPE, Bx_Str("Square _Square"));
             Bx_Str shown;
             t.dlg.getDefaultValue(SHAPE, shown);
             return before + " " + text(t.c.shape.value()) + " " + text(shown);
         },
         "Round _Round|Square _Square|0 SQUARE Square _Square", false},
        {"a yes/no field by number text",
         [](Rig& t) {
             // The field starts at 1, so the 0 read back proves that the text was taken.
             t.dlg.setValue(DRILL, Bx_Str("0"));
             Bx_Str kwd;
             t.dlg.getKwdLabel(DRILL, kwd);
             return std::to_string(t.c.drill.value()) + " " + text(kwd);
         },
         "0 DRILL", false},
        {"a file name",
         [](Rig& t) {
             t.dlg.setValue(FILE_ID, Bx_Str("holes.txt"));
             Bx_Str shown;
             t.dlg.getDefaultValue(FILE_ID, shown);
             return text(shown);
         },
         "holes.txt", false},
        {"a control without a field gives the fallback",
         [](Rig& t) {
             // Both outputs start with something else, "preset" and 5, to show that a failed
             // lookup overwrites them with an empty text and 0 instead of leaving them alone.
             Bx_Str why, shown = "preset";
             int n = 5;
             t.dlg.getDefaultValue(NONE, shown);
             t.dlg.getDefaultValue(NONE, n);
             return std::to_string(t.dlg.validate(NONE, Bx_Str("1"), why)) + " [" + text(shown) +
                    "] " + std::to_string(n);
         },
         "0 [] 0", true},
        {"a kind the operation does not handle",
         [](Rig& t) {
             Bx_Str why;
             // The control has a field here, but a yes/no field is no kind that validating a text
             // handles: the answer is 0 with a failed check.
             return std::to_string(t.dlg.validate(DRILL, Bx_Str("1"), why));
         },
         "0", true},
    };
    for (const auto& k : cases) {
        Rig rig;
        // Cleared after the Rig is built, so that just the checks failed by the row itself are
        // counted.
        asserts().clear();
        // EXPECT lets the remaining rows run after a mismatch, and the row's name in the message
        // tells which one failed.
        EXPECT_EQ(k.run(rig), k.expected) << k.what;
        EXPECT_EQ(!asserts().empty(), k.asserts) << k.what;
    }
}

} // namespace
