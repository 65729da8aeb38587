// The reader of dialog files:
//   name : type { attribute = value ; ... : type { ... } name ; ... }
// with "//" and "/* */" comments. A tile type is a host type or a definition made earlier,
// whose attributes and tiles the new tile takes.
#include "dialog_file.h"

#include <cctype>
#include <cstdio>
#include <iterator>
#include <set>

namespace korvsim::detail {

namespace {

bool hostType(const std::string& t) {
    // Built once, on the first call. Names such as ok_cancel are absent because prototype()
    // answers for them; errtile is in both, and use() asks prototype() first, so it gets its key
    // and width there.
    static const std::set<std::string> types = {
        "dialog",    "row",          "column",          "boxed_row",          "boxed_column",
        "radio_row", "radio_column", "boxed_radio_row", "boxed_radio_column", "button",
        "text",      "text_part",    "paragraph",       "concatenation",      "spacer",
        "spacer_0",  "spacer_1",     "toggle",          "radio_button",       "edit_box",
        "list_box",  "popup_list",   "image",           "image_button",       "slider",
        "errtile"};
    return types.count(t) != 0;
}

// A definition: its own tile and every tile inside it.
struct Def {
    TileDef self;
    // Flat: a tile stands before the tiles inside it, and which tile holds which is not kept.
    std::vector<TileDef> inner;
    size_t size() const { return 1 + inner.size(); }
};

TileDef tile(const char* type, std::map<std::string, std::string> attrs) {
    return TileDef{type, std::move(attrs)};
}

// The host's own prototypes.
bool prototype(const std::string& name, Def* d) {
    // In the Defs below the first part is the definition's own tile and the second the flat list
    // inside it. ok_cancel_help_errtile is a column over row, OK, Cancel, Help and errtile, so its
    // size() is 6.
    const TileDef ok = tile("button", {{"key", "accept"}, {"label", "OK"}, {"is_default", "true"}});
    const TileDef cancel =
        tile("button", {{"key", "cancel"}, {"label", "Cancel"}, {"is_cancel", "true"}});
    const TileDef help = tile("button", {{"key", "help"}, {"label", "Help..."}});
    const TileDef error = tile("errtile", {{"key", "error"}, {"width", "35"}});
    if (name == "ok_button")
        *d = Def{ok, {}};
    else if (name == "cancel_button")
        *d = Def{cancel, {}};
    else if (name == "help_button")
        *d = Def{help, {}};
    else if (name == "errtile")
        *d = Def{error, {}};
    else if (name == "ok_cancel")
        *d = Def{tile("row", {}), {ok, cancel}};
    else if (name == "ok_cancel_help")
        *d = Def{tile("row", {}), {ok, cancel, help}};
    else if (name == "ok_cancel_help_errtile")
        *d = Def{tile("column", {}), {tile("row", {}), ok, cancel, help, error}};
    else
        return false;
    return true;
}

class Reader {
public:
    Reader(const std::string& text, const std::string& name) : mText(text), mName(name) {}

    // Reads one definition per turn until the text ends. A definition enters mDefs after its
    // closing brace, so a body can't expand itself: its own name is unknown there, or means an
    // earlier definition or a host tile.
    bool read(std::map<std::string, DialogDef>* dialogs) {
        for (;;) {
            Token t = next();
            if (t.kind == End)
                return true;
            if (t.kind == Bad)
                return false;
            if (t.kind != Name)
                return fail(t.line, "a definition must start with a name");
            if (!expect(":", "after the name " + t.text))
                return false;
            Def d;
            if (!tileSpec(&d, 1))
                return false;
            // Tests the resolved type: after "a : dialog {}" the definition "b : a {}" is a dialog
            // too. This copy must come before the move below, which empties d.
            if (d.self.type == "dialog")
                (*dialogs)[t.text] = DialogDef{d.self, d.inner};
            mDefs[t.text] = std::move(d);
        }
    }

    const std::string& why() const { return mWhy; }

private:
    enum Kind { End, Bad, Name, Number, String, Punct };
    struct Token {
        Kind kind;
        std::string text;
        int line;
    };

    bool fail(int line, const std::string& what) {
        // The first message is kept; later calls just return false, which lets callers write
        // "return fail(...)".
        if (mWhy.empty())
            mWhy = mName + ", line " + std::to_string(line) + ": " + what;
        return false;
    }

    bool expect(const char* punct, const std::string& where) {
        Token t = next();
        if (t.kind == Punct && t.text == punct)
            return true;
        // For a Bad token next() has already stored the message.
        if (t.kind != Bad)
            fail(t.line, std::string("\"") + punct + "\" expected " + where);
        return false;
    }

    // After "name :" or ":": a type and a body in braces.
    bool tileSpec(Def* d, int depth) {
        Token type = next();
        if (type.kind != Name) {
            if (type.kind != Bad)
                fail(type.line, "a tile type expected");
            return false;
        }
        // read() starts at 1 and each nested ":" adds 1, so level 64 passes and 65 is refused.
        // This bounds the recursion, so stack use doesn't grow with the file.
        if (depth > kMaxDepth)
            return fail(type.line, "tiles nested deeper than " + std::to_string(kMaxDepth));
        // use() fills d with a copy first; the body read below changes that copy and not the
        // definition it came from.
        if (!use(type, d) || !expect("{", "after the tile type " + type.text))
            return false;
        for (;;) {
            Token t = next();
            if (t.kind == Bad)
                return false;
            if (t.kind == End)
                return fail(t.line, "the file ends inside a tile");
            if (t.kind == Punct && t.text == "}")
                return true;
            if (t.kind == Punct && t.text == ":") {
                Def child;
                if (!tileSpec(&child, depth + 1) || !add(d, child, t.line))
                    return false;
                continue;
            }
            if (t.kind != Name)
                return fail(t.line, "an attribute or a tile expected, not \"" + t.text + "\"");
            // One more token tells the two forms apart: "label = ..." sets an attribute,
            // "ok_cancel;" puts in a tile without a body.
            Token after = next();
            if (after.kind == Punct && after.text == "=") {
                Token value = next();
                if (value.kind == Bad)
                    return false;
                // The kind is dropped after this check: is_default = true and is_default = "true"
                // store the same text.
                if (value.kind != Name && value.kind != Number && value.kind != String)
                    return fail(value.line, "a value expected for " + t.text);
                if (!expect(";", "after the value of " + t.text))
                    return false;
                // Overwrites an inherited or repeated attribute, so the last value wins.
                d->self.attrs[t.text] = value.text;
            } else if (after.kind == Punct && after.text == ";") {
                // No depth is counted here, because use() copies a finished definition and doesn't
                // recurse.
                Def child;
                if (!use(t, &child) || !add(d, child, t.line))
                    return false;
            } else {
                if (after.kind != Bad)
                    fail(after.line, "\"=\" or \";\" expected after " + t.text);
                return false;
            }
        }
    }

    // A tile of that type: an earlier definition, a prototype of the host or a host type.
    bool use(const Token& type, Def* d) {
        // The file's own definitions come first, so its own ok_button, or even its own row, hides
        // the host's from that point on.
        auto it = mDefs.find(type.text);
        if (it != mDefs.end()) {
            // Charged before the copy, so a definition over the budget isn't copied.
            if (!spend(it->second.size(), type.line))
                return false;
            *d = it->second;
            return true;
        }
        if (prototype(type.text, d))
            return spend(d->size(), type.line);
        if (!hostType(type.text))
            return fail(type.line, "unknown tile type " + type.text);
        // Callers pass a fresh Def, so attrs and inner are empty here.
        d->self.type = type.text;
        return spend(1, type.line);
    }

    bool add(Def* d, Def& child, int line) {
        // Both sizes count their own tile, so the sum is the size d would have. A bare dialog (1)
        // taking a child of 4095 reaches 4096 and passes; one tile more is refused.
        if (d->size() + child.size() > kMaxTiles)
            return fail(line,
                        "a dialog or tile of more than " + std::to_string(kMaxTiles) + " tiles");
        // The child's tile goes in before its inner tiles, which keeps file order. The child is
        // left emptied, and callers drop it.
        d->inner.push_back(std::move(child.self));
        d->inner.insert(d->inner.end(), std::make_move_iterator(child.inner.begin()),
                        std::make_move_iterator(child.inner.end()));
        return true;
    }

    bool spend(size_t tiles, int line) {
        // Counts tiles at each use and is not lowered again, so a tile copied through three
        // definitions is paid for three times. This bounds the copying for the whole file, where
        // add() bounds a single definition.
        mTiles += tiles;
        if (mTiles > kMaxFileTiles)
            return fail(line, "the file expands to more than " + std::to_string(kMaxFileTiles) +
                                  " tiles");
        return true;
    }

    // Gives the token after any blanks and comments. A Bad token comes with its message already
    // stored by fail(); at the end of the text, repeated calls keep giving End.
    Token next() {
        if (!skipBlank())
            return Token{Bad, {}, mLine};
        if (mPos >= mText.size())
            return Token{End, {}, mLine};
        const char c = mText[mPos];
        if (c == ':' || c == '{' || c == '}' || c == '=' || c == ';') {
            ++mPos;
            return Token{Punct, std::string(1, c), mLine};
        }
        if (c == '"')
            return string();
        // The cast matters: std::isalnum is undefined for negative values other than EOF, and a
        // plain char can hold them.
        auto isName = [](char ch) {
            return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_';
        };
        size_t start = mPos;
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            while (mPos < mText.size() && isName(mText[mPos]))
                ++mPos;
            return Token{Name, mText.substr(start, mPos - start), mLine};
        }
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.') {
            // Takes the first character, be it digit, sign or dot, then digits and dots. "-7" and
            // ".5" pass; a lone "-" has no digit and is refused. The text is kept as written, not
            // converted.
            ++mPos;
            while (mPos < mText.size() &&
                   (std::isdigit(static_cast<unsigned char>(mText[mPos])) || mText[mPos] == '.'))
                ++mPos;
            std::string number = mText.substr(start, mPos - start);
            if (number.find_first_of("0123456789") == std::string::npos) {
                fail(mLine, "a number expected");
                return Token{Bad, {}, mLine};
            }
            return Token{Number, number, mLine};
        }
        // The longest form, such as 0x00 for a NUL byte, has four characters, so it fits with its
        // ending NUL.
        char shown[8];
        if (std::isprint(static_cast<unsigned char>(c)))
            std::snprintf(shown, sizeof shown, "'%c'", c);
        else
            std::snprintf(shown, sizeof shown, "0x%02x", static_cast<unsigned char>(c));
        fail(mLine, std::string("unexpected character ") + shown);
        return Token{Bad, {}, mLine};
    }

    // A text in quotes, on one line; \" \\ \n and \t are escapes.
    Token string() {
        std::string s;
        for (++mPos; mPos < mText.size(); ++mPos) {
            char c = mText[mPos];
            if (c == '"') {
                ++mPos;
                return Token{String, s, mLine};
            }
            // mLine isn't moved, so the message names the line where the text began.
            if (c == '\n')
                break;
            // n and t become a line feed and a tab; other characters stand for themselves, so \"
            // doesn't end the text. A backslash before a line end is no escape, so the break above
            // still meets that line end.
            if (c == '\\' && mPos + 1 < mText.size() && mText[mPos + 1] != '\n') {
                c = mText[++mPos];
                c = c == 'n' ? '\n' : c == 't' ? '\t' : c;
            }
            s += c;
        }
        fail(mLine, "a text is not closed on its line");
        return Token{Bad, {}, mLine};
    }

    // Blanks and comments; false for a comment that is not closed.
    bool skipBlank() {
        for (;;) {
            while (mPos < mText.size() && std::isspace(static_cast<unsigned char>(mText[mPos]))) {
                if (mText[mPos] == '\n')
                    ++mLine;
                ++mPos;
            }
            // mPos may equal the size here: compare() then sees an empty piece and neither form
            // matches.
            if (mText.compare(mPos, 2, "//") == 0) {
                size_t nl = mText.find('\n', mPos);
                // Stops on the line end, not after it, so the blank loop counts that line.
                mPos = nl == std::string::npos ? mText.size() : nl;
            } else if (mText.compare(mPos, 2, "/*") == 0) {
                size_t end = mText.find("*/", mPos + 2);
                if (end == std::string::npos)
                    return fail(mLine, "a comment is not closed");
                // Lines are added once the end is found, so an unclosed comment is reported where
                // it starts.
                for (size_t i = mPos; i < end; ++i)
                    mLine += mText[i] == '\n';
                mPos = end + 2;
            } else {
                return true;
            }
        }
    }

    // References: the strings given to the constructor must outlive the Reader.
    const std::string& mText;
    const std::string& mName;
    size_t mPos = 0;
    int mLine = 1;
    size_t mTiles = 0;
    std::map<std::string, Def> mDefs;
    std::string mWhy;
};

} // namespace

bool readDialogs(const std::string& text, const std::string& name,
                 std::map<std::string, DialogDef>* dialogs, std::string* why) {
    Reader r(text, name);
    // Filled apart, so a failed read leaves *dialogs as it was. On success the old content is
    // replaced, not merged, and *why isn't written.
    std::map<std::string, DialogDef> read;
    if (!r.read(&read)) {
        if (why)
            *why = r.why();
        return false;
    }
    *dialogs = std::move(read);
    return true;
}

} // namespace korvsim::detail
