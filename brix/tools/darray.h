// Growable array of untyped pointer slots: four slots inside the object, heap storage beyond
// them. The array owns its slot storage, never what the slots point to.
#pragma once

class Darray {
public:
    Darray();
    // Storage for n null slots; the length stays 0.
    explicit Darray(int n);
    // One slot holding p.
    explicit Darray(void* p);
    // Copies the slots up to the last non-null one.
    Darray(const Darray& other);
    ~Darray();
    Darray& operator=(const Darray& other);

    // Writing at or past the stored length extends it (and the storage when needed).
    void*& operator[](int index);
    // Null at or past the stored length.
    void* operator[](int index) const;

    // The stored length without trailing null slots; the non-const form keeps the shorter length.
    int length();
    int length() const;
    // The stored length, trailing null slots included.
    void getLength(int& len) const;

    // Sets the capacity; shrinking may drop slots, growing adds null slots.
    void resize(int len);
    void init();
    // Empties the array and leaves storage for len null slots; -1 keeps the current capacity.
    void init(int len);

    // Appends p after the last non-null slot; gives its index.
    int add(void* p);
    // Inserts p at index, or appends it when index is at or past the length.
    void add(int index, void* p);
    // Appends the other array's slots up to its last non-null one.
    void add(const Darray& other);
    // Appends p unless it is null or already held; 1 when it was added.
    int merge(void* p);
    // merge of each slot of the other array; how many were added.
    int merge(const Darray& other);
    // Removes a slot; the slots above move down.
    void del(int index);
    // Removes the first slot holding p; its index, or -1.
    int del(void* p);
    // The first index from start that holds p, or -1.
    int find(void* p, int start = 0) const;
    int contains(void* p) const;
    void swap(int index1, int index2);

    // The count of slots up to the last non-null one.
    int findLength() const;

private:
    friend struct DarrayProbe; // tests read the storage state

    void extendArray(int needed);
    bool isInline() const { return items == inlineItems; }

    void** items;
    int capacity;
    int usedLength;
    void* inlineItems[4];
};
