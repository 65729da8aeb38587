#include "kvmestate.h"

#include "kvmesim_state.h"

namespace {
int gState = 0;
} // namespace

int KvMeStateMgr::state(const KvDbDatabase*) {
    return gState;
}

namespace kvmesim {
void setModelState(int state) {
    gState = state;
}
} // namespace kvmesim
