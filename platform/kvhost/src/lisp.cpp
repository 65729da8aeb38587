// LISP calls: arguments, results, and the printed and parsed forms of values.
#include "host_state.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using korvsim::detail::host;

namespace {

// The innermost running call, or null outside any call. The pointer goes into a vector, so it must
// not be kept across a change of the stack.
korvsim::detail::LispCall* current() {
    auto& s = host().lispStack;
    return s.empty() ? nullptr : &s.back();
}

// Takes ownership of rb in either case: with no call running it is released, otherwise it replaces
// the result set earlier, so the last kds_ret call wins.
int setResult(resbuf* rb) {
    korvsim::detail::LispCall* c = current();
    if (!c) {
        kds_relrb(rb);
        return KV_ERROR;
    }
    kds_relrb(c->result);
    c->result = rb;
    c->resultSet = true;
    return KV_NORM;
}

} // namespace

// The call keeps ownership of this chain; the caller reads it and must not release it.
resbuf* kds_getargs() {
    korvsim::detail::LispCall* c = current();
    return c ? c->args : nullptr;
}

int kds_retnil() {
    return setResult(kds_newrb(KV_T_NIL));
}
int kds_retvoid() {
    return setResult(kds_newrb(KV_T_VOID));
}
int kds_rett() {
    return setResult(kds_newrb(KV_T_T));
}

int kds_retint(int value) {
    resbuf* rb = kds_newrb(KV_T_SHORT);
    rb->resval.rint = static_cast<int16_t>(value);
    return setResult(rb);
}

int kds_retreal(double value) {
    resbuf* rb = kds_newrb(KV_T_REAL);
    rb->resval.rreal = value;
    return setResult(rb);
}

int kds_retpoint(const double* pt) {
    resbuf* rb = kds_newrb(KV_T_3DPOINT);
    // A null point returns the origin.
    for (int i = 0; i < 3; ++i)
        rb->resval.rpoint[i] = pt ? pt[i] : 0.0;
    return setResult(rb);
}

int kds_retstr(const char* text) {
    return setResult(kds_buildlist(KV_T_STR, text, 0));
}

int kds_retname(const long* name, int type) {
    // Refused before setResult, so a result set earlier stays in force.
    if (type != KV_T_ENAME && type != KV_T_PICKS)
        return KV_ERROR;
    return setResult(kds_buildlist(type, name, 0));
}

int kds_retval(const resbuf* value) {
    if (!value)
        return KV_ERROR;
    // The whole chain is copied, then cut after its first item, so the result shares nothing with
    // the caller's chain.
    resbuf* one = korvsim::detail::copyChain(value);
    kds_relrb(one->rbnext);
    one->rbnext = nullptr;
    return setResult(one);
}

int kds_retlist(const resbuf* list) {
    // Wraps a copy of the items in list markers: 1, 2 becomes LB, 1, 2, LE. The caller keeps its
    // own chain.
    resbuf* head = kds_newrb(KV_T_LB);
    head->rbnext = korvsim::detail::copyChain(list);
    resbuf* t = head;
    while (t->rbnext)
        t = t->rbnext;
    t->rbnext = kds_newrb(KV_T_LE);
    return setResult(head);
}

// A name starting with '/' is tried as it is; others go through the search path in order, and the
// first regular file ends the search, even when its path turns out too long to give.
int kds_findfile(const char* name, char* out) {
    if (!name || !*name || !out)
        return KV_ERROR;
    auto isFile = [](const std::string& p) {
        struct stat st;
        return stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    };
    auto give = [&](const std::string& p) {
        // The terminating NUL needs a place too, so the longest path given has KDS_MAX_PATH - 1
        // characters, and out must have room for KDS_MAX_PATH.
        if (p.size() >= KDS_MAX_PATH)
            return KV_ERROR;
        std::memcpy(out, p.c_str(), p.size() + 1);
        return KV_NORM;
    };
    std::string n = name;
    if (n[0] == '/')
        return isFile(n) ? give(n) : KV_ERROR;
    for (const auto& dir : host().searchPath) {
        // An empty search path entry tries the bare name, which resolves against the working
        // directory.
        std::string p = dir.empty() ? n : dir + "/" + n;
        if (isFile(p))
            return give(p);
    }
    return KV_ERROR;
}

namespace korvsim {

namespace {

std::string num(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    std::string s = buf;
    // Keeps a real distinguishable from an integer: 3 prints as "3.0", while "2.5" and "1e+20"
    // stay as they are. The 'n' catches "nan" and "inf", which take no ".0".
    if (s.find_first_of(".eEn") == std::string::npos)
        s += ".0";
    return s;
}

std::string one(const resbuf* rb) {
    char buf[96];
    switch (kds_valueKind(rb->restype)) {
    case kdsReal:
        return num(rb->resval.rreal);
    case kdsPoint:
        if (rb->restype == KV_T_POINT)
            return "(" + num(rb->resval.rpoint[0]) + " " + num(rb->resval.rpoint[1]) + ")";
        return "(" + num(rb->resval.rpoint[0]) + " " + num(rb->resval.rpoint[1]) + " " +
               num(rb->resval.rpoint[2]) + ")";
    case kdsShort:
        return std::to_string(rb->resval.rint);
    case kdsLong:
        return std::to_string(rb->resval.rlong);
    case kdsString: {
        std::string s = "\"";
        for (const char* p = rb->resval.rstring ? rb->resval.rstring : ""; *p; ++p) {
            // Quotes and backslashes get a backslash in front, which Parser::value undoes when it
            // reads the text back.
            if (*p == '"' || *p == '\\')
                s += '\\';
            s += *p;
        }
        return s + "\"";
    }
    case kdsName:
        std::snprintf(buf, sizeof buf, "<%s %lx>",
                      rb->restype == KV_T_PICKS ? "Selection set" : "Entity name",
                      static_cast<unsigned long>(rb->resval.rlname[0]));
        return buf;
    default:
        break;
    }
    // Types without a value kind of their own are told apart here; a void prints as nothing.
    switch (rb->restype) {
    case KV_T_NIL:
        return "nil";
    case KV_T_T:
        return "T";
    case KV_T_VOID:
        return "";
    default:
        return "?";
    }
}

} // namespace

std::string printLisp(const resbuf* rb) {
    std::string out;
    // Set after a value or a closing parenthesis and cleared after an opening one, so LB 1 LB 2 LE
    // LE prints as "(1 (2))".
    bool needBlank = false;
    for (; rb; rb = rb->rbnext) {
        if (rb->restype == KV_T_LE || rb->restype == KV_T_DOTE) {
            out += rb->restype == KV_T_DOTE ? ")" : ")";
            needBlank = true;
            continue;
        }
        if (needBlank)
            out += " ";
        if (rb->restype == KV_T_LB) {
            out += "(";
            needBlank = false;
            continue;
        }
        out += one(rb);
        needBlank = true;
    }
    return out;
}

namespace {

// Quoted lists nest no deeper than this: the reader recurses once per level.
constexpr int kMaxListDepth = 256;

// Recursive reader over a text it only refers to, so the text must outlive it. The methods share
// the cursor i. Values are appended through tail, the address of the link to fill next; a reader
// that fails sets why, releases what it built and leaves the caller's link unfilled.
struct Parser {
    const std::string& s;
    size_t i = 0;
    std::string why;
    int depth = 0;

    void blanks() {
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i])))
            ++i;
    }

    bool fail(const std::string& w) {
        why = w;
        return false;
    }

    static bool atomEnd(char c) {
        // The cast matters: isspace is undefined for negative char values.
        return std::isspace(static_cast<unsigned char>(c)) || c == '(' || c == ')' || c == '"';
    }

    std::string atom() {
        size_t b = i;
        while (i < s.size() && !atomEnd(s[i]))
            ++i;
        return s.substr(b, i - b);
    }

    // One value appended at tail.
    bool value(resbuf**& tail) {
        blanks();
        if (i >= s.size())
            return fail("unexpected end of the expression");
        char c = s[i];
        if (c == '"') {
            ++i;
            std::string text;
            while (i < s.size() && s[i] != '"') {
                // An escaped quote does not end the string. \n and \t are translated, and any
                // other escaped character stands for itself. A backslash as the very last
                // character is kept, and the string then fails as unterminated.
                if (s[i] == '\\' && i + 1 < s.size()) {
                    char e = s[++i];
                    text += e == 'n' ? '\n' : e == 't' ? '\t' : e;
                } else {
                    text += s[i];
                }
                ++i;
            }
            if (i >= s.size())
                return fail("unterminated string");
            ++i;
            *tail = kds_buildlist(KV_T_STR, text.c_str(), 0);
            tail = &(*tail)->rbnext;
            return true;
        }
        if (c == '\'' && i + 1 < s.size() && s[i + 1] == '(') {
            i += 2;
            return list(tail);
        }
        // Parentheses inside a quoted list do not get here, because listItems handles them before
        // it calls value.
        if (c == '(')
            return fail("nested expressions are not evaluated; quote lists with '");
        if (c == ')')
            return fail("unexpected ')'");
        std::string a = atom();
        std::string up = detail::upper(a);
        if (up == "NIL") {
            *tail = kds_newrb(KV_T_NIL);
        } else if (up == "T") {
            *tail = kds_newrb(KV_T_T);
        } else {
            char* end = nullptr;
            errno = 0;
            long n = std::strtol(a.c_str(), &end, 10);
            // The whole atom must be a decimal integer in range. "12.5" stops at the dot, and an
            // integer too large for long sets errno; both go on to readNumber.
            if (!a.empty() && *end == '\0' && errno == 0) {
                // The smallest type that fits is chosen: 32767 is a short, 32768 a long,
                // 2147483648 a real.
                if (n >= -32768 && n <= 32767) {
                    *tail = kds_newrb(KV_T_SHORT);
                    (*tail)->resval.rint = static_cast<int16_t>(n);
                } else if (n >= INT32_MIN && n <= INT32_MAX) {
                    *tail = kds_newrb(KV_T_LONG);
                    (*tail)->resval.rlong = static_cast<int32_t>(n);
                } else {
                    *tail = kds_newrb(KV_T_REAL);
                    (*tail)->resval.rreal = static_cast<double>(n);
                }
            } else {
                double d = 0;
                if (!readNumber(a, &d))
                    return fail("cannot read '" + a + "'");
                *tail = kds_newrb(KV_T_REAL);
                (*tail)->resval.rreal = d;
            }
        }
        tail = &(*tail)->rbnext;
        return true;
    }

    // A quoted list after "'(": two or three numbers make a point, anything else a list.
    bool list(resbuf**& tail) {
        // The outermost list enters at depth 0, so 256 levels are read and the 257th is refused.
        // The count drops again on failure as on success, which leaves sibling lists unaffected.
        if (depth >= kMaxListDepth)
            return fail("lists nested deeper than " + std::to_string(kMaxListDepth) + " levels");
        ++depth;
        bool ok = listItems(tail);
        --depth;
        return ok;
    }

    bool listItems(resbuf**& tail) {
        // Items collect on a chain of their own, so they can be released together on failure or
        // folded into a point at the end.
        resbuf* items = nullptr;
        resbuf** itail = &items;
        for (;;) {
            blanks();
            if (i >= s.size()) {
                kds_relrb(items);
                return fail("unterminated list");
            }
            if (s[i] == ')') {
                ++i;
                break;
            }
            if (s[i] == '(') {
                // A list inside a quoted list.
                ++i;
                // The inner list lands on this list's chain, already closed by its own marker or
                // reduced to a point.
                if (!list(itail)) {
                    kds_relrb(items);
                    return false;
                }
                continue;
            }
            if (!value(itail)) {
                kds_relrb(items);
                return false;
            }
        }
        int n = 0;
        bool numbers = true;
        double v[3] = {0, 0, 0};
        for (resbuf* r = items; r; r = r->rbnext, ++n) {
            KdsValueKind k = kds_valueKind(r->restype);
            // A fourth item or a non-number settles it as a list: '(1 2) and '(1 2 3) become
            // points, while '(1), '(1 2 3 4) and '((1 2) 3) stay lists. The check on n also keeps
            // v within bounds.
            if (n >= 3 || (k != kdsReal && k != kdsShort && k != kdsLong)) {
                numbers = false;
                break;
            }
            v[n] = k == kdsReal    ? r->resval.rreal
                   : k == kdsShort ? r->resval.rint
                                   : r->resval.rlong;
        }
        if (numbers && (n == 2 || n == 3)) {
            kds_relrb(items);
            *tail = kds_newrb(n == 2 ? KV_T_POINT : KV_T_3DPOINT);
            // For a 2-D point v[2] still holds its initial 0.
            for (int k = 0; k < 3; ++k)
                (*tail)->resval.rpoint[k] = v[k];
            tail = &(*tail)->rbnext;
            return true;
        }
        *tail = kds_newrb(KV_T_LB);
        tail = &(*tail)->rbnext;
        *tail = items;
        // The items now belong to the caller's chain; the walk finds their end for the closing
        // marker. For '() there is nothing to walk, and LE follows LB directly.
        while (*tail)
            tail = &(*tail)->rbnext;
        *tail = kds_newrb(KV_T_LE);
        tail = &(*tail)->rbnext;
        return true;
    }
};

} // namespace

// Reads one call: "(f 1 '(2 3))" gives the name f and two arguments, a short 1 and the point 2,3.
// On success the caller owns the chain in args. On failure args is null, name is untouched, and
// why, which may be null, gets the reason.
bool parseLispCall(const std::string& text, std::string* name, resbuf** args, std::string* why) {
    Parser p{text, 0, {}, 0};
    *args = nullptr;
    // Checked first because the number and string readers work on C strings, which end at a NUL:
    // an atom "1", NUL, "x" would otherwise read as 1.
    if (text.find('\0') != std::string::npos) {
        if (why)
            *why = "a NUL byte inside the call";
        return false;
    }
    p.blanks();
    if (p.i >= text.size() || text[p.i] != '(') {
        if (why)
            *why = "a LISP call starts with '('";
        return false;
    }
    ++p.i;
    p.blanks();
    std::string n = p.atom();
    // Also the case when a quote or a parenthesis follows the opening one, since neither can begin
    // an atom.
    if (n.empty()) {
        if (why)
            *why = "no function name";
        return false;
    }
    resbuf* head = nullptr;
    resbuf** tail = &head;
    for (;;) {
        p.blanks();
        if (p.i >= text.size()) {
            kds_relrb(head);
            if (why)
                *why = "missing ')'";
            return false;
        }
        if (text[p.i] == ')') {
            ++p.i;
            break;
        }
        if (!p.value(tail)) {
            // Arguments read before the bad one hang on head and are released with it.
            kds_relrb(head);
            if (why)
                *why = p.why;
            return false;
        }
    }
    p.blanks();
    // Trailing blanks are accepted, but a second expression after the call is refused.
    if (p.i != text.size()) {
        kds_relrb(head);
        if (why)
            *why = "text after the closing ')'";
        return false;
    }
    *name = n;
    *args = head;
    return true;
}

} // namespace korvsim
