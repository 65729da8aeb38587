#include "zel_att_class_record.h"
#include "zel_att_text.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <istream>
#include <ostream>
#include <vector>

namespace {

const char* const kTypeWords[] = {"short",  "long",  "double",  "char",
                                  "short*", "long*", "double*", "char*"};

bool sameWord(const std::string& a, const char* b) {
    size_t n = std::strlen(b);
    if (a.size() != n)
        return false;
    for (size_t i = 0; i < n; ++i) {
        char ca = a[i] >= 'A' && a[i] <= 'Z' ? char(a[i] - 'A' + 'a') : a[i];
        char cb = b[i] >= 'A' && b[i] <= 'Z' ? char(b[i] - 'A' + 'a') : b[i];
        if (ca != cb)
            return false;
    }
    return true;
}

bool hasControl(const std::string& text) {
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7f)
            return true;
    return false;
}

char* copyText(const std::string& text) {
    auto* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy)
        std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// Descriptors read so far, with their own texts.
struct ReadFields {
    std::vector<ZelAttFieldDesc> fields;
    ReadFields() = default;
    ReadFields(const ReadFields&) = delete;
    ReadFields& operator=(const ReadFields&) = delete;
    ~ReadFields() {
        for (auto& d : fields) {
            std::free(d.name);
            std::free(d.text);
        }
    }
};

} // namespace

bool zelAttReadLine(std::istream& in, std::string& line) {
    line.clear();
    bool any = false;
    char c = 0;
    while (in.get(c)) {
        any = true;
        if (c == '\n')
            break;
        line.push_back(c);
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return any;
}

bool zelAttReadCount(std::istream& in, long& count) {
    std::string line;
    if (!zelAttReadLine(in, line))
        return false;
    const char* p = line.c_str();
    while (*p == ' ' || *p == '\t')
        ++p;
    if (!*p)
        return false;
    char* end = nullptr;
    errno = 0;
    long n = std::strtol(p, &end, 10);
    if (end == p || errno == ERANGE)
        return false;
    while (*end == ' ' || *end == '\t')
        ++end;
    if (*end)
        return false;
    count = n;
    return true;
}

long zelAttLeadingCount(const std::string& text) {
    errno = 0;
    long n = std::strtol(text.c_str(), nullptr, 10);
    return errno == ERANGE ? 0 : n;
}

Zel::Status ZelInstAttClassRecord::writeDefinition(std::ostream& out) const {
    out << mName.kACharPtr() << '\n' << mFieldCount << '\n';
    for (int32_t i = 0; i < mFieldCount; ++i) {
        const ZelAttFieldDesc& d = mFields[i];
        out << d.name << '\n' << d.text << '\n';
        if (d.type >= ZelAtt::kShort && d.type <= ZelAtt::kCharArray)
            out << kTypeWords[d.type] << '\n';
        out << (d.classWide ? "TRUE" : "FALSE") << '\n';
    }
    return Zel::eOk;
}

Zel::Status ZelInstAttClassRecord::readDefinition(std::istream& in) {
    if (Korv::ErrorStatus es = backup())
        return static_cast<Zel::Status>(es);
    std::string name;
    if (!zelAttReadLine(in, name) || hasControl(name))
        return Zel::eBadFormat;
    long count = 0;
    if (!zelAttReadCount(in, count))
        return Zel::eBadFormat;
    // Grown as the lines come: a count larger than the file ends at its end.
    ReadFields read;
    for (long i = 0; i < count; ++i) {
        std::string fieldName, text, type, flag;
        if (!zelAttReadLine(in, fieldName) || !zelAttReadLine(in, text) ||
            !zelAttReadLine(in, type) || !zelAttReadLine(in, flag) || hasControl(fieldName) ||
            hasControl(text))
            return Zel::eBadFormat;
        int32_t code = -1;
        for (int32_t t = 0; t < 8 && code < 0; ++t)
            if (sameWord(type, kTypeWords[t]))
                code = t;
        int32_t classWide = sameWord(flag, "FALSE") ? 0 : sameWord(flag, "TRUE") ? 1 : -1;
        if (code < 0 || classWide < 0)
            return Zel::eBadFormat;
        ZelAttFieldDesc d{copyText(fieldName), copyText(text), code, classWide};
        if (!d.name || !d.text) {
            std::free(d.name);
            std::free(d.text);
            return Zel::eOutOfMemory;
        }
        read.fields.push_back(d);
    }
    // No fields is a class of its own, with no descriptor array.
    if (read.fields.empty())
        return setDefinition(name.c_str(), 0, nullptr);
    return setDefinition(name.c_str(), static_cast<int32_t>(read.fields.size()),
                         read.fields.data());
}
