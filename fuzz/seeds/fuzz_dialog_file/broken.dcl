a : dialog {
 : button { key = "x" }
