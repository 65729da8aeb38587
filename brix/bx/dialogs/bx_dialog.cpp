/*
 * Runs one host dialog from load to unload and keeps, beside the rounded texts in the tiles, the
 * exact doubles behind them. The constructor loads the file; doModal opens the dialog, lets
 * onInitDialog wire the tiles and waits until a callback ends it through doneDialog or termDialog.
 * Wired tiles carry the dialog as client data, which is how the static callbacks get back to the
 * object. Tile calls go through mHandle, so they belong between the opening and the end of
 * doModal. An image button steps to its next slide and replays that slide's states as callback
 * calls with reason 0.
 */
#include "bx_dialog.h"

#include "bx_assert.h"
#include "bx_util.h"
#include "xmf.h"

#include "kds.h"
#include "kds_units.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Texts from the host and the client enter as they are, never as formats.
Bx_Str verbatim(const char* text) {
    Bx_Str s;
    s.setFromUserInput(text);
    return s;
}

// The text cut to at most maxBytes bytes, at a character boundary.
Bx_Str cutToBytes(const Bx_Str& text, int maxBytes) {
    // Drops whole characters while measuring bytes, so a multi-byte character is never split. At 0
    // characters the loop ends in any case.
    int chars = text.charLength();
    Bx_Str cut = text;
    while (chars > 0 && cut.byteLength() > maxBytes)
        cut = text(0, --chars);
    return cut;
}

const char kRadians[] = "BX_RADIANS_";

} // namespace

struct Bx_Dialog::ImageState {
    Bx_Str key;
    kds_dlgfn callback;
    Bx_Str value;
};

struct Bx_Dialog::ImageRegistration {
    Bx_Str slide;
    Darray states; // owned ImageState records, in the order given
    // The array holds untyped pointers, so the cast gives delete the type whose destructor must
    // run.
    ~ImageRegistration() {
        for (int i = 0; i < states.length(); ++i)
            delete static_cast<ImageState*>(states[i]);
    }
};

// The exact value behind a tile whose text is rounded. angleFlag is kept so that an edit is read
// the way the tile was set up, and userCallback holds the client's action because the tile itself
// is given preciseDoubleCB.
struct Bx_Dialog::PreciseDouble {
    Bx_Str key;
    double value = 0.0;
    int angleFlag = 0;
    kds_dlgfn userCallback = nullptr;
};

// --- Life ------------------------------------------------------------------------------------

Bx_Dialog::Bx_Dialog(const Bx_Str& dclFile, const Bx_Str& helpSpec) : mHelpSpec(helpSpec) {
    kds_load_dialog(dclFile.data(), &mDclId);
    resbuf rb{};
    const int cmddia =
        kds_getvar("CMDDIA", &rb) == KV_NORM && rb.restype == KV_T_SHORT ? rb.resval.rint : 0;
    // A negative id marks a failed load. When CMDDIA is not 1 the status stays eOk all the same,
    // so eOk alone does not tell that the file was loaded.
    if (mDclId < 0 && cmddia == 1) {
        mStatus = Korv::eDialogFileNotLoaded;
        const char* format = xmf_get_message(4, 180, nullptr);
        // The alert's text is bounded: a long file name is cut.
        Bx_Str text = cutToBytes(Bx_Str(format ? format : "", dclFile.data()), 119);
        kds_alert(text.data());
    }
}

Bx_Dialog::~Bx_Dialog() {
    if (mDclId >= 0)
        kds_unload_dialog(mDclId);
    for (int i = 0; i < mImages.length(); ++i)
        delete static_cast<ImageRegistration*>(mImages[i]);
    for (int i = 0; i < mPreciseDoubles.length(); ++i)
        delete static_cast<PreciseDouble*>(mPreciseDoubles[i]);
}

// The order matters: opening sets mHandle, onInitDialog needs it to reach the tiles, and
// kds_start_dialog then holds control until the dialog ends. Both ways out clear the handle. The
// file stays loaded until the destructor, so one object can be shown many times.
int Bx_Dialog::doModal() {
    const Bx_Str name = dialogName();
    if (kds_new_positioned_dialog(name.data(), mDclId, nullptr, mLastX, mLastY, &mHandle) !=
        KV_NORM) {
        mHandle = nullptr;
        return 0;
    }
    onInitDialog();
    int code = 0;
    kds_start_dialog(mHandle, &code);
    mHandle = nullptr;
    return code;
}

// Takes the new place only when the call succeeds; otherwise the next doModal uses the old one. A
// dialog ended by termDialog does not pass here, so its place is not kept.
void Bx_Dialog::doneDialog(int code) {
    int x = mLastX, y = mLastY;
    if (kds_done_positioned_dialog(mHandle, code, &x, &y) == KV_NORM) {
        mLastX = x;
        mLastY = y;
    }
}

void Bx_Dialog::termDialog() {
    kds_term_dialog();
}

// --- Virtual operations ----------------------------------------------------------------------

int Bx_Dialog::onOk() {
    return 1;
}

void Bx_Dialog::onCancel() {}

// Splits at the first blank only, so the topic may hold blanks: "brix.hlp Sizes of holes" gives
// the file "brix.hlp" and the topic "Sizes of holes". A spec without a blank opens nothing.
void Bx_Dialog::onHelp() {
    const int blank = mHelpSpec.charIndex(" ");
    if (blank < 0)
        return;
    const Bx_Str file = mHelpSpec(0, blank);
    const Bx_Str topic = mHelpSpec(blank + 1, -1);
    kds_help(file.data(), topic.data(), 0);
}

void Bx_Dialog::update() {}

// An override must call this one or wire these tiles itself, because nothing else connects them to
// okCB, cancelCB and helpCB.
void Bx_Dialog::onInitDialog() {
    initTile("accept", okCB, 0, nullptr);
    initTile("cancel", cancelCB, 0, nullptr);
    if (!mHelpSpec.isNull())
        initTile("help", helpCB, 0, nullptr);
}

// --- Tiles -----------------------------------------------------------------------------------

void Bx_Dialog::internalInitTile(const Bx_Str& key, kds_dlgfn callback, short mode) {
    kds_action_tile(mHandle, key.data(), callback);
    kds_mode_tile(mHandle, key.data(), mode);
    // Stored as a Bx_Dialog pointer, the type that of() casts back to.
    kds_client_data_tile(mHandle, key.data(), this);
}

void Bx_Dialog::initTile(const Bx_Str& key, kds_dlgfn callback, short mode, const char* text) {
    internalInitTile(key, callback, mode);
    setTile(key, verbatim(text));
}

void Bx_Dialog::initTile(const Bx_Str& key, kds_dlgfn callback, short mode, int value) {
    internalInitTile(key, callback, mode);
    setTile(key, value);
}

void Bx_Dialog::initTile(const Bx_Str& key, kds_dlgfn callback, short mode, double value,
                         int angleFlag) {
    // onInitDialog runs at each showing, so the same key comes here again; reusing its record
    // keeps one record per key.
    PreciseDouble* rec = findPrecise(key);
    if (!rec) {
        rec = new PreciseDouble;
        mPreciseDoubles.add(rec);
    }
    rec->key = key;
    rec->value = value;
    rec->angleFlag = angleFlag;
    // With preciseDoubleCB stored as the client's action, the callback would call itself without
    // end. A null callback does clear an earlier action.
    if (callback != preciseDoubleCB)
        rec->userCallback = callback;
    internalInitTile(key, preciseDoubleCB, mode);
    // Must follow the creation of the record, which setTile looks up to store the value.
    setTile(key, value, angleFlag);
}

void Bx_Dialog::initTile(const Bx_Str& key, kds_dlgfn callback, short mode, const char* text,
                         int angleFlag) {
    // The double overload makes the record and installs preciseDoubleCB; the text then replaces
    // the formatted 0.0. If the text is no number, the record stays at 0.0.
    initTile(key, callback, mode, 0.0, angleFlag);
    const Bx_Str shown = verbatim(text);
    setTile(key, shown);
    // The record holds the value shown, not the 0.0 it started with.
    syncPreciseDouble(key, shown, angleFlag);
}

Korv::ErrorStatus Bx_Dialog::tile(const Bx_Str& key, Bx_Str& out) {
    char text[255] = "";
    if (kds_get_tile(mHandle, key.data(), text, sizeof text) != KV_NORM)
        text[0] = '\0';
    out = verbatim(text);
    return Korv::eOk;
}

Korv::ErrorStatus Bx_Dialog::tile(const Bx_Str& key, int& out) {
    Bx_Str text;
    tile(key, text);
    // Read as a real first, so "1e3" gives 1000 while "12.5" fails the comparison with its floor.
    double v = 0.0;
    if (kds_distof(text.data(), 2, &v) != KV_NORM || !std::isfinite(v) || v != std::floor(v))
        return Korv::eInvalidInput;
    // Outside int the conversion would be undefined.
    if (v < static_cast<double>(INT_MIN) || v > static_cast<double>(INT_MAX))
        return Korv::eInvalidInput;
    out = static_cast<int>(v);
    return Korv::eOk;
}

Korv::ErrorStatus Bx_Dialog::tile(const Bx_Str& key, double& out, int angleFlag) {
    Bx_Str text;
    tile(key, text);
    // v only proves that the tile shows a number; the result comes from the record. A tile set to
    // 1.23456789 may show 1.2346 and still gives 1.23456789. Typed numbers are covered because
    // preciseDoubleCB updates the record.
    double v = 0.0;
    if (Bx_Util::convertStringToDouble(text, &v, angleFlag, 0) != 1)
        return Korv::eInvalidInput;
    PreciseDouble* rec = findPrecise(key);
    if (!rec) {
        BX_ASSERT(rec);
        return Korv::eInvalidInput;
    }
    out = rec->value;
    return Korv::eOk;
}

// Leaves a precise record as it is. Code that puts a number's text into a precise tile has to
// update the record too, as initTile and imageButtonCB do.
void Bx_Dialog::setTile(const Bx_Str& key, const Bx_Str& text) {
    kds_set_tile(mHandle, key.data(), text.data());
}

void Bx_Dialog::setTile(const Bx_Str& key, int value) {
    char text[20];
    std::snprintf(text, sizeof text, "%d", value);
    kds_set_tile(mHandle, key.data(), text);
}

void Bx_Dialog::setTile(const Bx_Str& key, double value, int angleFlag) {
    syncPreciseDouble(key, value);
    char text[Bx_Util::kNumberTextSize];
    Bx_Util::convertDoubleToString(value, text, angleFlag, 0, -1);
    kds_set_tile(mHandle, key.data(), text);
}

void Bx_Dialog::syncPreciseDouble(const Bx_Str& key, double value) {
    PreciseDouble* rec = findPrecise(key);
    if (!rec) {
        BX_ASSERT(rec);
        return;
    }
    rec->value = value;
}

void Bx_Dialog::syncPreciseDouble(const Bx_Str& key, const Bx_Str& text, int angleFlag) {
    double v = 0.0;
    // A text that does not read keeps the last good value in the record, and tile() refuses the
    // tile until its text reads again.
    if (Bx_Util::convertStringToDouble(text, &v, angleFlag, 0) == 1)
        syncPreciseDouble(key, v);
}

// Null means that the tile was never set up as a precise one. Records are allocated singly and
// deleted only in the destructor, so the pointer stays good for the dialog's life.
Bx_Dialog::PreciseDouble* Bx_Dialog::findPrecise(const Bx_Str& key) {
    for (int i = 0; i < mPreciseDoubles.length(); ++i) {
        auto* rec = static_cast<PreciseDouble*>(mPreciseDoubles[i]);
        if (rec && rec->key == key)
            return rec;
    }
    return nullptr;
}

// --- Callbacks -------------------------------------------------------------------------------

Bx_Dialog* Bx_Dialog::of(kds_callback_packet* packet) {
    return packet ? static_cast<Bx_Dialog*>(packet->client_data) : nullptr;
}

void Bx_Dialog::okCB(kds_callback_packet* packet) {
    Bx_Dialog* d = of(packet);
    if (!d || !packet->tile)
        return;
    // onOk can hold the dialog open only for a plain selection; any other reason closes it with 1
    // unasked.
    if (packet->reason != KDS_CB_SELECT || d->onOk())
        d->doneDialog(1);
}

void Bx_Dialog::cancelCB(kds_callback_packet* packet) {
    Bx_Dialog* d = of(packet);
    if (!d || !packet->tile)
        return;
    // onCancel has no say in the closing, which follows for every reason.
    if (packet->reason == KDS_CB_SELECT)
        d->onCancel();
    d->doneDialog(0);
}

void Bx_Dialog::helpCB(kds_callback_packet* packet) {
    Bx_Dialog* d = of(packet);
    if (d && packet->tile && packet->reason == KDS_CB_SELECT)
        d->onHelp();
}

void Bx_Dialog::updateCB(kds_callback_packet* packet) {
    if (Bx_Dialog* d = of(packet))
        d->update();
}

// The reason tells what packet->tile is: a real tile when non-zero, a PreciseValue when 0, so a
// reason of 0 must come only with such a record. The client's action runs last and finds the
// stored value already updated, or unchanged when the typed text is no number.
void Bx_Dialog::preciseDoubleCB(kds_callback_packet* packet) {
    Bx_Dialog* d = of(packet);
    if (!d)
        return;
    PreciseDouble* rec = nullptr;
    if (packet->reason != 0) {
        // The user acted on the tile: keep what the tile shows when it reads.
        char key[255] = "";
        if (kds_get_attr_string(packet->tile, "key", key, sizeof key) != KV_NORM)
            key[0] = '\0';
        rec = d->findPrecise(verbatim(key));
        if (!rec) {
            BX_ASSERT(rec);
            return;
        }
        d->syncPreciseDouble(rec->key, verbatim(packet->value), rec->angleFlag);
    } else {
        // An image button set the tile: the packet carries the value.
        const auto* set = reinterpret_cast<const PreciseValue*>(packet->tile);
        rec = set ? d->findPrecise(verbatim(set->key)) : nullptr;
        if (!rec) {
            BX_ASSERT(rec);
            return;
        }
        rec->value = set->value;
    }
    if (rec->userCallback)
        rec->userCallback(packet);
}

// --- Images ----------------------------------------------------------------------------------

void Bx_Dialog::registerImageList(const char* slide, std::initializer_list<ImageArg> args) {
    if (!slide)
        return;
    // The first registration of a slide stands and a repeat is dropped with all its states, so a
    // slide name has one index.
    for (int i = 0; i < mImages.length(); ++i)
        if (std::strcmp(registration(i)->slide.data(), slide) == 0)
            return;
    auto* reg = new ImageRegistration;
    reg->slide = verbatim(slide);
    const ImageArg* a = args.begin();
    // Three triples and the closing null make 10 arguments: the loop runs with 10, 7 and 4 left
    // and stops at 1. A null inside a triple ends the list there and keeps the triples before it.
    for (; args.end() - a >= 3; a += 3) {
        if (!a[0].isText || !a[0].text || !a[1].fn || !a[2].isText || !a[2].text)
            break;
        reg->states.add(new ImageState{verbatim(a[0].text), a[1].fn, verbatim(a[2].text)});
    }
    mImages.add(reg);
}

Bx_Dialog::ImageRegistration* Bx_Dialog::registration(int index) {
    return static_cast<ImageRegistration*>(mImages[index]);
}

// Wraps round: with two slides, index 1 goes to (1 + 1) % 2 = 0. The check on n keeps the
// remainder from dividing by zero.
void Bx_Dialog::incrementSlideIdx() {
    const int n = mImages.length();
    if (n > 0)
        mSlideIdx = static_cast<int16_t>((mSlideIdx + 1) % n);
}

void Bx_Dialog::updateImage(const Bx_Str& tileKey, const Bx_Str& slide) {
    if (!mImageUpdate)
        return;
    short w = 0, h = 0;
    kds_dimensions_tile(mHandle, tileKey.data(), &w, &h);
    char attr[255] = "";
    int colour = 0;
    if (kds_get_attr(mHandle, tileKey.data(), "color", attr, sizeof attr) != KV_NORM ||
        !Bx_Util::convertStringToInt(verbatim(attr), &colour))
        colour = 0;
    kds_start_image(mHandle, tileKey.data());
    // Filled before the slide is drawn, since a later fill would cover it.
    kds_fill_image(0, 0, w, h, colour);
    kds_slide_image(0, 0, w, h, slide.data());
    kds_end_image();
    // Follows the slide really drawn, so that the next pick steps on from it. An unregistered
    // slide leaves the index alone.
    for (int i = 0; i < mImages.length(); ++i)
        if (registration(i)->slide == slide)
            mSlideIdx = static_cast<int16_t>(i);
}

void Bx_Dialog::updateImage(const Bx_Str& tileKey, short colour) {
    short w = 0, h = 0;
    kds_dimensions_tile(mHandle, tileKey.data(), &w, &h);
    kds_start_image(mHandle, tileKey.data());
    kds_fill_image(0, 0, w, h, colour);
    kds_end_image();
}

void Bx_Dialog::drawImageBorder(const Bx_Str& tileKey, short colour) {
    short w = 0, h = 0;
    kds_dimensions_tile(mHandle, tileKey.data(), &w, &h);
    kds_start_image(mHandle, tileKey.data());
    // The last pixel is one less than the size: a 40 by 30 tile gets lines from 0,0 to 0,29, to
    // 39,29, to 39,0 and back.
    kds_vector_image(0, 0, 0, h - 1, colour);
    kds_vector_image(0, h - 1, w - 1, h - 1, colour);
    kds_vector_image(w - 1, h - 1, w - 1, 0, colour);
    kds_vector_image(w - 1, 0, 0, 0, colour);
    kds_end_image();
}

void Bx_Dialog::imageButtonCB(kds_callback_packet* packet) {
    Bx_Dialog* d = of(packet);
    if (!d)
        return;
    d->incrementSlideIdx();
    d->mImageUpdate = 0;
    // The loop points tile and value at its own locals, so the host's fields have to be put back
    // once it is done.
    const kds_callback_packet saved = *packet;
    if (d->mImages.length() > 0) {
        ImageRegistration* reg = d->registration(d->mSlideIdx);
        double lastAngle = 0.0;
        for (int i = 0; i < reg->states.length(); ++i) {
            const auto* state = static_cast<ImageState*>(reg->states[i]);
            Bx_Str value = state->value;
            kds_dlgfn callback = state->callback;
            PreciseDouble* precise = d->findPrecise(state->key);
            // A state without a readable number of its own passes on the last angle set by this
            // slide, or 0.0.
            double shownValue = lastAngle;
            bool known = false; // shownValue is the value the tile shows
            if (value.byteIndex(kRadians) == 0) {
                // sizeof counts the terminator, so 12 - 1 = 11 characters are skipped:
                // "BX_RADIANS_0.5" leaves "0.5".
                const Bx_Str angleText = value(static_cast<int>(sizeof kRadians) - 1, -1);
                double angle = 0.0;
                // An angle that does not read skips the whole state, with no text set and no
                // action called; the next states still run.
                if (kds_angtof(angleText.data(), 3, &angle) != KV_NORM) {
                    BX_ASSERT_FAIL();
                    continue;
                }
                lastAngle = shownValue = angle;
                known = true;
                char text[Bx_Util::kNumberTextSize];
                Bx_Util::convertDoubleToString(angle, text, 1, 0, -1);
                value = verbatim(text);
                // Takes the place of the registered action. preciseDoubleCB then stores the angle
                // and calls the action given to the tile by initTile.
                callback = preciseDoubleCB;
            } else if (precise) {
                // A precise tile keeps the value it now shows.
                double v = 0.0;
                if (Bx_Util::convertStringToDouble(value, &v, precise->angleFlag, 0) == 1) {
                    shownValue = v;
                    known = true;
                }
            }
            d->setTile(state->key, value);
            // The state's own action need not be preciseDoubleCB, and setting a text does not
            // reach the record, so it is updated here, before the action runs.
            if (precise && known)
                precise->value = shownValue;
            PreciseValue set{state->key.data(), shownValue};
            packet->tile = reinterpret_cast<kds_htile>(&set);
            packet->value = value.data();
            packet->reason = 0;
            if (callback)
                callback(packet);
        }
    }
    *packet = saved;
    // Has to be on again before update(), or the redraws made there would return at once.
    d->mImageUpdate = 1;
    d->update();
}
