#include "zel_att_value_buffer.h"

#include "kvdbfiler.h"
#include "zel_att_field_desc.h"

#include <climits>
#include <cstdlib>
#include <cstring>

namespace ZelAtt {

void writeArrayPair(void* pair, int32_t count, const void* elements) {
    auto* p = static_cast<uint8_t*>(pair);
    std::memcpy(p, &count, sizeof count);
    std::memcpy(p + sizeof count, &elements, sizeof elements);
}

int32_t arrayPairCount(const void* pair) {
    int32_t count;
    std::memcpy(&count, pair, sizeof count);
    return count;
}

void* arrayPairElements(const void* pair) {
    void* elements;
    std::memcpy(&elements, static_cast<const uint8_t*>(pair) + sizeof(int32_t), sizeof elements);
    return elements;
}

bool isArrayTag(int tag) {
    return tag >= kShortArray && tag <= kCharArray;
}

int arrayElementSize(int tag) {
    switch (tag) {
    case kShortArray:
        return 2;
    case kLongArray:
        return 4;
    case kDoubleArray:
        return 8;
    case kCharArray:
        return 1;
    default:
        return 0;
    }
}

} // namespace ZelAtt

int attValuePayloadSize(int tag) {
    switch (tag) {
    case ZelAtt::kShort:
        return 2;
    case ZelAtt::kLong:
    case ZelAtt::kClassWide:
        return 4;
    case ZelAtt::kDouble:
        return 8;
    case ZelAtt::kChar:
        return 1;
    case ZelAtt::kShortArray:
    case ZelAtt::kLongArray:
    case ZelAtt::kDoubleArray:
    case ZelAtt::kCharArray:
        return ZelAtt::kArrayPairSize;
    default:
        return 0;
    }
}

int attValueFiledPayloadSize(int tag) {
    // The filed pair is a 32-bit count and a 32-bit pointer field.
    return ZelAtt::isArrayTag(tag) ? 8 : attValuePayloadSize(tag);
}

namespace {

int tagByte(const uint8_t* bytes, int32_t pos) {
    return static_cast<int8_t>(bytes[pos]);
}

// Bytes of the entry with the tag, in memory.
int entrySize(int tag) {
    return 1 + attValuePayloadSize(tag);
}

} // namespace

ZelAttValueBuffer::~ZelAttValueBuffer() {
    clear();
}

void ZelAttValueBuffer::freeArrays(uint8_t* bytes, int32_t size) {
    for (int32_t pos = 0; pos < size;) {
        int tag = tagByte(bytes, pos);
        if (pos + entrySize(tag) > size)
            break;
        if (ZelAtt::isArrayTag(tag)) {
            std::free(ZelAtt::arrayPairElements(bytes + pos + 1));
            ZelAtt::writeArrayPair(bytes + pos + 1, 0, nullptr);
        }
        pos += entrySize(tag);
    }
}

void ZelAttValueBuffer::clear() {
    if (mData) {
        freeArrays(mData, mSize);
        std::free(mData);
    }
    mData = nullptr;
    mSize = 0;
}

int32_t ZelAttValueBuffer::nextField(int32_t pos) const {
    if (pos < 0 || pos >= mSize)
        return mSize;
    return pos + entrySize(tagByte(mData, pos));
}

int32_t ZelAttValueBuffer::entryPos(int i) const {
    if (i < 0)
        return -1;
    int32_t pos = 0;
    for (int k = 0; k < i && pos < mSize; ++k)
        pos = nextField(pos);
    if (pos >= mSize || pos + entrySize(tagByte(mData, pos)) > mSize)
        return -1;
    return pos;
}

int ZelAttValueBuffer::entryCount() const {
    int n = 0;
    for (int32_t pos = 0; pos < mSize && pos + entrySize(tagByte(mData, pos)) <= mSize;
         pos = nextField(pos))
        ++n;
    return n;
}

int ZelAttValueBuffer::tagAt(int i) const {
    int32_t pos = entryPos(i);
    return pos < 0 ? -1 : tagByte(mData, pos);
}

Zel::Status ZelAttValueBuffer::layout(int32_t count, const ZelAttFieldDesc* descriptors,
                                      bool forRecord) {
    if (count < 0 || (count > 0 && !descriptors))
        return Zel::eBadArgument;
    int64_t size = 0;
    for (int32_t f = 0; f < count; ++f) {
        const ZelAttFieldDesc& d = descriptors[f];
        if (d.type < ZelAtt::kShort || d.type > ZelAtt::kCharArray)
            return Zel::eBadArgument;
        if (forRecord && !d.classWide)
            continue;
        size += entrySize(!forRecord && d.classWide ? ZelAtt::kClassWide : d.type);
    }
    if (size > INT32_MAX)
        return Zel::eOutOfMemory;
    uint8_t* bytes = nullptr;
    if (size > 0) {
        bytes = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(size), 1));
        if (!bytes)
            return Zel::eOutOfMemory;
    }
    int32_t pos = 0;
    int32_t classWide = 0;
    for (int32_t f = 0; f < count; ++f) {
        const ZelAttFieldDesc& d = descriptors[f];
        if (forRecord && !d.classWide)
            continue;
        if (!forRecord && d.classWide) {
            bytes[pos] = static_cast<uint8_t>(ZelAtt::kClassWide);
            std::memcpy(bytes + pos + 1, &classWide, sizeof classWide);
            ++classWide;
        } else {
            bytes[pos] = static_cast<uint8_t>(d.type);
        }
        pos += entrySize(tagByte(bytes, pos));
    }
    clear();
    mData = bytes;
    mSize = static_cast<int32_t>(size);
    return Zel::eOk;
}

Zel::Status ZelAttValueBuffer::classWideIndex(int i, int32_t& j) const {
    int32_t pos = entryPos(i);
    if (pos < 0)
        return Zel::eIndexOutOfRange;
    j = -1;
    if (tagByte(mData, pos) == ZelAtt::kClassWide)
        std::memcpy(&j, mData + pos + 1, sizeof j);
    return Zel::eOk;
}

Zel::Status ZelAttValueBuffer::fieldValue(int i, void*& value) const {
    int32_t pos = entryPos(i);
    if (pos < 0)
        return Zel::eIndexOutOfRange;
    value = mData + pos + 1;
    return Zel::eOk;
}

Zel::Status ZelAttValueBuffer::setField(int i, const void* value) {
    int32_t pos = entryPos(i);
    if (pos < 0)
        return Zel::eIndexOutOfRange;
    int tag = tagByte(mData, pos);
    if (ZelAtt::isArrayTag(tag)) {
        if (!value)
            return Zel::eBadArgument;
        return setArray(pos + 1, tag, ZelAtt::arrayPairCount(value),
                        ZelAtt::arrayPairElements(value));
    }
    if (tag < ZelAtt::kShort || tag > ZelAtt::kChar)
        return Zel::eOk;
    if (!value)
        return Zel::eBadArgument;
    std::memcpy(mData + pos + 1, value, static_cast<size_t>(attValuePayloadSize(tag)));
    return Zel::eOk;
}

Zel::Status ZelAttValueBuffer::setArray(int32_t pos, int tag, int32_t count, const void* values) {
    // Only the payload of an array entry with that tag.
    int32_t at = 0;
    while (at < mSize && at + 1 < pos)
        at = nextField(at);
    if (at + 1 != pos || at >= mSize || tagByte(mData, at) != tag || !ZelAtt::isArrayTag(tag) ||
        at + entrySize(tag) > mSize)
        return Zel::eBadArgument;
    if (count < 0)
        return Zel::eBadArgument;
    if (!values)
        count = 0;
    void* block = nullptr;
    if (count > 0) {
        int64_t bytes = int64_t(count) * ZelAtt::arrayElementSize(tag);
        if (bytes > ZelAtt::kMaxArrayBytes)
            return Zel::eOutOfMemory;
        block = std::malloc(static_cast<size_t>(bytes));
        if (!block)
            return Zel::eOutOfMemory;
        // Copied before the old block goes: values may be the entry's own elements.
        std::memcpy(block, values, static_cast<size_t>(bytes));
    }
    std::free(ZelAtt::arrayPairElements(mData + pos));
    ZelAtt::writeArrayPair(mData + pos, count, block);
    return Zel::eOk;
}

Zel::Status ZelAttValueBuffer::assign(const ZelAttValueBuffer& other) {
    if (&other == this)
        return Zel::eOk;
    uint8_t* bytes = nullptr;
    if (other.mSize > 0) {
        bytes = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(other.mSize)));
        if (!bytes) {
            clear();
            return Zel::eOutOfMemory;
        }
        std::memcpy(bytes, other.mData, static_cast<size_t>(other.mSize));
    }
    bool failed = false;
    for (int32_t pos = 0; pos < other.mSize;) {
        int tag = tagByte(bytes, pos);
        if (pos + entrySize(tag) > other.mSize)
            break;
        if (ZelAtt::isArrayTag(tag)) {
            uint8_t* pair = bytes + pos + 1;
            int32_t count = ZelAtt::arrayPairCount(pair);
            const void* source = ZelAtt::arrayPairElements(pair);
            void* block = nullptr;
            if (!failed && count > 0 && source) {
                size_t n = static_cast<size_t>(count) * ZelAtt::arrayElementSize(tag);
                block = std::malloc(n);
                if (block)
                    std::memcpy(block, source, n);
                else
                    failed = true;
            }
            // After a failure the rest hold no block, so freeing frees only the copies.
            ZelAtt::writeArrayPair(pair, block ? count : 0, block);
        }
        pos += entrySize(tag);
    }
    if (failed) {
        freeArrays(bytes, other.mSize);
        std::free(bytes);
        clear();
        return Zel::eOutOfMemory;
    }
    clear();
    mData = bytes;
    mSize = other.mSize;
    return Zel::eOk;
}

Korv::ErrorStatus ZelAttValueBuffer::dwgOutFields(KvDbDwgFiler* filer) const {
    if (!filer)
        return Korv::eNullObjectPointer;
    uint32_t filedSize = 0;
    for (int32_t pos = 0; pos < mSize && pos + entrySize(tagByte(mData, pos)) <= mSize;
         pos = nextField(pos))
        filedSize += 1 + attValueFiledPayloadSize(tagByte(mData, pos));
    if (Korv::ErrorStatus es = filer->writeUInt32(filedSize))
        return es;
    for (int32_t pos = 0; pos < mSize && pos + entrySize(tagByte(mData, pos)) <= mSize;
         pos = nextField(pos)) {
        int tag = tagByte(mData, pos);
        const uint8_t* p = mData + pos + 1;
        Korv::ErrorStatus es = filer->writeInt8(static_cast<int8_t>(tag));
        if (es != Korv::eOk)
            return es;
        switch (tag) {
        case ZelAtt::kShort: {
            int16_t v;
            std::memcpy(&v, p, sizeof v);
            es = filer->writeInt16(v);
            break;
        }
        case ZelAtt::kLong:
        case ZelAtt::kClassWide: {
            int32_t v;
            std::memcpy(&v, p, sizeof v);
            es = filer->writeInt32(v);
            break;
        }
        case ZelAtt::kDouble: {
            double v;
            std::memcpy(&v, p, sizeof v);
            es = filer->writeDouble(v);
            break;
        }
        case ZelAtt::kChar: {
            int8_t v;
            std::memcpy(&v, p, sizeof v);
            es = filer->writeInt8(v);
            break;
        }
        case ZelAtt::kShortArray:
        case ZelAtt::kLongArray:
        case ZelAtt::kDoubleArray:
        case ZelAtt::kCharArray: {
            const void* elements = ZelAtt::arrayPairElements(p);
            int32_t count = elements ? ZelAtt::arrayPairCount(p) : 0;
            es = filer->writeInt32(count);
            if (es == Korv::eOk && count > 0)
                es = filer->writeBytes(elements, static_cast<uint32_t>(count) *
                                                     ZelAtt::arrayElementSize(tag));
            break;
        }
        default:
            break;
        }
        if (es != Korv::eOk)
            return es;
    }
    return filer->filerStatus();
}

Korv::ErrorStatus ZelAttValueBuffer::dwgInFields(KvDbDwgFiler* filer) {
    if (!filer)
        return Korv::eNullObjectPointer;
    clear();
    uint32_t filedSize = 0;
    if (Korv::ErrorStatus es = filer->readUInt32(&filedSize))
        return es;
    if (filedSize > INT32_MAX)
        return Korv::eFilerError;
    // The byte string grows entry by entry; mSize always covers whole entries only.
    int64_t filedPos = 0;
    int32_t capacity = 0;
    while (filedPos < filedSize) {
        int8_t tag = 0;
        if (Korv::ErrorStatus es = filer->readInt8(&tag))
            return es;
        filedPos += 1 + attValueFiledPayloadSize(tag);
        if (filedPos > filedSize)
            return Korv::eFilerError;
        uint8_t entry[1 + ZelAtt::kArrayPairSize] = {};
        entry[0] = static_cast<uint8_t>(tag);
        uint8_t* p = entry + 1;
        void* block = nullptr;
        Korv::ErrorStatus es = Korv::eOk;
        switch (tag) {
        case ZelAtt::kShort: {
            int16_t v = 0;
            es = filer->readInt16(&v);
            std::memcpy(p, &v, sizeof v);
            break;
        }
        case ZelAtt::kLong:
        case ZelAtt::kClassWide: {
            int32_t v = 0;
            es = filer->readInt32(&v);
            std::memcpy(p, &v, sizeof v);
            break;
        }
        case ZelAtt::kDouble: {
            double v = 0;
            es = filer->readDouble(&v);
            std::memcpy(p, &v, sizeof v);
            break;
        }
        case ZelAtt::kChar: {
            int8_t v = 0;
            es = filer->readInt8(&v);
            std::memcpy(p, &v, sizeof v);
            break;
        }
        case ZelAtt::kShortArray:
        case ZelAtt::kLongArray:
        case ZelAtt::kDoubleArray:
        case ZelAtt::kCharArray: {
            int32_t count = 0;
            if ((es = filer->readInt32(&count)) != Korv::eOk)
                break;
            int64_t bytes = int64_t(count) * ZelAtt::arrayElementSize(tag);
            if (count < 0 || bytes > ZelAtt::kMaxArrayBytes) {
                es = Korv::eFilerError;
                break;
            }
            if (count > 0) {
                block = std::calloc(static_cast<size_t>(bytes), 1);
                if (!block) {
                    es = Korv::eOutOfMemory;
                    break;
                }
                es = filer->readBytes(block, static_cast<uint32_t>(bytes));
            }
            ZelAtt::writeArrayPair(p, count, block);
            break;
        }
        default:
            break;
        }
        int size = entrySize(tag);
        if (es == Korv::eOk && int64_t(mSize) + size > INT32_MAX)
            es = Korv::eFilerError;
        if (es == Korv::eOk && mSize + size > capacity) {
            int32_t grown = capacity < 64 ? 64 : capacity;
            while (grown < mSize + size)
                grown = grown > INT32_MAX / 2 ? INT32_MAX : grown * 2;
            void* more = std::realloc(mData, static_cast<size_t>(grown));
            if (more) {
                mData = static_cast<uint8_t*>(more);
                capacity = grown;
            } else {
                es = Korv::eOutOfMemory;
            }
        }
        if (es != Korv::eOk) {
            std::free(block);
            return es;
        }
        std::memcpy(mData + mSize, entry, static_cast<size_t>(size));
        mSize += size;
    }
    return filer->filerStatus();
}
