// The editor object, its reactors and the command stack.
#include "host_state.h"
#include "korvsim_colors.h"
#include "kved.h"

#include <algorithm>
#include <cctype>
#include <map>

KVRX_DEFINE_MEMBERS(KvEditorReactor, KvRxObject)
KVRX_DEFINE_MEMBERS(KvEditor, KvRxObject)
KVRX_DEFINE_MEMBERS(KvEdCommandStack, KvRxObject)

void KvEditorReactor::commandWillStart(const char*) {}
void KvEditorReactor::commandEnded(const char*) {}
void KvEditorReactor::commandCancelled(const char*) {}
void KvEditorReactor::commandFailed(const char*) {}
void KvEditorReactor::lispWillStart(const char*) {}
void KvEditorReactor::lispEnded() {}
void KvEditorReactor::lispCancelled() {}
void KvEditorReactor::dwgFileOpened(const char*) {}

// Null and a pointer already in the list are ignored, so a reactor that registers twice still gets
// one call per event and a single removeReactor takes it out.
void KvEditor::addReactor(KvEditorReactor* reactor) {
    if (reactor && std::find(mReactors.begin(), mReactors.end(), reactor) == mReactors.end())
        mReactors.push_back(reactor);
}

void KvEditor::removeReactor(KvEditorReactor* reactor) {
    mReactors.erase(std::remove(mReactors.begin(), mReactors.end(), reactor), mReactors.end());
}

// Both live for the whole process. The object is made before it is put in the registry, which
// itself asks for both the first time.
KvEditor* kvedEditor() {
    static KvEditor* editor = nullptr;
    if (!editor) {
        editor = new KvEditor;
        kvrxSysRegistry()->atPut("KvEditor", editor);
    }
    return editor;
}

KvEdCommandStack* kvedRegCmds() {
    static KvEdCommandStack* stack = nullptr;
    if (!stack) {
        stack = new KvEdCommandStack;
        kvrxSysRegistry()->atPut("KvEdCommandStack", stack);
        // Both keys hold the same object, so a command added through one is found through the
        // other.
        kvrxSysRegistry()->atPut("KORV_REGISTERED_COMMANDS", stack);
    }
    return stack;
}

namespace {

// Both sides are folded to upper case, so "Tools" and "TOOLS" name one group.
bool sameName(const std::string& a, const std::string& b) {
    return korvsim::detail::upper(a) == korvsim::detail::upper(b);
}

struct GroupOwners {
    // Null while no module is marked as being in its entry point; mayTouch then lets the caller
    // through.
    const void* inEntry = nullptr;
    // A null value marks a group made while no module was in its entry point, which mayTouch
    // leaves open to others.
    std::map<std::string, const void*> owner; // by upper-case group name
    // The group addCommand last turned down because of its owner, in the caller's spelling; it
    // stays until clearRefusedGroup.
    std::string refused;
};

GroupOwners& owners() {
    // Made on first use and never deleted, so it can still be used while static objects are being
    // destroyed at exit.
    static auto* o = new GroupOwners;
    return *o;
}

bool hasGroup(const std::vector<KvEdCommand>& cmds, const char* group) {
    return std::any_of(cmds.begin(), cmds.end(),
                       [&](const KvEdCommand& c) { return sameName(c.group, group); });
}

// False when the module in its entry point may not touch the existing group: another module
// made it.
bool mayTouch(const std::vector<KvEdCommand>& cmds, const char* group) {
    GroupOwners& o = owners();
    if (!o.inEntry || !hasGroup(cmds, group))
        return true;
    // If module A made "Tools" and module B, in its entry point, adds to "tools", the key TOOLS
    // leads to A, which is neither null nor B, so the answer is false.
    auto it = o.owner.find(korvsim::detail::upper(group));
    return it == o.owner.end() || !it->second || it->second == o.inEntry;
}

} // namespace

namespace korvsim::detail {

void setModuleInEntry(const void* module) {
    owners().inEntry = module;
}

const void* moduleInEntry() {
    return owners().inEntry;
}

std::string refusedGroup() {
    return owners().refused;
}

void clearRefusedGroup() {
    owners().refused.clear();
}

// Poses as the module while its groups go, so that mayTouch accepts the removals, then restores
// the earlier mark so that a call from inside another module's entry point does not disturb it.
void removeGroupsOf(const void* module) {
    GroupOwners& o = owners();
    const void* saved = o.inEntry;
    o.inEntry = module;
    // The names are gathered first because removeGroup erases from the owner map, which would
    // invalidate the iterator of a loop over that map.
    std::vector<std::string> groups;
    for (const auto& g : o.owner)
        if (g.second == module)
            groups.push_back(g.first);
    for (const auto& g : groups)
        kvedRegCmds()->removeGroup(g.c_str());
    o.inEntry = saved;
}

} // namespace korvsim::detail

Korv::ErrorStatus KvEdCommandStack::addCommand(const char* group, const char* globalName,
                                               const char* localName, int flags, KvEdCommandFn fn) {
    if (!group || !globalName || !*globalName || !fn)
        return Korv::eInvalidInput;
    if (!mayTouch(mCmds, group)) {
        owners().refused = group;
        return Korv::eDuplicateKey;
    }
    // The module that adds a group's first command becomes its owner. If removeCmd emptied the
    // group earlier, the owner entry left behind is overwritten here.
    if (!hasGroup(mCmds, group))
        owners().owner[korvsim::detail::upper(group)] = owners().inEntry;
    // Group and global name together must be unique. The same global name in another group is
    // accepted, and lookupCmd then finds the one added later.
    for (const auto& c : mCmds)
        if (sameName(c.group, group) && sameName(c.globalName, globalName))
            return Korv::eDuplicateKey;
    mCmds.push_back({group, globalName, localName ? localName : globalName, flags, fn});
    return Korv::eOk;
}

Korv::ErrorStatus KvEdCommandStack::removeGroup(const char* group) {
    if (!group)
        return Korv::eInvalidInput;
    if (!mayTouch(mCmds, group))
        return Korv::eNotApplicable;
    // Ownership goes with the group, so whoever next adds a command under this name becomes its
    // owner.
    owners().owner.erase(korvsim::detail::upper(group));
    size_t before = mCmds.size();
    mCmds.erase(std::remove_if(mCmds.begin(), mCmds.end(),
                               [&](const KvEdCommand& c) { return sameName(c.group, group); }),
                mCmds.end());
    return mCmds.size() == before ? Korv::eKeyNotFound : Korv::eOk;
}

// The owner entry stays even when the group's last command goes; mayTouch disregards it while the
// group has no commands.
Korv::ErrorStatus KvEdCommandStack::removeCmd(const char* group, const char* globalName) {
    if (!group || !globalName)
        return Korv::eInvalidInput;
    if (!mayTouch(mCmds, group))
        return Korv::eNotApplicable;
    auto it = std::find_if(mCmds.begin(), mCmds.end(), [&](const KvEdCommand& c) {
        return sameName(c.group, group) && sameName(c.globalName, globalName);
    });
    if (it == mCmds.end())
        return Korv::eKeyNotFound;
    mCmds.erase(it);
    return Korv::eOk;
}

const KvEdCommand* KvEdCommandStack::lookupCmd(const char* name) const {
    if (!name)
        return nullptr;
    std::string n = name;
    // An underscore limits the search to global names, while a dot is just stripped: "_.LINE"
    // looks for LINE among global names, ".LINE" among global and local ones.
    bool global = false;
    while (!n.empty() && (n[0] == '_' || n[0] == '.')) {
        global = global || n[0] == '_';
        n.erase(0, 1);
    }
    // Searching from the back lets the latest command win when several share a name. The pointer
    // returned goes into mCmds, so adding or removing commands can invalidate it.
    for (auto it = mCmds.rbegin(); it != mCmds.rend(); ++it) {
        if (sameName(it->globalName, n) || (!global && sameName(it->localName, n)))
            return &*it;
    }
    return nullptr;
}

namespace korvsim {

using detail::host;

void reset() {
    detail::HostState& h = host();
    h.answers.clear();
    h.feeder = nullptr;
    h.taken = 0;
    h.refused = 0;
    h.transcript.clear();
    h.sink = nullptr;
    h.alerts.clear();
    h.prompts.clear();
    h.breaks = 0;
    h.searchPath.clear();
    h.haveInit = false;
    h.initFlags = 0;
    h.initKeywords.clear();
    h.lastInput.clear();
    // Calls still on the stack own their argument and result chains, so these are released before
    // the stack is cleared.
    for (auto& call : h.lispStack) {
        kds_relrb(call.args);
        kds_relrb(call.result);
    }
    h.lispStack.clear();
    kds_relrb(h.lastResult);
    h.lastResult = nullptr;
    h.lastResultSet = false;
    h.drawingOpen = true;
    h.menuCommands.clear();
    h.drags.clear();
    // The variables are reset before the drawing because resetDrawing writes CVPORT and the view
    // variables itself, and those values have to stand.
    detail::resetSysVars();
    detail::resetDrawing();
    detail::resetSelectionSets();
    detail::resetLispSymbols();
    detail::resetVectors();
    detail::resetCommands();
    detail::resetViews();
    detail::resetDrawingView();
    detail::resetDialogs();
    detail::resetColours();
    detail::resetAppName();
}

namespace {

// Reactors may remove themselves while notified: walk a copy.
template <typename Fn> void notify(Fn fn) {
    std::vector<KvEditorReactor*> rs = kvedEditor()->reactors();
    for (KvEditorReactor* r : rs) {
        // The live list is asked again before each call: a reactor that an earlier one removed,
        // and perhaps deleted, is compared by address but not called. One added during the round
        // is not in the copy and waits for the next event.
        const auto& now = kvedEditor()->reactors();
        if (std::find(now.begin(), now.end(), r) != now.end())
            fn(r);
    }
}

// Counts nesting: a command run from within another takes CMDACTIVE from 1 to 2 and back. The
// floor of 0 matters when the body itself lowered the variable, for instance through reset.
struct CmdActive {
    CmdActive() { setSysVarInt("CMDACTIVE", sysVarInt("CMDACTIVE") + 1); }
    ~CmdActive() { setSysVarInt("CMDACTIVE", std::max(0, sysVarInt("CMDACTIVE") - 1)); }
};

} // namespace

bool runCommand(const char* name) {
    const KvEdCommand* cmd = kvedRegCmds()->lookupCmd(name);
    if (!cmd)
        return false;
    // Copied because the command or a reactor may add or remove commands, after which the pointer
    // into the stack would dangle.
    KvEdCommand c = *cmd;
    notify([&](KvEditorReactor* r) { r->commandWillStart(c.globalName.c_str()); });
    {
        // The inner scope ends before commandEnded goes out, so reactors then see CMDACTIVE
        // already lowered.
        CmdActive active;
        c.fn();
    }
    notify([&](KvEditorReactor* r) { r->commandEnded(c.globalName.c_str()); });
    return true;
}

bool runHostCommand(const char* name, void (*body)(void* context), void* context) {
    if (!name)
        return false;
    std::string command(name);
    notify([&](KvEditorReactor* r) { r->commandWillStart(command.c_str()); });
    {
        CmdActive active;
        // A null body still produces both notifications, which lets a caller announce a command
        // that does nothing.
        if (body)
            body(context);
    }
    notify([&](KvEditorReactor* r) { r->commandEnded(command.c_str()); });
    return true;
}

bool callLisp(const char* name, const resbuf* args, const std::string& expression) {
    const KvEdCommand* cmd = kvedRegCmds()->lookupCmd(name);
    if (!cmd)
        return false;
    KvEdCommand c = *cmd;
    detail::HostState& h = host();
    kds_relrb(h.lastResult);
    h.lastResult = nullptr;
    h.lastResultSet = false;
    notify([&](KvEditorReactor* r) { r->lispWillStart(expression.c_str()); });
    // The arguments are a copy owned by this frame, so the caller keeps its own chain. A function
    // that calls another one gets a second frame on top, and each is popped by the call that
    // pushed it.
    h.lispStack.push_back(detail::LispCall{detail::copyChain(args), nullptr, false});
    c.fn();
    detail::LispCall call = h.lispStack.back();
    h.lispStack.pop_back();
    kds_relrb(call.args);
    h.lastResult = call.result;
    h.lastResultSet = call.resultSet;
    notify([&](KvEditorReactor* r) { r->lispEnded(); });
    return true;
}

// The chain remains the host's: the next callLisp or reset releases it, so callers must copy what
// they want to keep.
const resbuf* lispResult() {
    return host().lastResult;
}

std::string lispResultText() {
    const detail::HostState& h = host();
    // A function that set no result and one that set an empty chain both read as nil, whereas a
    // void result prints as nothing.
    if (!h.lastResultSet || !h.lastResult)
        return "nil";
    if (h.lastResult->restype == KV_T_VOID)
        return "";
    return printLisp(h.lastResult);
}

} // namespace korvsim
