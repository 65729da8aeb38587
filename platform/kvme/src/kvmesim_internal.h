// What the engine stand-in records, shared between its source files.
#pragma once

#include <string>
#include <vector>

namespace kvme_detail {

struct Recorded {
    std::vector<std::string> serviceStarts;
    int localeSettings = 0;
    int backups = 0;
    std::vector<std::string> wblockNotices;
    std::vector<std::string> adjusterNotices;
};

Recorded& state();

} // namespace kvme_detail
