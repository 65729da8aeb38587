// The growable array of attachments every attribute group manager holds.
#pragma once

#include "korv.h"
#include "kvrf_attr_attach.h"

#include <memory>

class KvDbDwgFiler;

class AttrAttachKvMeValArray {
public:
    // The first capacity a growing array takes.
    static constexpr int kInitialCapacity = 32;
    // The most attachments one array holds; readers refuse a larger capacity.
    static constexpr int kMaxCapacity = 1 << 20;

    // Length 0; capacity default attachments, all set to the null attachment when fill is set.
    // A negative capacity counts as 0, one above kMaxCapacity as kMaxCapacity.
    explicit AttrAttachKvMeValArray(int capacity = 0, int fill = 0);
    // The same capacity, length and fill flag; every element copied, also those past the length.
    AttrAttachKvMeValArray(const AttrAttachKvMeValArray& other);
    AttrAttachKvMeValArray& operator=(const AttrAttachKvMeValArray& other);
    ~AttrAttachKvMeValArray();

    // The module-wide null attachment: a null reference of type 2 for every event.
    static const AttrAttach& NullVal();

    int length() const { return mLength; }
    int capacity() const { return mCapacity; }
    int fill() const { return mFill; }
    bool isEmpty() const { return mLength == 0; }

    // Length 0; with freeBuffer the buffer goes (capacity 0), otherwise with the fill flag the
    // elements become the null attachment.
    void clear(int freeBuffer);
    // The index of the first element in use equal to the attachment (reference and types), -1
    // when none.
    int lookup(const AttrAttach& attach) const;
    // Appends a copy (length + 1, growing first); its index, -1 when the array cannot grow.
    int append(const AttrAttach& attach);
    // 0 for an index outside the elements in use; otherwise the elements after it move down, the
    // last one in use becomes the null attachment, the length drops by one: 1.
    int removeAtIndex(int index);
    // fn for every element in use, in order.
    void visit(void (*fn)(const AttrAttach&, void*), void* data) const;

    // The element in use at index; the null attachment outside.
    const AttrAttach& at(int index) const;
    const AttrAttach& operator[](int index) const { return at(index); }
    // The element at index, the length becoming index + 1 (growing first) when it is at or past
    // the length. A negative index, or one the array cannot grow to, gives a scratch element
    // outside the array.
    AttrAttach& operator[](int index);

    // Filing: the number of attachments that write themselves (AttrAttach::writesTo; unsigned
    // 32-bit), the capacity (unsigned 32-bit), the fill flag (signed 32-bit), then those
    // attachments. The filer's status.
    Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const;
    // Reads what dwgOutFields wrote: the id-translation filer (type 4) into the buffer the array
    // has (its capacity must be the one read), every other filer into a new buffer. A length
    // above the capacity, a capacity above kMaxCapacity, another capacity for id translation,
    // and a length of attachments the rest of a tape filer cannot hold are refused: the filer
    // status becomes eFilerError and the array is left empty. An attachment that does not read
    // ends the array there, with the filer's status.
    Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer);
    // Undo: the same fields; restoreState reads them into a new buffer.
    Korv::ErrorStatus recordState(KvDbDwgFiler* filer) const;
    Korv::ErrorStatus restoreState(KvDbDwgFiler* filer);

    bool operator==(const AttrAttachKvMeValArray& other) const;
    bool operator!=(const AttrAttachKvMeValArray& other) const { return !(*this == other); }

private:
    // Makes room for n elements and gives element n - 1 (a scratch element when it cannot).
    AttrAttach& grow(int n);
    // False when the buffer cannot be made.
    bool reserve(int n);
    void fillFrom(int from);
    Korv::ErrorStatus readFields(KvDbDwgFiler* filer, bool intoBuffer);

    int mCapacity = 0;
    int mLength = 0;
    int mFill = 0;
    std::unique_ptr<AttrAttach[]> mBuffer;
};
