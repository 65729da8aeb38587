// Circular doubly linked list of untyped data pointers, reached through its tail, and its
// iterator. The list owns its nodes, never the data.
#pragma once

class Bx_gDlistElem {
public:
    Bx_gDlistElem(const void* data, Bx_gDlistElem* next, Bx_gDlistElem* previous)
        : mpData(const_cast<void*>(data)), mpNext(next), mpPrevious(previous) {}

    void* mpData;
    Bx_gDlistElem* mpNext;     // toward the tail; the tail's next is the head
    Bx_gDlistElem* mpPrevious; // toward the head; the head's previous is the tail
};

class Bx_gDlist {
public:
    Bx_gDlist();
    // New nodes with the same data pointers, up to the first null one.
    Bx_gDlist(const Bx_gDlist& other);
    virtual ~Bx_gDlist();
    Bx_gDlist& operator=(const Bx_gDlist& other);

    // Adds after the tail.
    void append(const void* data);
    // Adds before the head.
    void insert(const void* data);
    // Adds before the node at position (0 = head); a position at or past the length is refused.
    void insertAt(int position, const void* data);
    // The data at index (0 = head), or null.
    void* at(int index) const;
    // Frees every node. With destroy set, each data pointer is also freed with plain
    // operator delete, which runs no destructor: only for data of trivially destructible types
    // allocated with new.
    void clearList(int destroy);
    int getLength() const { return mLength; }
    void Print() {}

protected:
    void* peekAtHead() const;
    void* peekAtTail() const;
    void* detachHead();
    void* detachTail();
    // The first data pointer equal to p from the head (a null data pointer ends the search);
    // with remove set its node is unlinked.
    void* findReference(const void* p, int remove);
    void* getReference(const void* p) const;
    void* removeReference(const void* p);
    // Puts replacement in the first node holding p, the tail examined first; gives the
    // replacement, or null when no node holds p.
    void* replaceElement(const void* p, const void* replacement);

private:
    friend class Bx_gDlistIterator;

    Bx_gDlistElem* head() const { return mpTail ? mpTail->mpNext : nullptr; }
    Bx_gDlistElem* findElement(const void* p) const;
    void link(const void* data, bool asHead);
    void appendAll(const Bx_gDlist& other);
    void* removeElement(Bx_gDlistElem* elem);

    Bx_gDlistElem* mpTail;
    int mLength;
};

// Walks a list from the head or the tail. The first step after construction or a reset yields
// the start node; a walk ends with null once it would wrap around, and stays there until reset.
class Bx_gDlistIterator {
public:
    Bx_gDlistIterator(const Bx_gDlist& list, int fromTail = 0);
    Bx_gDlistIterator(const Bx_gDlistIterator& other) = default;
    Bx_gDlistIterator& operator=(const Bx_gDlistIterator& other) = default;
    ~Bx_gDlistIterator() {}

    void* operator++();
    void* operator--();
    // Unlinks the node last yielded and gives its data; the next forward step yields the node
    // that followed it. Null (and nothing unlinked) when no node was yielded since the last
    // reset.
    void* remove();
    void reset();
    void resetToHead();
    void resetToTail();

protected:
    void* getEntPtr() const { return mpCurrent ? mpCurrent->mpData : nullptr; }
    Bx_gDlistElem* getCurrElemPtr() const { return mpCurrent; }

private:
    Bx_gDlist* mpList;
    Bx_gDlistElem* mpCurrent;
    int mFresh;
};
