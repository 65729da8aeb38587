// Control of the stand-in host's dialogs: what the file dialog and the programmable dialogs were
// asked and answered, and the host's resource module. Not part of the host's own interface.
#pragma once

#include "kvwin32.h"

#include <string>
#include <vector>

namespace korvsim {

// A file dialog as it was shown and closed.
struct FileDialogRecord {
    std::string title;
    std::string defaultName;
    std::string ext;
    int flags = 0;
    // The calling module's current resource handle while the dialog was shown.
    HINSTANCE resourceHandle = nullptr;
    int status = 0;      // what kds_getfiled gave
    bool typeIt = false; // the user chose to type the name
    std::string name;    // the name chosen
};
const std::vector<FileDialogRecord>& fileDialogs();

// A programmable dialog as it was shown: its file and name, the tiles pressed in order ("" for
// Escape), the status it was closed with and what kds_start_dialog gave.
struct DialogRecord {
    std::string file;
    std::string name;
    std::vector<std::string> pressed;
    int status = 0;
    int result = 0;
};
const std::vector<DialogRecord>& dialogs();

// Dialog files loaded and not unloaded; dialogs made and not shown.
size_t loadedDialogFiles();
size_t openDialogs();

// The host's resource module (reset makes it the host's own again; null: the host has none).
void setKorvResourceInstance(HINSTANCE module);

} // namespace korvsim
