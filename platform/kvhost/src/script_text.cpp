// The text of the script's answer lines.
#include "script_text.h"

#include <cstdio>
#include <cstdlib>

namespace korvsim::detail {

std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return {};
    size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

bool readPoint(const std::string& text, double* out) {
    double v[3] = {0, 0, 0};
    const char* s = text.c_str();
    for (int i = 0; i < 3; ++i) {
        char* end = nullptr;
        v[i] = std::strtod(s, &end);
        if (end == s)
            return false;
        s = end;
        if (*s == '\0') {
            if (i == 0)
                return false;
            break;
        }
        if (*s != ',' || i == 2)
            return false;
        ++s;
    }
    for (int i = 0; i < 3; ++i)
        out[i] = v[i];
    return true;
}

std::string numberText(double v) {
    char buf[40];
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
