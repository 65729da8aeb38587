/*
 * Checks the slide library code against files built byte by byte in memory. Small builders stack
 * up into library, whose slides can be told apart by the line they draw; the reader tests use it
 * or lay out entries by hand. The SlideLibraries fixture serves such files through a Files that
 * counts its reads, which is how a test tells a kept directory from a reread one. One test goes
 * through the disk, and another covers the splitting of image names.
 */
#include "bx_slide_library.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

using bxslide::Entry;
using Bytes = std::vector<std::uint8_t>;

// Lowest byte first, the order value32 reads: 0x01020304 is stored as 04 03 02 01.
void put32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

Bytes libraryHeader() {
    // The text takes 28 bytes and the array's remaining 4 are zero, which gives the full 32-byte
    // header.
    const char text[32] = "Korvane Slide Library 1.0\r\n\x1a";
    return Bytes(text, text + 32);
}

void putEntry(Bytes& b, const std::string& name, std::uint32_t offset) {
    char field[32] = {};
    // A longer name is cut to 32 bytes. A name of exactly 32 fills the field and leaves no NUL,
    // while a shorter one is padded with zeros.
    std::memcpy(field, name.data(), std::min<std::size_t>(name.size(), 32));
    b.insert(b.end(), field, field + 32);
    put32(b, offset);
}

// A slide of the new format, 100 by 100, drawing one vector.
Bytes slide(int x) {
    // The array has room for the string's own NUL, so 17 bytes are copied: 16 characters and the
    // terminator.
    const char id[17] = "Korvane Slide\r\n\x1a";
    Bytes b(id, id + 17);
    b.insert(b.end(), {0x56, 2, 100, 0, 100, 0, 0, 0, 0, 0, 0, 0, 0x34, 0x12});
    // Only the low byte of x is stored, so x has to stay within 0 to 255 to come back unchanged in
    // the drawn line.
    const std::uint8_t lo = static_cast<std::uint8_t>(x);
    b.insert(b.end(), {lo, 0, 2, 0, 3, 0, 4, 0, 0x00, 0xFC});
    return b;
}

// A library of the named slides, each drawing a vector from x = its index + 1.
Bytes library(const std::vector<std::string>& names) {
    Bytes b = libraryHeader();
    // The slides start after the header, one entry per name and the closing entry. Two names give
    // 32 + 36 * 3 = 140.
    std::uint32_t offset = static_cast<std::uint32_t>(32 + 36 * (names.size() + 1));
    for (std::size_t i = 0; i < names.size(); ++i) {
        putEntry(b, names[i], offset);
        // The size of a slide does not depend on x, so slide(0) can measure them all: 17 + 14 + 10
        // = 41 bytes. With two names the second slide lies at 181.
        offset += static_cast<std::uint32_t>(slide(0).size());
    }
    // The stored offset is 0 here, so a test that sees the file's length in this entry knows the
    // reader supplied it.
    putEntry(b, "", 0);
    for (std::size_t i = 0; i < names.size(); ++i) {
        Bytes s = slide(static_cast<int>(i + 1));
        b.insert(b.end(), s.begin(), s.end());
    }
    return b;
}

std::vector<Entry> readOrDie(const Bytes& b) {
    auto directory = bxslide::readLibrary(b.data(), b.size());
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
    // An empty directory stands in after a failure, so the caller can go on.
    EXPECT_TRUE(directory.has_value());
    return directory.value_or(std::vector<Entry>{});
}

std::vector<std::string> names(const std::vector<Entry>& directory) {
    std::vector<std::string> out;
    for (const Entry& e : directory)
        out.push_back(e.name);
    return out;
}

TEST(SlideLibraryReader, RefusesShortFilesAndForeignHeaders) {
    Bytes b = libraryHeader();
    putEntry(b, "A", 99);
    ASSERT_EQ(b.size(), 68u);
    Bytes shortest(b.begin(), b.begin() + 67);
    EXPECT_FALSE(bxslide::readLibrary(shortest.data(), shortest.size()));
    // The pointer is good and the size is not, so the size alone has to cause the refusal.
    EXPECT_FALSE(bxslide::readLibrary(b.data(), 0));
    EXPECT_FALSE(bxslide::readLibrary(nullptr, 0));

    // One byte more holds a whole entry.
    std::vector<Entry> one = readOrDie(b);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].name, "A");
    EXPECT_EQ(one[0].offset, 99u);

    // The first, a middle and the last of the 25 compared bytes. Flipping bit 0x20 changes the
    // case of a letter, so the comparison must be exact about case too.
    for (std::size_t at : {0, 10, 24}) {
        Bytes foreign = b;
        foreign[at] ^= 0x20;
        EXPECT_FALSE(bxslide::readLibrary(foreign.data(), foreign.size())) << at;
    }
    // Bytes 25 to 31 of the header are free.
    Bytes free = b;
    std::memset(free.data() + 25, 'x', 7);
    EXPECT_EQ(readOrDie(free).size(), 1u);
}

TEST(SlideLibraryReader, EndsAtTheEmptyNameWithTheFilesLength) {
    Bytes b = library({"ONE", "TWO"});
    // Data after the sentinel that would read as another entry.
    putEntry(b, "GHOST", 7);
    std::vector<Entry> d = readOrDie(b);
    ASSERT_EQ(names(d), (std::vector<std::string>{"ONE", "TWO", ""}));
    // Worked out, the slides lie at 140 and 181, and the file with the extra entry is 222 + 36 =
    // 258 bytes long.
    EXPECT_EQ(d[0].offset, 32u + 3 * 36);
    EXPECT_EQ(d[1].offset, d[0].offset + slide(0).size());
    EXPECT_EQ(d[2].offset, b.size());
}

TEST(SlideLibraryReader, EndsAtTheEndOfTheFile) {
    Bytes b = libraryHeader();
    putEntry(b, "ONE", 1000);
    putEntry(b, "TWO", 2000);
    EXPECT_EQ(names(readOrDie(b)), (std::vector<std::string>{"ONE", "TWO"}));

    // An entry cut short ends the directory, whatever part of it is there.
    for (std::size_t keep : {1, 20, 32, 35}) {
        Bytes cut = b;
        putEntry(cut, "THREE", 3000);
        cut.resize(b.size() + keep);
        EXPECT_EQ(names(readOrDie(cut)), (std::vector<std::string>{"ONE", "TWO"})) << keep;
    }
    // A cut sentinel too: no entry with the file's length.
    Bytes cutSentinel = b;
    cutSentinel.insert(cutSentinel.end(), 10, 0);
    EXPECT_EQ(readOrDie(cutSentinel).size(), 2u);
}

TEST(SlideLibraryReader, NamesAreBoundedToTheirField) {
    Bytes b = libraryHeader();
    const std::string full(32, 'N');
    b.insert(b.end(), full.begin(), full.end()); // no NUL
    put32(b, 0x01020304);
    // The explicit length keeps the NUL inside the string, so "CD" really lands in the field
    // behind it.
    putEntry(b, std::string("AB\0CD", 5), 5);
    std::vector<Entry> d = readOrDie(b);
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0].name, full);
    EXPECT_EQ(d[0].offset, 0x01020304u);
    EXPECT_EQ(d[1].name, "AB");
}

// Files served from memory, counting the reads.
class MemoryFiles : public bxslide::Files {
public:
    bool read(const std::string& path, Bytes& bytes) override {
        // Counted before the lookup, so an attempt on a missing file counts as well.
        ++reads[path];
        auto it = files.find(path);
        if (it == files.end())
            return false;
        bytes = it->second;
        return true;
    }
    std::map<std::string, Bytes> files;
    std::map<std::string, int> reads;
};

class SlideLibraries : public ::testing::Test {
protected:
    void SetUp() override {
        // "ONE" appears twice, at x = 1 and x = 3, so that the drawn line shows which of the two a
        // lookup chose.
        files.files["a.slb"] = library({"ONE", "TWO", "ONE"});
        files.files["b.slb"] = library({"THREE"});
    }
    // Draws through the fixture's cache, checks the result code and gives the operations as text.
    // The cache must have been loaded by the test first, since this does not load it.
    std::vector<std::string> draw(const std::string& name, int expected) {
        std::vector<bxslide::Op> ops;
        EXPECT_EQ(bxslide::loadSlide(files, cache, name, canvas, ops), expected) << name;
        std::vector<std::string> out;
        for (const auto& op : ops)
            out.push_back(bxslide::opText(op));
        return out;
    }

    MemoryFiles files;
    bxslide::LibraryCache cache;
    bxslide::Canvas canvas{{0, 0, 100, 100}, 0, nullptr};
};

TEST_F(SlideLibraries, KeepsTheLastLibraryLoaded) {
    EXPECT_EQ(cache.load(files, "a.slb"), 1);
    EXPECT_EQ(cache.load(files, "a.slb"), 1);
    EXPECT_EQ(files.reads["a.slb"], 1);
    EXPECT_EQ(cache.path(), "a.slb");
    EXPECT_EQ(names(cache.directory()), (std::vector<std::string>{"ONE", "TWO", "ONE", ""}));

    // Two libraries drawn in turn are read each time.
    EXPECT_EQ(cache.load(files, "b.slb"), 1);
    EXPECT_EQ(cache.load(files, "a.slb"), 1);
    EXPECT_EQ(cache.load(files, "b.slb"), 1);
    // The second load of a.slb was served from the cache, so its two reads are the first load and
    // the one after b.slb had replaced it.
    EXPECT_EQ(files.reads["a.slb"], 2);
    EXPECT_EQ(files.reads["b.slb"], 2);
    EXPECT_EQ(names(cache.directory()), (std::vector<std::string>{"THREE", ""}));
}

// A library that failed is not kept: once it is mended, the next use reads it.
TEST_F(SlideLibraries, FailedLoadsAreTriedAgain) {
    ASSERT_EQ(cache.load(files, "a.slb"), 1);
    EXPECT_EQ(cache.load(files, "missing.slb"), 0);
    // The failed load has also dropped a.slb, which was held until then; the lookup of "ONE" would
    // otherwise still succeed.
    EXPECT_EQ(cache.path(), "");
    EXPECT_TRUE(cache.directory().empty());
    EXPECT_EQ(cache.offsetOf("ONE"), 0u);

    files.files["missing.slb"] = library({"FOUND"});
    EXPECT_EQ(cache.load(files, "missing.slb"), 1);
    EXPECT_EQ(names(cache.directory()), (std::vector<std::string>{"FOUND", ""}));

    Bytes broken = library({"X"});
    broken[0] = 'k';
    files.files["broken.slb"] = broken;
    EXPECT_EQ(cache.load(files, "broken.slb"), 0);
    EXPECT_EQ(cache.load(files, "broken.slb"), 0);
    // Both failing calls reached the file, because a refused library never sets the cache's path.
    EXPECT_EQ(files.reads["broken.slb"], 2);
    files.files["broken.slb"][0] = 'K';
    EXPECT_EQ(cache.load(files, "broken.slb"), 1);
    EXPECT_EQ(cache.offsetOf("X"), 32u + 2 * 36);

    // A header alone is 32 bytes, below the 68 that a library needs.
    files.files["short.slb"] = Bytes(libraryHeader());
    EXPECT_EQ(cache.load(files, "short.slb"), 0);
    EXPECT_EQ(cache.load(files, ""), 0);
}

TEST_F(SlideLibraries, DrawsNamedSlidesFromTheirOffsets) {
    ASSERT_EQ(cache.load(files, "a.slb"), 1);
    const std::string clear = "clear 0,0,100,100 0x000000";
    const std::string map = "map 100,100 100,-100 0,100";
    // x is 1, so the first "ONE" was drawn and not the third slide.
    EXPECT_EQ(draw("ONE", 1), (std::vector<std::string>{clear, map, "line 1,2 3,4"}));
    EXPECT_EQ(draw("TWO", 1), (std::vector<std::string>{clear, map, "line 2,2 3,4"}));
    // The file is read again for each slide.
    EXPECT_EQ(files.reads["a.slb"], 3);

    EXPECT_TRUE(draw("one", 0).empty()); // exact comparison
    EXPECT_TRUE(draw("THREE", 0).empty());
    // The empty name is the end of the directory: its data are at the end of the file.
    EXPECT_EQ(draw("", 0), std::vector<std::string>{clear});
}

TEST_F(SlideLibraries, DrawsNothingWhenTheLibraryCannotBeReopened) {
    ASSERT_EQ(cache.load(files, "a.slb"), 1);
    files.files.erase("a.slb");
    // The directory still knows the offset, but the slide's bytes have to come from the file,
    // which is gone.
    EXPECT_TRUE(draw("ONE", 0).empty());
    bxslide::LibraryCache empty;
    std::vector<bxslide::Op> ops;
    EXPECT_EQ(bxslide::loadSlide(files, empty, "ONE", canvas, ops), 0);
}

TEST_F(SlideLibraries, RefusesOffsetsOutsideTheFile) {
    Bytes b = libraryHeader();
    putEntry(b, "ZERO", 0);
    putEntry(b, "PAST", 1000);
    putEntry(b, "HEADER", 5);
    putEntry(b, "", 0);
    files.files["odd.slb"] = b;
    ASSERT_EQ(cache.load(files, "odd.slb"), 1);
    // A stored 0 cannot be told from a name that is not found. The 1000 of "PAST" is refused
    // because the file has only 32 + 4 * 36 = 176 bytes.
    EXPECT_TRUE(draw("ZERO", 0).empty());
    EXPECT_TRUE(draw("PAST", 0).empty());
    // Offset 5 is inside the file, so decoding is tried; the bytes there are no slide, and only
    // the cleared background remains.
    EXPECT_EQ(draw("HEADER", 0), std::vector<std::string>{"clear 0,0,100,100 0x000000"});
}

TEST(SlideLibraryDisk, ReadsWholeFiles) {
    // The process id keeps test runs going on at the same time from sharing a file.
    const std::string path = "/tmp/bx_slide_library_test_" + std::to_string(getpid()) + ".slb";
    Bytes b = library({"DISK"});
    // With chunks of 8192 bytes the read loop takes 8192, 8192 and 3616 bytes.
    b.resize(20000, 0x5A); // past one read chunk
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(b.data(), 1, b.size(), f);
    // Closing writes out what is still buffered; the reads below need it on disk.
    std::fclose(f);

    bxslide::DiskFiles disk;
    Bytes read;
    EXPECT_TRUE(disk.read(path, read));
    EXPECT_EQ(read, b);
    bxslide::LibraryCache cache;
    EXPECT_EQ(cache.load(disk, path), 1);
    EXPECT_EQ(cache.offsetOf("DISK"), 32u + 2 * 36);
    std::remove(path.c_str());
    EXPECT_FALSE(disk.read(path, read));
}

TEST(SlideImageNames, SplitAtTheFirstParentheses) {
    struct Case {
        const char* image;
        bool ok;
        const char* library;
        const char* slide;
    };
    // The pairs that matter are the first "(" and the first ")". Text after that ")" is dropped,
    // an empty slide name is accepted and an empty library name is not. "me)ch(bolt)" is refused
    // because its first ")" comes before the "(", though a later one would match.
    const Case cases[] = {
        {"mech(bolt)", true, "mech", "bolt"},
        {"a(b)c)", true, "a", "b"},
        {"lib(s(t)", true, "lib", "s(t"},
        {"lib()", true, "lib", ""},
        {"C:/lib/mech.slb(bolt) x", true, "C:/lib/mech.slb", "bolt"},
        {"(bolt)", false, "", ""},
        {"mech", false, "", ""},
        {"mech(bolt", false, "", ""},
        {"mechbolt)", false, "", ""},
        {"mech)bolt(", false, "", ""},
        {"me)ch(bolt)", false, "", ""},
        {"", false, "", ""},
    };
    for (const Case& c : cases) {
        std::string library = "untouched", slide = "untouched";
        EXPECT_EQ(bxslide::splitImageName(c.image, library, slide), c.ok) << c.image;
        if (c.ok) {
            EXPECT_EQ(library, c.library) << c.image;
            EXPECT_EQ(slide, c.slide) << c.image;
        } else {
            EXPECT_EQ(library, "untouched") << c.image;
        }
    }
}

} // namespace
