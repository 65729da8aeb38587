#include "kvmedbutil.h"
#include "kvmesim_internal.h"

void KvMeDbUtil::setLocale() {
    ++kvme_detail::state().localeSettings;
}
