// fuzz-libs: kvhost
// Arbitrary dialog-file text through the host's dialog-file reader. It must read or refuse with
// the file's name and a line inside the text, within the memory limit set below, however deep
// the tiles nest or far their definitions expand.
#include "korvsim_dialog.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Flags the target always runs with, unless given: memory limits (one allocation of more than
// 128 MB is a runaway expansion), inputs long enough to nest past the reader's limit, and the
// dictionary beside the seeds.
std::vector<std::string>& extraFlags() {
    static std::vector<std::string> flags;
    return flags;
}

bool given(int argc, char** argv, const char* flag) {
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], flag, std::strlen(flag)) == 0)
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    std::string source = __FILE__;
    const std::string dir = source.substr(0, source.find_last_of('/') + 1);
    const std::pair<const char*, std::string> defaults[] = {
        {"-rss_limit_mb=", "1024"},
        {"-malloc_limit_mb=", "128"},
        {"-max_len=", "131072"},
        {"-len_control=", "0"},
        {"-dict=", dir + "seeds/fuzz_dialog_file.dict"},
    };
    for (const auto& d : defaults)
        if (!given(*argc, *argv, d.first))
            extraFlags().push_back(d.first + d.second);
    static std::vector<char*> args;
    args.assign(*argv, *argv + *argc);
    for (std::string& f : extraFlags())
        args.push_back(f.data());
    args.push_back(nullptr);
    *argc = static_cast<int>(args.size()) - 1;
    *argv = args.data();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string why;
    size_t dialogs = 0;
    if (korvsim::readDialogFile(text, "f.dcl", &why, &dialogs))
        return 0;
    // Refused with the file and a line of the text.
    const std::string head = "f.dcl, line ";
    if (why.compare(0, head.size(), head) != 0)
        std::abort();
    const long line = std::strtol(why.c_str() + head.size(), nullptr, 10);
    long lines = 1;
    for (char c : text)
        lines += c == '\n';
    if (line < 1 || line > lines)
        std::abort();
    return 0;
}
