// The window-message watch and the host's menu commands.
#include "host_state.h"
#include "kved.h"

#include <algorithm>

namespace {

std::vector<KvEdWatchWinMsgFn>& watchers() {
    static auto* w = new std::vector<KvEdWatchWinMsgFn>;
    return *w;
}

} // namespace

bool kvedRegisterWatchWinMsg(KvEdWatchWinMsgFn fn) {
    auto& w = watchers();
    if (!fn || std::find(w.begin(), w.end(), fn) != w.end())
        return false;
    w.push_back(fn);
    return true;
}

bool kvedRemoveWatchWinMsg(KvEdWatchWinMsgFn fn) {
    auto& w = watchers();
    auto it = std::find(w.begin(), w.end(), fn);
    if (it == w.end())
        return false;
    w.erase(it);
    return true;
}

int kds_menucmd(const char* command) {
    if (!command)
        return KV_ERROR;
    korvsim::detail::host().menuCommands.emplace_back(command);
    return KV_NORM;
}

namespace korvsim {

const std::vector<std::string>& menuCommands() { return detail::host().menuCommands; }

tagMSG sendWinMsg(const tagMSG& msg) {
    tagMSG m = msg;
    // A watcher may unregister itself or others while it runs.
    std::vector<KvEdWatchWinMsgFn> now = watchers();
    for (KvEdWatchWinMsgFn fn : now) {
        const auto& w = watchers();
        if (std::find(w.begin(), w.end(), fn) != w.end())
            fn(&m);
    }
    return m;
}

size_t winMsgWatchers() { return watchers().size(); }

namespace detail {

std::string typeThroughWatchers(const std::string& text) {
    if (watchers().empty())
        return text;
    std::string out;
    for (unsigned char c : text) {
        tagMSG m{};
        m.message = WM_CHAR;
        m.wParam = c;
        m = sendWinMsg(m);
        if (m.wParam > 0xff) {
            out += static_cast<char>((m.wParam >> 8) & 0xff);
            out += static_cast<char>(m.wParam & 0xff);
        } else {
            out += static_cast<char>(m.wParam);
        }
    }
    return out;
}

} // namespace detail

} // namespace korvsim
