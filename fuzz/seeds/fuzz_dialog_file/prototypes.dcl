// definitions used by later tiles
pad : spacer { width = 2; }
bar : row { : button { key = "a"; } pad; : toggle { key = "t"; value = "1"; } }
form : dialog {
    label = "F \"q\"";
    bar;
    : boxed_column { label = "Box"; : edit_box { key = "e"; edit_width = 8; value = -1.5; } }
    : image_button { key = "img"; width = 40; height = 30; color = 3; }
    ok_cancel_help_errtile;
}
/* a comment
   over lines */
other : dialog { ok_cancel; }
