// The scripted user of modal dialogs and what was shown.
#include "kvmfcsim.h"

#include "kvwin32.h"

#include <cctype>
#include <deque>

namespace {

struct SimState {
    // Actions waiting to be played, oldest first. They are used up before the feeder is asked.
    std::deque<kvmfcsim::UserAction> queue;
    std::function<bool(std::string&)> feeder;
    std::vector<kvmfcsim::ModalRecord> records;
};

// Created on first use and never freed, so it can still be reached while static objects are being
// destroyed.
SimState& sim() {
    static auto* s = new SimState;
    return *s;
}

// Accepts one to six digits up to 65535; the length limit keeps stoi from overflowing. The id is
// written before the range test, so "70000" stores 70000 and gives false: use it only on true.
bool readId(const std::string& word, int* id) {
    if (word.empty() || word.size() > 6)
        return false;
    for (char c : word)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    *id = std::stoi(word);
    return *id <= 65535;
}

} // namespace

namespace kvmfcsim {

// "^W" must stand alone or be followed by a blank, so "^WX" is not a user line.
bool isUserLine(const std::string& line) {
    return line.compare(0, 2, "^W") == 0 && (line.size() == 2 || line[2] == ' ');
}

// The result is preset to a Fail action holding the raw line, so a caller may ignore the return
// value and still have something to play.
bool parseUserLine(const std::string& raw, UserAction* out) {
    UserAction a;
    a.kind = UserAction::Fail;
    a.text = raw;
    *out = a;
    std::string line = raw;
    // Trailing blanks and carriage returns are dropped from a copy only, because SET and SELECT
    // take their text from the raw line.
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r'))
        line.pop_back();
    if (line == "^C") {
        out->kind = UserAction::Close;
        out->text.clear();
        return true;
    }
    if (!isUserLine(line))
        return false;
    size_t b = line.find_first_not_of(' ', 2);
    if (b == std::string::npos)
        return false;
    size_t e = line.find(' ', b);
    std::string verb = line.substr(b, e == std::string::npos ? std::string::npos : e - b);
    // Exactly one blank is skipped after the verb. With two, the id word is empty and the line
    // fails.
    std::string rest = e == std::string::npos ? std::string() : line.substr(e + 1);
    std::string idWord = rest.substr(0, rest.find(' '));
    UserAction r;
    if (verb == "CLOSE" && rest.find_first_not_of(' ') == std::string::npos) {
        r.kind = UserAction::Close;
    } else if ((verb == "SET" || verb == "SELECT") && readId(idWord, &r.id)) {
        r.kind = verb == "SET" ? UserAction::Set : UserAction::Select;
        // The text is the rest of the raw line after one blank, blanks kept.
        size_t at = raw.find(idWord, raw.find(verb, 2) + verb.size()) + idWord.size();
        // For "^W SET 1001 12" the id ends at offset 11, so the text starts at 12 and is "12".
        // When nothing follows the id the text is empty.
        r.text = at < raw.size() ? raw.substr(at + 1) : std::string();
    } else if (idWord == rest && readId(idWord, &r.id) &&
               (verb == "PRESS" || verb == "FOCUS" || verb == "PAGE" || verb == "HOVER" ||
                verb == "RCLICK" || verb == "HELP")) {
        // These verbs take an id and nothing more. The last arm is RCLICK, the only verb left.
        r.kind = verb == "PRESS"   ? UserAction::Press
                 : verb == "FOCUS" ? UserAction::Focus
                 : verb == "PAGE"  ? UserAction::Page
                 : verb == "HOVER" ? UserAction::Hover
                 : verb == "HELP"  ? UserAction::Help
                                   : UserAction::RightClick;
    } else {
        return false;
    }
    *out = r;
    return true;
}

void pushUser(const UserAction& action) {
    sim().queue.push_back(action);
}

void pushUserLines(std::initializer_list<const char*> lines) {
    for (const char* l : lines) {
        UserAction a;
        // An unreadable line is queued as a Fail action in its place, and null counts as an empty
        // line.
        parseUserLine(l ? l : "", &a);
        pushUser(a);
    }
}

size_t pendingUser() {
    return sim().queue.size();
}

void setUserFeeder(std::function<bool(std::string&)> feeder) {
    sim().feeder = std::move(feeder);
}

const std::vector<ModalRecord>& modalRuns() {
    return sim().records;
}

// Besides the script and the records, this drops the wrappers made by CWnd::FromHandle, so
// pointers to them must not be kept across a reset.
void reset() {
    SimState& s = sim();
    s.queue.clear();
    s.feeder = nullptr;
    s.records.clear();
    detail::dropTemporaries();
    detail::dropTemporaryDCs();
    clearPainted();
    kvwin32sim::resetUser();
}

namespace detail {

// The queue comes first, then the feeder. When neither has a line the answer is a Close marked
// unanswered, so a run with no script left still ends.
UserAction nextAction() {
    SimState& s = sim();
    UserAction a;
    if (!s.queue.empty()) {
        a = s.queue.front();
        s.queue.pop_front();
        return a;
    }
    std::string line;
    if (s.feeder && s.feeder(line)) {
        // The return value is not needed: an unreadable line leaves a Fail action in the result.
        parseUserLine(line, &a);
        return a;
    }
    a.kind = UserAction::Close;
    a.unanswered = true;
    return a;
}

std::vector<ModalRecord>& records() {
    return sim().records;
}

} // namespace detail

} // namespace kvmfcsim
