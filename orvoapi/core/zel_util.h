// Static operations shared by the API functions, and the module's own application.
#pragma once

struct ZelUtil {
    // The module's own application name, "orvoapi", and its id: -1 until the application
    // manager is initialised, then always 0.
    static const char* const OrvoApiName;
    static long OrvoApiId;
};
