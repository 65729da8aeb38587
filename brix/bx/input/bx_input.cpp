// Input layer: host requests, answers from LISP arguments, keyword matching, the implied
// selection and the CPU stopwatch.
#include "bx_input.h"

#include "bx_message.h"
#include "kvmbctype.h"
#include "kvwin32.h"
#include "xmf.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

int qo_lisp_input = 0;
resbuf* qo_current_rb = nullptr;
int qo_arg_error = 0;
int qo_last_cancelled = 0;

namespace {

// What qo_initget last handed to the host, kept because the host does not test LISP arguments:
// keywordArgument, valueArgument and the selection code read these instead. Each request ends with
// qo_initget(0, nullptr), so they hold for one request.
int gFlags = 0;
char gKeywords[QO_MAX_KEYWORDS + 1] = "";
// Emptied by a successful qo_initget as well as by qo_getinput, so a request must store its
// keyword after its closing qo_initget, not before.
char gLastKeyword[QO_MAX_KWORD + 1] = "";
// Name of the set taken over from the host's pick-first selection. Both halves zero means there is
// none; a set held here is freed by qo_release_implied.
long gImplied[2] = {0, 0};
bool gImpliedHandedOut = false;

// Bytes of the character at p: a lead byte takes its trail byte along.
size_t charBytes(const char* p) {
    // A lead byte directly before the terminating NUL counts as one byte, so scans that advance by
    // this amount stop at the NUL and do not jump over it.
    return xmf_isleadbyte(static_cast<unsigned char>(*p)) && p[1] != '\0' ? 2 : 1;
}

bool isLower(const char* p, size_t bytes) {
    unsigned b = static_cast<unsigned char>(p[0]);
    // The two bytes are joined with the lead byte on top: 0x82 followed by 0x81 is tested as
    // 0x8281.
    if (bytes == 2)
        return _ismbclower(b << 8 | static_cast<unsigned char>(p[1])) != 0;
    // A single byte is lower case when either the multibyte routine or the Windows character test
    // says so.
    return _ismbclower(b) || IsCharLowerA(static_cast<char>(b));
}

// Changes single-byte characters only. Trail bytes can have the value of an ASCII letter, so a
// plain byte loop would turn a double-byte character into another one. As a result, double-byte
// letters are compared with their case.
std::string upper(std::string s) {
    for (size_t i = 0; i < s.size();) {
        size_t n = charBytes(s.c_str() + i);
        if (n == 1)
            s[i] = static_cast<char>(xmf_toupper(static_cast<unsigned char>(s[i])));
        i += n;
    }
    return s;
}

std::vector<std::string> words(const char* text) {
    std::vector<std::string> out;
    const char* p = text;
    while (*p) {
        // Runs of blanks count as one separator, and blanks at either end give no empty word, so a
        // word's index is its position among the keywords.
        while (*p == ' ')
            ++p;
        const char* b = p;
        while (*p && *p != ' ')
            ++p;
        if (p > b)
            out.emplace_back(b, static_cast<size_t>(p - b));
    }
    return out;
}

// The local and global halves of a keyword list; a list without " _" is its own global half.
void halves(const char* list, std::string* local, std::string* global) {
    // The first " _" separates the halves, and its underscore belongs to neither: "Suivant Fin
    // _Next End" gives "Suivant Fin" and "Next End".
    const char* sep = std::strstr(list, " _");
    if (!sep) {
        *local = *global = list;
        return;
    }
    local->assign(list, static_cast<size_t>(sep - list));
    *global = sep + 2;
}

// Full form and abbreviation of one keyword, both upper-cased.
void keywordForms(const std::string& kw, std::string* full, std::string* abbrev) {
    // An abbreviation after a comma is taken as written, whatever the capitals: "Ouvrir,OU" gives
    // OUVRIR and OU.
    size_t comma = kw.find(',');
    if (comma != std::string::npos) {
        *full = upper(kw.substr(0, comma));
        *abbrev = upper(kw.substr(comma + 1));
        return;
    }
    *full = upper(kw);
    // Counts the bytes before the first lower-case character. "LIne" stops at 2, so LI is the
    // shortest accepted input. "exit" stops at 0 and "END" runs to its full length; both then need
    // the whole word.
    size_t n = 0;
    while (n < kw.size()) {
        size_t k = charBytes(kw.c_str() + n);
        if (isLower(kw.c_str() + n, k))
            break;
        n += k;
    }
    *abbrev = n == 0 || n == kw.size() ? *full : upper(kw.substr(0, n));
}

bool startsWith(const std::string& s, const std::string& prefix) {
    return s.compare(0, prefix.size(), prefix) == 0 && prefix.size() <= s.size();
}

std::string join(const std::vector<std::string>& w, size_t n) {
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        if (i)
            out += ' ';
        out += w[i];
    }
    return out;
}

// Remembers a keyword list. One too long to keep loses its last keywords, the same number from
// both halves, so that every kept local keyword still has its global one.
void keepKeywords(const char* list) {
    size_t len = std::strlen(list);
    // A list of exactly QO_MAX_KEYWORDS bytes still fits, since the buffer has one more byte for
    // the NUL that len + 1 copies.
    if (len <= QO_MAX_KEYWORDS) {
        std::memcpy(gKeywords, list, len + 1);
        return;
    }
    std::string kept;
    if (!std::strstr(list, " _")) {
        std::vector<std::string> all = words(list);
        size_t n = all.size();
        // Drops one keyword at a time from the end. With four-letter keywords, n of them take 5n -
        // 1 bytes, so 100 fit in 499 and 101 would need 504.
        while (n > 0 && (kept = join(all, n)).size() > QO_MAX_KEYWORDS)
            --n;
        // When not even one keyword fits, kept still holds the last try, which is too long for the
        // buffer, and must be emptied before the copy.
        if (n == 0)
            kept.clear();
    } else {
        std::string local, global;
        halves(list, &local, &global);
        std::vector<std::string> l = words(local.c_str());
        std::vector<std::string> g = words(global.c_str());
        // Words beyond the shorter half have no partner at their position, so they go too once the
        // list has to be cut.
        size_t n = std::min(l.size(), g.size());
        for (; n > 0; --n) {
            // halves() took the separator out, so it is written back. Four-letter keywords need
            // 10n bytes for n pairs: 50 pairs give exactly 500.
            kept = join(l, n) + " _" + join(g, n);
            if (kept.size() <= QO_MAX_KEYWORDS)
                break;
        }
        if (n == 0)
            kept.clear();
    }
    std::memcpy(gKeywords, kept.c_str(), kept.size() + 1);
}

// Module-5 texts: the catalog text is the format.
void printText(const char* text) {
    // The text goes through "%s", so a percent sign in it is printed as it stands; without a text
    // nothing is printed.
    kds_printf("%s", text ? text : "");
}
void printRefused(const char* format, const char* refused) {
    if (format)
        kds_printf(format, refused);
}

const char* stringOf(const resbuf* rb) {
    // A string buffer without text reads as an empty string, which isMissing then counts as a
    // missing argument.
    return rb->resval.rstring ? rb->resval.rstring : "";
}

// A string argument of a value request: a keyword, arbitrary text under flag 128, or refused.
int keywordArgument(const char* text, std::string* kword) {
    // The keyword list goes first even under flag 128, so "y" with "Yes No" answers "Yes"; text
    // without a match is passed on as typed.
    if (qo_shared::matchKeyword(gKeywords, text, kword))
        return KV_KWORD;
    if (gFlags & KV_INP_ARB) {
        *kword = text;
        return KV_KWORD;
    }
    printRefused(xmf_get_message(5, 9, nullptr), text);
    return KV_ERROR;
}

// A number or point argument of a value request of the given type.
int valueArgument(char type, const resbuf* rb, double* value) {
    double v = 0.0;
    // Points return before the zero and negative tests below, so those flags do not affect them:
    // the origin is accepted under both.
    if (type == 'P') {
        if (rb->restype == KV_T_POINT || rb->restype == KV_T_3DPOINT) {
            value[0] = rb->resval.rpoint[0];
            value[1] = rb->resval.rpoint[1];
            value[2] = rb->restype == KV_T_3DPOINT ? rb->resval.rpoint[2] : 0.0;
            return KV_NORM;
        }
        printText(xmf_get_message(5, 12, nullptr));
        return KV_ERROR;
    }
    if (type == 'I') {
        // The type decides, not the value: a real 3.0 or a 32-bit 70000 is refused here instead of
        // being converted.
        if (rb->restype != KV_T_SHORT) {
            printText(xmf_get_message(5, 10, nullptr));
            return KV_ERROR;
        }
        v = rb->resval.rint;
    } else {
        switch (rb->restype) {
        case KV_T_REAL:
        case KV_T_ANGLE:
        case KV_T_ORIENT:
            v = rb->resval.rreal;
            break;
        case KV_T_SHORT:
            v = rb->resval.rint;
            break;
        case KV_T_LONG:
            v = rb->resval.rlong;
            break;
        default:
            printText(xmf_get_message(5, 11, nullptr));
            return KV_ERROR;
        }
    }
    // Minus zero equals 0.0 and is not below it, so it is refused by this test but passes the
    // negative one. With both flags set, zero is reported first.
    if ((gFlags & KV_INP_NOZERO) && v == 0.0) {
        printText(xmf_get_message(5, 13, nullptr));
        return KV_ERROR;
    }
    if ((gFlags & KV_INP_NONEG) && v < 0.0) {
        printText(xmf_get_message(5, 14, nullptr));
        return KV_ERROR;
    }
    value[0] = v;
    return KV_NORM;
}

int valueFromArguments(char type, double* value, std::string* kword) {
    // Leaves the argument pointer where it is and prints nothing, so one bad argument gives one
    // message for the whole call.
    if (qo_arg_error)
        return KV_ERROR;
    resbuf* rb = qo_current_rb;
    int rc;
    // Must come before the string test, since an empty string counts as missing and not as a
    // keyword.
    if (qo_shared::isMissing(rb))
        rc = qo_shared::missingArgument(rb);
    else if (rb->restype == KV_T_STR)
        rc = keywordArgument(stringOf(rb), kword);
    else
        rc = valueArgument(type, rb, value);
    // The argument is used up even when it was refused or nil; a list is skipped as a whole.
    if (rb)
        qo_current_rb = qo_shared::nextArgument(rb);
    qo_arg_error = !(rc == KV_NONE || rc == KV_NORM || rc == KV_KWORD);
    return rc;
}

// The value request of type 'D', 'I', 'P' or 'R'; value receives one double, or three for 'P'.
int valueRequest(char type, const double* base, const char* prompt, double* value) {
    // A copy, because qo_initget rewrites gKeywords while it runs. The call gives the host the
    // remembered list, shortened if it was too long, and clears the previous keyword text.
    std::string keywords = gKeywords;
    qo_initget(gFlags, keywords.c_str());
    std::string kword;
    int rc;
    if (qo_lisp_input) {
        rc = valueFromArguments(type, value, &kword);
    } else {
        switch (type) {
        case 'D':
            rc = kds_getdist(base, prompt, value);
            break;
        case 'I': {
            // The host writes an int while value holds doubles. It is copied only on success, so
            // without a number value[0] keeps the caller's 0.
            int n = 0;
            rc = kds_getint(prompt, &n);
            if (rc == KV_NORM)
                value[0] = n;
            break;
        }
        case 'P':
            rc = kds_getpoint(base, prompt, value);
            break;
        case 'R':
            rc = kds_getreal(prompt, value);
            break;
        default:
            rc = KV_REJECT;
            break;
        }
        // The result code says only that a keyword came; its text has to be fetched from the host
        // separately.
        if (rc == KV_KWORD) {
            char text[KDS_MAX_ANSWER + 1] = "";
            if (kds_getinput(text) == KV_NORM)
                kword = text;
        }
    }
    // Ends the validity of flags and keywords. It also empties the last keyword, which is why the
    // new one is stored after it.
    qo_initget(0, nullptr);
    if (rc == KV_KWORD)
        qo_shared::setLastKeyword(kword.c_str());
    qo_last_cancelled = rc == KV_CANCEL;
    return rc;
}

// Frees the set named in the buffer, not the buffer itself; qo_capture_implied releases that with
// kds_relrb. Buffers of other types are left alone.
void freeSetOf(const resbuf* rb) {
    if (rb && rb->restype == KV_T_PICKS)
        kds_ssfree(rb->resval.rlname);
}

struct Stopwatch {
    // While this is false, started holds no usable time.
    bool running = false;
    std::clock_t started = 0;
};
Stopwatch gStopwatch;

double cpuSeconds(std::clock_t ticks) {
    // The cast comes before the division, which would otherwise drop the fraction of a second if
    // clock_t is an integer type.
    return static_cast<double>(ticks) / CLOCKS_PER_SEC;
}

} // namespace

namespace qo_shared {

int inputFlags() {
    return gFlags;
}
const char* keywordList() {
    return gKeywords;
}

bool matchKeyword(const char* list, const char* typed, std::string* keyword) {
    if (!list || !typed)
        return false;
    std::string input = typed;
    bool wantGlobal = false;
    // A leading underscore searches the global half instead of the local one. An underscore alone
    // leaves nothing to compare and matches no keyword.
    if (!input.empty() && input[0] == '_') {
        wantGlobal = true;
        input.erase(0, 1);
    }
    if (input.empty())
        return false;
    input = upper(input);
    std::string local, global;
    halves(list, &local, &global);
    std::vector<std::string> scan = words(wantGlobal ? global.c_str() : local.c_str());
    for (size_t i = 0; i < scan.size(); ++i) {
        std::string full, abbrev;
        keywordForms(scan[i], &full, &abbrev);
        // The input must lie between abbreviation and full form. For "LIne" (LI, LINE), "l" is too
        // short, "li" and "lin" match, and "lines" goes beyond the full form. The first keyword
        // that fits wins.
        if (!startsWith(full, input) || !startsWith(input, abbrev))
            continue;
        std::vector<std::string> answers = words(global.c_str());
        // Position links the halves. In "Un Deux Trois _One Two", "t" finds the third local
        // keyword, for which there is no global one, so it counts as no match.
        if (i >= answers.size())
            return false;
        // The keyword without its abbreviation, as the host answers it and the fields compare it.
        std::string answer = answers[i];
        size_t comma = answer.find(',');
        if (comma != std::string::npos)
            answer.resize(comma);
        *keyword = answer;
        return true;
    }
    return false;
}

void setLastKeyword(const char* text) {
    copyCut(gLastKeyword, sizeof gLastKeyword, text);
}

bool isMissing(const resbuf* rb) {
    return !rb || rb->restype == KV_T_NIL || (rb->restype == KV_T_STR && !*stringOf(rb));
}

int missingArgument(const resbuf* rb) {
    if (!(gFlags & KV_INP_NONULL))
        return KV_NONE;
    // Two texts tell the user apart an argument list that has ended (7) and a nil or empty
    // argument (8).
    if (!rb)
        printText(xmf_get_message(5, 7, nullptr));
    else
        printText(xmf_get_message(5, 8, nullptr));
    return KV_ERROR;
}

resbuf* nextArgument(resbuf* rb) {
    int depth = 0;
    while (rb) {
        // A single value leaves depth at 0 and moves one buffer. For ( 1 ( 2 ) "a" ) depth goes 1,
        // 1, 2, 2, 1, 1, 0, and the step after the last end reaches the next argument. An
        // unfinished list runs to null.
        if (rb->restype == KV_T_LB)
            ++depth;
        else if (rb->restype == KV_T_LE && depth > 0)
            --depth;
        rb = rb->rbnext;
        if (depth == 0)
            break;
    }
    return rb;
}

void copyCut(char* out, size_t size, const char* text) {
    if (!out || size == 0)
        return;
    size_t n = 0;
    if (text) {
        while (text[n]) {
            size_t k = charBytes(text + n);
            // Keeps one byte for the NUL. With 133 bytes of room and 131 copied, a double-byte
            // character would make 133, more than 132, so copying stops before it.
            if (n + k > size - 1)
                break;
            n += k;
        }
        std::memcpy(out, text, n);
    }
    out[n] = '\0';
}

bool impliedHandedOut() {
    return gImpliedHandedOut;
}
void setImpliedHandedOut(bool handedOut) {
    gImpliedHandedOut = handedOut;
}

} // namespace qo_shared

int qo_set_input_mode(int mode) {
    if (mode == 0 || mode == 1) {
        // Fetches the start of the argument list again, so setting the mode a second time within a
        // call rewinds to the first argument.
        qo_current_rb = kds_getargs();
        qo_lisp_input = mode == 1 || qo_current_rb != nullptr;
    } else {
        qo_current_rb = nullptr;
        qo_lisp_input = 0;
    }
    qo_arg_error = 0;
    qo_last_cancelled = 0;
    return KV_NORM;
}

resbuf* qo_get_current_rb() {
    return qo_current_rb;
}

int qo_initget(int flags, const char* keywords) {
    // Copied first, because the caller may pass the pointer from keywordList(), which is the very
    // buffer keepKeywords writes.
    std::string list = keywords ? keywords : "";
    int rc = kds_initget(flags, keywords);
    // When the host refuses the flags or list, the remembered ones and the last keyword stay as
    // they were.
    if (rc != KV_NORM)
        return rc;
    gFlags = flags;
    keepKeywords(list.c_str());
    gLastKeyword[0] = '\0';
    return KV_NORM;
}

int qo_getinput(char* out) {
    return qo_getinput(out, QO_MAX_KWORD + 1);
}

int qo_getinput(char* out, size_t size) {
    if (!out || size == 0)
        return KV_ERROR;
    if (!gLastKeyword[0]) {
        out[0] = '\0';
        return KV_ERROR;
    }
    qo_shared::copyCut(out, size, gLastKeyword);
    gLastKeyword[0] = '\0';
    return KV_NORM;
}

int qo_getpoint(const double* base, const char* prompt, double* out) {
    double v[3] = {0.0, 0.0, 0.0};
    int rc = valueRequest('P', base, prompt, v);
    // The caller's variable is written only for an accepted value, so a default placed there
    // survives a null answer, keyword or cancel.
    if (rc == KV_NORM && out)
        std::memcpy(out, v, sizeof v);
    return rc;
}

int qo_getdist(const double* base, const char* prompt, double* out) {
    double v[3] = {0.0, 0.0, 0.0};
    int rc = valueRequest('D', base, prompt, v);
    if (rc == KV_NORM && out)
        *out = v[0];
    return rc;
}

int qo_getreal(const char* prompt, double* out) {
    double v[3] = {0.0, 0.0, 0.0};
    int rc = valueRequest('R', nullptr, prompt, v);
    if (rc == KV_NORM && out)
        *out = v[0];
    return rc;
}

int qo_getint(const char* prompt, int* out) {
    double v[3] = {0.0, 0.0, 0.0};
    int rc = valueRequest('I', nullptr, prompt, v);
    if (out)
        *out = static_cast<int>(v[0]);
    return rc;
}

int qo_getstring(int allowBlanks, const char* prompt, char* out) {
    int rc;
    if (!qo_lisp_input) {
        rc = kds_getstring(allowBlanks, prompt, out);
    } else if (qo_arg_error) {
        rc = KV_ERROR;
    } else if (!qo_current_rb || qo_current_rb->restype == KV_T_NIL) {
        // No argument for it: this and later prompts are asked.
        qo_lisp_input = 0;
        out[0] = '\0';
        rc = KV_NORM;
    } else {
        // An empty string is a valid answer here, so isMissing is not used, and input flag 1 has
        // no effect on a string argument.
        resbuf* rb = qo_current_rb;
        if (rb->restype != KV_T_STR) {
            printText(xmf_get_message(5, 23, nullptr));
            rc = KV_ERROR;
        } else if (!allowBlanks && std::strchr(stringOf(rb), ' ')) {
            printText(xmf_get_message(5, 22, nullptr));
            rc = KV_ERROR;
        } else {
            qo_shared::copyCut(out, QO_MAX_ANSWER + 1, stringOf(rb));
            rc = KV_NORM;
        }
        qo_current_rb = qo_shared::nextArgument(rb);
        qo_arg_error = rc != KV_NORM;
    }
    qo_last_cancelled = rc == KV_CANCEL;
    qo_initget(0, nullptr);
    return rc;
}

int qo_getkword(const char* prompt, char* out) {
    int rc;
    if (!qo_lisp_input) {
        rc = kds_getkword(prompt, out);
    } else if (qo_arg_error) {
        rc = KV_ERROR;
    } else {
        resbuf* rb = qo_current_rb;
        std::string keyword;
        if (qo_shared::isMissing(rb)) {
            // Under input flag 1 this refuses and leaves out untouched; otherwise out becomes
            // empty.
            rc = qo_shared::missingArgument(rb);
            if (rc == KV_NONE)
                out[0] = '\0';
        } else if (rb->restype != KV_T_STR) {
            printText(xmf_get_message(5, 25, nullptr));
            rc = KV_ERROR;
        } else if (qo_shared::matchKeyword(gKeywords, stringOf(rb), &keyword)) {
            // A keyword request answers KV_NORM with the text in out, unlike value requests, which
            // answer KV_KWORD and leave the text for qo_getinput.
            qo_shared::copyCut(out, QO_MAX_ANSWER + 1, keyword.c_str());
            rc = KV_NORM;
        } else if (gFlags & KV_INP_ARB) {
            // Arbitrary text is the answer, as the host's keyword request gives it.
            qo_shared::copyCut(out, QO_MAX_ANSWER + 1, stringOf(rb));
            rc = KV_NORM;
        } else {
            printRefused(xmf_get_message(5, 24, nullptr), stringOf(rb));
            rc = KV_ERROR;
        }
        if (rb)
            qo_current_rb = qo_shared::nextArgument(rb);
        qo_arg_error = !(rc == KV_NORM || rc == KV_NONE);
    }
    qo_last_cancelled = rc == KV_CANCEL;
    qo_initget(0, nullptr);
    return rc;
}

namespace {

const char kImpliedWord[] = "_IMPLIED";

// The mode, upper-cased, lies in "_IMPLIED" starting at its first or second character.
bool impliedMode(const char* mode) {
    if (!mode || !*mode)
        return false;
    const std::string m = upper(mode);
    const char* at = std::strstr(kImpliedWord, m.c_str());
    return at && at - kImpliedWord <= 1;
}

bool plainRequest(const char* mode, const void* p1, const void* p2, const resbuf* filter) {
    if (!mode && !p1 && !p2 && !filter)
        return true;
    // With ":" or "+" in the mode, points and filter are not looked at, so a request that passes
    // its own prompts through p1 is still plain.
    return mode && (std::strchr(mode, ':') || std::strchr(mode, '+'));
}

// A list argument: listArg is its start, and the pointer stops at its matching end, or at a
// missing element inside it.
int listArgument(resbuf* rb, resbuf** listArg) {
    *listArg = rb;
    int depth = 0;
    for (resbuf* at = rb;; at = at->rbnext) {
        // The arguments ended before the list did. The pointer becomes null, and the result is
        // that of an absent argument.
        if (!at) {
            qo_current_rb = nullptr;
            return qo_shared::missingArgument(nullptr);
        }
        if (at->restype == KV_T_LB) {
            ++depth;
        } else if (at->restype == KV_T_LE) {
            if (--depth == 0) {
                // Stops on the closing end itself, because qo_ssget moves one buffer further
                // afterwards.
                qo_current_rb = at;
                return KV_T_LB;
            }
        } else if (qo_shared::isMissing(at)) {
            qo_current_rb = at;
            return qo_shared::missingArgument(at);
        }
    }
}

// Text that is no keyword, offered to the unknown-input callback of the field that prepared
// the request: -5005 when it took the text (and ended the request), else -5001.
QoUnknownInputHandler gUnknownInputHandler = nullptr;

int unknownText(const char* text) {
    // Stored before the callback runs; qo_ssget keeps it only when the result is KV_KWORD.
    qo_shared::setLastKeyword(text);
    resbuf* end = gUnknownInputHandler ? gUnknownInputHandler(text) : nullptr;
    if (!end)
        return KV_ERROR;
    // The chain the callback answers serves as a yes and is released here without being read.
    kds_relrb(end);
    return KV_KWORD;
}

int selectionArgument(long* set, resbuf** listArg) {
    resbuf* rb = qo_current_rb;
    if (qo_shared::isMissing(rb))
        return qo_shared::missingArgument(rb);
    switch (rb->restype) {
    case KV_T_POINT:
    case KV_T_3DPOINT:
        *listArg = rb;
        return KV_T_LB;
    case KV_T_PICKS:
        // Only the name is copied. The set still belongs to whoever passed it, so qo_ssget reports
        // builtByHost as 0.
        set[0] = rb->resval.rlname[0];
        set[1] = rb->resval.rlname[1];
        return KV_NORM;
    case KV_T_LB:
        return listArgument(rb, listArg);
    case KV_T_STR: {
        std::string keyword;
        if (qo_shared::matchKeyword(gKeywords, stringOf(rb), &keyword)) {
            qo_shared::setLastKeyword(keyword.c_str());
            return KV_KWORD;
        }
        if (!(gFlags & KV_INP_ARB)) {
            printRefused(xmf_get_message(5, 70, nullptr), stringOf(rb));
            return KV_ERROR;
        }
        return unknownText(stringOf(rb));
    }
    default:
        printText(xmf_get_message(5, 71, nullptr));
        return KV_ERROR;
    }
}

} // namespace

void qo_set_unknown_input_handler(QoUnknownInputHandler handler) {
    gUnknownInputHandler = handler;
}

int qo_ssget(const char* mode, const void* p1, const void* p2, const resbuf* filter, long* set,
             int* builtByHost, resbuf** listArg) {
    int built = 0;
    resbuf* list = nullptr;
    long name[2] = {0, 0};
    const bool implied = impliedMode(mode);
    const bool plain = plainRequest(mode, p1, p2, filter);
    // Done before the choice below: it zeroes gImplied, so a repeated plain request goes on to the
    // arguments or the host, and a repeated implied mode gets KV_ERROR.
    if (gImpliedHandedOut)
        qo_release_implied();

    int rc;
    bool looked = true;
    if (implied) {
        name[0] = gImplied[0];
        name[1] = gImplied[1];
        gImpliedHandedOut = name[0] || name[1];
        rc = gImpliedHandedOut ? KV_NORM : KV_ERROR;
    } else if ((gImplied[0] || gImplied[1]) && plain) {
        name[0] = gImplied[0];
        name[1] = gImplied[1];
        gImpliedHandedOut = true;
        rc = KV_NORM;
    } else if (qo_lisp_input && !mode && !p1 && !p2 && !filter) {
        // After a refused argument every later request of the call is refused without a look.
        looked = !qo_arg_error;
        rc = looked ? selectionArgument(name, &list) : KV_ERROR;
    } else {
        rc = kds_ssget(mode, p1, p2, filter, name);
        built = rc == KV_NORM ? 1 : 0;
        char text[KDS_MAX_ANSWER + 1] = "";
        if (rc == KV_KWORD && kds_getinput(text) == KV_NORM)
            qo_shared::setLastKeyword(text);
    }
    if (qo_lisp_input && looked) {
        // One step is enough even for a list, since listArgument left the pointer on its end.
        // After a missing element it lands on the element behind it.
        if (qo_current_rb)
            qo_current_rb = qo_current_rb->rbnext;
        // Having no implied selection gives KV_ERROR but is no refused argument, so requests with
        // an implied mode leave the error flag alone.
        if (!implied)
            qo_arg_error = !(rc == KV_NONE || rc == KV_T_LB || rc == KV_NORM || rc == KV_KWORD);
    }
    // The reset below empties gLastKeyword, so a keyword answer is saved and put back; for other
    // results the text is dropped.
    const std::string kept = rc == KV_KWORD ? gLastKeyword : "";
    qo_initget(0, nullptr);
    qo_shared::setLastKeyword(kept.c_str());
    if (set) {
        set[0] = name[0];
        set[1] = name[1];
    }
    if (builtByHost)
        *builtByHost = built;
    if (listArg)
        *listArg = list;
    qo_last_cancelled = rc == KV_CANCEL;
    return rc;
}

void qo_capture_implied() {
    // A remembered set is kept together with its handed-out state; taking another name would lose
    // the first set unfreed.
    if (gImplied[0] || gImplied[1])
        return;
    gImpliedHandedOut = false;
    resbuf* grips = nullptr;
    resbuf* picks = nullptr;
    int rc = kds_ssgetfirst(&grips, &picks);
    // From here gImplied owns the set; below, only the buffer that carried its name is released.
    if (rc == KV_NORM && picks && picks->restype == KV_T_PICKS) {
        gImplied[0] = picks->resval.rlname[0];
        gImplied[1] = picks->resval.rlname[1];
    } else {
        freeSetOf(picks);
    }
    // The gripped set is a copy made for this call as well.
    freeSetOf(grips);
    kds_relrb(grips);
    kds_relrb(picks);
}

void qo_release_implied() {
    // Without a remembered set the host's pick-first selection is not touched.
    if (!gImplied[0] && !gImplied[1])
        return;
    gImpliedHandedOut = false;
    // Freed while the name is still there, then zeroed; the last call empties the host's own
    // pick-first selection, so the next capture does not find it again.
    kds_ssfree(gImplied);
    gImplied[0] = gImplied[1] = 0;
    kds_sssetfirst(nullptr, nullptr);
}

void qo_get_implied(long* set) {
    if (!set)
        return;
    set[0] = gImplied[0];
    set[1] = gImplied[1];
}

void qo_stopwatch_start(const char* label) {
    // A second start leaves the running measurement and its start time unchanged.
    if (gStopwatch.running) {
        Bx_Msg::warning("(%s) Stopwatch already running", label ? label : "");
        return;
    }
    gStopwatch.running = true;
    gStopwatch.started = std::clock();
}

void qo_stopwatch_stop(const char* label) {
    if (!gStopwatch.running) {
        Bx_Msg::warning("(%s) Stopwatch stopped without a start", label ? label : "");
        return;
    }
    gStopwatch.running = false;
    kds_printf("(%s) Stopwatch CPU time = %lf \n", label ? label : "",
               cpuSeconds(std::clock() - gStopwatch.started));
}

void qo_stopwatch_report(const char* label) {
    // Reads the clock directly, so it works whether or not the stopwatch is running.
    kds_printf("(%s) Total CPU time = %lf\n", label ? label : "", cpuSeconds(std::clock()));
}

void qo_clear_table(unsigned char (&table)[QO_TABLE_BYTES]) {
    // The parameter is a reference to an array, so sizeof gives all QO_TABLE_BYTES bytes; with a
    // pointer it would give the pointer's size.
    std::memset(table, 0, sizeof table);
}
