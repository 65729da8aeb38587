// Host editor object: editor reactors, the command stack and the editor's own services.
#pragma once

#include "korv.h"
#include "kvdbid.h"
#include "kvge.h"
#include "kvrx.h"
#include "kvwin32.h"

#include <string>
#include <vector>

class KvDbIdMapping;

// Notifications of the host editor. Every override is optional.
class KvEditorReactor : public KvRxObject {
public:
    KVRX_DECLARE_MEMBERS(KvEditorReactor);
    virtual void commandWillStart(const char* cmdName);
    virtual void commandEnded(const char* cmdName);
    virtual void commandCancelled(const char* cmdName);
    virtual void commandFailed(const char* cmdName);
    virtual void lispWillStart(const char* firstLine);
    virtual void lispEnded();
    virtual void lispCancelled();
    // A drawing was opened (korvsim::setDrawingOpen(true) after none was).
    virtual void dwgFileOpened(const char* fileName);
    // A block write (KvDbDatabase::wblock) begins: of a set of entities with its base point, of a
    // block, or of a whole drawing; and ends.
    virtual void beginWblock(KvDbDatabase* to, KvDbDatabase* from,
                             const KvGePoint3d*& insertionPoint);
    virtual void beginWblock(KvDbDatabase* to, KvDbDatabase* from, KvDbObjectId blockId);
    virtual void beginWblock(KvDbDatabase* to, KvDbDatabase* from);
    virtual void endWblock(KvDbDatabase* to);
    // A deep clone, block write, insert or bind (KvDbDatabase's cloning calls): every object is
    // cloned and the ids of the clones are about to be translated; a reactor that sets *status
    // to other than eOk stops the clone before the translation (later reactors are not told).
    // endDeepClone follows the translation.
    virtual void beginDeepCloneXlation(KvDbIdMapping& idMap, Korv::ErrorStatus* status);
    virtual void endDeepClone(KvDbIdMapping& idMap);
};

// The host editor object, also found under "KvEditor" in the system registry.
class KvEditor : public KvRxObject {
public:
    KVRX_DECLARE_MEMBERS(KvEditor);
    void addReactor(KvEditorReactor* reactor);
    void removeReactor(KvEditorReactor* reactor);
    const std::vector<KvEditorReactor*>& reactors() const { return mReactors; }

private:
    std::vector<KvEditorReactor*> mReactors;
};

KvEditor* kvedEditor();

// Command flags.
#define KVED_CMD_MODAL 0
#define KVED_CMD_TRANSPARENT 1
#define KVED_CMD_USEPICKSET 2

using KvEdCommandFn = void (*)();

struct KvEdCommand {
    std::string group;
    std::string globalName;
    std::string localName;
    int flags;
    KvEdCommandFn fn;
};

// The command stack: commands registered by group and name.
class KvEdCommandStack : public KvRxObject {
public:
    KVRX_DECLARE_MEMBERS(KvEdCommandStack);
    // eDuplicateKey when a command of that name is already in the group.
    Korv::ErrorStatus addCommand(const char* group, const char* globalName, const char* localName,
                                 int flags, KvEdCommandFn fn);
    // eKeyNotFound when the group holds nothing.
    Korv::ErrorStatus removeGroup(const char* group);
    Korv::ErrorStatus removeCmd(const char* group, const char* globalName);
    // The command of that global or local name (case ignored; a leading "_" asks for the global
    // name, "." is skipped), the most recently registered first; null when there is none.
    const KvEdCommand* lookupCmd(const char* name) const;
    std::vector<KvEdCommand> commands() const { return mCmds; }

private:
    std::vector<KvEdCommand> mCmds;
};

KvEdCommandStack* kvedRegCmds();

// The window-message watch: every message the host's window gets goes to the watchers in the
// order they were registered, before the host acts on it. A watcher may change the message
// (the host hands it a message of its own). Register gives false for a null or already
// registered function, remove for one that is not registered.
using KvEdWatchWinMsgFn = void (*)(const tagMSG* msg);
bool kvedRegisterWatchWinMsg(KvEdWatchWinMsgFn fn);
bool kvedRemoveWatchWinMsg(KvEdWatchWinMsgFn fn);

// The drawing view window and the host's crosshair.
#include "kved_view.h"
