// LISP symbols the host's reader functions see.
#include "host_state.h"

#include <map>
#include <memory>

namespace {

struct Freed {
    void operator()(resbuf* rb) const { kds_relrb(rb); }
};

std::map<std::string, std::unique_ptr<resbuf, Freed>>& symbols() {
    static auto* s = new std::map<std::string, std::unique_ptr<resbuf, Freed>>;
    return *s;
}

} // namespace

int kds_getsym(const char* name, resbuf** value) {
    if (!name || !value)
        return KV_ERROR;
    auto it = symbols().find(korvsim::detail::upper(name));
    if (it == symbols().end())
        return KV_ERROR;
    *value = korvsim::detail::copyChain(it->second.get());
    return KV_NORM;
}

namespace korvsim {

void setLispSymbol(const char* name, const resbuf* value) {
    if (!name)
        return;
    std::string key = detail::upper(name);
    if (!value)
        symbols().erase(key);
    else
        symbols()[key].reset(detail::copyChain(value));
}

namespace detail {
void resetLispSymbols() {
    symbols().clear();
}
} // namespace detail

} // namespace korvsim
