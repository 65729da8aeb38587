// The host's wildcard match.
#include "kds.h"

#include <cctype>
#include <string>
#include <vector>

namespace {

bool isDigit(char c) {
    // The cast matters for characters above 127: where char is signed they are negative, which
    // isdigit does not accept.
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}
bool isAlpha(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

// One "[...]" at p (just after the "["): whether c is in it; end receives the position after
// the "]". False with end null when the bracket is not closed.
bool inClass(const std::string& p, size_t i, char c, size_t& end) {
    bool negate = i < p.size() && p[i] == '~';
    if (negate)
        ++i;
    bool found = false;
    size_t start = i;
    // A "]" directly after the opening, or after "~", is a member and not the end: "[]a]" matches
    // "]" or "a".
    for (; i < p.size() && (p[i] != ']' || i == start); ++i) {
        // A dash forms a range only with a character on both sides, so in "[a-]" it is an ordinary
        // member.
        if (i + 2 < p.size() && p[i + 1] == '-' && p[i + 2] != ']') {
            if (c >= p[i] && c <= p[i + 2])
                found = true;
            i += 2;
        } else if (p[i] == c) {
            found = true;
        }
    }
    if (i >= p.size()) {
        end = std::string::npos;
        return false;
    }
    end = i + 1;
    return found != negate;
}

// Tells whether the pattern from pi on matches the whole rest of the text from ti on. The loop
// takes one pattern element per step, and only "*" needs recursion.
bool match(const std::string& t, size_t ti, const std::string& p, size_t pi) {
    while (pi < p.size()) {
        char c = p[pi];
        if (c == '*') {
            // Tries every tail of the text, including the empty one at t.size(), so "a*" also
            // matches "a".
            for (size_t k = ti; k <= t.size(); ++k)
                if (match(t, k, p, pi + 1))
                    return true;
            return false;
        }
        // Every element but "*" needs a character, so the end of the text is tested only after the
        // star.
        if (ti >= t.size())
            return false;
        char ch = t[ti];
        switch (c) {
        case '#':
            if (!isDigit(ch))
                return false;
            break;
        case '@':
            if (!isAlpha(ch))
                return false;
            break;
        case '.':
            if (isDigit(ch) || isAlpha(ch))
                return false;
            break;
        case '?':
            break;
        case '[': {
            size_t end;
            bool in = inClass(p, pi + 1, ch, end);
            if (end == std::string::npos) {
                // An unclosed bracket stands for itself.
                if (ch != '[')
                    return false;
                break;
            }
            if (!in)
                return false;
            // end is already past the "]", so continue skips the common step below, which would
            // jump over one more pattern character.
            pi = end;
            ++ti;
            continue;
        }
        case '`':
            // Takes the next character literally. A backquote at the very end has nothing to
            // escape and matches itself.
            if (pi + 1 < p.size())
                c = p[++pi];
            if (ch != c)
                return false;
            break;
        default:
            if (ch != c)
                return false;
            break;
        }
        ++pi;
        ++ti;
    }
    return ti == t.size();
}

// The alternatives of a pattern, split at commas that are not escaped or in brackets.
std::vector<std::string> alternatives(const std::string& p) {
    // Starts with one empty entry, so an empty pattern yields one alternative, which matches only
    // an empty text.
    std::vector<std::string> out(1);
    bool inBracket = false;
    for (size_t i = 0; i < p.size(); ++i) {
        char c = p[i];
        if (c == '`' && i + 1 < p.size()) {
            // The backquote stays in the piece because match still has to see it: "a`,b" remains
            // one alternative and matches "a,b".
            out.back() += c;
            out.back() += p[++i];
            continue;
        }
        if (c == '[')
            inBracket = true;
        else if (c == ']')
            inBracket = false;
        if (c == ',' && !inBracket) {
            out.emplace_back();
            continue;
        }
        out.back() += c;
    }
    return out;
}

} // namespace

int kds_wcmatch(const char* text, const char* pattern) {
    if (!text || !pattern)
        return KV_ERROR;
    std::string p = pattern;
    // A leading "~" reverses the whole list and not just its first alternative: "~a,b" refuses
    // both "a" and "b" and accepts "c".
    bool negate = !p.empty() && p[0] == '~';
    if (negate)
        p.erase(0, 1);
    bool any = false;
    for (const std::string& alt : alternatives(p))
        if (match(text, 0, alt, 0)) {
            any = true;
            break;
        }
    return any != negate ? KV_NORM : KV_ERROR;
}
