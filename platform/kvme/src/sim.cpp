#include "kvmeinsertpick.h"
#include "kvmereactor.h"
#include "kvmerfutil.h"
#include "kvmeservice.h"
#include "kvmesim.h"
#include "kvmesim_internal.h"
#include "kvmesim_state.h"

namespace kvme_detail {

Recorded& state() {
    static Recorded r;
    return r;
}

} // namespace kvme_detail

namespace kvmesim {

namespace {
KvMeTransactionMgr* trans() {
    return KvMeService::service()->transactionMgr();
}
} // namespace

void reset() {
    KvMeService::service()->serviceRegistry()->clear();
    trans()->clear();
    KvMeNotificationMgr::manager()->clear();
    kvme_detail::state() = kvme_detail::Recorded{};
    RfUtil::setUtils(nullptr);
    setModelState(0);
    // A full reset of the host may have made the block-reference class anew.
    KvRfXPickInsert::attach();
}

const std::vector<std::string>& wblockNotices() {
    return kvme_detail::state().wblockNotices;
}
const std::vector<std::string>& adjusterNotices() {
    return kvme_detail::state().adjusterNotices;
}

const std::vector<std::string>& serviceStarts() {
    return kvme_detail::state().serviceStarts;
}
int localeSettings() {
    return kvme_detail::state().localeSettings;
}
int backups() {
    return kvme_detail::state().backups;
}
int transactionsOpened() {
    return trans()->opened();
}
int transactionsClosed() {
    return trans()->closed();
}
void forceTransactionState(int state) {
    trans()->forceState(state);
}
void setUndoing(bool undoing) {
    trans()->setUndoing(undoing);
}
void failSetRefGeom(int count) {
    kvme_detail::state().refGeomFailures = count;
}

} // namespace kvmesim
