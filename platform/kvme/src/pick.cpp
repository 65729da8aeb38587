#include "kds.h"
#include "kvmepick.h"
#include "kvmesim_internal.h"

const DbRef& DbRefKvMeValArray::NullVal() {
    static const DbRef null;
    return null;
}

const DbRef& DbRefKvMeValArray::at(int index) const {
    if (index < 0 || index >= length())
        return NullVal();
    return mItems[static_cast<size_t>(index)];
}

int DbRefKvMeValArray::append(const DbRef& ref) {
    mItems.push_back(ref);
    return length() - 1;
}

void DbRefKvMeValArray::setLogicalLength(int length) {
    mItems.resize(length < 0 ? 0 : static_cast<size_t>(length));
}

KvRfPickObj::~KvRfPickObj() = default;

int qoget_setPickFcnPtr(int index, KvMePickFcn fn) {
    if (index < 0 || index >= kvme_detail::kPickFcnSlots)
        return KV_ERROR;
    kvme_detail::state().pickFcns[index] = fn;
    return KV_NORM;
}

KvMePickFcn qoget_pickFcnPtr(int index) {
    if (index < 0 || index >= kvme_detail::kPickFcnSlots)
        return nullptr;
    return kvme_detail::state().pickFcns[index];
}
