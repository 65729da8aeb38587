/*
 * Defines the module's application name and its id, initially -1.
 */
#include "zel_util.h"

const char* const ZelUtil::OrvoApiName = "orvoapi";
long ZelUtil::OrvoApiId = -1;
