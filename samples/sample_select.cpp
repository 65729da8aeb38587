// Sample command BXSELECT: the axis lines of a part picked one at a time, its marks set in a
// loop whose own prompt picks the mark circles, and the objects to keep clear of, taken in one
// selection of any size.
#include "sample.h"

#include "bx_command.h"
#include "bx_entity_type.h"
#include "bx_integer_field.h"
#include "bx_loop_field.h"
#include "bx_selection_set.h"
#include "kds.h"

#include <string>

namespace {

// The handles of the entities the field holds, or "none".
std::string handles(Bx_SelectionSet& field) {
    std::string out;
    Bx_SelectionBx_GdlistVirtualIterator it(field.value());
    while (Bx_Selection* sel = ++it) {
        long name[2] = {0, 0};
        sel->subentName(name);
        resbuf* data = kds_entget(name);
        for (const resbuf* rb = data; rb; rb = rb->rbnext) {
            if (rb->restype == 5 && rb->resval.rstring) {
                out += out.empty() ? "" : " ";
                out += rb->resval.rstring;
                break;
            }
        }
        kds_relrb(data);
    }
    return out.empty() ? "none" : out;
}

void bxSelect() {
    Bx_Command::kdsBegin();
    {
        Bx_Command cmd("BXSELECT", BX_BIDIR_CLI);
        // One to three lines, each asked by its own prompt.
        Bx_SelectionSet axis("Axis line", "Axis", 1, 3, BX_LINE, Bx_SelectionSet::BX_NO_CONSTRAINT,
                             Bx_SelectionSet::BX_NO_DUPLICATES);
        Bx_StrBx_GdlistNonvirtual axisPrompts;
        axisPrompts.append(Bx_Str("First axis line"));
        axisPrompts.append(Bx_Str("Second axis line"));
        axisPrompts.append(Bx_Str("Third axis line"));
        axis.setAutoPrompts(axisPrompts);
        // The marks: circles picked at the loop's own prompt, their size chosen by keyword.
        Bx_Loop marks("Marks", "MARKS");
        Bx_SelectionSet circles("Mark circle", "Circles", 0, 2, BX_CIRCLE,
                                Bx_SelectionSet::BX_NO_CONSTRAINT,
                                Bx_SelectionSet::BX_NO_DUPLICATES);
        Bx_Int size("Mark size", "Size", 1, 10, 3);
        // Any number of objects of any type, in one selection.
        Bx_SelectionSet clear("Objects to keep clear of", "Clear", 0, 32767, BX_NO_FILTERING,
                              Bx_SelectionSet::BX_NO_CONSTRAINT, Bx_SelectionSet::BX_NO_DUPLICATES);

        cmd.setNext(axis);
        axis.setNext(marks);
        marks.setNext(clear);
        // Members join the command once the loop is linked.
        marks.addDirect(circles, "Circles _Circles", Bx_Loop::DIRECT_REPEATS);
        marks.add(size, "Size _Size");

        if (cmd.getUserInput(0) == BX_FIELD_DONE) {
            kds_printf("Axis %s; marks %s of size %d; clear of %s\n", handles(axis).c_str(),
                       handles(circles).c_str(), size.value(), handles(clear).c_str());
        }
    }
    Bx_Command::kdsEnd();
}

const SampleCommand kBxSelect("BXSELECT", bxSelect);

} // namespace
