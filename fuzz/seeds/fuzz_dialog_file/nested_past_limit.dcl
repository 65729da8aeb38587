deep : dialog {
: row {
: row {
: row {
: row {
: row {
: row {
: row {
: row {
: row {
: row {
: row {
: row {
: row {
: row {
: row {
: row {
: row {
: row {
: row {
: row {
: row {
: row {
: row {
: row {
: row {
: row {
: row {
: row {
: row {
: row {
: row {
: row {
: row {
: row {
: row {
: row {
: row {
: row {
: row {
: row {
: row {
: row {
: row {
: row {
: row {
: row {
: row {
: row {
: row {
: row {
: row {
: row {
: row {
: row {
: row {
: row {
: row {
: row {
: row {
: row {
: row {
: row {
: row {
: row {
: row {
: row {
: row {
: row {
: row {
: row {
}
}
}
}
}
}
}
}
}
}
}
}
}
}
}
}
}
}
}
}
}
}
}
}
}
}
}
}
}
}
}
}
}
}
}
}
}
}
}
}
}
}
}
}
}
}
}
}
}
}
}
}
}
}
}
}
}
}
}
}
}
}
}
}
}
}
}
}
}
}
}
