// The calling application module's path.
#include "host_state.h"
#include "kds.h"
#include "korvsim_app.h"

#include <string>

namespace {

std::string& appName() {
    static auto* s = new std::string;
    return *s;
}

} // namespace

const char* kds_getappname() {
    return appName().c_str();
}

namespace korvsim {

void setAppName(const char* path) {
    appName() = path ? path : "";
}

namespace detail {
void resetAppName() {
    appName().clear();
}
} // namespace detail

} // namespace korvsim
