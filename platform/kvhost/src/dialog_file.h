// The reader of dialog files: dialogs, their tiles and the tiles' attributes.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace korvsim::detail {

struct TileDef {
    std::string type; // a host tile type
    std::map<std::string, std::string> attrs;
    std::string attr(const std::string& name) const {
        auto it = attrs.find(name);
        return it == attrs.end() ? std::string() : it->second;
    }
};

// A dialog: its own attributes and every tile inside it, in file order.
struct DialogDef {
    TileDef self;
    std::vector<TileDef> tiles;
};

// Tiles nest at most this deep, a definition (a dialog or a tile made from others) expands to
// at most kMaxTiles tiles, and a file to at most kMaxFileTiles.
constexpr int kMaxDepth = 64;
constexpr size_t kMaxTiles = 4096;
constexpr size_t kMaxFileTiles = 65536;

// The dialogs of the file text by name; false with "NAME, line N: what is wrong" in why.
bool readDialogs(const std::string& text, const std::string& name,
                 std::map<std::string, DialogDef>* dialogs, std::string* why);

} // namespace korvsim::detail
