#include "session.h"

#include "drawing.h"

#include "korvsim.h"
#include "kved.h"
#include "kvmfcsim.h"
#include "kvrx.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace {

std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos)
        return {};
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

std::string lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Modal dialogs of the dialog library read their user's lines ("^W ...") from the script, as
// prompts do; null stops it.
void feedLibraryDialogs(std::function<bool(std::string&)> next) {
    kvmfcsim::setUserFeeder(std::move(next));
}

} // namespace

bool Session::nextLine(std::string& line) {
    while (mIn && std::getline(*mIn, line)) {
        ++mLineNo;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line[0] == '#')
            continue;
        return true;
    }
    return false;
}

void Session::error(const std::string& text, int lineNo) {
    ++mErrors;
    if (lineNo < 0)
        lineNo = mLineNo;
    std::string where = lineNo > 0 ? "line " + std::to_string(lineNo) + ": " : "";
    korvsim::echo("** " + where + text + "\n");
}

bool Session::load(const std::string& name) {
    std::string why;
    if (!kvrxDynamicLinker()->loadModule(name, &why)) {
        error("load failed: " + why);
        return false;
    }
    korvsim::echo("Loaded module " + name + ".\n");
    return true;
}

void Session::runLine(const std::string& raw) {
    std::string line = trim(raw);
    if (line.empty())
        return;
    if (line.find('\0') != std::string::npos) {
        error("a NUL byte inside the line");
        return;
    }
    mCommandLineNo = mLineNo;
    korvsim::echo("Command: " + line + "\n");
    if (line == "^C") {
        korvsim::echo("*Cancel*\n");
        return;
    }
    if (line[0] == '(') {
        std::string name, why;
        resbuf* args = nullptr;
        if (!korvsim::parseLispCall(line, &name, &args, &why)) {
            error("bad LISP call: " + why);
            return;
        }
        bool found = korvsim::callLisp(name.c_str(), args, line);
        kds_relrb(args);
        if (!found) {
            error("no function named \"" + name + "\"");
            return;
        }
        std::string result = korvsim::lispResultText();
        if (!result.empty())
            korvsim::echo(result + "\n");
        return;
    }
    std::istringstream words(line);
    std::string verb, arg;
    words >> verb;
    std::string rest = trim(line.substr(verb.size()));
    std::string v = lower(verb);
    if (v == "load" || v == "unload") {
        if (rest.empty()) {
            error(v + " needs a module name");
            return;
        }
        if (v == "load") {
            load(rest);
        } else if (std::string why; !kvrxDynamicLinker()->unloadModule(rest, &why)) {
            error("unload failed: " + why);
        } else {
            korvsim::echo("Unloaded module " + rest + ".\n");
        }
        return;
    }
    if (v == "setvar") {
        std::istringstream ws(rest);
        std::string name;
        ws >> name;
        std::string value = trim(rest.substr(std::min(rest.size(), name.size())));
        if (name.empty()) {
            error("setvar needs a variable name and a value");
            return;
        }
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        std::string why;
        if (!korvsim::setSysVarFromText(name.c_str(), value.c_str(), &why))
            error("setvar " + name + ": " + why);
        return;
    }
    if (v == "getvar") {
        bool ok = false;
        std::string text = korvsim::sysVarText(rest.c_str(), &ok);
        if (!ok)
            error("getvar: unknown variable name \"" + rest + "\"");
        else
            korvsim::echo(rest + " = " + text + "\n");
        return;
    }
    if (v == "make") {
        std::string report, why;
        if (!makeFromLine(rest, &report, &why))
            error("make: " + why);
        else
            korvsim::echo(report + "\n");
        return;
    }
    if (rest.empty() && korvsim::runCommand(verb.c_str()))
        return;
    error("unknown command \"" + line + "\"");
}

int Session::run(std::istream& script) {
    mIn = &script;
    // Prompts of a running command read the following lines of the script.
    int refusedBefore = korvsim::refusedAnswers();
    korvsim::setAnswerFeeder([this](korvsim::Answer& a) {
        std::string line;
        if (!nextLine(line)) {
            // The prompt is cancelled; the warning follows once the line's command is done.
            if (!mEndedAtPrompt) {
                mEndedAtPrompt = true;
                mEndedAt = korvsim::prompts().empty() ? "" : korvsim::prompts().back().prompt;
            }
            return false;
        }
        a = korvsim::Answer::fromLine(line);
        return true;
    });
    feedLibraryDialogs([this](std::string& line) { return nextLine(line); });
    std::string line;
    while (nextLine(line)) {
        runLine(line);
        if (mEndedAtPrompt) {
            std::string shown = mEndedAt;
            shown.erase(std::remove(shown.begin(), shown.end(), '\n'), shown.end());
            shown = trim(shown);
            error("the script ended while the prompt \"" + shown + "\" waited; it is cancelled",
                  mCommandLineNo);
            mEndedAtPrompt = false;
        }
    }
    mErrors += korvsim::refusedAnswers() - refusedBefore;
    feedLibraryDialogs(nullptr);
    korvsim::setAnswerFeeder(nullptr);
    mIn = nullptr;
    return mErrors;
}
