// The sample client module: each source file adds its commands to the module's list with a
// SampleCommand object; the module registers them all with the host when it loads.
#pragma once

#include <vector>

struct SampleCommand {
    using Fn = void (*)();
    SampleCommand(const char* name, Fn fn);
    const char* name;
    Fn fn;
    static std::vector<const SampleCommand*>& all();
};
