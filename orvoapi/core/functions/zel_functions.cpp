#include "zel_functable.h"

ZEL_FUNCTIONS(ZEL_FN_DEFINE)

namespace {
// Deleting a key releases its implementation object through the routed zelDeleteKey.
const ZelKeyReleaseFcn gKeyRelease = zelSetKeyRelease(&zelDeleteKey);
} // namespace
