// Start-up and shut-down of the mechanical programming interface module.
#pragma once

// Message 1: the application manager, then the module's runtime classes (the class group
// "ZelServices") and the host's class hierarchy.
void zelInitModule();
// Message 2: the class group removed, the application manager's tables destroyed.
void zelUnloadModule();
