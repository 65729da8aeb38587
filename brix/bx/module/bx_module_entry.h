// Entry point of the toolkit module: the host's application messages 1 (initialise), 2
// (unload) and 3 (a drawing was loaded).
#pragma once

class Bx_EditorReactor;

// Always gives 0. After a failed initialisation (state 3) every message is ignored.
extern "C" int kvrxEntryPoint(int message, void* appId = nullptr);

// Finds and opens the catalog, sets the locale, registers "BrixServices" and installs the
// editor reactor: 0, or 3 when the catalog is missing.
int bxOnInitApp();
// Undoes what initialisation made.
void bxOnUnloadApp();
// The first drawing only.
void bxOnFirstDrawing();

// 0 after a good initialisation, 3 after a failed one.
int bxModuleState();
// The installed editor reactor, null when there is none.
Bx_EditorReactor* bxEditorReactor();

// Tests only: the module as it was loaded (state 0, first drawing pending). Call after unload.
void bxModuleResetForTest();
