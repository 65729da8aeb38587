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

// A programmable dialog as it was shown: its file and name, where it opened on the screen,
// what the user did in order ("KEY" for a press, "KEY reason=N" for a press with another
// reason, "KEY=VALUE" for a value typed, "move X,Y", "" for Escape), the status it was closed
// with, where it was then and what kds_start_dialog gave.
struct DialogRecord {
    std::string file;
    std::string name;
    int openedX = 0, openedY = 0;
    std::vector<std::string> pressed;
    int status = 0;
    int closedX = 0, closedY = 0;
    std::string focus; // the tile given the focus last (kds_mode_tile mode 2)
    int result = 0;
};
const std::vector<DialogRecord>& dialogs();

// What was drawn into image tiles: the dialog and key, then each drawing call ("fill X,Y W,H
// colour C", "vector X1,Y1 X2,Y2 colour C", "slide X,Y W,H NAME").
struct ImageRecord {
    std::string dialog;
    std::string key;
    std::vector<std::string> calls;
};
const std::vector<ImageRecord>& images();

// Help asked for with kds_help.
struct HelpRecord {
    std::string file;
    std::string topic;
    int command = 0;
};
const std::vector<HelpRecord>& helps();

// How often kds_term_dialog was called.
int dialogTerminations();

// Where the host opens a dialog made at its default place (-1, -1).
constexpr int kDefaultDialogX = 512;
constexpr int kDefaultDialogY = 384;

// Reads the text of a dialog file as kds_load_dialog does; false with the reason ("NAME, line N:
// what is wrong") when it does not read. dialogs (may be null) receives how many dialogs it
// defines.
bool readDialogFile(const std::string& text, const std::string& name, std::string* why,
                    size_t* dialogs = nullptr);
// The reason the last dialog file that did not read was refused.
const std::string& lastDialogFileError();

// Dialog files loaded and not unloaded; dialogs made and not shown.
size_t loadedDialogFiles();
size_t openDialogs();

// The host's resource module (reset makes it the host's own again; null: the host has none).
void setKorvResourceInstance(HINSTANCE module);

} // namespace korvsim
