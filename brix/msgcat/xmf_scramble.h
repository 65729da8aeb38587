// Scrambling of the compiled catalog's trailer signature and texts, shared by the catalog
// compiler and the reader.
#pragma once

#include <cstddef>
#include <cstdint>

namespace xmf {

// The signature the trailer carries once unscrambled.
constexpr char kSignature[3] = {'X', 'M', 'X'};

// Signature byte i (0 to 2), either way: the transformation is its own inverse.
constexpr uint8_t scrambleSignatureByte(uint8_t byte, int i) {
    return static_cast<uint8_t>(byte ^ (0xA7u + 0x35u * static_cast<unsigned>(i)));
}

// Key byte for text byte `pos` of a record whose length (header included) is `recordLength`.
constexpr uint8_t textKey(size_t pos, unsigned recordLength) {
    return static_cast<uint8_t>((pos * 0x1Du) ^ (recordLength * 0x3Bu) ^ (recordLength >> 8) ^
                                0x5Cu);
}

// Scrambles or unscrambles `count` text bytes in place (exclusive or, its own inverse).
inline void scrambleText(unsigned char* text, size_t count, unsigned recordLength) {
    for (size_t i = 0; i < count; ++i)
        text[i] = static_cast<unsigned char>(text[i] ^ textKey(i, recordLength));
}

} // namespace xmf
