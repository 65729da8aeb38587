// Collections of polymorphic items: an abstract circular sequence with list and stack forms, its
// iterator, and a collectable 16-bit integer. A collection owns its nodes; it destroys its items
// only when told to (clearAndDestroy, removeAndDestroy).
#pragma once

class Bx_Collectable {
public:
    virtual ~Bx_Collectable();
    // The kind number; 0x8000 in the base.
    virtual unsigned short isA() const;
    // In the base: 1 when other is this very item.
    virtual int isEqual(const Bx_Collectable* other) const;

protected:
    Bx_Collectable() = default;
    Bx_Collectable(const Bx_Collectable&) {}
    Bx_Collectable& operator=(const Bx_Collectable&) { return *this; }
};

// One node of a collection.
struct CollItem {
    Bx_Collectable* item;
    CollItem* previous;
    CollItem* next;
};

class Bx_Collection {
public:
    Bx_Collection();
    // Own nodes holding the same items (shared, not copied), up to the first null item.
    Bx_Collection(const Bx_Collection& other);
    virtual ~Bx_Collection();
    Bx_Collection& operator=(const Bx_Collection& other);

    virtual Bx_Collectable* insert(Bx_Collectable* item) = 0;

    Bx_Collectable* append(const Bx_Collectable* item);
    Bx_Collectable* prepend(const Bx_Collectable* item);
    int entries() const { return mCount; }
    int isEmpty() const { return mCount == 0 ? 1 : 0; }
    // The item i steps from the head, or null.
    Bx_Collectable* operator[](int i) const;
    // The first item from the head whose own isEqual answers non-zero for key.
    Bx_Collectable* find(const Bx_Collectable* key) const;
    int contains(const Bx_Collectable* key) const;
    // Unlinks the item find would find and gives it (not destroyed).
    Bx_Collectable* remove(const Bx_Collectable* key);
    // Deletes the item find would find and unlinks it.
    void removeAndDestroy(const Bx_Collectable* key);
    // Frees every node; the items are left alone.
    void clear();
    // Deletes every item, then frees its node.
    void clearAndDestroy();
    // Calls fn with each item from the head, stopping after a call that gives 0; gives the last
    // result, or 1 when empty.
    int apply(int (*fn)(Bx_Collectable*, void*), void* data);

private:
    friend class Bx_CollIterator;
    friend class Bx_Stack;

    void link(const Bx_Collectable* item, bool asHead);
    CollItem* findNode(const Bx_Collectable* key) const;
    void removeNode(CollItem* node);
    void appendAll(const Bx_Collection& other);

    CollItem* mpHead;
    int mCount;
};

// Adds at the tail.
class Bx_List : public Bx_Collection {
public:
    Bx_List() = default;
    Bx_List(const Bx_List& other) = default;
    ~Bx_List() override;
    Bx_List& operator=(const Bx_List& other) = default;
    // Appends; gives the item.
    Bx_Collectable* insert(Bx_Collectable* item) override;
};

// Adds and takes at the head.
class Bx_Stack : public Bx_Collection {
public:
    Bx_Stack() = default;
    Bx_Stack(const Bx_Stack& other) = default;
    ~Bx_Stack() override;
    Bx_Stack& operator=(const Bx_Stack& other) = default;
    // Pushes; gives the item.
    Bx_Collectable* insert(Bx_Collectable* item) override;
    void push(const Bx_Collectable* item);
    // Takes the head's item off, or gives null when empty.
    Bx_Collectable* pop();
};

// Walks a collection once from its head.
class Bx_CollIterator {
public:
    explicit Bx_CollIterator(const Bx_Collection& collection);
    Bx_CollIterator(const Bx_CollIterator& other) = default;
    Bx_CollIterator& operator=(const Bx_CollIterator& other) = default;
    ~Bx_CollIterator() {}

    // The next item, or null when the walk is over.
    Bx_Collectable* operator()();
    // The item the next step yields; null when the walk is over.
    Bx_Collectable* key() const;
    void reset();

private:
    CollItem* mpStart;
    CollItem* mpCurrent;
};

// A collectable 16-bit integer; kind 1.
class Bx_Short : public Bx_Collectable {
public:
    Bx_Short() = default;
    Bx_Short(const Bx_Short& other) : Bx_Collectable(other), mValue(other.mValue) {}
    Bx_Short(const short& value) : mValue(value) {}
    ~Bx_Short() override;
    Bx_Short& operator=(short value) {
        mValue = value;
        return *this;
    }
    Bx_Short& operator=(const Bx_Short& other) {
        mValue = other.mValue;
        return *this;
    }
    operator short() const { return mValue; }
    unsigned short isA() const override;

private:
    short mValue = 0;
};
