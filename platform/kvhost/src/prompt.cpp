// Command-line prompts answered from the script.
#include "host_state.h"
#include "kved.h"
#include "script_text.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace korvsim {

Answer Answer::fromLine(const std::string& line) {
    if (line == "^C")
        return cancel();
    if (line == "^E")
        return error();
    if (line.empty())
        return enter();
    if (line.compare(0, 2, "^P") == 0 && (line.size() == 2 || line[2] == ' '))
        return detail::parsePick(line);
    if (line.compare(0, 2, "^D") == 0 && (line.size() == 2 || line[2] == ' '))
        return detail::parseDrag(line);
    if (line.compare(0, 2, "^S") == 0 && (line.size() == 2 || line[2] == ' '))
        return detail::parseSelection(line);
    return typed(line);
}

namespace detail {

HostState& host() {
    static HostState* h = new HostState;
    return *h;
}

std::string upper(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

Answer nextAnswer(bool forDialog) {
    HostState& h = host();
    Answer a = Answer::cancel();
    if (!h.answers.empty()) {
        a = h.answers.front();
        h.answers.pop_front();
    } else if (!h.feeder || !h.feeder(a)) {
        a = Answer::cancel();
    }
    ++h.taken;
    if (!forDialog && isDialogLine(a))
        a = Answer::of(Answer::Error, "a dialog answer at a prompt: " + a.text);
    return a;
}

namespace {

std::vector<std::string> words(const std::string& s) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && s[i] == ' ')
            ++i;
        size_t j = i;
        while (j < s.size() && s[j] != ' ')
            ++j;
        if (j > i)
            out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

// Full form and abbreviation of one keyword, both upper-cased.
void keywordForms(const std::string& kw, std::string* full, std::string* abbrev) {
    size_t comma = kw.find(',');
    if (comma != std::string::npos) {
        *full = upper(kw.substr(0, comma));
        *abbrev = upper(kw.substr(comma + 1));
        return;
    }
    *full = upper(kw);
    size_t n = 0;
    while (n < kw.size() && !std::islower(static_cast<unsigned char>(kw[n])))
        ++n;
    if (n == 0 || n == kw.size())
        *abbrev = *full;
    else
        *abbrev = upper(kw.substr(0, n));
}

} // namespace

bool matchKeyword(const std::string& list, const std::string& typed, std::string* global) {
    std::string input = typed;
    bool wantGlobal = false;
    if (!input.empty() && input[0] == '_') {
        wantGlobal = true;
        input.erase(0, 1);
    }
    if (input.empty())
        return false;
    input = upper(input);
    size_t sep = list.find(" _");
    std::vector<std::string> local = words(sep == std::string::npos ? list : list.substr(0, sep));
    std::vector<std::string> glob = sep == std::string::npos ? local : words(list.substr(sep + 2));
    const std::vector<std::string>& scan = wantGlobal ? glob : local;
    for (size_t i = 0; i < scan.size(); ++i) {
        std::string full, abbrev;
        keywordForms(scan[i], &full, &abbrev);
        if (full.compare(0, input.size(), input) == 0 && input.size() <= full.size() &&
            input.compare(0, abbrev.size(), abbrev) == 0) {
            if (i >= glob.size())
                return false;
            std::string g = glob[i];
            size_t comma = g.find(',');
            if (comma != std::string::npos)
                g.resize(comma);
            *global = g;
            return true;
        }
    }
    return false;
}

} // namespace detail

using detail::host;

void echo(const std::string& text) {
    detail::HostState& h = host();
    h.transcript += text;
    if (h.sink)
        h.sink(text);
}

void pushAnswer(const Answer& a) {
    host().answers.push_back(a);
}
void pushAnswers(std::initializer_list<const char*> lines) {
    for (const char* l : lines)
        pushAnswer(Answer::fromLine(l ? l : ""));
}
size_t pendingAnswers() {
    return host().answers.size();
}
void clearAnswers() {
    host().answers.clear();
}
void setAnswerFeeder(std::function<bool(Answer&)> feeder) {
    host().feeder = std::move(feeder);
}
int answersTaken() {
    return host().taken;
}
const std::string& transcript() {
    return host().transcript;
}
void clearTranscript() {
    host().transcript.clear();
}
void setTranscriptSink(std::function<void(const std::string&)> sink) {
    host().sink = std::move(sink);
}
const std::vector<std::string>& alerts() {
    return host().alerts;
}
const std::vector<PromptRecord>& prompts() {
    return host().prompts;
}
void pushUserBreak(int n) {
    host().breaks += n;
}
void setSearchPath(const std::vector<std::string>& folders) {
    host().searchPath = folders;
}
void addSearchFolder(const std::string& folder) {
    host().searchPath.push_back(folder);
}
const std::vector<std::string>& searchPath() {
    return host().searchPath;
}
bool drawingOpen() {
    return host().drawingOpen;
}
void setDrawingOpen(bool open) {
    const bool opened = open && !host().drawingOpen;
    host().drawingOpen = open;
    if (!opened)
        return;
    // Reactors may remove themselves while notified: walk a copy.
    const std::string name = sysVarStr("DWGNAME");
    std::vector<KvEditorReactor*> rs = kvedEditor()->reactors();
    for (KvEditorReactor* r : rs) {
        const auto& now = kvedEditor()->reactors();
        if (std::find(now.begin(), now.end(), r) != now.end())
            r->dwgFileOpened(name.c_str());
    }
}

} // namespace korvsim

using korvsim::Answer;
using korvsim::echo;
using korvsim::detail::host;
using korvsim::detail::Request;

namespace korvsim::detail {

Request beginRequest(char kind, const char* prompt, const double* base) {
    HostState& h = host();
    Request r{kind, prompt, h.haveInit ? h.initFlags : 0, h.haveInit ? h.initKeywords : ""};
    h.haveInit = false;
    h.initFlags = 0;
    h.initKeywords.clear();
    h.lastInput.clear();
    PromptRecord rec{kind, prompt ? prompt : "", r.flags, r.keywords};
    if (base) {
        rec.hasBase = true;
        for (int i = 0; i < 3; ++i)
            rec.base[i] = base[i];
    }
    h.prompts.push_back(rec);
    echo(prompt ? prompt : "");
    return r;
}

void echoAnswer(Answer& a) {
    switch (a.kind) {
    case Answer::Text:
    case Answer::Pick:
        a.text = korvsim::detail::typeThroughWatchers(a.text);
        echo(a.text + "\n");
        break;
    case Answer::Enter:
        echo("\n");
        break;
    case Answer::Cancel:
        echo("*Cancel*\n");
        break;
    case Answer::Error:
        echo(a.text.empty() ? "*Error*\n" : "*Error* " + a.text + "\n");
        break;
    }
}

} // namespace korvsim::detail

namespace {

using korvsim::detail::trim;

Request begin(char kind, const char* prompt, const double* base = nullptr) {
    return korvsim::detail::beginRequest(kind, prompt, base);
}

// Echoes the answer and gives it; the prompt is shown again before every answer but the first.
Answer take(const Request& r, bool again) {
    if (again)
        echo(r.prompt ? r.prompt : "");
    Answer a = korvsim::detail::nextAnswer();
    korvsim::detail::pickAsTyped(a);
    korvsim::detail::echoAnswer(a);
    return a;
}

// Takes answers until one is typed text or a pick (0) or one ends the request: KV_CANCEL,
// KV_ERROR, or KV_NONE for Enter (which asks again under KV_INP_NONULL).
int takeTyped(const Request& r, bool again, Answer& a) {
    for (;; again = true) {
        a = take(r, again);
        switch (a.kind) {
        case Answer::Cancel:
            return KV_CANCEL;
        case Answer::Error:
            return KV_ERROR;
        case Answer::Enter:
            if (r.flags & KV_INP_NONULL)
                continue;
            return KV_NONE;
        case Answer::Text:
        case Answer::Pick:
            return 0;
        }
    }
}

bool parseReal(const std::string& text, double* out) {
    std::string t = trim(text);
    if (t.empty())
        return false;
    char* end = nullptr;
    double v = std::strtod(t.c_str(), &end);
    if (*end != '\0' || !std::isfinite(v))
        return false;
    *out = v;
    return true;
}

// "x,y[,z]", or "@dx,dy[,dz]" relative to LASTPOINT.
bool parsePoint(const std::string& text, double* out) {
    std::string t = trim(text);
    bool relative = !t.empty() && t[0] == '@';
    if (relative)
        t.erase(0, 1);
    double v[3] = {0, 0, 0};
    int n = 0;
    size_t pos = 0;
    while (n < 3) {
        size_t comma = t.find(',', pos);
        std::string part =
            t.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
        if (!parseReal(part, &v[n]))
            return false;
        ++n;
        if (comma == std::string::npos)
            break;
        pos = comma + 1;
    }
    if (n < 2 || (n == 3 && t.find(',', pos) != std::string::npos))
        return false;
    if (relative) {
        double last[3];
        korvsim::sysVarPoint("LASTPOINT", last);
        for (int i = 0; i < 3; ++i)
            v[i] += last[i];
    }
    for (int i = 0; i < 3; ++i)
        out[i] = v[i];
    return true;
}

void setLastPoint(const double* p) {
    korvsim::setSysVarPoint("LASTPOINT", p);
}

// The keyword answer of a request: the global keyword, or the text itself under KV_INP_ARB.
bool keywordAnswer(const Request& r, const std::string& text) {
    std::string global;
    if (!r.keywords.empty() && korvsim::detail::matchKeyword(r.keywords, trim(text), &global)) {
        host().lastInput = global;
        return true;
    }
    if (r.flags & KV_INP_ARB) {
        host().lastInput = text.substr(0, KDS_MAX_ANSWER);
        return true;
    }
    return false;
}

// Flag checks on a number; prints the host's complaint and gives false when refused.
bool numberAllowed(const Request& r, double v) {
    if ((r.flags & KV_INP_NOZERO) && v == 0.0) {
        echo("Value must be nonzero.\n");
        return false;
    }
    if ((r.flags & KV_INP_NONEG) && v < 0.0) {
        echo("Value must be positive.\n");
        return false;
    }
    return true;
}

// The common loop of the value requests. read parses a typed answer: 1 a value, 0 not a value
// (a keyword, or the complaint is printed), -1 refused with its own message, -2 cancelled.
template <typename Read> int valueLoop(Request r, Read read, const char* complaint) {
    for (bool again = false;; again = true) {
        Answer a;
        if (int end = takeTyped(r, again, a))
            return end;
        int got = read(a.text);
        if (got == 1)
            return KV_NORM;
        if (got == -2)
            return KV_CANCEL;
        if (got == 0 && keywordAnswer(r, a.text))
            return KV_KWORD;
        if (got == 0)
            echo(complaint);
    }
}

} // namespace

namespace korvsim::detail {
bool typedPoint(const std::string& text, double* out) {
    if (!parsePoint(text, out))
        return false;
    setLastPoint(out);
    return true;
}
bool keywordInput(const Request& r, const std::string& text) {
    return keywordAnswer(r, text);
}
} // namespace korvsim::detail

int kds_initget(int flags, const char* keywords) {
    korvsim::detail::HostState& h = host();
    h.initFlags = flags;
    h.initKeywords = keywords ? keywords : "";
    h.haveInit = true;
    return KV_NORM;
}

int kds_getinput(char* out) {
    if (!out)
        return KV_ERROR;
    const std::string& s = host().lastInput;
    if (s.empty()) {
        out[0] = '\0';
        return KV_ERROR;
    }
    std::snprintf(out, KDS_MAX_ANSWER + 1, "%s", s.c_str());
    return KV_NORM;
}

static int pointRequest(char kind, const double* base, const char* prompt, double* out) {
    Request r = begin(kind, prompt, base);
    return valueLoop(
        r,
        [&](const std::string& text) {
            double p[3];
            if (!parsePoint(text, p))
                return 0;
            for (int i = 0; i < 3; ++i)
                out[i] = p[i];
            setLastPoint(p);
            return 1;
        },
        "Invalid point.\n");
}

int kds_getpoint(const double* base, const char* prompt, double* out) {
    return pointRequest('P', base, prompt, out);
}

int kds_getcorner(const double* base, const char* prompt, double* out) {
    return pointRequest('C', base, prompt, out);
}

// A distance: a number, or a point whose distance from the base point is taken (without a base
// point, the next answer gives the second point).
int kds_getdist(const double* base, const char* prompt, double* out) {
    Request r = begin('D', prompt, base);
    return valueLoop(
        r,
        [&](const std::string& text) {
            double v;
            if (parseReal(text, &v)) {
                if (!numberAllowed(r, v))
                    return -1;
                *out = v;
                return 1;
            }
            double p[3];
            if (!parsePoint(text, p))
                return 0;
            double from[3] = {0, 0, 0};
            if (base) {
                for (int i = 0; i < 3; ++i)
                    from[i] = base[i];
            } else {
                for (int i = 0; i < 3; ++i)
                    from[i] = p[i];
                echo("Second point: ");
                Answer a = korvsim::detail::nextAnswer();
                korvsim::detail::pickAsTyped(a);
                if (a.kind != Answer::Text) {
                    echo(a.kind == Answer::Cancel ? "*Cancel*\n" : "\n");
                    return a.kind == Answer::Cancel ? -2 : -1;
                }
                echo(a.text + "\n");
                if (!parsePoint(a.text, p))
                    return -1;
            }
            setLastPoint(p);
            double d2 = 0;
            for (int i = 0; i < 3; ++i)
                d2 += (p[i] - from[i]) * (p[i] - from[i]);
            *out = std::sqrt(d2);
            return 1;
        },
        "Requires numeric distance or two points.\n");
}

// An angle typed in decimal degrees, or a point giving the direction from the base point.
int kds_getangle(const double* base, const char* prompt, double* out) {
    Request r = begin('A', prompt, base);
    return valueLoop(
        r,
        [&](const std::string& text) {
            double v;
            if (parseReal(text, &v)) {
                *out = v * M_PI / 180.0;
                return 1;
            }
            double p[3];
            if (!base || !parsePoint(text, p))
                return 0;
            *out = std::atan2(p[1] - base[1], p[0] - base[0]);
            return 1;
        },
        "Requires valid numeric angle or second point.\n");
}

int kds_getreal(const char* prompt, double* out) {
    Request r = begin('R', prompt);
    return valueLoop(
        r,
        [&](const std::string& text) {
            double v;
            if (!parseReal(text, &v))
                return 0;
            if (!numberAllowed(r, v))
                return -1;
            *out = v;
            return 1;
        },
        "Requires numeric value.\n");
}

int kds_getint(const char* prompt, int* out) {
    Request r = begin('I', prompt);
    return valueLoop(
        r,
        [&](const std::string& text) {
            std::string t = trim(text);
            if (t.empty())
                return 0;
            char* end = nullptr;
            errno = 0;
            long v = std::strtol(t.c_str(), &end, 10);
            if (*end != '\0')
                return 0;
            if (errno == ERANGE || v < -32768 || v > 32767) {
                echo("Requires an integer between -32768 and 32767.\n");
                return -1;
            }
            if (!numberAllowed(r, static_cast<double>(v)))
                return -1;
            *out = static_cast<int>(v);
            return 1;
        },
        "Requires an integer value.\n");
}

int kds_getstring(int allowBlanks, const char* prompt, char* out) {
    Request r = begin('S', prompt);
    Answer a = take(r, false);
    switch (a.kind) {
    case Answer::Cancel:
        return KV_CANCEL;
    case Answer::Error:
        return KV_ERROR;
    case Answer::Enter:
        out[0] = '\0';
        return KV_NORM;
    case Answer::Text:
    case Answer::Pick:
        break;
    }
    std::string s = a.text;
    if (!allowBlanks) {
        size_t blank = s.find(' ');
        if (blank != std::string::npos)
            s.resize(blank);
    }
    std::snprintf(out, KDS_MAX_ANSWER + 1, "%s", s.c_str());
    return KV_NORM;
}

int kds_getkword(const char* prompt, char* out) {
    Request r = begin('K', prompt);
    for (bool again = false;; again = true) {
        Answer a;
        if (int end = takeTyped(r, again, a)) {
            if (end == KV_NONE)
                out[0] = '\0';
            return end;
        }
        std::string global;
        if (korvsim::detail::matchKeyword(r.keywords, trim(a.text), &global)) {
            std::snprintf(out, KDS_MAX_ANSWER + 1, "%s", global.c_str());
            return KV_NORM;
        }
        if (r.flags & KV_INP_ARB) {
            std::snprintf(out, KDS_MAX_ANSWER + 1, "%s", a.text.c_str());
            return KV_NORM;
        }
        echo("Invalid option keyword.\n");
    }
}

int kds_printf(const char* format, ...) {
    if (!format)
        return 0;
    va_list ap;
    va_start(ap, format);
    va_list copy;
    va_copy(copy, ap);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n < 0) {
        va_end(ap);
        return 0;
    }
    std::string text(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(&text[0], text.size(), format, ap);
    va_end(ap);
    text.resize(static_cast<size_t>(n));
    echo(text);
    return n;
}

int kds_prompt(const char* text) {
    echo(text ? text : "");
    return KV_NORM;
}

int kds_fail(const char* text) {
    echo(std::string("; error: ") + (text ? text : "") + "\n");
    return KV_NORM;
}

int kds_alert(const char* text) {
    std::string t = text ? text : "";
    host().alerts.push_back(t);
    echo("[alert] " + t + "\n");
    return KV_NORM;
}

int kds_usrbrk() {
    int& b = host().breaks;
    if (b > 0) {
        --b;
        return 1;
    }
    return 0;
}
