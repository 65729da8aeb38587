// Sample command BXLIST: a hole pattern chosen by keyword, with the hole count as the list's
// direct child, then the log file the pattern is noted in, appended to or overwritten when it
// exists.
#include "sample.h"

#include "bx_command.h"
#include "bx_file_field.h"
#include "bx_integer_field.h"
#include "bx_keyword_list.h"
#include "bx_member.h"
#include "kds.h"

namespace {

// From the command line or from the LISP arguments of (BXLIST pattern... log [question]).
void bxList() {
    Bx_Command::kdsBegin();
    {
        Bx_Command cmd("BXLIST", BX_BIDIR_CLI);
        Bx_ListEx pattern("Hole pattern", "PATTERN");
        pattern.setKwdLabel("Pattern _Pattern");
        // A row of holes: a number typed at the pattern's prompt is its count.
        Bx_Int count("Number of holes in the row", "Row", 1, 50, 6);
        // Holes on a circle: chosen by keyword, then asked.
        Bx_Int circle("Number of holes on the circle", "Circle", 3, 36, 8);
        Bx_Member point("Point");
        // Any extension; an existing log is appended to or overwritten.
        Bx_File log("Log file", "Log", Bx_File::BX_APPEND_OR_OVERWRITE, "", "");

        cmd.setNext(pattern);
        pattern.setNext(log);
        // Children join the command once the list is linked.
        pattern.addDirect(count, "Row _Row");
        pattern.add(circle, "Circle _Circle");
        pattern.add(point, "Point _Point");

        if (cmd.getUserInput(0) == BX_FIELD_DONE) {
            const Bx_Str chosen = pattern.value();
            Bx_Str holes = chosen == "Row"      ? count.equation()
                           : chosen == "Circle" ? circle.equation()
                                                : Bx_Str("one hole");
            kds_printf("%s, %s, %s (%s)\n", pattern.equation().data(), holes.data(),
                       log.equation().data(),
                       log.appendFlag() == Bx_File::BX_APPEND ? "append" : "overwrite");
        }
    }
    Bx_Command::kdsEnd();
}

const SampleCommand kBxList("BXLIST", bxList);

} // namespace
