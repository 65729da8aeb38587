// Sample command BXTEXT: a yes/no question whose "Yes" branch asks for a label text of limited
// length.
#include "sample.h"

#include "bx_command.h"
#include "bx_logical_field.h"
#include "bx_text_field.h"
#include "kds.h"

namespace {

// Whether to engrave a label and, when so, its text (at most 12 characters, blanks allowed).
// From the command line or from the LISP arguments of (BXTEXT engrave text).
void bxText() {
    Bx_Command::kdsBegin();
    {
        Bx_Command cmd("BXTEXT", BX_BIDIR_CLI);
        Bx_Logical engrave("Engrave a label", "ENGRAVE", Bx_Logical::BX_YES_NO, 1, Bx_Str());
        engrave.setKwdLabel("Engrave _Engrave");
        Bx_String text("Label text", "TEXT", 12, "PART-1", Bx_String::BX_SPACES);
        text.setKwdLabel("Text _Text");

        cmd.setNext(engrave);
        engrave.setPositive(text);

        if (cmd.getUserInput(0) == BX_FIELD_DONE) {
            if (engrave.value() == 1)
                kds_printf("%s, %s\n", engrave.equation().data(), text.equation().data());
            else
                kds_printf("%s\n", engrave.equation().data());
        }
    }
    Bx_Command::kdsEnd();
}

const SampleCommand kBxText("BXTEXT", bxText);

} // namespace
