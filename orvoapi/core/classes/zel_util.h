// Static operations shared by the API functions, and the module's own application.
#pragma once

class KvRxClass;

struct ZelUtil {
    // The module's own application name, "orvoapi", and its id: -1 until the application
    // manager is initialised, then always 0.
    static const char* const OrvoApiName;
    static long OrvoApiId;

    // The runtime class of a key type's class: null for a type outside 0 to 30 or before the
    // classes are registered.
    static KvRxClass* keyClass(int type);
    // The key type of a key class, -1 for null or any other class.
    static int keyType(const KvRxClass* cls);
};
