// Host dialogs answered from the script: the file dialog ("^F" lines) and programmable dialogs
// read from dialog files (the scripted user presses tiles with "^T", types values with "^V" and
// moves the dialog with "^M").
#include "dialog_file.h"
#include "host_state.h"
#include "kds_dialog.h"
#include "korvsim_dialog.h"
#include "kved_res.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>

using korvsim::Answer;
using korvsim::echo;

namespace {

using korvsim::detail::DialogDef;
using korvsim::detail::TileDef;

struct DialogFile {
    std::string name;
    std::map<std::string, DialogDef> dialogs;
};

struct DialogState {
    std::map<int, DialogFile> files;
    int nextId = 1;
    std::set<kds_hdlg> live;
    std::set<kds_htile> liveTiles;
    std::vector<korvsim::FileDialogRecord> fileDialogs;
    std::vector<korvsim::DialogRecord> dialogs;
    std::vector<korvsim::ImageRecord> images;
    long image = -1; // the image being drawn, an index into images
    std::vector<korvsim::HelpRecord> helps;
    int terminations = 0;
    std::string lastFileError;
    HINSTANCE korvResources = nullptr;
    bool korvResourcesSet = false;
    HINSTANCE current = nullptr;
};

DialogState& state() {
    static DialogState* s = new DialogState;
    return *s;
}

HINSTANCE defaultKorvResources() {
    static HINSTANCE module = kvwin32sim::makeModule("korv resources");
    return module;
}

bool exists(const std::string& name) {
    std::FILE* f = std::fopen(name.c_str(), "rb");
    if (!f)
        return false;
    std::fclose(f);
    return true;
}

// The line's argument when it is a dialog line of that kind ("^F", "^T").
bool dialogLine(const Answer& a, const char* kind, std::string* arg) {
    if (a.kind != Answer::Text || a.text.compare(0, 2, kind) != 0 ||
        (a.text.size() > 2 && a.text[2] != ' '))
        return false;
    size_t b = a.text.find_first_not_of(' ', 2);
    size_t e = a.text.find_last_not_of(' ');
    *arg = b == std::string::npos ? std::string() : a.text.substr(b, e - b + 1);
    return true;
}

// The name has an extension: a "." in its last part.
bool hasExtension(const std::string& name) {
    size_t sep = name.find_last_of("/\\");
    size_t dot = name.rfind('.');
    return dot != std::string::npos && (sep == std::string::npos || dot > sep);
}

void echoNotADialogAnswer(const Answer& a) {
    echo((a.text.empty() ? std::string("*Error*") : "*Error* not a dialog answer: " + a.text) +
         "\n");
}

char* dup(const std::string& s) {
    auto* d = static_cast<char*>(std::malloc(s.size() + 1));
    std::memcpy(d, s.c_str(), s.size() + 1);
    return d;
}

} // namespace

// --- The file dialog -------------------------------------------------------------------------

int kds_getfiled(const char* title, const char* defaultName, const char* ext, int flags,
                 resbuf* result) {
    if (!result)
        return KV_ERROR;
    korvsim::FileDialogRecord rec;
    rec.title = title ? title : "";
    rec.defaultName = defaultName ? defaultName : "";
    rec.ext = ext ? ext : "";
    rec.flags = flags;
    rec.resourceHandle = kvmfcGetResourceHandle();

    std::string shown = "[file dialog] " + rec.title;
    shown += rec.defaultName.empty() ? ": " : " <" + rec.defaultName + ">: ";
    int status = KV_ERROR;
    for (;;) {
        echo(shown);
        Answer a = korvsim::detail::nextAnswer(true);
        std::string arg;
        std::string name;
        if (a.kind == Answer::Cancel) {
            echo("*Cancel*\n");
            status = KV_CANCEL;
            break;
        }
        if (a.kind == Answer::Error) {
            korvsim::detail::echoAnswer(a);
            status = KV_ERROR;
            break;
        }
        if (a.kind == Answer::Enter) {
            name = rec.defaultName;
        } else if (dialogLine(a, "^F", &arg)) {
            if (arg == "*type*") {
                echo("*Type it*\n");
                rec.typeIt = true;
                status = KV_NORM;
                break;
            }
            name = arg.empty() ? rec.defaultName : arg;
        } else {
            echoNotADialogAnswer(a);
            status = KV_ERROR;
            break;
        }
        echo(name + "\n");
        // OK with an empty name box does nothing.
        if (name.empty())
            continue;
        if (!rec.ext.empty() && rec.ext != "*" && !hasExtension(name))
            name += "." + rec.ext;
        if (!(flags & KDS_FILED_WRITE) && !exists(name)) {
            echo(name + ": file not found.\n");
            continue;
        }
        rec.name = name;
        status = KV_NORM;
        break;
    }
    if (status == KV_NORM) {
        if (result->restype == KV_T_STR)
            std::free(result->resval.rstring);
        if (rec.typeIt) {
            result->restype = KV_T_SHORT;
            result->resval.rint = 1;
        } else {
            result->restype = KV_T_STR;
            result->resval.rstring = dup(rec.name);
        }
    }
    rec.status = status;
    state().fileDialogs.push_back(rec);
    return status;
}

// --- Programmable dialogs --------------------------------------------------------------------

// A tile of a dialog made by kds_new_dialog.
struct kds_tile_ {
    kds_dialog_* dialog = nullptr;
    TileDef def;
    std::string key;
    std::string value;
    bool enabled = true;
    void* clientData = nullptr;
    kds_dlgfn action = nullptr;
};

// A dialog made by kds_new_dialog.
struct kds_dialog_ {
    std::string file;
    std::string name;
    std::vector<std::unique_ptr<kds_tile_>> tiles; // the tiles with a key, in file order
    kds_dlgfn defaultAction = nullptr;
    bool shown = false;
    bool closed = false;
    int status = 0;
    int x = 0, y = 0;  // where it is on the screen
    std::string focus; // the tile given the focus last
};

namespace {

kds_dialog_* liveDialog(kds_hdlg dialog) {
    return state().live.count(dialog) ? dialog : nullptr;
}

kds_tile_* findTile(kds_hdlg dialog, const char* key) {
    kds_dialog_* d = liveDialog(dialog);
    if (!d || !key)
        return nullptr;
    for (auto& t : d->tiles)
        if (t->key == key)
            return t.get();
    return nullptr;
}

void destroy(kds_dialog_* d) {
    DialogState& s = state();
    for (auto& t : d->tiles)
        s.liveTiles.erase(t.get());
    s.live.erase(d);
    delete d;
}

void close(kds_dialog_* d, int status) {
    d->closed = true;
    d->status = status;
}

bool isTrue(const TileDef& t, const char* attr) {
    return t.attr(attr) == "true";
}
bool isDefaultTile(const kds_tile_& t) {
    return isTrue(t.def, "is_default") || t.key == "accept";
}
bool isCancelTile(const kds_tile_& t) {
    return isTrue(t.def, "is_cancel") || t.key == "cancel";
}

// Copies the text into the caller's buffer of length bytes, cut to fit.
int copyOut(const std::string& text, char* out, int length) {
    if (!out || length < 1)
        return KV_ERROR;
    size_t n = std::min(text.size(), static_cast<size_t>(length - 1));
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
    return KV_NORM;
}

// Runs the tile's action, else the dialog's default action (the default and cancel tiles keep
// their built-in ones).
void act(kds_dialog_* d, kds_tile_* t, int reason) {
    kds_dlgfn action = t->action;
    if (!action && !isDefaultTile(*t) && !isCancelTile(*t))
        action = d->defaultAction;
    if (action) {
        std::vector<char> value(t->value.begin(), t->value.end());
        value.push_back('\0');
        kds_callback_packet packet{d, t, value.data(), t->clientData, reason, 0, 0};
        action(&packet);
    } else if (isDefaultTile(*t)) {
        close(d, 1);
    }
}

// The user picks the tile: a toggle flips, a radio button is set, then the tile acts.
void press(kds_dialog_* d, kds_tile_* t, int reason, korvsim::DialogRecord& rec) {
    if (!t->enabled) {
        echo("Tile " + t->key + " is disabled.\n");
        return;
    }
    rec.pressed.push_back(reason == KDS_CB_SELECT ? t->key
                                                  : t->key + " reason=" + std::to_string(reason));
    if (t->def.type == "toggle")
        t->value = t->value == "1" ? "0" : "1";
    else if (t->def.type == "radio_button")
        t->value = "1";
    const bool cancel = isCancelTile(*t);
    act(d, t, reason);
    if (!d->closed && cancel)
        close(d, 0);
}

kds_tile_* specialTile(kds_dialog_* d, bool cancel) {
    for (auto& t : d->tiles)
        if (cancel ? isTrue(t->def, "is_cancel") : isTrue(t->def, "is_default"))
            return t.get();
    return findTile(d, cancel ? "cancel" : "accept");
}

// "KEY [reason=N]": the key and the reason (1 unless given); false when N is not a reason.
bool pressLine(const std::string& arg, std::string* key, int* reason) {
    *reason = KDS_CB_SELECT;
    size_t blank = arg.find(' ');
    *key = arg.substr(0, blank);
    if (blank == std::string::npos)
        return true;
    std::string rest = arg.substr(arg.find_first_not_of(' ', blank));
    if (rest.size() != 8 || rest.compare(0, 7, "reason=") != 0 || rest[7] < '1' || rest[7] > '4')
        return false;
    *reason = rest[7] - '0';
    return true;
}

// "X,Y" in whole screen pixels.
bool positionText(const std::string& text, int* x, int* y) {
    char* end = nullptr;
    errno = 0;
    long a = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != ',' || errno)
        return false;
    const char* second = end + 1;
    long b = std::strtol(second, &end, 10);
    if (end == second || *end != '\0' || errno || a < -32768 || a > 32767 || b < -32768 ||
        b > 32767)
        return false;
    *x = static_cast<int>(a);
    *y = static_cast<int>(b);
    return true;
}

// One line of the scripted user at the dialog; false when it fails the dialog.
bool userLine(kds_dialog_* d, const Answer& a, korvsim::DialogRecord& rec) {
    std::string arg;
    if (a.kind == Answer::Cancel) {
        echo("*Cancel*\n");
        if (kds_tile_* t = specialTile(d, true))
            press(d, t, KDS_CB_SELECT, rec);
        else
            rec.pressed.push_back("");
        if (!d->closed)
            close(d, 0);
    } else if (a.kind == Answer::Enter) {
        echo("\n");
        if (kds_tile_* t = specialTile(d, false))
            press(d, t, KDS_CB_SELECT, rec);
    } else if (dialogLine(a, "^T", &arg)) {
        echo(arg + "\n");
        std::string key;
        int reason = 0;
        if (!pressLine(arg, &key, &reason))
            echo("Not a tile press: " + arg + "\n");
        else if (kds_tile_* t = findTile(d, key.c_str()))
            press(d, t, reason, rec);
        else
            echo("Tile " + key + " is not in the dialog.\n");
    } else if (dialogLine(a, "^V", &arg)) {
        echo(arg + "\n");
        size_t blank = arg.find(' ');
        std::string key = arg.substr(0, blank);
        std::string value = blank == std::string::npos ? "" : arg.substr(blank + 1);
        kds_tile_* t = findTile(d, key.c_str());
        if (!t) {
            echo("Tile " + key + " is not in the dialog.\n");
        } else if (!t->enabled) {
            echo("Tile " + key + " is disabled.\n");
        } else {
            rec.pressed.push_back(key + "=" + value);
            t->value = value;
            act(d, t, KDS_CB_LOST_FOCUS);
        }
    } else if (dialogLine(a, "^M", &arg)) {
        echo("move " + arg + "\n");
        int x = 0, y = 0;
        if (!positionText(arg, &x, &y)) {
            echo("Not a screen position: " + arg + "\n");
        } else {
            d->x = x;
            d->y = y;
            rec.pressed.push_back("move " + arg);
        }
    } else {
        if (a.kind == Answer::Error)
            korvsim::detail::echoAnswer(const_cast<Answer&>(a));
        else
            echoNotADialogAnswer(a);
        return false;
    }
    return true;
}

} // namespace

int kds_load_dialog(const char* fileName, int* dclId) {
    if (!fileName || !dclId)
        return KV_ERROR;
    *dclId = -1;
    char path[KDS_MAX_PATH];
    if (kds_findfile(fileName, path) != KV_NORM)
        return KV_ERROR;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return KV_ERROR;
    std::stringstream text;
    text << in.rdbuf();
    DialogFile file;
    file.name = fileName;
    DialogState& s = state();
    std::string why;
    if (!korvsim::detail::readDialogs(text.str(), fileName, &file.dialogs, &why)) {
        s.lastFileError = why;
        echo("Dialog file error: " + why + "\n");
        return KV_ERROR;
    }
    *dclId = s.nextId++;
    s.files[*dclId] = std::move(file);
    return KV_NORM;
}

int kds_unload_dialog(int dclId) {
    return state().files.erase(dclId) ? KV_NORM : KV_ERROR;
}

int kds_new_positioned_dialog(const char* name, int dclId, kds_dlgfn defaultAction, int x, int y,
                              kds_hdlg* dialog) {
    if (!dialog)
        return KV_ERROR;
    *dialog = nullptr;
    DialogState& s = state();
    auto file = s.files.find(dclId);
    if (!name || file == s.files.end())
        return KV_ERROR;
    auto def = file->second.dialogs.find(name);
    if (def == file->second.dialogs.end())
        return KV_ERROR;
    auto* d = new kds_dialog_;
    d->file = file->second.name;
    d->name = name;
    d->defaultAction = defaultAction;
    const bool atDefault = x == -1 && y == -1;
    d->x = atDefault ? korvsim::kDefaultDialogX : x;
    d->y = atDefault ? korvsim::kDefaultDialogY : y;
    for (const TileDef& t : def->second.tiles) {
        std::string key = t.attr("key");
        if (key.empty())
            continue;
        auto tile = std::make_unique<kds_tile_>();
        tile->dialog = d;
        tile->def = t;
        tile->key = key;
        tile->value = t.attr("value");
        tile->enabled = t.attr("is_enabled") != "false";
        s.liveTiles.insert(tile.get());
        d->tiles.push_back(std::move(tile));
    }
    s.live.insert(d);
    *dialog = d;
    return KV_NORM;
}

int kds_new_dialog(const char* name, int dclId, kds_dlgfn defaultAction, kds_hdlg* dialog) {
    return kds_new_positioned_dialog(name, dclId, defaultAction, -1, -1, dialog);
}

int kds_start_dialog(kds_hdlg dialog, int* status) {
    kds_dialog_* d = liveDialog(dialog);
    if (!d || d->shown)
        return KV_ERROR;
    d->shown = true;
    korvsim::DialogRecord rec;
    rec.file = d->file;
    rec.name = d->name;
    rec.openedX = d->x;
    rec.openedY = d->y;
    int result = KV_NORM;
    const std::string shown = "[dialog " + d->name + "] ";
    while (!d->closed) {
        echo(shown);
        if (!userLine(d, korvsim::detail::nextAnswer(true), rec)) {
            close(d, 0);
            result = KV_ERROR;
        }
    }
    if (status)
        *status = d->status;
    rec.status = d->status;
    rec.closedX = d->x;
    rec.closedY = d->y;
    rec.focus = d->focus;
    rec.result = result;
    state().dialogs.push_back(rec);
    destroy(d);
    return result;
}

int kds_done_positioned_dialog(kds_hdlg dialog, int status, int* x, int* y) {
    kds_dialog_* d = liveDialog(dialog);
    if (!d || !d->shown || d->closed)
        return KV_ERROR;
    close(d, status);
    if (x)
        *x = d->x;
    if (y)
        *y = d->y;
    return KV_NORM;
}

int kds_done_dialog(kds_hdlg dialog, int status) {
    return kds_done_positioned_dialog(dialog, status, nullptr, nullptr);
}

int kds_term_dialog() {
    DialogState& s = state();
    ++s.terminations;
    std::vector<kds_dialog_*> dialogs(s.live.begin(), s.live.end());
    for (kds_dialog_* d : dialogs) {
        if (!d->shown)
            destroy(d);
        else if (!d->closed)
            close(d, KDS_DLG_ALL_DONE);
    }
    return KV_NORM;
}

int kds_action_tile(kds_hdlg dialog, const char* key, kds_dlgfn action) {
    kds_tile_* t = findTile(dialog, key);
    if (!t || t->dialog->closed)
        return KV_ERROR;
    t->action = action;
    return KV_NORM;
}

int kds_mode_tile(kds_hdlg dialog, const char* key, short mode) {
    kds_tile_* t = findTile(dialog, key);
    if (!t || mode < 0 || mode > 4)
        return KV_ERROR;
    if (mode == 0 || mode == 1)
        t->enabled = mode == 0;
    else if (mode == 2)
        t->dialog->focus = t->key;
    return KV_NORM;
}

int kds_client_data_tile(kds_hdlg dialog, const char* key, void* data) {
    kds_tile_* t = findTile(dialog, key);
    if (!t)
        return KV_ERROR;
    t->clientData = data;
    return KV_NORM;
}

int kds_set_tile(kds_hdlg dialog, const char* key, const char* value) {
    kds_tile_* t = findTile(dialog, key);
    if (!t || !value)
        return KV_ERROR;
    t->value = value;
    // What an error tile shows is what the user reads.
    if (t->def.type == "errtile" && !t->value.empty() && t->dialog->shown)
        echo("[dialog " + t->dialog->name + " error] " + t->value + "\n");
    return KV_NORM;
}

int kds_get_tile(kds_hdlg dialog, const char* key, char* value, int maxLength) {
    kds_tile_* t = findTile(dialog, key);
    return t ? copyOut(t->value, value, maxLength) : KV_ERROR;
}

int kds_get_attr(kds_hdlg dialog, const char* key, const char* attr, char* value, int length) {
    kds_tile_* t = findTile(dialog, key);
    if (!t || !attr)
        return KV_ERROR;
    return copyOut(t->def.attr(attr), value, length);
}

int kds_get_attr_string(kds_htile tile, const char* attr, char* value, int length) {
    if (!state().liveTiles.count(tile) || !attr)
        return KV_ERROR;
    return copyOut(tile->def.attr(attr), value, length);
}

int kds_dimensions_tile(kds_hdlg dialog, const char* key, short* width, short* height) {
    kds_tile_* t = findTile(dialog, key);
    if (!t || !width || !height)
        return KV_ERROR;
    auto pixels = [&](const char* attr) {
        double v = std::atof(t->def.attr(attr).c_str());
        return static_cast<short>(v > 0 && v < 32767 ? v : 0);
    };
    *width = pixels("width");
    *height = pixels("height");
    return KV_NORM;
}

namespace {

int imageCall(const std::string& call) {
    DialogState& s = state();
    if (s.image < 0)
        return KV_ERROR;
    s.images[static_cast<size_t>(s.image)].calls.push_back(call);
    return KV_NORM;
}

std::string pair(int a, int b) {
    return std::to_string(a) + "," + std::to_string(b);
}

} // namespace

int kds_start_image(kds_hdlg dialog, const char* key) {
    kds_tile_* t = findTile(dialog, key);
    if (!t || (t->def.type != "image" && t->def.type != "image_button"))
        return KV_ERROR;
    DialogState& s = state();
    s.images.push_back(korvsim::ImageRecord{t->dialog->name, t->key, {}});
    s.image = static_cast<long>(s.images.size()) - 1;
    return KV_NORM;
}

int kds_fill_image(int x, int y, int width, int height, int colour) {
    return imageCall("fill " + pair(x, y) + " " + pair(width, height) + " colour " +
                     std::to_string(colour));
}

int kds_vector_image(int x1, int y1, int x2, int y2, int colour) {
    return imageCall("vector " + pair(x1, y1) + " " + pair(x2, y2) + " colour " +
                     std::to_string(colour));
}

int kds_slide_image(int x, int y, int width, int height, const char* slide) {
    if (!slide)
        return KV_ERROR;
    return imageCall("slide " + pair(x, y) + " " + pair(width, height) + " " + slide);
}

int kds_end_image() {
    DialogState& s = state();
    if (s.image < 0)
        return KV_ERROR;
    s.image = -1;
    return KV_NORM;
}

int kds_help(const char* file, const char* topic, int command) {
    if (!file)
        return KV_ERROR;
    state().helps.push_back(korvsim::HelpRecord{file, topic ? topic : "", command});
    echo(std::string("[help ") + file + "] " + (topic ? topic : "") + "\n");
    return KV_NORM;
}

// --- Resource modules ------------------------------------------------------------------------

HINSTANCE kvedGetKorvResourceInstance() {
    DialogState& s = state();
    return s.korvResourcesSet ? s.korvResources : defaultKorvResources();
}

HINSTANCE kvmfcGetResourceHandle() {
    return state().current;
}

void kvmfcSetResourceHandle(HINSTANCE module) {
    state().current = module;
}

// --- Control ---------------------------------------------------------------------------------

namespace korvsim {

const std::vector<FileDialogRecord>& fileDialogs() {
    return state().fileDialogs;
}
const std::vector<DialogRecord>& dialogs() {
    return state().dialogs;
}
size_t loadedDialogFiles() {
    return state().files.size();
}
size_t openDialogs() {
    return state().live.size();
}
const std::vector<ImageRecord>& images() {
    return state().images;
}
const std::vector<HelpRecord>& helps() {
    return state().helps;
}
int dialogTerminations() {
    return state().terminations;
}
bool readDialogFile(const std::string& text, const std::string& name, std::string* why,
                    size_t* dialogs) {
    std::map<std::string, DialogDef> read;
    if (!detail::readDialogs(text, name, &read, why))
        return false;
    if (dialogs)
        *dialogs = read.size();
    return true;
}
const std::string& lastDialogFileError() {
    return state().lastFileError;
}
void setKorvResourceInstance(HINSTANCE module) {
    state().korvResources = module;
    state().korvResourcesSet = true;
}

namespace detail {

void resetDialogs() {
    DialogState& s = state();
    for (kds_hdlg d : s.live)
        delete d;
    s.live.clear();
    s.liveTiles.clear();
    s.files.clear();
    s.fileDialogs.clear();
    s.dialogs.clear();
    s.images.clear();
    s.image = -1;
    s.helps.clear();
    s.terminations = 0;
    s.lastFileError.clear();
    s.korvResources = nullptr;
    s.korvResourcesSet = false;
    s.current = nullptr;
}

bool isDialogLine(const Answer& a) {
    std::string arg;
    // "^W" lines answer the dialog library's modal (window) dialogs, "^K" the colour dialog.
    return dialogLine(a, "^F", &arg) || dialogLine(a, "^T", &arg) || dialogLine(a, "^V", &arg) ||
           dialogLine(a, "^M", &arg) || dialogLine(a, "^W", &arg) || dialogLine(a, "^K", &arg);
}

} // namespace detail

} // namespace korvsim
