// The host's slide libraries: a library file's directory of named slides, the directory of the
// library last loaded kept for every image tile of the module, and the drawing of one slide of
// it. Files are read through Files, so tests can serve them from memory.
#pragma once

#include "bx_slide_decoder.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace bxslide {

// A slide of a library: its name and the offset of its data from the start of the file. The
// directory ends with an entry of empty name whose offset is the file's length.
struct Entry {
    std::string name;
    std::uint32_t offset = 0;
};

// The directory of a slide library's bytes; nothing when the file is 67 bytes or shorter or its
// header does not begin with "Korvane Slide Library 1.0". Names are read up to their NUL, at
// most 32 bytes. The directory ends at the empty-name entry, or at the end of the bytes (an entry
// cut short is not read).
std::optional<std::vector<Entry>> readLibrary(const std::uint8_t* data, std::size_t size);

// Whole files by path.
class Files {
public:
    virtual ~Files() = default;
    // False when the file cannot be opened or read.
    virtual bool read(const std::string& path, std::vector<std::uint8_t>& bytes) = 0;
};

// Files on disk.
class DiskFiles : public Files {
public:
    bool read(const std::string& path, std::vector<std::uint8_t>& bytes) override;
};

// The directory of the library last loaded.
class LibraryCache {
public:
    // 1 when the library at path is the one held, or has been read now; 0 when it cannot be read
    // or is no slide library. A library that failed is not kept: the next call reads it again.
    int load(Files& files, const std::string& path);

    const std::string& path() const { return mPath; }
    const std::vector<Entry>& directory() const { return mDirectory; }
    // The offset of the first slide of that name (exact comparison); 0 when there is none.
    std::uint32_t offsetOf(const std::string& name) const;
    // Forgets the library.
    void clear();

private:
    std::string mPath;
    std::vector<Entry> mDirectory;
};

// The one cache the module's image tiles share.
LibraryCache& sharedLibraryCache();

// Splits an image name "library(slide)" at its first "(" and first ")": true when both are
// there, the "(" after at least one character and the ")" after the "(".
bool splitImageName(const std::string& imageName, std::string& library, std::string& slide);

// Draws the named slide of the library held by the cache, rereading the library file: 1 with the
// operations of the slide; 0 when the slide is not in the directory (or at offset 0) or the file
// cannot be read or is shorter than the offset (no operations), or when its data hold no slide
// (the cleared background only).
int loadSlide(Files& files, const LibraryCache& cache, const std::string& name,
              const Canvas& canvas, std::vector<Op>& ops);

} // namespace bxslide
