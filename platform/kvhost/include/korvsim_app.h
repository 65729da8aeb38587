// Control of the stand-in host's calling application module. Not part of the host's own
// interface.
#pragma once

namespace korvsim {

// The full path kds_getappname gives (reset makes it ""); a null path sets "".
void setAppName(const char* path);

} // namespace korvsim
