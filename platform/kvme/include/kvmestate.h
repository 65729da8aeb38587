// The engine's model state: the design environment the engine is working in, as the engine
// numbers it (0 when nothing else was set).
#pragma once

class KvDbDatabase;

struct KvMeStateMgr {
    // The state for the drawing; a null drawing asks for the state outside any drawing's
    // context. The engine keeps one state for all drawings.
    static int state(const KvDbDatabase* db = nullptr);
};
