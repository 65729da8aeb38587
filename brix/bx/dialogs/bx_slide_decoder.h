// Slides of the host's slide libraries turned into drawing operations: what an image tile plays
// onto its device context to show one slide, centred in the tile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace bxslide {

// A colour as the device context takes it: 0x00BBGGRR.
using Colour = std::uint32_t;

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point& o) const { return x == o.x && y == o.y; }
};

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// Fills the client rectangle with a solid black pen of width 1 and a solid brush of the
// background colour; that pen and brush stay selected until a colour is selected.
struct ClearOp {
    Rect client;
    Colour background = 0;
};

// Selects a solid pen of width 1 and a solid brush, both of the colour, for what follows.
struct ColourOp {
    Colour colour = 0;
};

// The isotropic mapping mode with these window and viewport extents and viewport origin.
struct MappingOp {
    Point windowExtent;
    Point viewportExtent;
    Point viewportOrigin;
};

// A line from one point to the other, in slide coordinates.
struct LineOp {
    Point from;
    Point to;
};

// A polygon through the vertices, drawn with the current pen and filled with the current brush.
struct PolygonOp {
    std::vector<Point> vertices;
};

using Op = std::variant<ClearOp, ColourOp, MappingOp, LineOp, PolygonOp>;

// One line of text per operation, for logs and tests:
// "clear 0,0,100,50 0x000000", "colour 0x0000ff", "map 100,50 100,-50 0,50", "line 1,2 3,4",
// "polygon 1,2 3,4 5,6".
std::string opText(const Op& op);

// Where a slide is drawn: the tile's client rectangle, its background colour and the host's RGB
// value of a host colour number 0 to 255.
struct Canvas {
    Rect client;
    Colour background = 0;
    std::function<Colour(int)> hostColour;
};

// At most this many vertices of a solid fill are kept; later ones are dropped.
constexpr int kMaxFillVertices = 9;

struct Picture {
    // The operations in order; the first always clears the client rectangle.
    std::vector<Op> ops;
    // False when the bytes hold no slide: shorter than the header, a wrong id text, or a high
    // x or high y dot of 0. Then only the background is cleared.
    bool isSlide = false;
};

// Decodes the slide whose data start at data (a slide's header, then its commands) and plays its
// commands until the end command, an unknown command or the end of the bytes. A client
// rectangle without width or height gets only the background.
Picture decodeSlide(const std::uint8_t* data, std::size_t size, const Canvas& canvas);

} // namespace bxslide
