#include "bx_slide_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using bxslide::Canvas;
using bxslide::Colour;
using bxslide::Picture;
using bxslide::Rect;

// How a slide is stored: the new format as is, the new format byte-swapped (its test number reads
// 0x3412, or anything else but 0x1234), the old format.
enum class Format { New, Swapped, SwappedOtherTest, Old };

const char* formatName(Format f) {
    switch (f) {
    case Format::New:
        return "new";
    case Format::Swapped:
        return "swapped";
    case Format::SwappedOtherTest:
        return "swapped_other_test";
    case Format::Old:
        return "old";
    }
    return "";
}

// Slide bytes: a header, then commands written in the slide's byte order.
class SlideBytes {
public:
    SlideBytes(Format format, std::uint16_t highX, std::uint16_t highY) : mFormat(format) {
        const char id[17] = "Korvane Slide\r\n\x1a";
        mBytes.assign(id, id + 17);
        mBytes.push_back(0x56); // type
        mBytes.push_back(format == Format::Old ? 1 : 2);
        word(highX);
        word(highY);
        // Aspect ratio: its bytes sit where a new header has its test number.
        mBytes.insert(mBytes.end(), format == Format::Old ? 8 : 4, 0xAB);
        word(0); // hardware fill
        switch (format) {
        case Format::New:
            mBytes.insert(mBytes.end(), {0x34, 0x12});
            break;
        case Format::Swapped:
            mBytes.insert(mBytes.end(), {0x12, 0x34});
            break;
        case Format::SwappedOtherTest:
            mBytes.insert(mBytes.end(), {0x00, 0x00});
            break;
        case Format::Old:
            mBytes.push_back(0);
            break;
        }
    }

    SlideBytes& word(std::uint16_t w) {
        const bool swapped = mFormat == Format::Swapped || mFormat == Format::SwappedOtherTest;
        const std::uint8_t lo = w & 0xFF, hi = w >> 8;
        if (swapped)
            mBytes.insert(mBytes.end(), {hi, lo});
        else
            mBytes.insert(mBytes.end(), {lo, hi});
        return *this;
    }
    SlideBytes& byte(int b) {
        mBytes.push_back(static_cast<std::uint8_t>(b));
        return *this;
    }
    SlideBytes& vector(int fx, int fy, int tx, int ty) {
        return word(fx).word(fy).word(tx).word(ty);
    }
    SlideBytes& vertex(int x, int y) { return word(0xFD00).word(x).word(y); }
    SlideBytes& marker() { return word(0xFD00).word(0).word(0xFFFF); }

    const std::vector<std::uint8_t>& bytes() const { return mBytes; }

private:
    Format mFormat;
    std::vector<std::uint8_t> mBytes;
};

Colour hostColour(int c) {
    return 0x100000u | static_cast<Colour>(c);
}

Canvas canvas(Rect client = {0, 0, 100, 100}) {
    return Canvas{client, 0x00c0c0c0, hostColour};
}

std::vector<std::string> texts(const Picture& p) {
    std::vector<std::string> out;
    for (const auto& op : p.ops)
        out.push_back(bxslide::opText(op));
    return out;
}

Picture decode(const std::vector<std::uint8_t>& bytes, const Canvas& c = canvas()) {
    return bxslide::decodeSlide(bytes.data(), bytes.size(), c);
}

const char kClear[] = "clear 0,0,100,100 0xc0c0c0";
const char kMap[] = "map 100,100 100,-100 0,100";

// Every command of a slide, played the same in each format.
struct CommandCase {
    const char* name;
    void (*write)(SlideBytes&);
    std::vector<std::string> drawn; // after the clear and the mapping
};

const CommandCase kCommands[] = {
    {"vector_then_offset_from_its_from_point",
     [](SlideBytes& s) { s.vector(10, 20, 30, 40).word(0xFE01).byte(2); },
     {"line 10,20 30,40", "line 10,20 11,22"}},
    {"vector_coordinates_unsigned",
     [](SlideBytes& s) { s.vector(5, 0xFFFF, 40000, 3); },
     {"line 5,65535 40000,3"}},
    {"offset_vector_signed_bytes_last_becomes_from",
     [](SlideBytes& s) {
         s.vector(10, 20, 0, 0).word(0xFBFE).byte(3).byte(4).byte(-5);
         s.word(0xFE00).byte(0);
     },
     {"line 10,20 0,0", "line 8,23 14,15", "line 8,23 8,23"}},
    {"offset_chain_from_origin",
     [](SlideBytes& s) { s.word(0xFE05).byte(6).word(0xFEFF).byte(-1); },
     {"line 0,0 5,6", "line 5,6 4,5"}},
    {"offsets_wrap_as_unsigned_16_bit",
     [](SlideBytes& s) { s.word(0xFEFF).byte(0); },
     {"line 0,0 65535,0"}},
    {"end_command_stops",
     [](SlideBytes& s) { s.vector(1, 1, 2, 2).word(0xFC00).vector(3, 3, 4, 4); },
     {"line 1,1 2,2"}},
    {"black_pen_any_low_byte",
     [](SlideBytes& s) { s.word(0xFF05).word(0xFC01).word(0xFF06).word(0xFCFF); },
     {"colour 0x100005", "colour 0x000000", "colour 0x100006", "colour 0x000000"}},
    {"host_colours_0_and_255",
     [](SlideBytes& s) { s.word(0xFF00).word(0xFFFF); },
     {"colour 0x100000", "colour 0x1000ff"}},
    {"solid_fill_any_low_byte",
     [](SlideBytes& s) {
         s.marker().vertex(1, 1).word(0xFD7F).word(2).word(3).vertex(4, 1).marker();
     },
     {"polygon 1,1 2,3 4,1"}},
    {"fill_ignores_zero_y_and_vertices_outside",
     [](SlideBytes& s) {
         s.vertex(9, 9).marker().vertex(1, 1).vertex(7, 0).vertex(2, 2).marker().vertex(8, 8);
     },
     {"polygon 1,1 2,2"}},
    {"fill_x_unsigned",
     [](SlideBytes& s) { s.marker().vertex(50000, 1).vertex(1, 1).marker(); },
     {"polygon 50000,1 1,1"}},
    {"second_fill_starts_empty",
     [](SlideBytes& s) {
         s.marker().vertex(1, 1).vertex(2, 2).marker().marker().vertex(3, 3).vertex(4, 4).marker();
     },
     {"polygon 1,1 2,2", "polygon 3,3 4,4"}},
    {"fill_without_two_vertices_draws_nothing",
     [](SlideBytes& s) { s.marker().vertex(1, 1).marker().vertex(2, 2); },
     {}},
    {"open_fill_at_the_end_draws_nothing",
     [](SlideBytes& s) { s.marker().vertex(1, 1).vertex(2, 2); },
     {}},
    {"unknown_0x8000_stops",
     [](SlideBytes& s) { s.vector(1, 1, 2, 2).word(0x8000).vector(3, 3, 4, 4); },
     {"line 1,1 2,2"}},
    {"unknown_0xfaff_stops", [](SlideBytes& s) { s.word(0xFAFF).vector(3, 3, 4, 4); }, {}},
    {"end_of_data_inside_vector",
     [](SlideBytes& s) { s.vector(1, 1, 2, 2).word(3).word(3); },
     {"line 1,1 2,2"}},
    {"end_of_data_inside_offset", [](SlideBytes& s) { s.word(0xFB01).byte(1).byte(1); }, {}},
    {"end_of_data_inside_fill", [](SlideBytes& s) { s.marker().word(0xFD00).word(1); }, {}},
    {"odd_byte_at_the_end", [](SlideBytes& s) { s.word(0xFF01).byte(0xFF); }, {"colour 0x100001"}},
};

struct FormatAndCommand {
    Format format;
    CommandCase command;
};

void PrintTo(const FormatAndCommand& c, std::ostream* os) {
    *os << formatName(c.format) << " " << c.command.name;
}

class SlideCommands : public ::testing::TestWithParam<FormatAndCommand> {};

TEST_P(SlideCommands, DrawAfterTheClearAndTheMapping) {
    SlideBytes s(GetParam().format, 100, 100);
    GetParam().command.write(s);
    Picture p = decode(s.bytes());
    std::vector<std::string> expected = {kClear, kMap};
    expected.insert(expected.end(), GetParam().command.drawn.begin(),
                    GetParam().command.drawn.end());
    EXPECT_TRUE(p.isSlide);
    EXPECT_EQ(texts(p), expected);
}

std::vector<FormatAndCommand> allCases() {
    std::vector<FormatAndCommand> out;
    for (Format f : {Format::New, Format::Swapped, Format::SwappedOtherTest, Format::Old})
        for (const CommandCase& c : kCommands)
            out.push_back({f, c});
    return out;
}

INSTANTIATE_TEST_SUITE_P(EveryFormat, SlideCommands, ::testing::ValuesIn(allCases()),
                         [](const auto& info) {
                             return std::string(formatName(info.param.format)) + "_" +
                                    info.param.command.name;
                         });

// A swapped slide read as stored would draw other lines: the swap is the slide's, not the
// reader's habit.
TEST(SlideFormat, SwappedBytesReadAsStoredDifferFromNew) {
    SlideBytes swapped(Format::Swapped, 0x0102, 0x0304);
    swapped.vector(0x0001, 0x0203, 0, 0);
    std::vector<std::uint8_t> b = swapped.bytes();
    // Give it the new format's test number: the same bytes now read little-endian.
    b[29] = 0x34;
    b[30] = 0x12;
    EXPECT_EQ(texts(decode(swapped.bytes()))[1], "map 258,772 100,-100 33,100");
    EXPECT_EQ(texts(decode(b))[1], "map 513,1027 100,-100 25,100");
    EXPECT_EQ(texts(decode(swapped.bytes()))[2], "line 1,515 0,0");
    EXPECT_EQ(texts(decode(b))[2], "line 256,770 0,0");
}

class SlideFills : public ::testing::TestWithParam<int> {};

// The first 9 vertices are kept, however many the fill gives.
TEST_P(SlideFills, KeepTheFirstNine) {
    const int count = GetParam();
    SlideBytes s(Format::New, 100, 100);
    s.marker();
    std::string polygon = "polygon";
    for (int i = 1; i <= count; ++i) {
        s.vertex(i, 2 * i);
        if (i <= bxslide::kMaxFillVertices)
            polygon += " " + std::to_string(i) + "," + std::to_string(2 * i);
    }
    s.marker().vector(1, 2, 3, 4);
    Picture p = decode(s.bytes());
    EXPECT_EQ(texts(p), (std::vector<std::string>{kClear, kMap, polygon, "line 1,2 3,4"}));
    const auto& fill = std::get<bxslide::PolygonOp>(p.ops[2]);
    EXPECT_EQ(fill.vertices.size(), static_cast<std::size_t>(std::min(count, 9)));
}

INSTANTIATE_TEST_SUITE_P(Counts, SlideFills, ::testing::Values(2, 8, 9, 10, 12, 40));

struct MappingCase {
    const char* name;
    Rect client;
    std::uint16_t highX, highY;
    const char* map;
};

const MappingCase kMappings[] = {
    // Taller than the tile's shape: fills the height, centred horizontally.
    {"tall_centred_horizontally", {0, 0, 200, 100}, 100, 100, "map 100,100 200,-100 50,100"},
    // Wider: fills the width, centred vertically.
    {"wide_centred_vertically", {0, 0, 100, 200}, 100, 100, "map 100,100 100,-200 0,150"},
    {"same_shape_fills_both", {0, 0, 100, 50}, 200, 100, "map 200,100 100,-50 0,50"},
    // (50 - 32.9) / 2 truncates to 8.
    {"margin_truncated_once", {0, 0, 329, 50}, 10, 1, "map 10,1 329,-50 0,42"},
    {"client_off_origin", {10, 5, 110, 105}, 200, 100, "map 200,100 110,-105 10,80"},
    {"client_off_origin_tall", {10, 5, 110, 105}, 100, 200, "map 100,200 110,-105 35,105"},
    {"largest_extents", {0, 0, 640, 480}, 65535, 65535, "map 65535,65535 640,-480 80,480"},
};

void PrintTo(const MappingCase& c, std::ostream* os) {
    *os << c.name;
}

class SlideMapping : public ::testing::TestWithParam<MappingCase> {};

TEST_P(SlideMapping, CentresThePicture) {
    const MappingCase& c = GetParam();
    SlideBytes s(Format::New, c.highX, c.highY);
    Picture p = decode(s.bytes(), canvas(c.client));
    ASSERT_EQ(p.ops.size(), 2u);
    EXPECT_EQ(bxslide::opText(p.ops[1]), c.map);
}

INSTANTIATE_TEST_SUITE_P(Shapes, SlideMapping, ::testing::ValuesIn(kMappings),
                         [](const auto& info) { return std::string(info.param.name); });

// Nothing to divide by: only the background, and no command is played.
TEST(SlideExtents, ZeroExtentsOrEmptyClientDrawOnlyTheBackground) {
    for (auto extents : {std::pair<int, int>{0, 100}, {100, 0}, {0, 0}}) {
        SlideBytes s(Format::New, extents.first, extents.second);
        s.vector(1, 1, 2, 2);
        Picture p = decode(s.bytes());
        EXPECT_FALSE(p.isSlide);
        EXPECT_EQ(texts(p), std::vector<std::string>{kClear});
    }
    for (Rect client : {Rect{0, 0, 0, 100}, Rect{0, 0, 100, 0}, Rect{50, 50, 10, 10}}) {
        SlideBytes s(Format::New, 100, 100);
        s.vector(1, 1, 2, 2);
        Picture p = decode(s.bytes(), canvas(client));
        EXPECT_TRUE(p.isSlide);
        ASSERT_EQ(p.ops.size(), 1u);
        EXPECT_TRUE(std::holds_alternative<bxslide::ClearOp>(p.ops[0]));
    }
}

// Shorter than its header, or with another id text: the cleared background only.
TEST(SlideHeader, ShortOrForeignSlidesDrawOnlyTheBackground) {
    for (Format f : {Format::New, Format::Old}) {
        SlideBytes s(f, 100, 100);
        const std::size_t headerSize = s.bytes().size();
        s.vector(1, 1, 2, 2);
        for (std::size_t n = 0; n < headerSize; ++n) {
            std::vector<std::uint8_t> cut(s.bytes().begin(), s.bytes().begin() + n);
            Picture p = decode(cut);
            EXPECT_FALSE(p.isSlide) << formatName(f) << " " << n;
            EXPECT_EQ(texts(p), std::vector<std::string>{kClear}) << formatName(f) << " " << n;
        }
        std::vector<std::uint8_t> headerOnly(s.bytes().begin(), s.bytes().begin() + headerSize);
        EXPECT_EQ(texts(decode(headerOnly)), (std::vector<std::string>{kClear, kMap}));

        std::vector<std::uint8_t> foreign = s.bytes();
        foreign[12] = 'X'; // "Korvane SlidX"
        EXPECT_EQ(texts(decode(foreign)), std::vector<std::string>{kClear});
    }
    EXPECT_EQ(texts(bxslide::decodeSlide(nullptr, 0, canvas())), std::vector<std::string>{kClear});
}

// Only the 13 bytes of the id text are compared; the rest of its 17 is free.
TEST(SlideHeader, IdTextComparedOverThirteenBytes) {
    SlideBytes s(Format::New, 100, 100);
    std::vector<std::uint8_t> b = s.bytes();
    std::memset(b.data() + 13, 'z', 4);
    EXPECT_TRUE(decode(b).isSlide);
}

} // namespace
