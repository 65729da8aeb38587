// Dialogs of the sample module.

/* BXDIALOG: a hole pattern. "Count <" hands the hole count to the command line. */
hole_dialog : dialog {
    label = "Hole pattern";
    : edit_box {
        key = "diameter";
        label = "Diameter";
        edit_width = 10;
    }
    : row {
        : edit_box {
            key = "count";
            label = "Holes";
            edit_width = 4;
        }
        : button {
            key = "pick_count";
            label = "Count <";
        }
    }
    : edit_box {
        key = "label";
        label = "Label";
        edit_width = 12;
    }
    ok_cancel_help_errtile;
}
