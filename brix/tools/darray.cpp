// Growable array of untyped pointer slots.
#include "darray.h"

#include "bx_assert.h"

#include <cstdlib>
#include <cstring>

namespace {

// Where a refused write through operator[] lands, so the caller's store harms nothing.
void* gScratchSlot = nullptr;

void clearSlots(void** slots, int from, int to) {
    for (int i = from; i < to; ++i)
        slots[i] = nullptr;
}

} // namespace

Darray::Darray() : items(inlineItems), capacity(0), usedLength(0), inlineItems{} {}

Darray::Darray(int n) : Darray() {
    resize(n);
}

Darray::Darray(void* p) : Darray() {
    resize(1);
    items[0] = p;
    usedLength = 1;
}

Darray::Darray(const Darray& other) : Darray() {
    int len = other.length();
    resize(len);
    if (capacity < len)
        return;
    for (int i = 0; i < len; ++i)
        items[i] = other.items[i];
    usedLength = len;
}

Darray::~Darray() {
    resize(0);
}

Darray& Darray::operator=(const Darray& other) {
    if (this == &other)
        return *this;
    int len = other.length();
    resize(len);
    if (capacity < len)
        return *this;
    for (int i = 0; i < len; ++i)
        items[i] = other.items[i];
    usedLength = len;
    return *this;
}

void*& Darray::operator[](int index) {
    BX_ASSERT(index >= 0);
    if (index < 0) {
        gScratchSlot = nullptr;
        return gScratchSlot;
    }
    if (index >= capacity)
        extendArray(index + 1);
    if (index >= capacity) {
        // The storage could not grow.
        gScratchSlot = nullptr;
        return gScratchSlot;
    }
    if (index >= usedLength)
        usedLength = index + 1;
    return items[index];
}

void* Darray::operator[](int index) const {
    BX_ASSERT(index >= 0);
    if (index < 0 || index >= usedLength)
        return nullptr;
    return items[index];
}

int Darray::length() {
    if (usedLength != 0 && items[usedLength - 1] == nullptr)
        usedLength = findLength();
    return usedLength;
}

int Darray::length() const {
    if (usedLength != 0 && items[usedLength - 1] == nullptr)
        return findLength();
    return usedLength;
}

void Darray::getLength(int& len) const {
    len = usedLength;
}

int Darray::findLength() const {
    for (int i = usedLength - 1; i >= 0; --i)
        if (items[i] != nullptr)
            return i + 1;
    return 0;
}

void Darray::extendArray(int needed) {
    if (needed <= capacity)
        return;
    int grown = needed + needed / 2;
    if (grown < capacity + 4)
        grown = capacity + 4;
    resize(grown);
}

void Darray::resize(int len) {
    BX_ASSERT(len >= 0);
    if (len < 0)
        return;
    if (len == 0) {
        if (capacity > 4)
            std::free(items);
        items = inlineItems;
        clearSlots(inlineItems, 0, 4);
        usedLength = 0;
        capacity = 0;
        return;
    }
    if (capacity == 0) {
        if (len <= 4) {
            items = inlineItems;
            clearSlots(inlineItems, 0, 4);
            capacity = 4;
        } else {
            auto* block = static_cast<void**>(std::calloc(static_cast<size_t>(len), sizeof(void*)));
            if (!block)
                return;
            items = block;
            capacity = len;
        }
    } else if (len > capacity) {
        if (isInline()) {
            auto* block = static_cast<void**>(std::calloc(static_cast<size_t>(len), sizeof(void*)));
            if (!block)
                return;
            std::memcpy(block, inlineItems, sizeof inlineItems);
            items = block;
        } else {
            auto* block = static_cast<void**>(
                std::realloc(static_cast<void*>(items), static_cast<size_t>(len) * sizeof(void*)));
            if (!block)
                return;
            items = block;
            clearSlots(items, capacity, len);
        }
        capacity = len;
    } else if (len < capacity) {
        if (isInline()) {
            clearSlots(inlineItems, len, 4);
        } else if (len > 4) {
            auto* block = static_cast<void**>(
                std::realloc(static_cast<void*>(items), static_cast<size_t>(len) * sizeof(void*)));
            if (!block)
                return;
            items = block;
            capacity = len;
        } else {
            clearSlots(inlineItems, 0, 4);
            for (int i = 0; i < len; ++i)
                inlineItems[i] = items[i];
            std::free(items);
            items = inlineItems;
            capacity = 4;
        }
    }
    if (usedLength > capacity)
        usedLength = capacity;
}

void Darray::init() {
    resize(0);
}

void Darray::init(int len) {
    BX_ASSERT(len >= -1);
    if (len == -1)
        len = capacity;
    resize(0);
    resize(len);
}

int Darray::add(void* p) {
    length();
    if (usedLength >= capacity)
        extendArray(usedLength + 1);
    if (usedLength >= capacity)
        return -1;
    items[usedLength] = p;
    return usedLength++;
}

void Darray::add(int index, void* p) {
    BX_ASSERT(index >= 0);
    if (index < 0)
        return;
    length();
    if (usedLength >= capacity)
        extendArray(usedLength + 1);
    if (usedLength >= capacity)
        return;
    if (index < usedLength) {
        std::memmove(static_cast<void*>(items + index + 1), static_cast<void*>(items + index),
                     static_cast<size_t>(usedLength - index) * sizeof(void*));
        items[index] = p;
    } else {
        items[usedLength] = p;
    }
    ++usedLength;
}

void Darray::add(const Darray& other) {
    if (&other == this)
        return;
    int otherLen = other.length();
    if (otherLen == 0)
        return;
    length();
    extendArray(usedLength + otherLen);
    if (usedLength + otherLen > capacity)
        return;
    for (int i = 0; i < otherLen; ++i)
        items[usedLength + i] = other.items[i];
    usedLength += otherLen;
}

int Darray::merge(void* p) {
    if (p == nullptr)
        return 0;
    length();
    if (find(p, 0) != -1)
        return 0;
    add(p);
    return 1;
}

int Darray::merge(const Darray& other) {
    int added = 0;
    int otherLen = other.usedLength;
    for (int i = 0; i < otherLen; ++i)
        added += merge(other.items[i]);
    return added;
}

void Darray::del(int index) {
    BX_ASSERT(index >= 0);
    if (index < 0)
        return;
    if (index >= usedLength) {
        BX_ASSERT_FAIL();
        return;
    }
    std::memmove(static_cast<void*>(items + index), static_cast<void*>(items + index + 1),
                 static_cast<size_t>(usedLength - index - 1) * sizeof(void*));
    items[usedLength - 1] = nullptr;
    --usedLength;
}

int Darray::del(void* p) {
    int index = find(p, 0);
    if (index != -1)
        del(index);
    return index;
}

int Darray::find(void* p, int start) const {
    if (start < 0)
        start = 0;
    for (int i = start; i < usedLength; ++i)
        if (items[i] == p)
            return i;
    return -1;
}

int Darray::contains(void* p) const {
    return find(p, 0) != -1 ? 1 : 0;
}

void Darray::swap(int index1, int index2) {
    BX_ASSERT((index1 >= 0) && (index1 < usedLength) && (index2 >= 0) && (index2 < usedLength));
    if (index1 < 0 || index1 >= usedLength || index2 < 0 || index2 >= usedLength)
        return;
    if (index1 == index2)
        return;
    void* t = items[index1];
    items[index1] = items[index2];
    items[index2] = t;
}
