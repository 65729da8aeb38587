// Start-up and shut-down of the geometry reference server module.
#pragma once

class KvRxService;

namespace kvgref {

// Registers the server's runtime classes with the host, parents first, each once.
void registerClasses();
// Takes them out again, children first, clearing their cached class pointers.
void removeClasses();

// Start-up: classes, class initialisers, the utility object, the protocol extensions and the
// services. Shut-down undoes it; each extension object is deleted once.
void initModule();
void unloadModule();

} // namespace kvgref

// Initialise callback of the geometry service: makes the drawing's master when it has none.
void korvGrefSeriviceInitialize(KvRxService* service);
// Clear callback of the geometry service.
void korvGrefSeriviceClear(KvRxService* service);
