// Resource libraries: text files of dialog templates, bitmaps, menus and strings, loaded as
// modules and read through the resource calls.
#include "kvwin32_paint.h"
#include "kvwin32_resource.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

// One object serves as both the HRSRC and the HGLOBAL of a resource, so finding, loading and
// locking all work on the same address.
struct KvWinResource_ {
    HMODULE module = nullptr;
    int type = 0;
    std::string name;
    std::string bytes; // NUL included
};

// Bitmaps stay in the list after deletion with live cleared, so an old handle cannot come to mean
// a newer bitmap.
struct KvWinBitmap_ {
    kvwin32sim::BitmapInfo info;
    bool live = true;
};

// Holds its own copy of the items, so a loaded menu does not depend on its library. DestroyMenu
// clears live and keeps the object.
struct KvWinMenu_ {
    std::vector<kvwin32sim::MenuItem> items;
    bool live = true;
};

namespace {

using namespace kvwin32sim;

struct Library {
    std::string path;
    HMODULE module = nullptr;
    // At zero the library counts as unloaded but stays in the list, so its module and resource
    // addresses are not reused.
    int refs = 0;
    ResourceLibrary content;
    // Held by pointer because the addresses are handed out as handles and must not move when the
    // vector grows.
    std::vector<std::unique_ptr<KvWinResource_>> resources;
};

struct LibraryState {
    std::vector<std::unique_ptr<Library>> libraries;
    std::vector<std::unique_ptr<KvWinBitmap_>> bitmaps;
    std::vector<std::unique_ptr<KvWinMenu_>> menus;
    // Why the latest load failed; a successful load clears it.
    std::string error;
};

LibraryState& libs() {
    static auto* s = new LibraryState;
    return *s;
}

// Finds a library by its module and treats one whose references have run out as unknown. The
// lookup and load calls go through here, so they all stop working at the last free.
Library* loaded(HMODULE module) {
    if (!module)
        return nullptr;
    for (const auto& l : libs().libraries)
        if (l->module == module)
            return l->refs > 0 ? l.get() : nullptr;
    return nullptr;
}

std::string upper(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The name a lookup asks for, as the library keeps it.
std::string nameOf(LPCSTR name) {
    // This test must come before name is read, because an integer resource is a small number in a
    // pointer's place and cannot be dereferenced. The number 101 and the text "#101" both become
    // "101", while "main" becomes "MAIN".
    if (IS_INTRESOURCE(name))
        return std::to_string(static_cast<unsigned>(reinterpret_cast<uintptr_t>(name)));
    if (name[0] == '#')
        return std::string(name + 1);
    return upper(name);
}

// A type given as text becomes -1, which matches no stored resource because these carry the types
// 2, 4 and 5.
int typeOf(LPCSTR type) {
    return IS_INTRESOURCE(type) ? static_cast<int>(reinterpret_cast<uintptr_t>(type)) : -1;
}

// Writes a text so that splitLine reads the same text back. A newline has to be escaped because
// the format is read line by line.
std::string quote(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c == '\n' ? std::string("\\n") : std::string(1, c);
    }
    return out + "\"";
}

// Writes position and size, not edges, as readRect expects: edges 10,20,50,60 become
// "10,20,40,40".
std::string rectText(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," +
           std::to_string(r.right - r.left) + "," + std::to_string(r.bottom - r.top);
}

// One line's words: bare words and quoted texts with \" \\ \n escapes.
bool splitLine(const std::string& line, std::vector<std::string>* words, std::vector<bool>* quoted,
               std::string* why) {
    // Each word gets an entry at the same index in quoted, so the reader can tell the text "end"
    // from the bare word end. Both vectors are appended to, and the caller empties them first.
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        if (c == '"') {
            std::string w;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char d = line[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                // A backslash that ends the line has nothing to escape and is taken as it stands;
                // the text is then reported as unterminated.
                if (d == '\\' && i < line.size()) {
                    char e = line[i++];
                    // Only n has a special meaning; after a backslash any other character stands
                    // for itself, which covers quotes and backslashes.
                    w += e == 'n' ? '\n' : e;
                } else {
                    w += d;
                }
            }
            if (!closed) {
                *why = "unterminated text";
                return false;
            }
            words->push_back(w);
            quoted->push_back(true);
            continue;
        }
        // The current character is neither a blank nor a quote, so the word has at least one
        // character and the outer loop moves on. A quote also ends a bare word, so x"y" gives two
        // words.
        size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r' &&
               line[j] != '"')
            ++j;
        words->push_back(line.substr(i, j - i));
        quoted->push_back(false);
        i = j;
    }
    return true;
}

// Brings a name to the form that nameOf produces for lookups: numbers without leading zeros, other
// names in upper case. A quoted word is not a name.
bool readName(const std::string& w, bool quoted, std::string* out) {
    if (w.empty() || quoted)
        return false;
    if (std::isdigit(static_cast<unsigned char>(w[0]))) {
        // Five digits at most keep the conversion from overflowing; the range check then refuses 0
        // and values such as 70000.
        if (w.size() > 5 || !std::all_of(w.begin(), w.end(), [](char c) {
                return std::isdigit(static_cast<unsigned char>(c));
            }))
            return false;
        // Going through the number drops leading zeros, so "007" and "7" are the same name and
        // count as duplicates.
        unsigned long n = std::stoul(w);
        if (n < 1 || n > 65535)
            return false;
        *out = std::to_string(n);
        return true;
    }
    if (!std::all_of(w.begin(), w.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
        }))
        return false;
    *out = upper(w);
    return true;
}

// Reads a decimal number within lo and hi, both included. A plus sign, blanks and a lone minus are
// refused, and the output is left alone on failure.
bool readInt(const std::string& w, long lo, long hi, long* out) {
    // Seven characters, sign included, fit the widest value used here (-32768) and keep the
    // conversion below from overflowing.
    if (w.empty() || w.size() > 7)
        return false;
    size_t i = w[0] == '-' ? 1 : 0;
    if (i == w.size())
        return false;
    for (size_t k = i; k < w.size(); ++k)
        if (!std::isdigit(static_cast<unsigned char>(w[k])))
            return false;
    long v = std::stol(w);
    if (v < lo || v > hi)
        return false;
    *out = v;
    return true;
}

// Reads left, top, width and height and stores edges: "10,20,40,30" becomes 10,20,50,50. Positions
// may be negative, sizes may not.
bool readRect(const std::string& w, RECT* out) {
    long v[4];
    size_t start = 0;
    for (int k = 0; k < 4; ++k) {
        size_t comma = w.find(',', start);
        // The first three numbers must be followed by a comma and the fourth must not, so both
        // missing and extra fields fail.
        if ((k < 3) != (comma != std::string::npos))
            return false;
        std::string part = w.substr(start, k < 3 ? comma - start : std::string::npos);
        if (!readInt(part, k < 2 ? -32768 : 0, 32767, &v[k]))
            return false;
        start = comma + 1;
    }
    *out = RECT{v[0], v[1], v[0] + v[2], v[1] + v[3]};
    return true;
}

// A second comma ends up in the height part, where readInt refuses it.
bool readSize(const std::string& w, int* width, int* height) {
    size_t comma = w.find(',');
    long a, b;
    if (comma == std::string::npos || !readInt(w.substr(0, comma), 0, 32767, &a) ||
        !readInt(w.substr(comma + 1), 0, 32767, &b))
        return false;
    *width = static_cast<int>(a);
    *height = static_cast<int>(b);
    return true;
}

// Reads the text line by line and builds templates from it. A reader is used for one parse: its
// position only moves forward, and a malformed line stops all further reading.
class Reader {
public:
    explicit Reader(const std::string& text) : mIn(text) {}

    // The first line that holds words must be the header. After that each entry is read whole,
    // including the lines up to its "end", before its name is compared with the earlier ones.
    bool library(ResourceLibrary* out, std::string* why) {
        std::vector<std::string> w;
        if (!next(&w) || w.size() != 2 || w[0] != "KVRESLIB" || w[1] != "1")
            return fail("not a resource library (no \"KVRESLIB 1\" line)", why);
        while (next(&w)) {
            const std::string& kind = w[0];
            if (kind == "string") {
                long id;
                if (w.size() != 3 || mQuoted[1] || !readInt(w[1], 0, 65535, &id) || !mQuoted[2])
                    return fail("string needs an id and a quoted text", why);
                // Repeated string ids are not refused, unlike repeated names of the other kinds;
                // they are kept in file order.
                out->strings.emplace_back(static_cast<unsigned>(id), w[2]);
            } else if (kind == "dialog") {
                DialogTemplate d;
                if (!dialog(w, &d, why))
                    return false;
                for (const auto& e : out->dialogs)
                    if (e.name == d.name)
                        return fail("dialog " + d.name + " defined twice", why);
                out->dialogs.push_back(std::move(d));
            } else if (kind == "bitmap") {
                BitmapTemplate b;
                if (w.size() != 3 || !readName(w[1], mQuoted[1], &b.name) ||
                    !readSize(w[2], &b.width, &b.height))
                    return fail("bitmap needs a name and a size WIDTH,HEIGHT", why);
                for (const auto& e : out->bitmaps)
                    if (e.name == b.name)
                        return fail("bitmap " + b.name + " defined twice", why);
                out->bitmaps.push_back(b);
            } else if (kind == "menu") {
                MenuTemplate m;
                if (w.size() != 2 || !readName(w[1], mQuoted[1], &m.name))
                    return fail("menu needs a name", why);
                if (!menu(&m, why))
                    return false;
                for (const auto& e : out->menus)
                    if (e.name == m.name)
                        return fail("menu " + m.name + " defined twice", why);
                out->menus.push_back(std::move(m));
            } else {
                return fail("unknown line \"" + kind + "\"", why);
            }
        }
        // The loop ends in the same way at the end of the text and at a malformed line; mError
        // tells which it was.
        return mError.empty() || fail(mError, why);
    }

    // Accepts exactly one dialog; blank lines and comments are the only things allowed after its
    // "end".
    bool oneDialog(DialogTemplate* out, std::string* why) {
        std::vector<std::string> w;
        if (!next(&w) || w[0] != "dialog")
            return fail("not a dialog template", why);
        if (!dialog(w, out, why))
            return false;
        if (next(&w))
            return fail("text after the template's end", why);
        return mError.empty() || fail(mError, why);
    }

private:
    bool dialog(const std::vector<std::string>& head, DialogTemplate* d, std::string* why) {
        // The quote flags of the head line must be checked before the first next call below, which
        // replaces mQuoted with the flags of a new line.
        if (head.size() < 3 || head.size() > 5 || !readName(head[1], mQuoted[1], &d->name) ||
            !mQuoted[2])
            return fail("dialog needs a name and a quoted caption", why);
        d->caption = head[2];
        // Options may come in any order; a word that is not "child" must be a rectangle, and the
        // last rectangle given wins.
        for (size_t i = 3; i < head.size(); ++i) {
            if (head[i] == "child")
                d->style |= WS_CHILD;
            else if (!readRect(head[i], &d->rect))
                return fail("bad dialog rectangle \"" + head[i] + "\"", why);
        }
        std::vector<std::string> w;
        while (next(&w)) {
            if (w[0] == "end" && w.size() == 1)
                return true;
            if (w[0] != "control")
                return fail("a dialog holds control lines up to \"end\"", why);
            ControlTemplate c;
            long id;
            // An id of -1 is allowed here, although strings and menu items start at 0. The word
            // count comes first in the condition so that the later indexes exist.
            if (w.size() < 4 || mQuoted[1] || !readInt(w[1], -1, 65535, &id) || mQuoted[2] ||
                w[2].empty() || !mQuoted[3])
                return fail("control needs an id, a class and a quoted text", why);
            c.id = static_cast<int>(id);
            c.className = w[2];
            c.text = w[3];
            // Keywords are tried first and anything else must be a rectangle. Style keywords are
            // added to the style, but "hidden" is kept apart because visibility is decided when
            // the window is created.
            for (size_t i = 4; i < w.size(); ++i) {
                if (w[i] == "transparent")
                    c.exStyle |= WS_EX_TRANSPARENT;
                else if (w[i] == "hidden")
                    c.hidden = true;
                else if (w[i] == "checkbox")
                    c.style |= BS_AUTOCHECKBOX;
                else if (w[i] == "ownerdraw")
                    c.style |= BS_OWNERDRAW;
                else if (w[i] == "disabled")
                    c.style |= WS_DISABLED;
                else if (!readRect(w[i], &c.rect))
                    return fail("bad control option \"" + w[i] + "\"", why);
            }
            d->controls.push_back(c);
        }
        return fail("dialog " + d->name + " has no \"end\"", why);
    }

    // Fills in the items after the caller has read the name. The order of the lines becomes the
    // item positions used by the menu calls.
    bool menu(MenuTemplate* m, std::string* why) {
        std::vector<std::string> w;
        while (next(&w)) {
            if (w[0] == "end" && w.size() == 1)
                return true;
            MenuItem item;
            long id;
            // A separator takes a position but has no id or text of its own.
            if (w[0] == "separator" && w.size() == 1) {
                item.separator = true;
            } else if (w[0] == "item" && w.size() == 3 && !mQuoted[1] &&
                       readInt(w[1], 0, 65535, &id) && mQuoted[2]) {
                item.id = static_cast<UINT>(id);
                item.text = w[2];
            } else {
                return fail("a menu holds item and separator lines up to \"end\"", why);
            }
            m->items.push_back(item);
        }
        return fail("menu " + m->name + " has no \"end\"", why);
    }

    // The next line with words; false at the end or on a malformed line (mError set).
    bool next(std::vector<std::string>* words) {
        std::string line;
        // Once mError is set, each later call returns false at once, so a malformed line cannot be
        // skipped over.
        while (mError.empty() && std::getline(mIn, line)) {
            // Skipped lines are counted too, so error messages give the line as seen in the file.
            ++mLine;
            words->clear();
            mQuoted.clear();
            // Blank lines and lines starting with # are passed over. A true result therefore means
            // at least one word, and callers may read the first one without a check.
            size_t b = line.find_first_not_of(" \t\r");
            if (b == std::string::npos || line[b] == '#')
                continue;
            if (!splitLine(line, words, &mQuoted, &mError))
                return false;
            return true;
        }
        return false;
    }

    // Returns false in every case, so callers can report and leave in one statement. The number is
    // that of the last line read, and why may be null.
    bool fail(const std::string& text, std::string* why) {
        if (why)
            *why = "line " + std::to_string(mLine) + ": " + text;
        return false;
    }

    std::istringstream mIn;
    int mLine = 0;
    std::vector<bool> mQuoted;
    std::string mError;
};

// A 16 by 16 bitmap named LOGO gives "bitmap LOGO 16,16", a newline and a NUL. The NUL is added as
// a counted string because the literal "\0" would append nothing.
std::string bitmapBytes(const BitmapTemplate& b) {
    return "bitmap " + b.name + " " + std::to_string(b.width) + "," + std::to_string(b.height) +
           "\n" + std::string(1, '\0');
}

// Writes the menu in the same form as in the library file. Texts go through quote, so quotes and
// newlines in them stay within one line.
std::string menuBytes(const MenuTemplate& m) {
    std::string s = "menu " + m.name + "\n";
    for (const auto& i : m.items)
        s += i.separator ? std::string("separator\n")
                         : "item " + std::to_string(i.id) + " " + quote(i.text) + "\n";
    return s + "end\n" + std::string(1, '\0');
}

// Expects a name already brought to its stored form by nameOf or readName, since the comparison is
// exact.
KvWinResource_* findIn(Library* lib, int type, const std::string& name) {
    for (const auto& r : lib->resources)
        if (r->type == type && r->name == name)
            return r.get();
    return nullptr;
}

} // namespace

namespace kvwin32sim {

// Checks the whole text before storing anything: the result is built in a local object, and out
// changes only on success. Either way why may be null.
bool parseResourceLibrary(const std::string& text, ResourceLibrary* out, std::string* why) {
    // A resource's bytes end at a NUL: the file holds none.
    size_t nul = text.find('\0');
    if (nul != std::string::npos) {
        if (why)
            *why = "line " +
                   std::to_string(
                       1 + std::count(text.begin(), text.begin() + static_cast<long>(nul), '\n')) +
                   ": a NUL byte";
        return false;
    }
    ResourceLibrary lib;
    if (!Reader(text).library(&lib, why))
        return false;
    *out = std::move(lib);
    return true;
}

// Reads up to the first NUL or size bytes, whichever comes first, so size may be larger than the
// template when a NUL ends it. As above, out changes only on success.
bool parseDialogTemplate(const void* bytes, size_t size, DialogTemplate* out, std::string* why) {
    if (!bytes) {
        if (why)
            *why = "no template";
        return false;
    }
    const char* p = static_cast<const char*>(bytes);
    size_t n = 0;
    while (n < size && p[n])
        ++n;
    DialogTemplate d;
    if (!Reader(std::string(p, n)).oneDialog(&d, why))
        return false;
    *out = std::move(d);
    return true;
}

// Writes a template that parseDialogTemplate can read back. Options come out in a fixed order
// whatever order the file used, and style bits without a keyword in the format are not written.
std::string dialogTemplateBytes(const DialogTemplate& d) {
    std::string s = "dialog " + d.name + " " + quote(d.caption) + " " + rectText(d.rect) +
                    ((d.style & WS_CHILD) ? " child" : "") + "\n";
    for (const auto& c : d.controls) {
        s += "control " + std::to_string(c.id) + " " + c.className + " " + quote(c.text) + " " +
             rectText(c.rect);
        if (c.exStyle & WS_EX_TRANSPARENT)
            s += " transparent";
        // The low four bits are one number, not separate flags, so the comparison is for equality
        // and a control gets at most one of "checkbox" and "ownerdraw".
        if ((c.style & 0xf) == BS_AUTOCHECKBOX)
            s += " checkbox";
        if ((c.style & 0xf) == BS_OWNERDRAW)
            s += " ownerdraw";
        if (c.hidden)
            s += " hidden";
        if (c.style & WS_DISABLED)
            s += " disabled";
        s += "\n";
    }
    return s + "end\n" + std::string(1, '\0');
}

const std::string& resourceLibraryError() {
    return libs().error;
}

int liveBitmaps() {
    int n = 0;
    for (const auto& b : libs().bitmaps)
        n += b->live ? 1 : 0;
    return n;
}

int liveMenus() {
    int n = 0;
    for (const auto& m : libs().menus)
        n += m->live ? 1 : 0;
    return n;
}

// Deleted bitmaps are still described, since live is not looked at; an unknown handle gives an
// empty description.
BitmapInfo bitmapInfo(HBITMAP bitmap) {
    for (const auto& b : libs().bitmaps)
        if (b.get() == bitmap)
            return b->info;
    return {};
}

} // namespace kvwin32sim

namespace kvwin32detail {

// Returns the existing module with one more reference if the path is already loaded, and otherwise
// parses the file and registers a new one. Failures other than a null or empty name leave a reason
// in error.
HMODULE loadResourceLibrary(LPCSTR fileName) {
    LibraryState& s = libs();
    if (!fileName || !*fileName)
        return nullptr;
    // The file is opened before the loaded libraries are searched, so a repeated load also fails
    // once the file can no longer be opened.
    std::ifstream in(fileName, std::ios::binary);
    if (!in) {
        s.error = std::string("cannot open ") + fileName;
        return nullptr;
    }
    // Paths are compared as text, so another spelling of the same file makes a separate library.
    // One with no references left is not revived; the file is read again and gets a new module.
    for (const auto& l : s.libraries)
        if (l->path == fileName && l->refs > 0) {
            ++l->refs;
            s.error.clear();
            return l->module;
        }
    std::stringstream text;
    text << in.rdbuf();
    auto lib = std::make_unique<Library>();
    std::string why;
    if (!parseResourceLibrary(text.str(), &lib->content, &why)) {
        s.error = std::string(fileName) + ": " + why;
        return nullptr;
    }
    lib->path = fileName;
    lib->refs = 1;
    lib->module = kvwin32sim::makeModule(fileName);
    // Strings are handed to the module's string table and do not become resources, so
    // findLibraryResource does not find them.
    for (const auto& str : lib->content.strings)
        kvwin32sim::setString(lib->module, str.first, str.second.c_str());
    // Keeps each resource as text written anew from the parsed template, so its bytes do not
    // include the file's comments or spacing.
    auto add = [&](int type, const std::string& name, std::string bytes) {
        auto r = std::make_unique<KvWinResource_>();
        r->module = lib->module;
        r->type = type;
        r->name = name;
        r->bytes = std::move(bytes);
        lib->resources.push_back(std::move(r));
    };
    // The numbers are the types a lookup compares with: 5 for dialogs, 2 for bitmaps and 4 for
    // menus.
    for (const auto& d : lib->content.dialogs)
        add(5, d.name, dialogTemplateBytes(d));
    for (const auto& b : lib->content.bitmaps)
        add(2, b.name, bitmapBytes(b));
    for (const auto& m : lib->content.menus)
        add(4, m.name, menuBytes(m));
    s.error.clear();
    // Registered only when complete, so a failed load leaves no library behind. The pointer has
    // been moved away by the next line, which is why the module is read from the list.
    s.libraries.push_back(std::move(lib));
    return s.libraries.back()->module;
}

// Each successful load needs one free. A further free finds no loaded library and returns FALSE,
// so the count does not go below zero.
BOOL freeResourceLibrary(HMODULE module) {
    Library* lib = loaded(module);
    if (!lib)
        return FALSE;
    // The strings live outside this library object and have to be cleared separately; the
    // resources stay allocated but can no longer be reached.
    if (--lib->refs == 0)
        kvwin32sim::clearStrings(module);
    return TRUE;
}

HRSRC findLibraryResource(HMODULE module, LPCSTR name, LPCSTR type) {
    Library* lib = loaded(module);
    if (!lib || !name || !type)
        return nullptr;
    // For example type 5 with the name "main" looks for the dialog stored as "MAIN".
    return findIn(lib, typeOf(type), nameOf(name));
}

} // namespace kvwin32detail

namespace {

// Accepts a resource only together with the loaded module it belongs to, so a handle paired with
// another library's module gives null.
KvWinResource_* knownResource(HMODULE module, HRSRC resource) {
    Library* lib = loaded(module);
    if (!lib || !resource)
        return nullptr;
    for (const auto& r : lib->resources)
        if (r.get() == resource)
            return r.get();
    return nullptr;
}

} // namespace

// Nothing is copied or counted; the result is the resource's own address under another handle
// type.
HGLOBAL LoadResource(HMODULE module, HRSRC resource) {
    return knownResource(module, resource);
}

// The call names no module, so all libraries are searched. The pointer leads into the stored bytes
// themselves, so anything written through it stays for later readers.
void* LockResource(HGLOBAL data) {
    for (const auto& l : libs().libraries)
        for (const auto& r : l->resources)
            if (r.get() == data)
                return l->refs > 0 ? &r->bytes[0] : nullptr;
    return nullptr;
}

// The size includes the closing NUL, so a caller that copies this many bytes has a terminated
// text.
DWORD SizeofResource(HMODULE module, HRSRC resource) {
    KvWinResource_* r = knownResource(module, resource);
    return r ? static_cast<DWORD>(r->bytes.size()) : 0;
}

// Each call makes a new bitmap, even for the same name, and each needs its own DeleteObject.
HBITMAP LoadBitmapA(HINSTANCE module, LPCSTR name) {
    Library* lib = loaded(module);
    if (!lib || !name)
        return nullptr;
    std::string n = nameOf(name);
    for (const auto& b : lib->content.bitmaps)
        if (b.name == n) {
            auto bm = std::make_unique<KvWinBitmap_>();
            bm->info = kvwin32sim::BitmapInfo{module, b.name, b.width, b.height, false, 0};
            libs().bitmaps.push_back(std::move(bm));
            return libs().bitmaps.back().get();
        }
    return nullptr;
}

// Loads the bitmap as usual and marks it as mapped. Only the number of colour entries is recorded;
// the entries are not read.
HBITMAP CreateMappedBitmap(HINSTANCE module, intptr_t bitmapId, UINT, COLORMAP* map, int mapCount) {
    if (mapCount < 0 || (mapCount > 0 && !map))
        return nullptr;
    HBITMAP b = LoadBitmapA(module, MAKEINTRESOURCEA(bitmapId));
    if (b) {
        b->info.mapped = true;
        b->info.mapCount = mapCount;
    }
    return b;
}

// Bitmaps are tried first, then pens and brushes. A bitmap that is already deleted falls through
// to the second search, which does not know it and returns FALSE.
BOOL DeleteObject(HGDIOBJ object) {
    for (const auto& b : libs().bitmaps)
        if (b.get() == object && b->live) {
            b->live = false;
            return TRUE;
        }
    return kvwin32detail::deleteDrawingObject(object);
}

// Makes a new menu on each call, which must be destroyed on its own.
HMENU LoadMenuA(HINSTANCE module, LPCSTR name) {
    Library* lib = loaded(module);
    if (!lib || !name)
        return nullptr;
    std::string n = nameOf(name);
    for (const auto& m : lib->content.menus)
        if (m.name == n) {
            auto menu = std::make_unique<KvWinMenu_>();
            menu->items = m.items;
            libs().menus.push_back(std::move(menu));
            return libs().menus.back().get();
        }
    return nullptr;
}

namespace {

// Compares addresses only; a destroyed or unknown menu gives null, which the callers below turn
// into their own failure values.
KvWinMenu_* liveMenu(HMENU menu) {
    for (const auto& m : libs().menus)
        if (m.get() == menu)
            return m->live ? m.get() : nullptr;
    return nullptr;
}

} // namespace

BOOL DestroyMenu(HMENU menu) {
    KvWinMenu_* m = liveMenu(menu);
    if (!m)
        return FALSE;
    m->live = false;
    return TRUE;
}

int GetMenuItemCount(HMENU menu) {
    KvWinMenu_* m = liveMenu(menu);
    return m ? static_cast<int>(m->items.size()) : -1;
}

// A separator gives 0, while a bad menu or position gives the largest UINT.
UINT GetMenuItemID(HMENU menu, int position) {
    KvWinMenu_* m = liveMenu(menu);
    if (!m || position < 0 || position >= static_cast<int>(m->items.size()))
        return static_cast<UINT>(-1);
    return m->items[static_cast<size_t>(position)].separator
               ? 0
               : m->items[static_cast<size_t>(position)].id;
}

// Finds the item by position or by id and returns the text's length without the NUL. A return of 0
// can mean an empty text as well as no item.
int GetMenuStringA(HMENU menu, UINT item, LPSTR buffer, int max, UINT flags) {
    KvWinMenu_* m = liveMenu(menu);
    if (!m)
        return 0;
    const kvwin32sim::MenuItem* found = nullptr;
    if (flags & MF_BYPOSITION) {
        if (item < m->items.size())
            found = &m->items[item];
    } else {
        // Separators are left out so that a lookup by id cannot land on one.
        for (const auto& i : m->items)
            if (!i.separator && i.id == item) {
                found = &i;
                break;
            }
    }
    if (!found)
        return 0;
    // Without a usable buffer the full length is returned, so a caller can ask for the size first
    // and add one for the NUL.
    if (!buffer || max <= 0)
        return static_cast<int>(found->text.size());
    // One place is kept for the NUL: "Open" with max 3 stores "Op" and returns 2.
    size_t n = std::min(found->text.size(), static_cast<size_t>(max - 1));
    std::memcpy(buffer, found->text.data(), n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

// Parses the template, creates the dialog, then its controls in template order, and last tells the
// procedure. A template that does not parse gives null before any window exists.
HWND CreateDialogIndirectParamA(HINSTANCE module, LPCDLGTEMPLATEA dialogTemplate, HWND parent,
                                DLGPROC proc, LPARAM param) {
    kvwin32sim::DialogTemplate d;
    // The caller gives no size, so the limit passed is half the size_t range and the template's
    // NUL is what really ends the reading.
    if (!kvwin32sim::parseDialogTemplate(dialogTemplate, static_cast<size_t>(-1) >> 1, &d, nullptr))
        return nullptr;
    DWORD style = static_cast<DWORD>(d.style) | WS_VISIBLE;
    HWND dlg = CreateWindowExA(0, "#32770", d.caption.c_str(), style, d.rect.left, d.rect.top,
                               d.rect.right - d.rect.left, d.rect.bottom - d.rect.top, parent,
                               nullptr, module, nullptr);
    if (!dlg)
        return nullptr;
    for (const auto& c : d.controls) {
        // From the template only the disabled bit and the four type bits are taken; child and
        // visible are decided here.
        DWORD cs = WS_CHILD | static_cast<DWORD>(c.style & (WS_DISABLED | 0xf)) |
                   (c.hidden ? 0 : WS_VISIBLE);
        CreateWindowExA(static_cast<DWORD>(c.exStyle), c.className.c_str(), c.text.c_str(), cs,
                        c.rect.left, c.rect.top, c.rect.right - c.rect.left,
                        c.rect.bottom - c.rect.top, dlg,
                        reinterpret_cast<HMENU>(static_cast<intptr_t>(c.id)), module, nullptr);
    }
    // Sent after the controls exist, so the procedure can find them while it sets the dialog up.
    // Its return value is not used.
    if (proc)
        proc(dlg, WM_INITDIALOG, 0, param);
    return dlg;
}
