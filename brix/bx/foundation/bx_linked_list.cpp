// Circular doubly linked list of untyped data pointers.
#include "bx_linked_list.h"

#include "bx_assert.h"

#include <new>

// Bx_gDlist

Bx_gDlist::Bx_gDlist() : mpTail(nullptr), mLength(0) {}

// Starts as an empty list, so the first append finds a null mpTail and builds a ring of one.
Bx_gDlist::Bx_gDlist(const Bx_gDlist& other) : Bx_gDlist() {
    appendAll(other);
}

Bx_gDlist::~Bx_gDlist() {
    clearList(0);
}

Bx_gDlist& Bx_gDlist::operator=(const Bx_gDlist& other) {
    // Clearing first would otherwise destroy the source of a self-assignment.
    if (this != &other) {
        clearList(0);
        appendAll(other);
    }
    return *this;
}

// A null data pointer looks the same as the end of the walk, so copying stops at the first one.
void Bx_gDlist::appendAll(const Bx_gDlist& other) {
    Bx_gDlistIterator it(other);
    while (void* data = ++it)
        append(data);
}

// Places the node between the tail and the head. The head is simply whatever follows mpTail, so
// leaving mpTail alone makes the new node the head, and moving mpTail onto it makes it the new
// tail.
void Bx_gDlist::link(const void* data, bool asHead) {
    if (!mpTail) {
        auto* elem = new Bx_gDlistElem(data, nullptr, nullptr);
        elem->mpNext = elem;
        elem->mpPrevious = elem;
        mpTail = elem;
    } else {
        Bx_gDlistElem* first = head();
        auto* elem = new Bx_gDlistElem(data, first, mpTail);
        first->mpPrevious = elem;
        mpTail->mpNext = elem;
        if (!asHead)
            mpTail = elem;
    }
    ++mLength;
}

void Bx_gDlist::append(const void* data) {
    link(data, false);
}

void Bx_gDlist::insert(const void* data) {
    link(data, true);
}

// An empty list takes position 0 alone. Otherwise the position must name an existing node, so
// adding after the tail is left to append and mpTail needs no update here.
void Bx_gDlist::insertAt(int position, const void* data) {
    if (!mpTail) {
        if (position == 0)
            link(data, true);
        else
            BX_ASSERT_FAIL();
        return;
    }
    if (position < 0 || position >= mLength) {
        BX_ASSERT_FAIL();
        return;
    }
    Bx_gDlistElem* found = head();
    for (int i = 0; i < position; ++i)
        found = found->mpNext;
    auto* elem = new Bx_gDlistElem(data, found, found->mpPrevious);
    // The old predecessor must be linked before found->mpPrevious is overwritten. At position 0
    // that predecessor is the tail, so its next becomes the new node, which is thereby the head.
    found->mpPrevious->mpNext = elem;
    found->mpPrevious = elem;
    ++mLength;
}

void* Bx_gDlist::at(int index) const {
    if (index < 0 || index >= mLength) {
        BX_ASSERT_FAIL();
        return nullptr;
    }
    Bx_gDlistElem* elem = head();
    for (int i = 0; i < index; ++i)
        elem = elem->mpNext;
    return elem->mpData;
}

void Bx_gDlist::clearList(int destroy) {
    while (mpTail) {
        // The node is gone before its data is freed, and removeElement moves mpTail, which becomes
        // null with the last node and ends the loop.
        void* data = removeElement(head());
        if (destroy)
            ::operator delete(data);
    }
}

void* Bx_gDlist::peekAtHead() const {
    return mpTail ? head()->mpData : nullptr;
}

void* Bx_gDlist::peekAtTail() const {
    return mpTail ? mpTail->mpData : nullptr;
}

void* Bx_gDlist::detachHead() {
    return removeElement(head());
}

void* Bx_gDlist::detachTail() {
    return removeElement(mpTail);
}

// A null p is not found, as the loop stops at a null data pointer before comparing it. On an empty
// list the length test fails first, so the null head is not followed.
Bx_gDlistElem* Bx_gDlist::findElement(const void* p) const {
    Bx_gDlistElem* elem = head();
    for (int i = 0; i < mLength && elem->mpData; ++i, elem = elem->mpNext)
        if (elem->mpData == p)
            return elem;
    return nullptr;
}

void* Bx_gDlist::findReference(const void* p, int remove) {
    Bx_gDlistElem* elem = findElement(p);
    if (!elem)
        return nullptr;
    if (remove)
        removeElement(elem);
    return const_cast<void*>(p);
}

void* Bx_gDlist::getReference(const void* p) const {
    return findElement(p) ? const_cast<void*>(p) : nullptr;
}

void* Bx_gDlist::removeReference(const void* p) {
    return findReference(p, 1);
}

// Unlike findElement, this passes over null data, so a null p can match. Starting at the tail, the
// order for A, B, A is third, first, second.
void* Bx_gDlist::replaceElement(const void* p, const void* replacement) {
    if (!mpTail)
        return nullptr;
    Bx_gDlistElem* elem = mpTail;
    for (int i = 0; i < mLength; ++i, elem = elem->mpNext) {
        if (elem->mpData == p) {
            elem->mpData = const_cast<void*>(replacement);
            return const_cast<void*>(replacement);
        }
    }
    return nullptr;
}

// Unlinks and frees the node, giving back its data. The node must belong to this list; null is
// accepted, which is how detaching from an empty list gives null.
void* Bx_gDlist::removeElement(Bx_gDlistElem* elem) {
    if (!elem)
        return nullptr;
    void* data = elem->mpData;
    // A lone node is its own neighbour, so stepping mpTail back would leave it on the node about
    // to be freed.
    if (mLength == 1) {
        mpTail = nullptr;
    } else {
        if (elem == mpTail)
            mpTail = elem->mpPrevious;
        elem->mpNext->mpPrevious = elem->mpPrevious;
        elem->mpPrevious->mpNext = elem->mpNext;
    }
    --mLength;
    delete elem;
    return data;
}

// Bx_gDlistIterator

Bx_gDlistIterator::Bx_gDlistIterator(const Bx_gDlist& list, int fromTail)
    : mpList(const_cast<Bx_gDlist*>(&list)), mpCurrent(fromTail ? list.mpTail : list.head()),
      mFresh(1) {}

// The first step clears mFresh without moving, so the start node itself is yielded. Later steps
// move and then end at the head: from the tail of A, B, C the walk gives C, then null.
void* Bx_gDlistIterator::operator++() {
    if (!mFresh && mpCurrent) {
        mpCurrent = mpCurrent->mpNext;
        if (mpCurrent == mpList->head())
            mpCurrent = nullptr;
    }
    mFresh = 0;
    return getEntPtr();
}

void* Bx_gDlistIterator::operator--() {
    if (!mFresh && mpCurrent) {
        mpCurrent = mpCurrent->mpPrevious;
        if (mpCurrent == mpList->mpTail)
            mpCurrent = nullptr;
    }
    mFresh = 0;
    return getEntPtr();
}

void* Bx_gDlistIterator::remove() {
    Bx_gDlistElem* old = mpCurrent;
    if (!old || mFresh)
        return nullptr;
    // The position must leave the node before it is freed. At the head it moves on to the follower
    // and is marked fresh, so the next forward step yields that node without moving. Elsewhere it
    // moves back one: after removing B from A, B, C it rests on A, and the next step yields C.
    if (old == mpList->head()) {
        ++*this;
        mFresh = 1;
    } else {
        --*this;
    }
    return mpList->removeElement(old);
}

void Bx_gDlistIterator::reset() {
    resetToHead();
}

// Reads the head from the list again, so changes made since construction are taken into account.
void Bx_gDlistIterator::resetToHead() {
    mFresh = 1;
    mpCurrent = mpList->head();
}

void Bx_gDlistIterator::resetToTail() {
    mFresh = 1;
    mpCurrent = mpList->mpTail;
}
