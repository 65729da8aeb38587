// Dialog-library stand-in: everything the dialogs use.
#pragma once

#include "kvmfc_coll.h"
#include "kvmfc_core.h"
#include "kvmfc_gdi.h"
#include "kvmfc_wnd.h"
