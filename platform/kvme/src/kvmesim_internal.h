// What the engine stand-in records, shared between its source files.
#pragma once

#include "kvmepick.h"

#include <string>
#include <vector>

namespace kvme_detail {

constexpr int kPickFcnSlots = 10;

struct Recorded {
    std::vector<std::string> serviceStarts;
    int localeSettings = 0;
    int backups = 0;
    KvMePickFcn pickFcns[kPickFcnSlots] = {};
    int addNamedFailures = 0;
    std::vector<std::string> wblockNotices;
    std::vector<std::string> adjusterNotices;
    int refGeomFailures = 0;
};

Recorded& state();

} // namespace kvme_detail
