// Whether an attribute group manager holds a resolver (a block write then leaves the resolver's
// target to the manager). The attribute managers lie above the resolvers and install the answer.
#pragma once

#include "kvdbid.h"

using KvRfGroupHeldFcn = int (*)(KvDbObjectId resolver);

// The answer of the installed function; 0 while none is installed.
int kvrfResolverInGroupManager(KvDbObjectId resolver);
// Installs the function that answers (null: none).
void kvrfSetGroupHeldAnswer(KvRfGroupHeldFcn fcn);
