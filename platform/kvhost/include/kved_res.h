// Resource modules: the host's own, and the current resource handle of a module's dialog
// library, where that library looks up dialog resources.
#pragma once

#include "kvwin32.h"

// The module holding the host's own dialog resources; null when the host has none.
HINSTANCE kvedGetKorvResourceInstance();

// The current resource handle of the calling module's dialog library (its module state).
HINSTANCE kvmfcGetResourceHandle();
void kvmfcSetResourceHandle(HINSTANCE module);
