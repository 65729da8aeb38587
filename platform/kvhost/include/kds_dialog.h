// Host dialogs: the file dialog, and programmable dialogs whose layouts are read from dialog
// files (".dcl") found on the host's search path. Both are modal: the call returns when the user
// has closed the dialog.
#pragma once

#include "kds.h"

// Flags of kds_getfiled.
#define KDS_FILED_WRITE 1           // a file to write: the name need not exist
#define KDS_FILED_NO_REPLACE_ASK 32 // the caller asks about an existing file itself

// The file dialog. ext is the extension without its "." (empty: any); a name chosen without an
// extension gets it. result is a result buffer of the caller's; on KV_NORM it holds the name
// chosen as a KV_T_STR text (owned by the buffer), or the KV_T_SHORT integer 1 when the user
// chose to type the name on the command line. KV_CANCEL when the user cancelled, KV_ERROR when
// the dialog failed or result is null.
int kds_getfiled(const char* title, const char* defaultName, const char* ext, int flags,
                 resbuf* result);

// Programmable dialogs.
typedef struct kds_dialog_* kds_hdlg;

// What a tile's action is handed.
struct kds_callback_packet {
    kds_hdlg dialog;
    const char* tile;  // the tile's key
    const char* value; // the tile's value ("" for buttons)
    void* client_data;
    int reason; // 1: the tile was picked
};
typedef void (*kds_dlgfn)(kds_callback_packet* packet);

// Loads a dialog file, searched for on the host's search path: its id goes to dclId. KV_ERROR
// when the file is not found or does not read as a dialog file.
int kds_load_dialog(const char* fileName, int* dclId);
// KV_ERROR for an id that is not loaded.
int kds_unload_dialog(int dclId);
// Makes the dialog of that name from a loaded file, not shown yet; defaultAction (may be null)
// runs for tiles that have no action of their own. KV_ERROR for an unknown file or dialog name,
// with dialog set to null.
int kds_new_dialog(const char* name, int dclId, kds_dlgfn defaultAction, kds_hdlg* dialog);
// The action of a tile of a dialog that is made or shown. KV_ERROR for an unknown dialog or key.
int kds_action_tile(kds_hdlg dialog, const char* key, kds_dlgfn action);
// Shows the dialog until it is closed; status receives the status it was closed with. The
// handle is no longer valid afterwards. A tile without an action closes the dialog with 1 when it
// is the default tile ("accept" or is_default), with 0 when it is the cancel tile ("cancel" or
// is_cancel); Escape runs the cancel tile and closes the dialog with 0 unless its action closed
// it. KV_ERROR for a dialog that is unknown or already shown, or when the host fails it.
int kds_start_dialog(kds_hdlg dialog, int* status);
// Closes a dialog that is shown (from one of its actions) with the given status.
int kds_done_dialog(kds_hdlg dialog, int status);
