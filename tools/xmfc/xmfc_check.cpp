// The check that every catalog number the sources ask for is in the message source.
#include "xmfc.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace xmfc {

namespace {

int lineAt(const std::string& text, size_t offset) {
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + offset, '\n'));
}

bool isSource(const fs::path& p) {
    static const std::set<std::string> kExtensions = {".cpp", ".cc", ".cxx", ".h", ".hpp"};
    std::string name = p.filename().string();
    if (name.size() >= 9 && name.compare(name.size() - 9, 9, "_test.cpp") == 0)
        return false;
    return kExtensions.count(p.extension().string()) > 0;
}

bool readFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

} // namespace

std::vector<Reference> scanText(const std::string& text, const std::string& file) {
    std::vector<Reference> refs;
    auto add = [&](const std::string& m, const std::string& n, size_t offset) {
        int module = std::stoi(m.substr(0, 6));
        int number = std::stoi(n.substr(0, 6));
        if (number != 0)
            refs.push_back({module, number, file, lineAt(text, offset)});
    };
    static const std::regex kCall(R"(xmf_get_message\s*\(\s*(\d+)\s*,\s*(\d+)\b)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), kCall);
         it != std::sregex_iterator(); ++it)
        add((*it)[1].str(), (*it)[2].str(), static_cast<size_t>(it->position(0)));
    static const std::regex kComment(R"(//\s*catalog:([^\n]*))");
    static const std::regex kPair(R"((\d+):(\d+))");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), kComment);
         it != std::sregex_iterator(); ++it) {
        std::string list = (*it)[1].str();
        size_t base = static_cast<size_t>(it->position(1));
        for (auto p = std::sregex_iterator(list.begin(), list.end(), kPair);
             p != std::sregex_iterator(); ++p)
            add((*p)[1].str(), (*p)[2].str(), base + static_cast<size_t>(p->position(0)));
    }
    return refs;
}

std::vector<Reference> scanFolders(const std::vector<std::string>& folders,
                                   const std::vector<std::string>& excluded) {
    std::vector<fs::path> skip;
    for (const auto& e : excluded)
        skip.push_back(fs::weakly_canonical(e));
    std::vector<std::string> files;
    for (const auto& folder : folders) {
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(folder, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            fs::path p = fs::weakly_canonical(it->path());
            if (it->is_directory()) {
                if (std::find(skip.begin(), skip.end(), p) != skip.end())
                    it.disable_recursion_pending();
                continue;
            }
            if (it->is_regular_file() && isSource(p))
                files.push_back(it->path().string());
        }
    }
    std::sort(files.begin(), files.end());
    std::vector<Reference> refs;
    for (const auto& f : files) {
        std::string text;
        if (!readFile(f, text))
            continue;
        auto found = scanText(text, f);
        refs.insert(refs.end(), found.begin(), found.end());
    }
    return refs;
}

std::vector<Reference> missing(const std::vector<Reference>& refs, const Catalog& catalog) {
    std::vector<Reference> out;
    std::set<std::pair<int, int>> seen;
    for (const auto& r : refs) {
        auto m = catalog.find(r.module);
        bool present = m != catalog.end() && m->second.count(r.number);
        if (!present && seen.insert({r.module, r.number}).second)
            out.push_back(r);
    }
    std::sort(out.begin(), out.end(), [](const Reference& a, const Reference& b) {
        return std::make_pair(a.module, a.number) < std::make_pair(b.module, b.number);
    });
    return out;
}

int runCheck(const std::vector<std::string>& args, std::string& out) {
    std::string catalogPath;
    std::vector<std::string> folders;
    std::vector<std::string> excluded;
    for (size_t i = 0; i < args.size(); ++i) {
        if ((args[i] == "-c" || args[i] == "--catalog") && i + 1 < args.size()) {
            catalogPath = args[++i];
        } else if ((args[i] == "-x" || args[i] == "--exclude") && i + 1 < args.size()) {
            excluded.push_back(args[++i]);
        } else if (!args[i].empty() && args[i][0] == '-') {
            out += "usage: xmfc_check -c SOURCE.msg [-x FOLDER]... FOLDER...\n";
            return 2;
        } else {
            folders.push_back(args[i]);
        }
    }
    if (catalogPath.empty() || folders.empty()) {
        out += "usage: xmfc_check -c SOURCE.msg [-x FOLDER]... FOLDER...\n";
        return 2;
    }
    std::string text;
    if (!readFile(catalogPath, text)) {
        out += "xmfc_check: cannot read " + catalogPath + "\n";
        return 1;
    }
    Catalog catalog;
    std::string error;
    if (!parseSource(text, catalogPath, catalog, error)) {
        out += "xmfc_check: " + error + "\n";
        return 1;
    }
    auto refs = scanFolders(folders, excluded);
    auto lacking = missing(refs, catalog);
    std::string name = fs::path(catalogPath).filename().string();
    for (const auto& r : lacking)
        out += name + " lacks " + std::to_string(r.module) + ":" + std::to_string(r.number) +
               " (asked for at " + r.file + ":" + std::to_string(r.line) + ")\n";
    if (!lacking.empty()) {
        out += std::to_string(lacking.size()) + " catalog number(s) missing from " + name + "\n";
        return 1;
    }
    out += std::to_string(refs.size()) + " catalog reference(s), all in " + name + "\n";
    return 0;
}

} // namespace xmfc
