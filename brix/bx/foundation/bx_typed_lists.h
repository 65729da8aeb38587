// Typed owning lists over the generic list, one class per element type T, each with its
// iterator class. Every data pointer of such a list points to a heap T that the list owns:
// adding by reference adds a heap copy, adding by pointer adopts the object itself, and the list
// destroys its elements on clear, copy, assignment and destruction. Elements are compared by
// address only.
//
// T##Bx_GdlistNonvirtual copies with T's copy constructor; T##Bx_GdlistVirtual copies with the
// element's virtual copy() and destroys through its virtual destructor. A new instance is one line
// in a header: BX_GDLIST_NONVIRTUAL(T); or BX_GDLIST_VIRTUAL(T); (T a plain identifier).
#pragma once

#include "bx_linked_list.h"
#include "bx_string.h"

#include "kvdbid.h"
#include "kvge.h"

// How the owning lists copy and destroy their elements.
template <class T> struct Bx_GdlistCopyConstruct {
    static T* copy(const T& element) { return new T(element); }
    static void destroy(T* element) { delete element; }
};

template <class T> struct Bx_GdlistVirtualCopy {
    static T* copy(const T& element) { return element.copy(); }
    static void destroy(T* element) { delete element; }
};

template <class T, class Policy> class Bx_GdlistOwning : public Bx_gDlist {
public:
    using value_type = T;
    using policy_type = Policy;

    Bx_GdlistOwning() = default;
    // Heap copies of the source's elements, up to the first null one.
    Bx_GdlistOwning(const Bx_GdlistOwning& other) : Bx_gDlist() { appendCopies(other); }
    ~Bx_GdlistOwning() override { destroyAll(); }
    Bx_GdlistOwning& operator=(const Bx_GdlistOwning& other) {
        copy(other);
        return *this;
    }
    // Destroys the elements, then takes heap copies of the source's.
    void copy(const Bx_GdlistOwning& other) {
        if (this == &other)
            return;
        destroyAll();
        appendCopies(other);
    }
    void clear() { destroyAll(); }

    void append(const T& element) { Bx_gDlist::append(Policy::copy(element)); }
    void insert(const T& element) { Bx_gDlist::insert(Policy::copy(element)); }
    // A refused position adds nothing and keeps nothing.
    void insertAt(int position, const T& element) {
        T* copied = Policy::copy(element);
        const int before = getLength();
        Bx_gDlist::insertAt(position, copied);
        if (getLength() == before)
            Policy::destroy(copied);
    }
    // Adopt the object; at a refused position of insertAt the caller keeps it.
    void append(const T* element) { Bx_gDlist::append(element); }
    void insert(const T* element) { Bx_gDlist::insert(element); }
    void insertAt(int position, const T* element) { Bx_gDlist::insertAt(position, element); }

    // Borrowed: the list keeps owning what these give.
    T* peekAtHead() const { return static_cast<T*>(Bx_gDlist::peekAtHead()); }
    T* first() const { return peekAtHead(); }
    T* peekAtTail() const { return static_cast<T*>(Bx_gDlist::peekAtTail()); }
    T* at(int index) const { return static_cast<T*>(Bx_gDlist::at(index)); }
    int entries() const { return getLength(); }
    int isEmpty() const { return getLength() == 0 ? 1 : 0; }
    // Calls fn with each element from the head, stopping after a call that gives 0; gives the
    // last result, or 1 when empty.
    int apply(int (*fn)(T*, void*), void* data) {
        int result = 1;
        Bx_gDlistIterator it(*this);
        while (void* p = ++it) {
            result = fn(static_cast<T*>(p), data);
            if (result == 0)
                break;
        }
        return result;
    }

    // Handed over: the caller owns what these give.
    T* detachHead() { return static_cast<T*>(Bx_gDlist::detachHead()); }
    T* detachTail() { return static_cast<T*>(Bx_gDlist::detachTail()); }
    // The element at that address; with remove set it is unlinked and handed to the caller.
    T* findReference(const T* element, int remove) {
        return static_cast<T*>(Bx_gDlist::findReference(element, remove));
    }
    T* removeReference(const T* element) { return findReference(element, 1); }
    // The replacement is adopted in the element's place; the element is no longer owned.
    T* replaceElement(const T* element, const T* replacement) {
        return static_cast<T*>(Bx_gDlist::replaceElement(element, replacement));
    }

private:
    // Freeing the nodes without their elements would break the ownership.
    using Bx_gDlist::clearList;

    void destroyAll() {
        while (getLength() > 0)
            Policy::destroy(static_cast<T*>(Bx_gDlist::detachHead()));
    }
    void appendCopies(const Bx_GdlistOwning& other) {
        Bx_gDlistIterator it(other);
        while (void* p = ++it)
            append(*static_cast<const T*>(p));
    }
};

template <class List> class Bx_GdlistOwningIterator {
public:
    using T = typename List::value_type;

    Bx_GdlistOwningIterator(const List& list, int fromTail = 0) : mWalk(list, fromTail) {}

    T* operator++() { return static_cast<T*>(++mWalk); }
    T* operator()() { return static_cast<T*>(++mWalk); }
    T* operator--() { return static_cast<T*>(--mWalk); }
    // The current element, or null.
    T* key() const { return static_cast<T*>(mWalk.current()); }
    operator T*() const { return key(); }
    void reset() { mWalk.reset(); }
    // Unlinks the element last yielded and destroys it; the next forward step yields the one
    // that followed it. Nothing happens when nothing was yielded since the last reset.
    void remove() {
        if (void* p = mWalk.remove())
            List::policy_type::destroy(static_cast<T*>(p));
    }

private:
    struct Walk : Bx_gDlistIterator {
        using Bx_gDlistIterator::Bx_gDlistIterator;
        void* current() const { return getEntPtr(); }
    };
    Walk mWalk;
};

#define BX_GDLIST_INSTANCE_(T, SUFFIX, POLICY)                                                     \
    class T##SUFFIX : public Bx_GdlistOwning<T, POLICY<T>> {};                                     \
    class T##SUFFIX##Iterator : public Bx_GdlistOwningIterator<T##SUFFIX> {                        \
    public:                                                                                        \
        T##SUFFIX##Iterator(const T##SUFFIX& list, int fromTail = 0)                               \
            : Bx_GdlistOwningIterator<T##SUFFIX>(list, fromTail) {}                                \
    }

#define BX_GDLIST_NONVIRTUAL(T) BX_GDLIST_INSTANCE_(T, Bx_GdlistNonvirtual, Bx_GdlistCopyConstruct)
#define BX_GDLIST_VIRTUAL(T) BX_GDLIST_INSTANCE_(T, Bx_GdlistVirtual, Bx_GdlistVirtualCopy)

// The toolkit's instances.

class InputField;
typedef InputField* InputField_P;

// Points.
BX_GDLIST_NONVIRTUAL(KvGePoint3d);
// Keyword labels, group names.
BX_GDLIST_NONVIRTUAL(Bx_Str);
// Object ids, and lists of such lists.
BX_GDLIST_NONVIRTUAL(KvDbObjectId);
typedef KvDbObjectIdBx_GdlistNonvirtual Bx_DlistId;
BX_GDLIST_NONVIRTUAL(Bx_DlistId);
// Saved states of the coordinate-system snapshot.
BX_GDLIST_NONVIRTUAL(long);
// Field pointers: the list owns the pointer cells only, never the fields.
BX_GDLIST_NONVIRTUAL(InputField_P);

extern template class Bx_GdlistOwning<KvGePoint3d, Bx_GdlistCopyConstruct<KvGePoint3d>>;
extern template class Bx_GdlistOwning<Bx_Str, Bx_GdlistCopyConstruct<Bx_Str>>;
extern template class Bx_GdlistOwning<KvDbObjectId, Bx_GdlistCopyConstruct<KvDbObjectId>>;
extern template class Bx_GdlistOwning<Bx_DlistId, Bx_GdlistCopyConstruct<Bx_DlistId>>;
extern template class Bx_GdlistOwning<long, Bx_GdlistCopyConstruct<long>>;
extern template class Bx_GdlistOwning<InputField_P, Bx_GdlistCopyConstruct<InputField_P>>;
