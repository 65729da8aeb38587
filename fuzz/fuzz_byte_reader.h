// The fuzz input read front to back: bytes past the end read as 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

struct Reader {
    const uint8_t* data;
    size_t size;
    size_t pos = 0;
    bool done() const { return pos >= size; }
    uint8_t byte() { return pos < size ? data[pos++] : 0; }
    template <typename T> T take() {
        uint8_t raw[sizeof(T)] = {};
        for (auto& b : raw)
            b = byte();
        T v;
        std::memcpy(&v, raw, sizeof v);
        return v;
    }
};
