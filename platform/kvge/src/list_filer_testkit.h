// Tests' filer over a list of typed values, for the geometry library's file form.
#pragma once

#include "kvge.h"

#include <cstddef>
#include <cstdint>
#include <variant>
#include <vector>

// A filer over a list of typed values; the item at failAt fails with status 124.
class ListFiler : public KvGeFiler {
public:
    using Value = std::variant<bool, char, short, int32_t, unsigned char, unsigned short, uint32_t,
                               double, KvGePoint2d, KvGePoint3d, KvGeVector2d, KvGeVector3d>;
    std::vector<Value> items;
    // Index of the next item to read. Writing does not move it, so a list just written is read
    // from its start, and setting it back to 0 reads the same items again.
    size_t pos = 0;
    // Index of the item that fails, for writes as well as reads; a negative value turns this off.
    long failAt = -1;

    // A refused write appends nothing, so the list keeps its size and further writes fail at the
    // same place. With failAt = 2, two items go in and the third returns 124.
    template <typename T> int put(T v) {
        if (failAt >= 0 && items.size() == static_cast<size_t>(failAt))
            return 124;
        items.push_back(v);
        return 0;
    }
    // Fails at the end of the list, at failAt, or when the stored type is not exactly T: a value
    // written as int32_t cannot be read as uint32_t. On failure neither *v nor pos changes. The
    // type check has to come before std::get, which would throw on a mismatch.
    template <typename T> int get(T* v) {
        if (pos >= items.size() || (failAt >= 0 && pos == static_cast<size_t>(failAt)) ||
            !std::holds_alternative<T>(items[pos]))
            return 124;
        *v = std::get<T>(items[pos++]);
        return 0;
    }
    // T is deduced from the argument in these overrides, so the parameter type alone decides which
    // alternative is stored or expected.
    int readBoolean(bool* v) override { return get(v); }
    int writeBoolean(bool v) override { return put(v); }
    int readChar(char* v) override { return get(v); }
    int writeChar(char v) override { return put(v); }
    int readShort(short* v) override { return get(v); }
    int writeShort(short v) override { return put(v); }
    int readLong(int32_t* v) override { return get(v); }
    int writeLong(int32_t v) override { return put(v); }
    int readUChar(unsigned char* v) override { return get(v); }
    int writeUChar(unsigned char v) override { return put(v); }
    int readUShort(unsigned short* v) override { return get(v); }
    int writeUShort(unsigned short v) override { return put(v); }
    int readULong(uint32_t* v) override { return get(v); }
    int writeULong(uint32_t v) override { return put(v); }
    int readDouble(double* v) override { return get(v); }
    int writeDouble(double v) override { return put(v); }
    int readPoint2d(KvGePoint2d* v) override { return get(v); }
    int writePoint2d(const KvGePoint2d& v) override { return put(v); }
    int readPoint3d(KvGePoint3d* v) override { return get(v); }
    int writePoint3d(const KvGePoint3d& v) override { return put(v); }
    int readVector2d(KvGeVector2d* v) override { return get(v); }
    int writeVector2d(const KvGeVector2d& v) override { return put(v); }
    int readVector3d(KvGeVector3d* v) override { return get(v); }
    int writeVector3d(const KvGeVector3d& v) override { return put(v); }
};
