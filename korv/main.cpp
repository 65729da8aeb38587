// The stand-in host program: loads modules and runs a session script on its command line.
#include "session.h"

#include "korvsim.h"
#include "kvrx.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

std::string exeDir() {
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return ".";
    std::string p(buf, static_cast<size_t>(n));
    return p.substr(0, p.find_last_of('/'));
}

void usage() {
    std::fputs("usage: korv [-m module]... [-L module-folder]... [-S search-folder]... [script]\n"
               "  Loads the modules, then runs the script (standard input without one):\n"
               "  command names run commands, other lines answer their prompts,\n"
               "  (name arg ...) calls a function with LISP arguments, ^C cancels,\n"
               "  load/unload NAME, setvar NAME VALUE and getvar NAME talk to the host,\n"
               "  make KIND ... makes entities, ^P ENTITY X,Y answers a prompt with a pick.\n",
               stderr);
}

} // namespace

int main(int argc, char** argv) {
    korvsim::reset();
    std::string dir = exeDir();
    std::vector<std::string> modules;
    std::vector<std::string> search;
    std::string script;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string* out) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "korv: %s needs a value\n", a.c_str());
                return false;
            }
            *out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "-m" || a == "--module") {
            if (!value(&v))
                return 2;
            modules.push_back(v);
        } else if (a == "-L" || a == "--module-path") {
            if (!value(&v))
                return 2;
            kvrxDynamicLinker()->addModuleFolder(v);
        } else if (a == "-S" || a == "--search") {
            if (!value(&v))
                return 2;
            search.push_back(v);
        } else if (a == "-h" || a == "--help") {
            usage();
            return 0;
        } else if (!a.empty() && a[0] == '-') {
            std::fprintf(stderr, "korv: unknown option %s\n", a.c_str());
            usage();
            return 2;
        } else if (script.empty()) {
            script = a;
        } else {
            std::fprintf(stderr, "korv: only one script, please\n");
            return 2;
        }
    }
    kvrxDynamicLinker()->addModuleFolder(dir);
    search.push_back(dir);
    korvsim::setSearchPath(search);
    korvsim::setTranscriptSink([](const std::string& text) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
    });

    Session session;
    bool loaded = true;
    for (const auto& m : modules)
        loaded = session.load(m) && loaded;
    int errors = 0;
    if (script.empty()) {
        errors = session.run(std::cin);
    } else {
        std::ifstream in(script);
        if (!in) {
            std::fprintf(stderr, "korv: cannot open script %s\n", script.c_str());
            kvrxDynamicLinker()->unloadAll();
            return 2;
        }
        errors = session.run(in);
    }
    // The last loaded first, and a module another one needs only once that one is gone.
    for (bool unloaded = true; unloaded;) {
        unloaded = false;
        std::vector<std::string> left = kvrxDynamicLinker()->loadedModules();
        for (auto it = left.rbegin(); it != left.rend(); ++it) {
            if (kvrxDynamicLinker()->unloadModule(*it)) {
                korvsim::echo("Unloaded module " + *it + ".\n");
                unloaded = true;
            }
        }
    }
    kvrxDynamicLinker()->unloadAll();
    korvsim::setTranscriptSink(nullptr);
    return (errors > 0 || !loaded) ? 1 : 0;
}
