// Collections of polymorphic items.
#include "bx_collection.h"

#include "bx_assert.h"

// Bx_Collectable

Bx_Collectable::~Bx_Collectable() = default;

unsigned short Bx_Collectable::isA() const {
    return 0x8000;
}

int Bx_Collectable::isEqual(const Bx_Collectable* other) const {
    return other == this ? 1 : 0;
}

// Bx_Collection

Bx_Collection::Bx_Collection() : mpHead(nullptr), mCount(0) {}

// Delegating to the default constructor first gives link an empty ring to start from. It also
// means the destructor frees the nodes already made if a later allocation throws.
Bx_Collection::Bx_Collection(const Bx_Collection& other) : Bx_Collection() {
    appendAll(other);
}

Bx_Collection::~Bx_Collection() {
    clear();
}

Bx_Collection& Bx_Collection::operator=(const Bx_Collection& other) {
    // Without this check, self-assignment would clear the source before it could be copied.
    if (this != &other) {
        clear();
        appendAll(other);
    }
    return *this;
}

void Bx_Collection::appendAll(const Bx_Collection& other) {
    // The iterator's null return marks the end of the walk, so a null item inside other ends the
    // copy there too.
    Bx_CollIterator it(other);
    while (Bx_Collectable* item = it())
        append(item);
}

// The new node goes between the tail and the head in both cases, since in a ring that gap is both
// ends at once; asHead just decides whether mpHead moves onto it. With a, b and a new c the ring
// is a, b, c: kept at a it reads as an append, moved to c it reads c, a, b.
void Bx_Collection::link(const Bx_Collectable* item, bool asHead) {
    auto* node = new CollItem{const_cast<Bx_Collectable*>(item), nullptr, nullptr};
    if (!mpHead) {
        node->previous = node;
        node->next = node;
        mpHead = node;
    } else {
        CollItem* last = mpHead->previous;
        node->previous = last;
        node->next = mpHead;
        last->next = node;
        mpHead->previous = node;
        if (asHead)
            mpHead = node;
    }
    ++mCount;
}

Bx_Collectable* Bx_Collection::append(const Bx_Collectable* item) {
    link(item, false);
    return const_cast<Bx_Collectable*>(item);
}

Bx_Collectable* Bx_Collection::prepend(const Bx_Collectable* item) {
    link(item, true);
    return const_cast<Bx_Collectable*>(item);
}

Bx_Collectable* Bx_Collection::operator[](int i) const {
    if (i < 0 || i >= mCount) {
        BX_ASSERT_FAIL();
        return nullptr;
    }
    CollItem* node = mpHead;
    for (int k = 0; k < i; ++k)
        node = node->next;
    return node->item;
}

// Counts nodes because the ring has no null link to stop at; when empty, the count of 0 keeps the
// null head from being followed. Null items are skipped, and a null key is passed on to the items'
// isEqual.
CollItem* Bx_Collection::findNode(const Bx_Collectable* key) const {
    CollItem* node = mpHead;
    for (int k = 0; k < mCount; ++k, node = node->next)
        if (node->item && node->item->isEqual(key))
            return node;
    return nullptr;
}

Bx_Collectable* Bx_Collection::find(const Bx_Collectable* key) const {
    CollItem* node = findNode(key);
    return node ? node->item : nullptr;
}

int Bx_Collection::contains(const Bx_Collectable* key) const {
    return findNode(key) ? 1 : 0;
}

Bx_Collectable* Bx_Collection::remove(const Bx_Collectable* key) {
    CollItem* node = findNode(key);
    if (!node)
        return nullptr;
    Bx_Collectable* item = node->item;
    removeNode(node);
    return item;
}

void Bx_Collection::removeAndDestroy(const Bx_Collectable* key) {
    CollItem* node = findNode(key);
    if (!node)
        return;
    // The key may be the item itself, so it must not be used after this delete; the node is
    // already found by then.
    delete node->item;
    removeNode(node);
}

// The count drops first because the choice of a new head tests it. Removing a from a, b leaves a
// count of 1 and b as head, linked to itself.
void Bx_Collection::removeNode(CollItem* node) {
    --mCount;
    if (node == mpHead)
        mpHead = mCount == 0 ? nullptr : node->next;
    node->previous->next = node->next;
    node->next->previous = node->previous;
    delete node;
}

void Bx_Collection::clear() {
    while (mpHead)
        removeNode(mpHead);
}

void Bx_Collection::clearAndDestroy() {
    while (mpHead) {
        delete mpHead->item;
        removeNode(mpHead);
    }
}

// The next link is read after fn returns, so fn must not unlink the item it is given. Null items
// are passed to fn as well.
int Bx_Collection::apply(int (*fn)(Bx_Collectable*, void*), void* data) {
    int result = 1;
    CollItem* node = mpHead;
    for (int k = 0; k < mCount; ++k, node = node->next) {
        result = fn(node->item, data);
        if (result == 0)
            break;
    }
    return result;
}

// Bx_List, Bx_Stack

Bx_List::~Bx_List() = default;

Bx_Collectable* Bx_List::insert(Bx_Collectable* item) {
    return append(item);
}

Bx_Stack::~Bx_Stack() = default;

Bx_Collectable* Bx_Stack::insert(Bx_Collectable* item) {
    return prepend(item);
}

void Bx_Stack::push(const Bx_Collectable* item) {
    prepend(item);
}

Bx_Collectable* Bx_Stack::pop() {
    // The head's own node: the same one remove(head item) finds, as every item equals itself.
    CollItem* top = mpHead;
    if (!top)
        return nullptr;
    Bx_Collectable* item = top->item;
    removeNode(top);
    return item;
}

// Bx_CollIterator

Bx_CollIterator::Bx_CollIterator(const Bx_Collection& collection)
    : mpStart(collection.mpHead), mpCurrent(collection.mpHead) {}

// Steps ahead before returning, and turns the position to null on coming back to the start node.
// With a single node, next is the node itself, so the walk is over after one item.
Bx_Collectable* Bx_CollIterator::operator()() {
    if (!mpCurrent)
        return nullptr;
    Bx_Collectable* item = mpCurrent->item;
    mpCurrent = mpCurrent->next;
    if (mpCurrent == mpStart)
        mpCurrent = nullptr;
    return item;
}

Bx_Collectable* Bx_CollIterator::key() const {
    return mpCurrent ? mpCurrent->item : nullptr;
}

void Bx_CollIterator::reset() {
    mpCurrent = mpStart;
}

// Bx_Short

Bx_Short::~Bx_Short() = default;

unsigned short Bx_Short::isA() const {
    return 1;
}
