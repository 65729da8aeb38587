// Message source parser and compiled catalog writer.
#include "xmfc.h"

#include "xmf_scramble.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include <sys/stat.h>

namespace xmfc {

namespace {

// Parser -----------------------------------------------------------------------------------------

class Parser {
public:
    Parser(const std::string& source, const std::string& name, Catalog& out)
        : mName(name), mOut(out) {
        size_t start = 0;
        while (start <= source.size()) {
            size_t end = source.find('\n', start);
            if (end == std::string::npos)
                end = source.size();
            std::string line = source.substr(start, end - start);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (end == source.size() && line.empty())
                break; // after the final line feed
            mLines.push_back(line);
            if (end == source.size())
                break;
            start = end + 1;
        }
    }

    bool run(std::string& error) {
        for (mLine = 0; mLine < mLines.size(); ++mLine) {
            if (!line(mLines[mLine])) {
                error = mError;
                return false;
            }
        }
        return true;
    }

private:
    bool fail(const std::string& reason) {
        mError = mName + ":" + std::to_string(mLine + 1) + ": " + reason;
        return false;
    }

    static bool blank(char c) { return c == ' ' || c == '\t'; }

    // A decimal number at pos; false when there is none or it exceeds limit.
    static bool number(const std::string& s, size_t& pos, int limit, int& value) {
        size_t start = pos;
        long v = 0;
        while (pos < s.size() && std::isdigit(static_cast<unsigned char>(s[pos]))) {
            v = v * 10 + (s[pos] - '0');
            if (v > limit)
                v = limit + 1L;
            ++pos;
        }
        value = static_cast<int>(v);
        return pos > start && v <= limit;
    }

    bool line(const std::string& s) {
        // The catalog ends each text at a NUL: a raw one would cut the text short.
        if (s.find('\0') != std::string::npos)
            return fail("a NUL byte in the line");
        size_t pos = 0;
        while (pos < s.size() && blank(s[pos]))
            ++pos;
        if (pos == s.size())
            return true;
        if (s[pos] == '$')
            return directive(s, pos + 1);
        if (!std::isdigit(static_cast<unsigned char>(s[pos])))
            return fail("expected a message number, a $ directive or a $ comment");
        int num;
        if (!number(s, pos, kMaxNumber, num) || num == 0)
            return fail("message number must be 1 to " + std::to_string(kMaxNumber));
        if (mModule < 0)
            return fail("message " + std::to_string(num) + " before the first $set");
        if (pos == s.size()) { // a number alone deletes the message
            mOut[mModule].erase(num);
            return true;
        }
        if (!blank(s[pos]))
            return fail("expected a blank after message number " + std::to_string(num));
        std::string text;
        if (!messageText(s.substr(pos + 1), text))
            return false;
        mOut[mModule][num] = text;
        return true;
    }

    bool directive(const std::string& s, size_t pos) {
        if (pos == s.size() || blank(s[pos]))
            return true; // comment
        size_t end = pos;
        while (end < s.size() && !blank(s[end]))
            ++end;
        std::string word = s.substr(pos, end - pos);
        size_t arg = end;
        while (arg < s.size() && blank(s[arg]))
            ++arg;
        if (word == "set" || word == "delset") {
            int module;
            size_t p = arg;
            if (!number(s, p, kMaxModule, module) || module == 0 || (p < s.size() && !blank(s[p])))
                return fail("$" + word + " needs a module number 1 to " +
                            std::to_string(kMaxModule));
            if (word == "set") {
                mModule = module;
                mOut[module];
            } else {
                mOut.erase(module);
                if (mModule == module)
                    mModule = -1;
            }
            return true;
        }
        if (word == "quote") {
            if (arg == s.size()) {
                mQuote = 0;
                return true;
            }
            size_t p = arg + 1;
            while (p < s.size() && blank(s[p]))
                ++p;
            if (p != s.size())
                return fail("$quote takes one character");
            mQuote = s[arg];
            if (mQuote == '\\')
                return fail("$quote cannot be the backslash");
            return true;
        }
        return fail("unknown directive $" + word);
    }

    // The text after the separator blank; continues onto following lines after a trailing
    // backslash.
    bool messageText(std::string s, std::string& out) {
        size_t pos = 0;
        bool quoted = mQuote && !s.empty() && s[0] == mQuote;
        if (quoted)
            pos = 1;
        for (;;) {
            if (pos == s.size()) {
                if (quoted)
                    return fail(std::string("missing closing quote ") + mQuote);
                return true;
            }
            char c = s[pos++];
            if (quoted && c == mQuote) {
                while (pos < s.size() && blank(s[pos]))
                    ++pos;
                if (pos != s.size())
                    return fail("text after the closing quote");
                return true;
            }
            if (c != '\\') {
                out += c;
                continue;
            }
            if (pos == s.size()) { // continuation
                if (mLine + 1 >= mLines.size())
                    return fail("backslash continues past the end of the file");
                s = mLines[++mLine];
                if (s.find('\0') != std::string::npos)
                    return fail("a NUL byte in the line");
                pos = 0;
                continue;
            }
            char e = s[pos++];
            static const char kEscapes[] = "n\nt\tv\vb\br\rf\f\\\\\"\"";
            const char* known = e ? std::strchr(kEscapes, e) : nullptr;
            if (known && (known - kEscapes) % 2 == 0) {
                out += known[1];
            } else if (mQuote && e == mQuote) {
                out += e;
            } else if (e >= '0' && e <= '7') {
                int v = e - '0';
                for (int i = 0; i < 2 && pos < s.size() && s[pos] >= '0' && s[pos] <= '7'; ++i)
                    v = v * 8 + (s[pos++] - '0');
                if (v == 0 || v > 255)
                    return fail("octal escape must give a character 1 to 255");
                out += static_cast<char>(v);
            } else {
                return fail(std::string("unknown escape \\") + e);
            }
        }
    }

    std::string mName;
    Catalog& mOut;
    std::vector<std::string> mLines;
    size_t mLine = 0;
    int mModule = -1;
    char mQuote = 0;
    std::string mError;
};

// Writer -----------------------------------------------------------------------------------------

constexpr size_t kHeaderSize = 200;
constexpr size_t kClassTable = 256 * 3 * 2;
constexpr uint16_t kInUse = 0x0002;
constexpr uint16_t kPinned = 0x8000;

void put16le(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void put32le(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
void putText(std::vector<uint8_t>& b, size_t at, size_t width, const std::string& text) {
    std::memcpy(&b[at], text.data(), std::min(text.size(), width - 1));
}

std::string messageName(int module, int number) {
    return std::to_string(module) + ":" + std::to_string(number);
}

// One record: header, the text with its terminator, scrambled unless the kind is plain.
bool appendRecord(std::vector<uint8_t>& block, int number, const std::string& text, int kind,
                  int module, std::string& error) {
    std::vector<uint8_t> body;
    if (kind == 9) {
        for (unsigned char c : text) {
            body.push_back(c);
            body.push_back(0);
        }
        body.push_back(0);
        body.push_back(0);
    } else {
        body.assign(text.begin(), text.end());
        body.push_back(0);
    }
    size_t length = 8 + body.size();
    if (length > 0xFFFF) {
        error = "message " + messageName(module, number) + " is too long (" +
                std::to_string(text.size()) + " bytes)";
        return false;
    }
    if (kind != 7 && kind != 9)
        xmf::scrambleText(body.data(), body.size(), static_cast<unsigned>(length));
    if (block.size() % 2)
        block.push_back(0);
    uint8_t header[8] = {static_cast<uint8_t>(number >> 8),
                         static_cast<uint8_t>(number),
                         static_cast<uint8_t>(kind),
                         static_cast<uint8_t>(length >> 8),
                         static_cast<uint8_t>(length),
                         0,
                         0,
                         0};
    block.insert(block.end(), header, header + 8);
    block.insert(block.end(), body.begin(), body.end());
    return true;
}

std::string baseName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = base.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? base : base.substr(0, dot);
}

} // namespace

bool parseSource(const std::string& source, const std::string& name, Catalog& out,
                 std::string& error) {
    Catalog parsed;
    Parser parser(source, name, parsed);
    if (!parser.run(error))
        return false;
    out = std::move(parsed);
    return true;
}

bool buildCatalog(const Catalog& catalog, const Options& options, std::vector<uint8_t>& out,
                  std::string& error) {
    if (options.perBlock < 1 || options.perBlock > kMaxNumber) {
        error = "messages per block must be 1 to " + std::to_string(kMaxNumber);
        return false;
    }
    if (options.budget < -1) {
        error = "cache budget must be -1 (unlimited) or at least 0";
        return false;
    }
    if (options.kind < 0 || options.kind > 255) {
        error = "record kind must be 0 to 255";
        return false;
    }
    for (const auto& pin : options.pinned) {
        auto m = catalog.find(pin.first);
        if (m == catalog.end() || !m->second.count(pin.second)) {
            error =
                "pinned message " + messageName(pin.first, pin.second) + " is not in the catalog";
            return false;
        }
    }

    int modules = catalog.empty() ? 0 : catalog.rbegin()->first + 1;
    struct Entry {
        uint16_t flags;
        std::vector<uint8_t> block;
    };
    std::vector<std::pair<uint16_t, uint32_t>> moduleTable(static_cast<size_t>(modules), {0, 0});
    std::vector<Entry> entries;
    size_t messages = 0;
    for (const auto& [module, texts] : catalog) {
        int count = texts.empty() ? 0 : texts.rbegin()->first;
        moduleTable[module] = {static_cast<uint16_t>(count), static_cast<uint32_t>(entries.size())};
        int blocks = (count + options.perBlock - 1) / options.perBlock;
        for (int b = 0; b < blocks; ++b) {
            int low = b * options.perBlock + 1;
            int high = low + options.perBlock - 1;
            Entry entry{kInUse, {}};
            for (auto it = texts.lower_bound(low); it != texts.end() && it->first <= high; ++it) {
                if (!appendRecord(entry.block, it->first, it->second, options.kind, module, error))
                    return false;
                ++messages;
                for (const auto& pin : options.pinned)
                    if (pin.first == module && pin.second == it->first)
                        entry.flags |= kPinned;
            }
            if (entry.block.size() > 0xFFFF) {
                error = "the block of messages " + messageName(module, low) + " to " +
                        messageName(module, high) +
                        " is longer than 65535 bytes: use fewer messages per block";
                return false;
            }
            entries.push_back(std::move(entry));
        }
    }

    size_t moduleAt = kHeaderSize + kClassTable + 2;
    size_t recordAt = moduleAt + 6 * static_cast<size_t>(modules);
    size_t blocksAt = recordAt + 8 * entries.size();
    blocksAt += blocksAt % 2;
    size_t size = blocksAt;
    std::vector<size_t> offsets;
    for (const Entry& e : entries) {
        size += size % 2;
        offsets.push_back(size);
        size += e.block.size();
    }
    if (size > 0x7FFFFFF0u) {
        error = "the catalog is too large";
        return false;
    }

    std::vector<uint8_t> data(size, 0);
    putText(data, 0, 83, "Compiled message catalog");
    putText(data, 83, 21, options.title);
    putText(data, 83 + 21, 21, options.title);
    putText(data, 83 + 21 + 21, 9, "1");
    put16le(data, 134, 1);
    uint32_t iv[16] = {};
    iv[1] = kHeaderSize;
    iv[3] = static_cast<uint32_t>(messages);
    iv[4] = static_cast<uint32_t>(entries.size());
    iv[6] = static_cast<uint32_t>(modules);
    iv[7] = static_cast<uint32_t>(moduleAt);
    iv[8] = static_cast<uint32_t>(options.perBlock);
    iv[9] = static_cast<uint32_t>(entries.size());
    iv[10] = static_cast<uint32_t>(blocksAt);
    iv[12] = static_cast<uint32_t>(size);
    iv[14] = static_cast<uint32_t>(options.budget);
    for (int i = 0; i < 16; ++i)
        put32le(data, 136 + 4 * i, iv[i]);

    // Character classes of plain ASCII: class bits, upper case, lower case.
    for (int c = 0; c < 256; ++c) {
        unsigned bits = 0;
        if (c < 128) {
            bits = (std::isupper(c) ? 0x01 : 0) | (std::islower(c) ? 0x02 : 0) |
                   (std::isdigit(c) ? 0x04 : 0) | (std::isspace(c) ? 0x08 : 0) |
                   (std::ispunct(c) ? 0x10 : 0) | (std::iscntrl(c) ? 0x20 : 0);
        }
        size_t at = kHeaderSize + 6 * static_cast<size_t>(c);
        put16le(data, at, bits);
        put16le(data, at + 2, static_cast<uint32_t>(c < 128 ? std::toupper(c) : c));
        put16le(data, at + 4, static_cast<uint32_t>(c < 128 ? std::tolower(c) : c));
    }
    put16le(data, kHeaderSize + kClassTable, 1); // alphabetic mode

    for (size_t m = 0; m < moduleTable.size(); ++m) {
        put16le(data, moduleAt + 6 * m, moduleTable[m].first);
        put32le(data, moduleAt + 6 * m + 2, moduleTable[m].second);
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        size_t at = recordAt + 8 * i;
        put16le(data, at, entries[i].flags);
        put16le(data, at + 2, static_cast<uint32_t>(entries[i].block.size()));
        put32le(data, at + 4, entries[i].block.empty() ? 0 : static_cast<uint32_t>(offsets[i]));
        std::copy(entries[i].block.begin(), entries[i].block.end(), data.begin() + offsets[i]);
    }

    // Trailer: the data block's length and the scrambled signature.
    out = std::move(data);
    size_t at = out.size();
    out.resize(at + 7);
    put32le(out, at, static_cast<uint32_t>(size));
    for (int i = 0; i < 3; ++i)
        out[at + 4 + i] = xmf::scrambleSignatureByte(static_cast<uint8_t>(xmf::kSignature[i]), i);
    return true;
}

bool compile(const std::string& source, const std::string& name, const Options& options,
             std::vector<uint8_t>& out, std::string& error) {
    Catalog catalog;
    if (!parseSource(source, name, catalog, error))
        return false;
    Options opts = options;
    if (opts.title.empty())
        opts.title = baseName(name);
    if (!buildCatalog(catalog, opts, out, error)) {
        error = name + ": " + error;
        return false;
    }
    return true;
}

bool compileFile(const std::string& sourcePath, const std::string& outputPath,
                 const Options& options, std::string& error) {
    struct stat src, dst;
    if (stat(sourcePath.c_str(), &src) == 0 && !S_ISREG(src.st_mode)) {
        error = sourcePath + ": the message source is not a file";
        return false;
    }
    if (stat(sourcePath.c_str(), &src) == 0 && stat(outputPath.c_str(), &dst) == 0 &&
        src.st_dev == dst.st_dev && src.st_ino == dst.st_ino) {
        error = outputPath + ": the catalog would overwrite its message source";
        return false;
    }
    std::ifstream in(sourcePath, std::ios::binary);
    if (!in) {
        error = sourcePath + ": cannot read the message source";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::vector<uint8_t> bytes;
    if (!compile(text.str(), sourcePath, options, bytes, error))
        return false;
    // Written aside and renamed, so a failed run never leaves half a catalog.
    std::string temp = outputPath + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            error = outputPath + ": cannot write the catalog";
            std::remove(temp.c_str());
            return false;
        }
    }
    if (std::rename(temp.c_str(), outputPath.c_str()) != 0) {
        error = outputPath + ": cannot write the catalog";
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

namespace {

const char kUsage[] =
    "usage: xmfc [options] -o CATALOG SOURCE\n"
    "  Compiles a message source (gencat syntax) into a catalog.\n"
    "  -o, --output FILE    the compiled catalog to write\n"
    "  -n, --per-block N    messages per record block (default 16)\n"
    "  -b, --budget BYTES   cache budget of the reader, -1 for unlimited (default -1)\n"
    "  -p, --pin M:N        pin the block that holds message M:N (repeatable)\n"
    "  -k, --kind K         record kind of the texts (default 0): 7 plain bytes, 9 plain\n"
    "                       2-byte units, any other scrambled; the length the reader gives\n"
    "                       counts the terminator for kinds 1, 7 and 9\n"
    "  -h, --help           this text\n";

bool toInt(const std::string& s, long low, long high, long& value) {
    if (s.empty())
        return false;
    char* end = nullptr;
    value = std::strtol(s.c_str(), &end, 10);
    return *end == '\0' && value >= low && value <= high;
}

} // namespace

int runCompiler(const std::vector<std::string>& args, std::string& err) {
    Options options;
    std::string output;
    std::string source;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) {
                err += "xmfc: " + a + " needs a value\n" + kUsage;
                return false;
            }
            v = args[++i];
            return true;
        };
        auto bad = [&](const std::string& v) {
            err += "xmfc: bad value '" + v + "' for " + a + "\n";
            return 2;
        };
        std::string v;
        long n;
        if (a == "-h" || a == "--help") {
            err += kUsage;
            return 0;
        } else if (a == "-o" || a == "--output") {
            if (!value(output))
                return 2;
        } else if (a == "-n" || a == "--per-block") {
            if (!value(v))
                return 2;
            if (!toInt(v, 1, kMaxNumber, n))
                return bad(v);
            options.perBlock = static_cast<int>(n);
        } else if (a == "-b" || a == "--budget") {
            if (!value(v))
                return 2;
            if (!toInt(v, -1, INT32_MAX, n))
                return bad(v);
            options.budget = static_cast<int32_t>(n);
        } else if (a == "-k" || a == "--kind") {
            if (!value(v))
                return 2;
            if (!toInt(v, 0, 255, n))
                return bad(v);
            options.kind = static_cast<int>(n);
        } else if (a == "-p" || a == "--pin") {
            if (!value(v))
                return 2;
            size_t colon = v.find(':');
            long m, num;
            if (colon == std::string::npos || !toInt(v.substr(0, colon), 1, kMaxModule, m) ||
                !toInt(v.substr(colon + 1), 1, kMaxNumber, num))
                return bad(v);
            options.pinned.emplace_back(static_cast<int>(m), static_cast<int>(num));
        } else if (!a.empty() && a[0] == '-') {
            err += "xmfc: unknown option " + a + "\n" + kUsage;
            return 2;
        } else if (source.empty()) {
            source = a;
        } else {
            err += "xmfc: one message source only\n";
            return 2;
        }
    }
    if (source.empty() || output.empty()) {
        err += kUsage;
        return 2;
    }
    std::string error;
    if (!compileFile(source, output, options, error)) {
        err += "xmfc: " + error + "\n";
        return 1;
    }
    return 0;
}

} // namespace xmfc
