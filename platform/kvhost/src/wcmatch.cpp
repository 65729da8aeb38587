// The host's wild-card test.
#include "kds.h"

#include <string>
#include <vector>

namespace {

bool isDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}

bool isLetter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// One character class of an alternative. Malformed classes match nothing.
struct Token {
    enum Kind { Literal, AnyRun, AnyOne, Digit, Letter, Other, Set } kind = Literal;
    unsigned char ch = 0;
    bool negated = false;
    bool malformed = false;
    std::vector<std::pair<unsigned char, unsigned char>> ranges;

    bool matches(unsigned char c) const {
        switch (kind) {
        case Literal:
            return c == ch;
        case AnyOne:
            return true;
        case Digit:
            return isDigit(c);
        case Letter:
            return isLetter(c);
        case Other:
            return !isDigit(c) && !isLetter(c);
        case Set: {
            if (malformed)
                return false;
            bool in = false;
            for (const auto& r : ranges)
                if (c >= r.first && c <= r.second)
                    in = true;
            return in != negated;
        }
        case AnyRun:
            break;
        }
        return false;
    }
};

struct Alternative {
    bool negated = false;
    bool malformed = false;
    std::vector<Token> tokens;
};

// Splits the pattern at the commas that are not escaped or inside a set, and reads each part.
std::vector<Alternative> parse(const std::string& pattern) {
    std::vector<Alternative> alts(1);
    size_t i = 0;
    bool first = true;
    while (i < pattern.size()) {
        Alternative& alt = alts.back();
        unsigned char c = static_cast<unsigned char>(pattern[i]);
        if (c == ',') {
            alts.emplace_back();
            first = true;
            ++i;
            continue;
        }
        if (c == '~' && first) {
            alt.negated = true;
            first = false;
            ++i;
            continue;
        }
        first = false;
        Token t;
        switch (c) {
        case '*':
            t.kind = Token::AnyRun;
            ++i;
            break;
        case '?':
            t.kind = Token::AnyOne;
            ++i;
            break;
        case '#':
            t.kind = Token::Digit;
            ++i;
            break;
        case '@':
            t.kind = Token::Letter;
            ++i;
            break;
        case '.':
            t.kind = Token::Other;
            ++i;
            break;
        case '`':
            if (i + 1 >= pattern.size()) {
                alt.malformed = true;
                ++i;
                break;
            }
            t.ch = static_cast<unsigned char>(pattern[i + 1]);
            i += 2;
            break;
        case '[': {
            t.kind = Token::Set;
            size_t j = i + 1;
            if (j < pattern.size() && pattern[j] == '~') {
                t.negated = true;
                ++j;
            }
            bool closed = false;
            bool leading = true;
            while (j < pattern.size()) {
                unsigned char s = static_cast<unsigned char>(pattern[j]);
                if (s == ']' && !leading) {
                    closed = true;
                    ++j;
                    break;
                }
                leading = false;
                if (s == '`' && j + 1 < pattern.size())
                    s = static_cast<unsigned char>(pattern[++j]);
                unsigned char hi = s;
                if (j + 2 < pattern.size() && pattern[j + 1] == '-' && pattern[j + 2] != ']') {
                    hi = static_cast<unsigned char>(pattern[j + 2]);
                    j += 2;
                }
                t.ranges.emplace_back(s, hi);
                ++j;
            }
            if (!closed)
                t.malformed = true;
            i = j;
            break;
        }
        default:
            t.ch = c;
            ++i;
            break;
        }
        alt.tokens.push_back(std::move(t));
    }
    return alts;
}

// Backtracking over the runs: the last run seen absorbs one more character on a mismatch.
bool matchTokens(const std::vector<Token>& tokens, const std::string& text) {
    size_t t = 0, s = 0;
    size_t runToken = std::string::npos, runText = 0;
    while (s < text.size()) {
        if (t < tokens.size() && tokens[t].kind == Token::AnyRun) {
            runToken = t++;
            runText = s;
            continue;
        }
        if (t < tokens.size() && tokens[t].matches(static_cast<unsigned char>(text[s]))) {
            ++t;
            ++s;
            continue;
        }
        if (runToken == std::string::npos)
            return false;
        t = runToken + 1;
        s = ++runText;
    }
    while (t < tokens.size() && tokens[t].kind == Token::AnyRun)
        ++t;
    return t == tokens.size();
}

} // namespace

int kds_wcmatch(const char* text, const char* pattern) {
    if (!text || !pattern)
        return KV_ERROR;
    const std::string s(text);
    for (const Alternative& alt : parse(pattern)) {
        if (alt.malformed)
            continue;
        bool hit = matchTokens(alt.tokens, s);
        if (hit != alt.negated)
            return KV_NORM;
    }
    return KV_ERROR;
}
