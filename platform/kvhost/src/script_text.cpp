// The text of the script's answer lines.
#include "script_text.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace korvsim {

namespace {

// Compares the character directly, so the answer does not depend on the locale and a negative char
// is no problem.
bool digit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

// Length of the decimal number at the start of the text, 0 when there is none. "1.5e2,3" gives 5.
size_t numberLength(const char* text, bool allowSign) {
    if (!text)
        return 0;
    const char* p = text;
    if (allowSign && (*p == '+' || *p == '-'))
        ++p;
    // Digits before and after the point count together, so ".5" and "7." pass and "." does not.
    size_t digits = 0;
    while (digit(*p)) {
        ++p;
        ++digits;
    }
    if (*p == '.') {
        ++p;
        while (digit(*p)) {
            ++p;
            ++digits;
        }
    }
    if (digits == 0)
        return 0;
    // The exponent is taken only when it has a digit: "1e" gives length 1, which makes readNumber
    // refuse it.
    if (*p == 'e' || *p == 'E') {
        const char* q = p + 1;
        if (*q == '+' || *q == '-')
            ++q;
        if (digit(*q)) {
            while (digit(*q))
                ++q;
            p = q;
        }
    }
    return static_cast<size_t>(p - text);
}

bool readNumber(const std::string& text, double* out) {
    // A NUL inside the text would end it early: such a text does not read.
    if (text.empty() || std::strlen(text.c_str()) != text.size() ||
        numberLength(text.c_str()) != text.size())
        return false;
    // The length check above has already ruled out "nan", "0x10" and leading blanks, which strtod
    // would take. What is left to refuse is overflow, as in "1e400".
    double v = std::strtod(text.c_str(), nullptr);
    if (!std::isfinite(v))
        return false;
    *out = v;
    return true;
}

bool readPoint(const std::string& text, double* out) {
    double v[3] = {0, 0, 0};
    size_t start = 0;
    int n = 0;
    for (;;) {
        // n is tested before v[n] is used, so a fourth part never writes past the array. "1,"
        // leaves an empty last part, which does not read.
        size_t comma = text.find(',', start);
        if (n == 3 || !readNumber(text.substr(start, comma == std::string::npos ? std::string::npos
                                                                                : comma - start),
                                  &v[n]))
            return false;
        ++n;
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    if (n < 2)
        return false;
    // Copied only once all parts have read, so a failure leaves out as it was.
    for (int i = 0; i < 3; ++i)
        out[i] = v[i];
    return true;
}

} // namespace korvsim

namespace korvsim::detail {

std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return {};
    size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

bool readPoint(const std::string& text, double* out) {
    return korvsim::readPoint(text, out);
}

std::string numberText(double v) {
    char buf[40];
    // 0.1 is written as "0.1", while 0.1 + 0.2 needs 17 digits and becomes "0.30000000000000004".
    std::snprintf(buf, sizeof buf, "%.15g", v);
    if (std::strtod(buf, nullptr) != v)
        std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

std::string pointText(const double* p) {
    return numberText(p[0]) + "," + numberText(p[1]) + "," + numberText(p[2]);
}

Answer refusedLine(const std::string& why) {
    Answer a = Answer::error();
    a.text = why;
    return a;
}

} // namespace korvsim::detail
