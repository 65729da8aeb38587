// Database helpers of the engine.
#pragma once

struct KvMeDbUtil {
    // Sets the engine's locale for a module starting up (the host's own locale is not touched;
    // kvmesim::localeSettings counts the calls).
    static void setLocale();
};
