// A programmable dialog of the host: loads its dialog file, shows the dialog where the user last
// left it, wires the "accept", "cancel" and "help" tiles, reads and writes tiles as texts,
// integers and full-precision doubles, and drives image buttons that cycle through slides.
// Client dialogs derive from it and name their dialog in the file.
#pragma once

#include "bx_string.h"
#include "darray.h"

#include "kds_dialog.h"
#include "korv.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>

class Bx_Dialog {
public:
    // Loads the dialog file. helpSpec is the help file and the topic separated by the first
    // blank, or empty for no help.
    Bx_Dialog(const Bx_Str& dclFile, const Bx_Str& helpSpec);
    Bx_Dialog(const Bx_Dialog&) = delete;
    Bx_Dialog& operator=(const Bx_Dialog&) = delete;
    virtual ~Bx_Dialog();

    // The name of the dialog inside the dialog file.
    virtual Bx_Str dialogName() = 0;
    // Asked when "accept" is picked: non-zero closes the dialog with 1.
    virtual int onOk();
    virtual void onCancel();
    virtual void onHelp();
    // After an image button changed tiles: a subclass redraws its images.
    virtual void update();
    // Sets up the tiles of a dialog just made: the standard ones here.
    virtual void onInitDialog();

    // Shows the dialog and gives the code it was closed with; 0 when it could not be shown.
    int doModal();
    // Closes the dialog with the code, keeping its place for the next showing.
    void doneDialog(int code);
    // Ends every programmable dialog that is shown.
    static void termDialog();

    // eOk, or eDialogFileNotLoaded when the file did not load while CMDDIA was 1.
    Korv::ErrorStatus status() const { return mStatus; }
    void setStatus(Korv::ErrorStatus status) { mStatus = status; }
    kds_hdlg& handle() { return mHandle; }

    // Action, mode and this dialog as client data, then the value: the text (null: empty), the
    // integer, the double kept at full precision beside its text, or the text with the tile
    // kept as a precise double with the text's value.
    void initTile(const Bx_Str& key, kds_dlgfn callback, short mode, const char* text);
    void initTile(const Bx_Str& key, kds_dlgfn callback, short mode, int value);
    void initTile(const Bx_Str& key, kds_dlgfn callback, short mode, double value, int angleFlag);
    void initTile(const Bx_Str& key, kds_dlgfn callback, short mode, const char* text,
                  int angleFlag);

    // The tile's text (eOk always).
    Korv::ErrorStatus tile(const Bx_Str& key, Bx_Str& out);
    // A whole number in decimal units that fits an int; eInvalidInput otherwise (out untouched).
    Korv::ErrorStatus tile(const Bx_Str& key, int& out);
    // When the text reads as a number: the precise value kept for the tile (eInvalidInput for
    // a tile that keeps none).
    Korv::ErrorStatus tile(const Bx_Str& key, double& out, int angleFlag);

    void setTile(const Bx_Str& key, const Bx_Str& text);
    void setTile(const Bx_Str& key, int value);
    // Keeps the value for the tile and shows it in the current units.
    void setTile(const Bx_Str& key, double value, int angleFlag);
    void syncPreciseDouble(const Bx_Str& key, double value);
    // Keeps the text's value when it reads as a number.
    void syncPreciseDouble(const Bx_Str& key, const Bx_Str& text, int angleFlag);

    // Tile actions; each finds its dialog in the packet's client data.
    static void okCB(kds_callback_packet* packet);
    static void cancelCB(kds_callback_packet* packet);
    static void helpCB(kds_callback_packet* packet);
    static void preciseDoubleCB(kds_callback_packet* packet);
    static void imageButtonCB(kds_callback_packet* packet);
    static void updateCB(kds_callback_packet* packet);

    // What a reason-0 call of preciseDoubleCB carries in the packet's tile field: an image
    // button setting a precise tile.
    struct PreciseValue {
        const char* key;
        double value;
    };

    // A slide for the image button to show, then triples of tile key, action and value text
    // that each showing of the slide sets, ended by nullptr:
    //   registerImage("lib(open)", "state", stateCB, "Open", nullptr);
    // A value "BX_RADIANS_<angle>" is an angle in radians shown in the current angle units.
    template <typename... Args> void registerImage(const char* slide, Args... args) {
        registerImageList(slide, {ImageArg(args)...});
    }
    // Draws the slide into the whole tile on its colour (nothing while an image button is
    // setting tiles).
    void updateImage(const Bx_Str& tileKey, const Bx_Str& slide);
    // Fills the whole tile with the colour.
    void updateImage(const Bx_Str& tileKey, short colour);
    void drawImageBorder(const Bx_Str& tileKey, short colour);
    // The registered slide shown now.
    int slideIndex() const { return mSlideIdx; }

private:
    struct ImageArg {
        ImageArg(const char* t) : text(t), isText(true) {}
        ImageArg(kds_dlgfn f) : fn(f) {}
        ImageArg(std::nullptr_t) {}
        const char* text = nullptr;
        kds_dlgfn fn = nullptr;
        bool isText = false;
    };
    struct ImageState;
    struct ImageRegistration;
    struct PreciseDouble;

    void registerImageList(const char* slide, std::initializer_list<ImageArg> args);
    void internalInitTile(const Bx_Str& key, kds_dlgfn callback, short mode);
    void incrementSlideIdx();
    PreciseDouble* findPrecise(const Bx_Str& key);
    ImageRegistration* registration(int index);
    static Bx_Dialog* of(kds_callback_packet* packet);

    int mDclId = -1;
    kds_hdlg mHandle = nullptr;
    Korv::ErrorStatus mStatus = Korv::eOk;
    int mImageUpdate = 1;
    Darray mImages; // owned ImageRegistration records, in registration order
    int16_t mSlideIdx = 0;
    Darray mPreciseDoubles; // owned PreciseDouble records
    Bx_Str mHelpSpec;
    int mLastX = -1;
    int mLastY = -1;
};
