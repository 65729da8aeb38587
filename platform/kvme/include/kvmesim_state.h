// Control of the engine stand-in's model state for tests and the host program (kvmesim::reset
// puts it back to 0). Not part of the engine's own interface.
#pragma once

namespace kvmesim {

void setModelState(int state);

} // namespace kvmesim
