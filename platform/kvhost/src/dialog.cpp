// Host dialogs answered from the script: the file dialog ("^F" lines) and programmable dialogs
// read from dialog files ("^T" lines press their tiles).
#include "host_state.h"
#include "kds_dialog.h"
#include "korvsim_dialog.h"
#include "kved_res.h"

#include <cctype>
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

// --- Dialog files ----------------------------------------------------------------------------

namespace {

struct Tile {
    std::string key;
    bool isDefault = false;
    bool isCancel = false;
};

struct DialogDef {
    std::vector<Tile> tiles; // every tile with a key, in file order
};

struct DialogFile {
    std::string name;
    std::map<std::string, DialogDef> dialogs;
};

// A definition of the file: a dialog or a prototype tile.
struct Definition {
    std::string type;
    Tile self;               // the definition's own attributes
    std::vector<Tile> tiles; // the keyed tiles inside it
};

// Tile types the host knows.
bool knownType(const std::string& t) {
    static const std::set<std::string> types = {
        "dialog",    "row",          "column",          "boxed_row",          "boxed_column",
        "radio_row", "radio_column", "boxed_radio_row", "boxed_radio_column", "button",
        "text",      "text_part",    "paragraph",       "concatenation",      "spacer",
        "spacer_0",  "spacer_1",     "toggle",          "radio_button",       "edit_box",
        "list_box",  "popup_list",   "image",           "image_button",       "slider",
        "errtile",   "ok_button",    "cancel_button",   "ok_cancel"};
    return types.count(t) != 0;
}

// The reader of the dialog-file syntax, as far as dialog names and tile keys go:
//   name : type { attribute = value ; ... : type { ... } name ; ... }
// with "//" and "/* */" comments. A tile type is a host type or a definition made earlier.
class Parser {
public:
    explicit Parser(std::string text) : mText(std::move(text)) {}

    bool parse(std::map<std::string, DialogDef>* dialogs) {
        std::map<std::string, Definition> defs;
        for (;;) {
            std::string tok = next();
            if (tok.empty())
                return mOk;
            if (!name(tok) || !punct(next(), ":"))
                return false;
            Definition d;
            if (!tileBody(&d, defs))
                return false;
            if (d.type == "dialog")
                (*dialogs)[tok] = DialogDef{d.tiles};
            defs[tok] = d;
        }
    }

private:
    // The token just read is a name, or that punctuation (not a string holding it).
    bool name(const std::string& t) const {
        return !mString && !t.empty() &&
               (std::isalpha(static_cast<unsigned char>(t[0])) || t[0] == '_');
    }
    bool punct(const std::string& t, const char* p) const { return !mString && t == p; }

    // After "name :" or ":": a type, then a body in braces.
    bool tileBody(Definition* d, const std::map<std::string, Definition>& defs) {
        std::string type = next();
        if (!name(type))
            return false;
        if (!use(type, d, defs))
            return false;
        if (!punct(next(), "{"))
            return false;
        for (;;) {
            std::string tok = next();
            if (punct(tok, "}"))
                return true;
            if (punct(tok, ":")) {
                Definition child;
                if (!tileBody(&child, defs))
                    return false;
                addChild(d, child);
            } else if (name(tok)) {
                std::string after = next();
                if (punct(after, "=")) {
                    std::string value = next();
                    if ((value.empty() && !mString) || !punct(next(), ";"))
                        return false;
                    attribute(&d->self, tok, value);
                } else if (punct(after, ";")) {
                    Definition child;
                    if (!use(tok, &child, defs))
                        return false;
                    addChild(d, child);
                } else {
                    return false;
                }
            } else {
                return false;
            }
        }
    }

    // A tile of that type: a host type or an earlier definition, whose attributes and tiles it
    // takes.
    static bool use(const std::string& type, Definition* d,
                    const std::map<std::string, Definition>& defs) {
        auto it = defs.find(type);
        if (it != defs.end()) {
            *d = it->second;
            return true;
        }
        if (!knownType(type))
            return false;
        d->type = type;
        if (type == "ok_button" || type == "ok_cancel")
            d->tiles.push_back(Tile{"accept", true, false});
        if (type == "cancel_button" || type == "ok_cancel")
            d->tiles.push_back(Tile{"cancel", false, true});
        return true;
    }

    static void attribute(Tile* t, const std::string& name, const std::string& value) {
        if (name == "key")
            t->key = value;
        else if (name == "is_default")
            t->isDefault = value == "true";
        else if (name == "is_cancel")
            t->isCancel = value == "true";
    }

    static void addChild(Definition* d, const Definition& child) {
        if (!child.self.key.empty())
            d->tiles.push_back(child.self);
        d->tiles.insert(d->tiles.end(), child.tiles.begin(), child.tiles.end());
    }

    // The next token: a name, a number, a string's text (quotes removed) or one of ":{}=;";
    // empty at the end or on a syntax error.
    std::string next() {
        mString = false;
        skipBlank();
        if (mPos >= mText.size())
            return {};
        char c = mText[mPos];
        if (std::strchr(":{}=;", c)) {
            ++mPos;
            return std::string(1, c);
        }
        if (c == '"') {
            std::string s;
            for (++mPos; mPos < mText.size() && mText[mPos] != '"'; ++mPos) {
                if (mText[mPos] == '\\' && mPos + 1 < mText.size())
                    ++mPos;
                s += mText[mPos];
            }
            if (mPos >= mText.size()) {
                mOk = false;
                return {};
            }
            ++mPos;
            mString = true;
            return s;
        }
        size_t start = mPos;
        while (mPos < mText.size() &&
               (std::isalnum(static_cast<unsigned char>(mText[mPos])) || mText[mPos] == '_' ||
                mText[mPos] == '.' || mText[mPos] == '-'))
            ++mPos;
        if (mPos == start) {
            mOk = false;
            mPos = mText.size();
            return {};
        }
        return mText.substr(start, mPos - start);
    }

    void skipBlank() {
        for (;;) {
            while (mPos < mText.size() && std::isspace(static_cast<unsigned char>(mText[mPos])))
                ++mPos;
            if (mText.compare(mPos, 2, "//") == 0) {
                size_t nl = mText.find('\n', mPos);
                mPos = nl == std::string::npos ? mText.size() : nl;
            } else if (mText.compare(mPos, 2, "/*") == 0) {
                size_t end = mText.find("*/", mPos + 2);
                if (end == std::string::npos) {
                    mOk = false;
                    mPos = mText.size();
                    return;
                }
                mPos = end + 2;
            } else {
                return;
            }
        }
    }

    std::string mText;
    size_t mPos = 0;
    bool mOk = true;
    bool mString = false; // the last token was a string
};

} // namespace

// A dialog made by kds_new_dialog.
struct kds_dialog_ {
    std::string file;
    std::string name;
    std::vector<Tile> tiles;
    std::map<std::string, kds_dlgfn> actions;
    kds_dlgfn defaultAction = nullptr;
    bool shown = false;
    bool closed = false;
    int status = 0;
};

namespace {

struct DialogState {
    std::map<int, DialogFile> files;
    int nextId = 1;
    std::set<kds_hdlg> live;
    std::vector<korvsim::FileDialogRecord> fileDialogs;
    std::vector<korvsim::DialogRecord> dialogs;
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
    if (!Parser(text.str()).parse(&file.dialogs))
        return KV_ERROR;
    DialogState& s = state();
    *dclId = s.nextId++;
    s.files[*dclId] = std::move(file);
    return KV_NORM;
}

int kds_unload_dialog(int dclId) {
    return state().files.erase(dclId) ? KV_NORM : KV_ERROR;
}

int kds_new_dialog(const char* name, int dclId, kds_dlgfn defaultAction, kds_hdlg* dialog) {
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
    d->tiles = def->second.tiles;
    d->defaultAction = defaultAction;
    s.live.insert(d);
    *dialog = d;
    return KV_NORM;
}

namespace {

kds_dialog_* liveDialog(kds_hdlg dialog) {
    return state().live.count(dialog) ? dialog : nullptr;
}

const Tile* findTile(const kds_dialog_* d, const std::string& key) {
    for (const Tile& t : d->tiles)
        if (t.key == key)
            return &t;
    return nullptr;
}

void close(kds_dialog_* d, int status) {
    d->closed = true;
    d->status = status;
}

// The user picks the tile: its action, else the built-in one of the default and cancel tiles,
// else the dialog's default action.
void press(kds_dialog_* d, const Tile& t, korvsim::DialogRecord& rec) {
    rec.pressed.push_back(t.key);
    kds_dlgfn action = nullptr;
    auto it = d->actions.find(t.key);
    if (it != d->actions.end())
        action = it->second;
    else if (!t.isDefault && !t.isCancel && t.key != "accept" && t.key != "cancel")
        action = d->defaultAction;
    if (action) {
        kds_callback_packet packet{d, t.key.c_str(), "", nullptr, 1};
        action(&packet);
    } else if (t.isDefault || t.key == "accept") {
        close(d, 1);
    }
    if (!d->closed && (t.isCancel || t.key == "cancel"))
        close(d, 0);
}

const Tile* specialTile(const kds_dialog_* d, bool cancel) {
    for (const Tile& t : d->tiles)
        if (cancel ? t.isCancel : t.isDefault)
            return &t;
    return findTile(d, cancel ? "cancel" : "accept");
}

} // namespace

int kds_action_tile(kds_hdlg dialog, const char* key, kds_dlgfn action) {
    kds_dialog_* d = liveDialog(dialog);
    if (!d || d->closed || !key || !findTile(d, key))
        return KV_ERROR;
    d->actions[key] = action;
    return KV_NORM;
}

int kds_start_dialog(kds_hdlg dialog, int* status) {
    kds_dialog_* d = liveDialog(dialog);
    if (!d || d->shown)
        return KV_ERROR;
    d->shown = true;
    korvsim::DialogRecord rec;
    rec.file = d->file;
    rec.name = d->name;
    int result = KV_NORM;
    const std::string shown = "[dialog " + d->name + "] ";
    while (!d->closed) {
        echo(shown);
        Answer a = korvsim::detail::nextAnswer(true);
        std::string key;
        if (a.kind == Answer::Cancel) {
            echo("*Cancel*\n");
            if (const Tile* t = specialTile(d, true))
                press(d, *t, rec);
            else
                rec.pressed.push_back("");
            if (!d->closed)
                close(d, 0);
        } else if (a.kind == Answer::Enter) {
            echo("\n");
            if (const Tile* t = specialTile(d, false))
                press(d, *t, rec);
        } else if (dialogLine(a, "^T", &key)) {
            echo(key + "\n");
            if (const Tile* t = findTile(d, key))
                press(d, *t, rec);
            else
                echo("Tile " + key + " is not in the dialog.\n");
        } else {
            if (a.kind == Answer::Error)
                korvsim::detail::echoAnswer(a);
            else
                echoNotADialogAnswer(a);
            close(d, 0);
            result = KV_ERROR;
        }
    }
    if (status)
        *status = d->status;
    rec.status = d->status;
    rec.result = result;
    state().dialogs.push_back(rec);
    state().live.erase(d);
    delete d;
    return result;
}

int kds_done_dialog(kds_hdlg dialog, int status) {
    kds_dialog_* d = liveDialog(dialog);
    if (!d || !d->shown || d->closed)
        return KV_ERROR;
    close(d, status);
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
    s.files.clear();
    s.fileDialogs.clear();
    s.dialogs.clear();
    s.korvResources = nullptr;
    s.korvResourcesSet = false;
    s.current = nullptr;
}

bool isDialogLine(const Answer& a) {
    std::string arg;
    // "^M" lines answer the dialog library's modal dialogs.
    return dialogLine(a, "^F", &arg) || dialogLine(a, "^T", &arg) || dialogLine(a, "^M", &arg);
}

} // namespace detail

} // namespace korvsim
