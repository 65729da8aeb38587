// Dialogs the host's utilities share (stand-in layouts: only names and keys matter).

/* The question for an existing output file: append to it, overwrite it or cancel. */
append_overwrite_box : dialog {
    label = "File Exists";
    : text {
        key = "message";
        label = "The file already exists.";
    }
    : row {
        : button {
            key = "append";
            label = "Append";
            is_default = true;
        }
        : button {
            key = "overwrite";
            label = "Overwrite";
        }
        cancel_button;
    }
}

// A yes-or-no question.
yes_no_box : dialog {
    label = "Question";
    : text {
        key = "question";
        label = "";
    }
    : row {
        : button {
            key = "yes";
            label = "Yes";
            is_default = true;
        }
        : button {
            key = "no";
            label = "No";
            is_cancel = true;
        }
    }
}
