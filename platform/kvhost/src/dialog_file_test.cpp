/*
 * Feeds dialog texts to korvsim::readDialogFile and checks the result, the full error message with
 * its line, and the number of dialogs. Two helpers generate texts that press on the limits: one
 * nests tiles deeply, the other makes a short text expand to a great many tiles. The remaining
 * inputs are written out in a table.
 */
#include "korvsim_dialog.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// n tiles nested in each other inside one dialog.
std::string nested(int n) {
    std::string s = "deep : dialog {\n";
    for (int i = 0; i < n; ++i)
        s += ": row {\n";
    s += ": button { key = \"b\"; }\n";
    for (int i = 0; i < n; ++i)
        s += "}\n";
    return s + "}\n";
}

// Each tile made of the one before, twice: n definitions give 2^n tiles.
std::string doubling(int n) {
    std::string s = "t0 : button {}\n";
    for (int i = 1; i < n; ++i)
        s += "t" + std::to_string(i) + " : row { t" + std::to_string(i - 1) + "; t" +
             std::to_string(i - 1) + "; }\n";
    return s + "big : dialog { t" + std::to_string(n - 1) + "; }\n";
}

TEST(DialogFileReader, RefusesWithTheFileAndLine) {
    struct Row {
        const char* name;
        std::string text;
        std::string why; // empty: it reads
    };
    // The NUL row gives its length, 16, because a string made from the bare literal would stop at
    // the NUL.
    const Row rows[] = {
        {"a dialog", "a : dialog { label = \"A\"; ok_cancel; }", ""},
        {"comments and escapes", "// x\n/* y\n z */ a : dialog { label = \"q\\\"\"; }", ""},
        {"a missing semicolon", "a : dialog {\n : button { key = \"x\" }\n}",
         "t.dcl, line 2: \";\" expected after the value of key"},
        {"an unknown type", "a : dialog {\n\n : fancy { }\n}",
         "t.dcl, line 3: unknown tile type fancy"},
        {"a text over a line end", "a : dialog { label = \"x\n\"; }",
         "t.dcl, line 1: a text is not closed on its line"},
        {"a comment not closed", "a : dialog { }\n/* x", "t.dcl, line 2: a comment is not closed"},
        {"the file ends in a tile", "a : dialog {\n : row {\n",
         "t.dcl, line 3: the file ends inside a tile"},
        {"a stray character", "a : dialog { @ }", "t.dcl, line 1: unexpected character '@'"},
        {"a NUL byte", std::string("a : dialog {\n\0 }", 16),
         "t.dcl, line 2: unexpected character 0x00"},
        {"no name first", "{ }", "t.dcl, line 1: a definition must start with a name"},
        {"a value missing", "a : dialog { label = ; }",
         "t.dcl, line 1: a value expected for label"},
        {"a lone sign", "a : dialog { width = -; }", "t.dcl, line 1: a number expected"},
        {"64 levels", nested(62), ""},
        {"30000 levels", nested(30000), "t.dcl, line 65: tiles nested deeper than 64"},
        {"doubling to 2048 tiles", doubling(11), ""},
        {"633 bytes doubling 27 times", doubling(27) + "\n",
         "t.dcl, line 13: a dialog or tile of more than 4096 tiles"},
    };
    // Ties the row's label to the generated text; the 1 is the line end added there.
    ASSERT_EQ(doubling(27).size() + 1, 633u);
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        std::string why;
        // One field gives both expectations: with an empty why the read must succeed and leave the
        // message empty.
        EXPECT_EQ(korvsim::readDialogFile(r.text, "t.dcl", &why), r.why.empty());
        EXPECT_EQ(why, r.why);
    }
}

TEST(DialogFileReader, RefusesAFileThatExpandsTooFar) {
    // Definitions under the limit each, used often enough to pass the file's budget.
    std::string text = doubling(12);
    for (int i = 0; i < 20; ++i)
        text += "d" + std::to_string(i) + " : dialog { t11; }\n";
    std::string why;
    EXPECT_FALSE(korvsim::readDialogFile(text, "t.dcl", &why));
    EXPECT_NE(why.find("the file expands to more than 65536 tiles"), std::string::npos) << why;
}

TEST(DialogFileReader, CountsTheDialogs) {
    size_t dialogs = 0;
    std::string why;
    EXPECT_TRUE(korvsim::readDialogFile("a : dialog {}\nb : dialog {}\nc : row {}", "t.dcl", &why,
                                        &dialogs))
        << why;
    // c is a row, so it is read but not counted.
    EXPECT_EQ(dialogs, 2u);
}

} // namespace
