// The message catalog compiler: message sources in gencat syntax to compiled catalogs, and the
// check that every catalog number the sources ask for exists.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace xmfc {

// Texts by module, then by message number.
using Catalog = std::map<int, std::map<int, std::string>>;

constexpr int kMaxModule = 32767;
constexpr int kMaxNumber = 32767;

// Parses a message source. On failure gives false and "name:line: reason" in error.
bool parseSource(const std::string& source, const std::string& name, Catalog& out,
                 std::string& error);

struct Options {
    int perBlock = 16;                       // messages per record block
    int32_t budget = -1;                     // cache budget in bytes, -1 unlimited
    std::vector<std::pair<int, int>> pinned; // module:number whose block is pinned
    // Record kind of every text: 0 (and every kind but 1, 7 and 9) scrambled with its terminator
    // not counted in its length; 1 scrambled, 7 plain, 9 plain 2-byte units, their terminator
    // counted.
    int kind = 0;
    std::string title; // kept in the header
};

// Lays out the compiled catalog. On failure gives false with the reason.
bool buildCatalog(const Catalog& catalog, const Options& options, std::vector<uint8_t>& out,
                  std::string& error);

// Source text to compiled bytes.
bool compile(const std::string& source, const std::string& name, const Options& options,
             std::vector<uint8_t>& out, std::string& error);
// Source file to catalog file.
bool compileFile(const std::string& sourcePath, const std::string& outputPath,
                 const Options& options, std::string& error);

// The command line of xmfc; messages go to err. Gives the exit status.
int runCompiler(const std::vector<std::string>& args, std::string& err);

// A catalog number asked for in a source file.
struct Reference {
    int module;
    int number;
    std::string file;
    int line;
};

// The references in one source text: xmf_get_message with literal module and number, and
// "// catalog: M:N ..." comments. Number 0 (no text) is left out.
std::vector<Reference> scanText(const std::string& text, const std::string& file);
// Every reference in the C++ sources under the folders, test sources and the excluded folders
// left out.
std::vector<Reference> scanFolders(const std::vector<std::string>& folders,
                                   const std::vector<std::string>& excluded);
// The references the catalog lacks.
std::vector<Reference> missing(const std::vector<Reference>& refs, const Catalog& catalog);

// The command line of xmfc_check; the report goes to out. Gives the exit status.
int runCheck(const std::vector<std::string>& args, std::string& out);

} // namespace xmfc
