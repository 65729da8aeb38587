/*
 * Turns a slide library file into a directory of names and offsets, and draws single slides from
 * it. LibraryCache::load fills the cache through readLibrary; loadSlide then takes the offset from
 * the cache but rereads the file, since the cache holds no slide bytes. A load must therefore
 * succeed before a slide can be drawn. Offset 0 doubles as "not found".
 */
#include "bx_slide_library.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace bxslide {

namespace {

const char kLibraryHeader[] = "Korvane Slide Library 1.0";
constexpr std::size_t kLibraryHeaderLength = 25;
constexpr std::size_t kHeaderSize = 32;
constexpr std::size_t kNameSize = 32;
constexpr std::size_t kEntrySize = 36;
// One header and one entry: 32 + 36 = 68.
constexpr std::size_t kShortestLibrary = 68;

std::uint32_t value32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

} // namespace

std::optional<std::vector<Entry>> readLibrary(const std::uint8_t* data, std::size_t size) {
    if (!data || size < kShortestLibrary ||
        std::memcmp(data, kLibraryHeader, kLibraryHeaderLength) != 0)
        return std::nullopt;
    std::vector<Entry> directory;
    // size is at least 68 here and pos never passes it, so the unsigned size - pos cannot wrap.
    for (std::size_t pos = kHeaderSize; size - pos >= kEntrySize; pos += kEntrySize) {
        const char* name = reinterpret_cast<const char*>(data + pos);
        const void* nul = std::memchr(name, '\0', kNameSize);
        const std::size_t length =
            nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - name) : kNameSize;
        if (length == 0) {
            // The offset stored with the empty name is ignored; the file's length takes its place.
            directory.push_back({std::string(), static_cast<std::uint32_t>(size)});
            break;
        }
        directory.push_back({std::string(name, length), value32(data + pos + kNameSize)});
    }
    return directory;
}

bool DiskFiles::read(const std::string& path, std::vector<std::uint8_t>& bytes) {
    std::unique_ptr<std::FILE, FileCloser> f(std::fopen(path.c_str(), "rb"));
    if (!f)
        return false;
    // Cleared only once the file is open, so a failed open leaves bytes as it was.
    bytes.clear();
    std::uint8_t chunk[8192];
    std::size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, f.get())) > 0)
        bytes.insert(bytes.end(), chunk, chunk + n);
    return !std::ferror(f.get());
}

int LibraryCache::load(Files& files, const std::string& path) {
    if (!mPath.empty() && path == mPath)
        return 1;
    // Forget the old library before reading, so that a failure cannot leave its directory behind
    // under the new request.
    clear();
    std::vector<std::uint8_t> bytes;
    if (!files.read(path, bytes))
        return 0;
    std::optional<std::vector<Entry>> directory = readLibrary(bytes.data(), bytes.size());
    if (!directory)
        return 0;
    mPath = path;
    mDirectory = std::move(*directory);
    return 1;
}

std::uint32_t LibraryCache::offsetOf(const std::string& name) const {
    for (const Entry& e : mDirectory)
        if (e.name == name)
            return e.offset;
    return 0;
}

void LibraryCache::clear() {
    mPath.clear();
    mDirectory.clear();
}

LibraryCache& sharedLibraryCache() {
    static LibraryCache cache;
    return cache;
}

bool splitImageName(const std::string& imageName, std::string& library, std::string& slide) {
    const std::size_t open = imageName.find('(');
    const std::size_t close = imageName.find(')');
    // A refusal leaves both outputs untouched. For "a(b)c)" open is 1 and close is 3, so the slide
    // is substr(2, 1), "b".
    if (open == std::string::npos || close == std::string::npos || open == 0 || close < open)
        return false;
    library = imageName.substr(0, open);
    slide = imageName.substr(open + 1, close - open - 1);
    return true;
}

int loadSlide(Files& files, const LibraryCache& cache, const std::string& name,
              const Canvas& canvas, std::vector<Op>& ops) {
    ops.clear();
    const std::uint32_t offset = cache.offsetOf(name);
    if (offset == 0 || cache.path().empty())
        return 0;
    std::vector<std::uint8_t> bytes;
    // The file may have changed since load, so the offset is checked against the bytes just read.
    // An offset equal to the size passes and leaves zero bytes to decode.
    if (!files.read(cache.path(), bytes) || offset > bytes.size())
        return 0;
    Picture picture = decodeSlide(bytes.data() + offset, bytes.size() - offset, canvas);
    ops = std::move(picture.ops);
    return picture.isSlide ? 1 : 0;
}

} // namespace bxslide
