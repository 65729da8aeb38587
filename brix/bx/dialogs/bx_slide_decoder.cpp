#include "bx_slide_decoder.h"

#include <cstdio>
#include <cstring>

namespace bxslide {

namespace {

const char kSlideId[] = "Korvane Slide";
constexpr std::size_t kSlideIdLength = 13;
constexpr std::size_t kLevelOffset = 18;
constexpr std::size_t kExtentsOffset = 19;
constexpr std::size_t kNewHeaderSize = 31; // test number at 29
constexpr std::size_t kOldHeaderSize = 34;
constexpr std::uint16_t kTestNumber = 0x1234;

// Reads the command stream; 16-bit values byte-swapped when the slide says so.
class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size, std::size_t pos, bool swap)
        : mData(data), mSize(size), mPos(pos), mSwap(swap) {}

    bool word(std::uint16_t& out) {
        if (mSize - mPos < 2)
            return false;
        out = value16(mData + mPos, mSwap);
        mPos += 2;
        return true;
    }
    bool signedByte(int& out) {
        if (mPos >= mSize)
            return false;
        out = static_cast<std::int8_t>(mData[mPos++]);
        return true;
    }

    static std::uint16_t value16(const std::uint8_t* p, bool swap) {
        return swap ? static_cast<std::uint16_t>(p[0] << 8 | p[1])
                    : static_cast<std::uint16_t>(p[1] << 8 | p[0]);
    }

private:
    const std::uint8_t* mData;
    std::size_t mSize;
    std::size_t mPos;
    bool mSwap;
};

// Slide coordinates are unsigned 16-bit: offsets from the last point wrap as they do.
int wrap16(int v) {
    return static_cast<std::uint16_t>(v);
}

Point offset(const Point& p, int dx, int dy) {
    return {wrap16(p.x + dx), wrap16(p.y + dy)};
}

// Isotropic mapping of the slide's extents onto the client rectangle, the picture centred on the
// axis it does not fill. The caller makes sure that extents and sizes are not 0.
MappingOp centredMapping(const Rect& client, std::int64_t highX, std::int64_t highY) {
    const std::int64_t w = static_cast<std::int64_t>(client.right) - client.left;
    const std::int64_t h = static_cast<std::int64_t>(client.bottom) - client.top;
    MappingOp m;
    m.windowExtent = {static_cast<int>(highX), static_cast<int>(highY)};
    m.viewportExtent = {client.right, -client.bottom};
    // highX / w > highY / h, compared without dividing; the halved margins truncate.
    if (highX * h > highY * w) {
        const std::int64_t margin = (h * highX - highY * w) / (2 * highX);
        m.viewportOrigin = {client.left, static_cast<int>(client.bottom - margin)};
    } else {
        const std::int64_t margin = (w * highY - highX * h) / (2 * highY);
        m.viewportOrigin = {static_cast<int>(client.left + margin), client.bottom};
    }
    return m;
}

void playCommands(Reader& in, const Canvas& canvas, std::vector<Op>& ops) {
    Point last;
    bool filling = false; // a polygon is open
    std::vector<Point> vertices;
    vertices.reserve(kMaxFillVertices);

    std::uint16_t command = 0;
    while (in.word(command)) {
        const int high = command >> 8;
        const int low = command & 0xFF;
        if (command < 0x8000) {
            std::uint16_t fromY = 0, toX = 0, toY = 0;
            if (!in.word(fromY) || !in.word(toX) || !in.word(toY))
                return;
            const Point from{command, fromY};
            ops.push_back(LineOp{from, {toX, toY}});
            last = from;
        } else if (high == 0xFB) {
            int dy0 = 0, dx1 = 0, dy1 = 0;
            if (!in.signedByte(dy0) || !in.signedByte(dx1) || !in.signedByte(dy1))
                return;
            const int dx0 = static_cast<std::int8_t>(low);
            const Point from = offset(last, dx0, dy0);
            ops.push_back(LineOp{from, offset(last, dx1, dy1)});
            last = from;
        } else if (high == 0xFC) {
            if (low == 0)
                return;
            ops.push_back(ColourOp{0});
        } else if (high == 0xFD) {
            std::uint16_t x = 0, yWord = 0;
            if (!in.word(x) || !in.word(yWord))
                return;
            const int y = static_cast<std::int16_t>(yWord);
            if (y < 0) {
                filling = !filling;
                // A polygon needs two vertices at least.
                if (!filling && vertices.size() >= 2)
                    ops.push_back(PolygonOp{vertices});
                vertices.clear();
            } else if (y > 0 && filling &&
                       vertices.size() < static_cast<std::size_t>(kMaxFillVertices)) {
                vertices.push_back({x, y});
            }
        } else if (high == 0xFE) {
            int dy = 0;
            if (!in.signedByte(dy))
                return;
            const Point to = offset(last, static_cast<std::int8_t>(low), dy);
            ops.push_back(LineOp{last, to});
            last = to;
        } else if (high == 0xFF) {
            ops.push_back(ColourOp{canvas.hostColour ? canvas.hostColour(low) : 0});
        } else {
            return; // unknown command
        }
    }
}

} // namespace

std::string opText(const Op& op) {
    char buf[96];
    std::string text;
    if (const auto* c = std::get_if<ClearOp>(&op)) {
        std::snprintf(buf, sizeof buf, "clear %d,%d,%d,%d 0x%06x", c->client.left, c->client.top,
                      c->client.right, c->client.bottom, static_cast<unsigned>(c->background));
        text = buf;
    } else if (const auto* k = std::get_if<ColourOp>(&op)) {
        std::snprintf(buf, sizeof buf, "colour 0x%06x", static_cast<unsigned>(k->colour));
        text = buf;
    } else if (const auto* m = std::get_if<MappingOp>(&op)) {
        std::snprintf(buf, sizeof buf, "map %d,%d %d,%d %d,%d", m->windowExtent.x,
                      m->windowExtent.y, m->viewportExtent.x, m->viewportExtent.y,
                      m->viewportOrigin.x, m->viewportOrigin.y);
        text = buf;
    } else if (const auto* l = std::get_if<LineOp>(&op)) {
        std::snprintf(buf, sizeof buf, "line %d,%d %d,%d", l->from.x, l->from.y, l->to.x, l->to.y);
        text = buf;
    } else if (const auto* p = std::get_if<PolygonOp>(&op)) {
        text = "polygon";
        for (const Point& v : p->vertices) {
            std::snprintf(buf, sizeof buf, " %d,%d", v.x, v.y);
            text += buf;
        }
    }
    return text;
}

Picture decodeSlide(const std::uint8_t* data, std::size_t size, const Canvas& canvas) {
    Picture picture;
    picture.ops.push_back(ClearOp{canvas.client, canvas.background});
    if (!data || size <= kLevelOffset)
        return picture;
    const bool oldFormat = data[kLevelOffset] == 1;
    const std::size_t headerSize = oldFormat ? kOldHeaderSize : kNewHeaderSize;
    if (size < headerSize || std::memcmp(data, kSlideId, kSlideIdLength) != 0)
        return picture;
    const bool swap = !oldFormat && Reader::value16(data + 29, false) != kTestNumber;
    const std::uint16_t highX = Reader::value16(data + kExtentsOffset, swap);
    const std::uint16_t highY = Reader::value16(data + kExtentsOffset + 2, swap);
    if (highX == 0 || highY == 0)
        return picture;
    picture.isSlide = true;

    const Rect& client = canvas.client;
    if (client.right <= client.left || client.bottom <= client.top)
        return picture; // nowhere to draw
    picture.ops.push_back(centredMapping(client, highX, highY));
    Reader in(data, size, headerSize, swap);
    playCommands(in, canvas, picture.ops);
    return picture;
}

} // namespace bxslide
