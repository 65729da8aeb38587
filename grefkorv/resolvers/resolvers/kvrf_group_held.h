// Whether an attribute group manager holds a resolver (a block write then leaves the resolver's
// target to the manager).
#pragma once

#include "kvdbid.h"

// 0 while the drawing keeps no attribute managers.
int kvrfResolverInGroupManager(KvDbObjectId resolver);
