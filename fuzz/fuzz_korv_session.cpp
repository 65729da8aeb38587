// Arbitrary bytes as a korv session script, the modules loaded once: every line runs as the
// host's command line would run it. "load" and "unload" lines are left out.
// fuzz-libs: korvsession kvhost
#include "session.h"

#include "korvsim.h"
#include "kvrx.h"

#include <unistd.h>

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

std::string gDir;

std::string exeDir() {
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return ".";
    std::string p(buf, static_cast<size_t>(n));
    return p.substr(0, p.find_last_of('/'));
}

bool moduleLine(const std::string& line) {
    size_t b = line.find_first_not_of(" \t");
    if (b == std::string::npos)
        return false;
    std::string word;
    for (size_t i = b; i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])); ++i)
        word += static_cast<char>(std::tolower(static_cast<unsigned char>(line[i])));
    return word == "load" || word == "unload";
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    korvsim::reset();
    gDir = exeDir();
    kvrxDynamicLinker()->addModuleFolder(gDir);
    korvsim::setSearchPath({gDir});
    for (const char* m : {"brix", "orvoapi", "grefkorv", "sample"})
        kvrxDynamicLinker()->loadModule(m);
    // Unloaded before their statics go, as korv does at the end of a session.
    std::atexit([] { kvrxDynamicLinker()->unloadAll(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string script;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (!moduleLine(line))
            script += line + "\n";
    korvsim::reset();
    korvsim::setSearchPath({gDir});
    Session session;
    std::istringstream in(script);
    session.run(in);
    korvsim::reset();
    return 0;
}
