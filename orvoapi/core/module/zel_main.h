// Start-up and shut-down of the mechanical programming interface module.
#pragma once

class KvRxService;

// Message 1: the boundary-representation library when its classes are missing, the application
// manager, the module's runtime classes (the class group "ZelServices") and the host's class
// hierarchy, the service "ZelServices", the three protocol extensions and the pick functions.
void zelInitModule();
// Message 2: undoes it; the pick functions are taken back from the engine and the toolkit.
void zelUnloadModule();

// The service's callbacks: the first makes the current drawing's stamp when it has none.
void zelServiceInitialize(KvRxService* service);
void zelServiceClear(KvRxService* service);

// The host's messages: 1 sets the engine's locale and starts the module, 2 shuts it down; others
// do nothing. Always 0.
extern "C" int kvrxEntryPoint(int message, void* appId);
