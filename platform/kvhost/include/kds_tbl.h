// The drawing's symbol tables as the host's table search shows them.
#pragma once

struct resbuf;

// The data list of the record named sym in the table tblname ("LAYER", "BLOCK" or "LTYPE"; both
// names compared ignoring case), as kds_entget gives it but without the record's own name, handle
// and owner (groups -1, 5 and 330): for a layer (0 "LAYER") (2 name) (70 flags) (62 colour,
// negative while the layer is off). A new chain the caller frees with kds_relrb; null for an
// unknown table, a null name or a record that is not there (erased records are not found).
// setnext is taken as the host takes it; this host has no table stepping for it to set.
resbuf* kds_tblsearch(const char* tblname, const char* sym, int setnext);
