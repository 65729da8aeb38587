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
typedef struct kds_tile_* kds_htile;

// Status a dialog ends with when kds_term_dialog closed it.
#define KDS_DLG_ALL_DONE (-1)

// Reasons in a callback packet.
#define KDS_CB_SELECT 1     // the tile was picked (Enter in an edit box)
#define KDS_CB_LOST_FOCUS 2 // the user left an edit box after changing it
#define KDS_CB_DRAG 3       // a slider was dragged
#define KDS_CB_DOUBLE_CLICK 4

// What a tile's action is handed.
struct kds_callback_packet {
    kds_hdlg dialog;
    kds_htile tile;    // the tile acted on (null for none)
    char* value;       // the tile's value ("" for buttons)
    void* client_data; // the tile's client data
    int reason;
    long x, y; // where an image button was picked, in its own pixels
};
typedef void (*kds_dlgfn)(kds_callback_packet* packet);

// Loads a dialog file, searched for on the host's search path: its id goes to dclId. KV_ERROR
// when the file is not found or does not read as a dialog file (the host then shows the file,
// the line and what is wrong).
int kds_load_dialog(const char* fileName, int* dclId);
// KV_ERROR for an id that is not loaded.
int kds_unload_dialog(int dclId);
// Makes the dialog of that name from a loaded file, not shown yet; defaultAction (may be null)
// runs for tiles that have no action of their own. KV_ERROR for an unknown file or dialog name,
// with dialog set to null.
int kds_new_dialog(const char* name, int dclId, kds_dlgfn defaultAction, kds_hdlg* dialog);
// The same, to be shown with its upper left corner at (x, y) on the screen; -1, -1 is the host's
// default place (the middle of the screen).
int kds_new_positioned_dialog(const char* name, int dclId, kds_dlgfn defaultAction, int x, int y,
                              kds_hdlg* dialog);
// Shows the dialog until it is closed; status receives the status it was closed with. The
// handle and its tiles' handles are no longer valid afterwards. A tile without an action closes
// the dialog with 1 when it is the default tile ("accept" or is_default), with 0 when it is the
// cancel tile ("cancel" or is_cancel); Escape runs the cancel tile and closes the dialog with 0
// unless its action closed it. KV_ERROR for a dialog that is unknown or already shown, or when
// the host fails it.
int kds_start_dialog(kds_hdlg dialog, int* status);
// Closes a dialog that is shown (from one of its actions) with the given status.
int kds_done_dialog(kds_hdlg dialog, int status);
// The same; x and y (may be null) receive where the dialog is on the screen now.
int kds_done_positioned_dialog(kds_hdlg dialog, int status, int* x, int* y);
// Closes every dialog that is shown (with KDS_DLG_ALL_DONE) and drops those made and not shown.
int kds_term_dialog(void);

// Tiles of a dialog that is made or shown, by key. KV_ERROR for an unknown dialog or key.
int kds_action_tile(kds_hdlg dialog, const char* key, kds_dlgfn action);
// Mode 0 enables the tile, 1 disables it, 2 gives it the focus, 3 selects its text, 4 flips an
// image's highlight; KV_ERROR for another mode.
int kds_mode_tile(kds_hdlg dialog, const char* key, short mode);
int kds_client_data_tile(kds_hdlg dialog, const char* key, void* data);
// A text set into an error tile of a dialog shown is echoed as the user reads it.
int kds_set_tile(kds_hdlg dialog, const char* key, const char* value);
// The tile's value, cut to maxLength - 1 bytes.
int kds_get_tile(kds_hdlg dialog, const char* key, char* value, int maxLength);
// The value of an attribute as the dialog file gives it ("" when it gives none), cut to
// length - 1 bytes.
int kds_get_attr(kds_hdlg dialog, const char* key, const char* attr, char* value, int length);
// The same for the tile of a handle (from a callback packet); KV_ERROR for a handle that is not
// a tile of a dialog made or shown.
int kds_get_attr_string(kds_htile tile, const char* attr, char* value, int length);
// The size in pixels of an image or image button, from its width and height.
int kds_dimensions_tile(kds_hdlg dialog, const char* key, short* width, short* height);

// Drawing into an image tile: between kds_start_image and kds_end_image. Colours are the host's
// colour numbers. KV_ERROR without an image started.
int kds_start_image(kds_hdlg dialog, const char* key);
int kds_fill_image(int x, int y, int width, int height, int colour);
int kds_vector_image(int x1, int y1, int x2, int y2, int colour);
// A slide: a slide file, or a library followed by the slide's name in parentheses.
int kds_slide_image(int x, int y, int width, int height, const char* slide);
int kds_end_image(void);

// Context help: the topic of the help file (an empty topic shows its contents); command is the
// host's help command (0 the normal one).
int kds_help(const char* file, const char* topic, int command);
