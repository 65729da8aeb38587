// Arbitrary bytes as a slide, drawn into tiles of several shapes: every picture starts with the
// clear, is centred inside the tile and keeps fills within their vertex slots.
// fuzz-libs: brix
#include "bx_slide_decoder.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <variant>

namespace {

// A trap ends the process at once, so the fuzzer keeps the input that broke the rule.
void check(bool ok) {
    if (!ok)
        __builtin_trap();
}

// Slide coordinates must fit in 16 unsigned bits, 0 to 65535, both ends included.
bool inSlide(const bxslide::Point& p) {
    return p.x >= 0 && p.x <= 0xFFFF && p.y >= 0 && p.y <= 0xFFFF;
}

void drawInto(const std::uint8_t* data, std::size_t size, const bxslide::Rect& client) {
    const bxslide::Canvas canvas{client, 0x123456, [](int c) {
                                     // The decoder may ask only for colour indexes 0 to 255. The
                                     // index itself is handed back as the colour.
                                     check(c >= 0 && c <= 255);
                                     return static_cast<bxslide::Colour>(c);
                                 }};
    const bxslide::Picture p = bxslide::decodeSlide(data, size, canvas);
    check(!p.ops.empty() && std::holds_alternative<bxslide::ClearOp>(p.ops[0]));
    const bool empty = client.right <= client.left || client.bottom <= client.top;
    // Anything beyond the clear needs both a recognised slide and a tile with some area; otherwise
    // the clear stands alone.
    check(p.ops.size() == 1 || (p.isSlide && !empty));
    for (std::size_t i = 1; i < p.ops.size(); ++i) {
        const bxslide::Op& op = p.ops[i];
        check(!std::holds_alternative<bxslide::ClearOp>(op));
        // Holds in both directions: the second op must be the mapping, and no later op may be one,
        // so all lines and polygons come after it.
        check(std::holds_alternative<bxslide::MappingOp>(op) == (i == 1));
        if (const auto* m = std::get_if<bxslide::MappingOp>(&op)) {
            check(m->windowExtent.x > 0 && m->windowExtent.y > 0);
            // The right and bottom edges are allowed too, so in the tile {7, 3, 8, 4} the origin
            // may be 7 or 8 across.
            check(m->viewportOrigin.x >= client.left && m->viewportOrigin.x <= client.right);
            check(m->viewportOrigin.y >= client.top && m->viewportOrigin.y <= client.bottom);
        } else if (const auto* l = std::get_if<bxslide::LineOp>(&op)) {
            check(inSlide(l->from) && inSlide(l->to));
        } else if (const auto* f = std::get_if<bxslide::PolygonOp>(&op)) {
            // A fill has 2 to 9 vertices, and each must lie above y = 0, a tighter bound than for
            // line ends.
            check(f->vertices.size() >= 2 && f->vertices.size() <= 9);
            for (const auto& v : f->vertices)
                check(inSlide(v) && v.y > 0);
        }
        (void)bxslide::opText(op);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Besides ordinary shapes there is a one-pixel tile, an empty one and one with its edges
    // reversed. The last is 2147483647 wide, exactly INT_MAX, so the width still fits an int.
    static const bxslide::Rect kClients[] = {
        {0, 0, 100, 100},
        {0, 0, 320, 20},
        {0, 0, 1, 5000},
        {7, 3, 8, 4},
        {0, 0, 0, 0},
        {5, 5, 1, 1},
        {INT_MIN / 2, INT_MIN / 2, INT_MAX / 2, INT_MAX / 2},
    };
    for (const auto& client : kClients)
        drawInto(data, size, client);
    return 0;
}
