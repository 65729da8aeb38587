// Class descriptors: the toolkit's own run-time kinds of fields and selections. Each
// descriptor records its parent's descriptor; descriptors are told apart by address.
#pragma once

class Bx_ClassDesc {
public:
    // A root descriptor.
    constexpr Bx_ClassDesc() : mpParent(nullptr) {}
    // A descriptor whose parent is the given descriptor itself (this links, it does not copy).
    constexpr Bx_ClassDesc(const Bx_ClassDesc& parent) : mpParent(&parent) {}
    // Takes the other descriptor's parent.
    Bx_ClassDesc& operator=(const Bx_ClassDesc& other) {
        mpParent = other.mpParent;
        return *this;
    }
    // 1 when other is this descriptor or one of its ancestors.
    int isKindOf(const Bx_ClassDesc& other) const;

private:
    const Bx_ClassDesc* mpParent;
};

// In the class body of a root class, first among its virtual members: mClassDesc, desc(), the
// virtual vDesc() and isKindOf(). Members declared after it are public.
#define BX_DECLARE_ROOT_CLASSDESC()                                                                \
public:                                                                                            \
    static Bx_ClassDesc mClassDesc;                                                                \
    static const Bx_ClassDesc& desc() {                                                            \
        return mClassDesc;                                                                         \
    }                                                                                              \
    virtual const Bx_ClassDesc& vDesc() const {                                                    \
        return mClassDesc;                                                                         \
    }                                                                                              \
    int isKindOf(const Bx_ClassDesc& other) const {                                                \
        return vDesc().isKindOf(other);                                                            \
    }

// In the class body of a derived class: mClassDesc, desc() and the vDesc() override. Members
// declared after it are public.
#define BX_DECLARE_CLASSDESC()                                                                     \
public:                                                                                            \
    static Bx_ClassDesc mClassDesc;                                                                \
    static const Bx_ClassDesc& desc() {                                                            \
        return mClassDesc;                                                                         \
    }                                                                                              \
    const Bx_ClassDesc& vDesc() const override {                                                   \
        return mClassDesc;                                                                         \
    }

// In the source unit of the class.
#define BX_DEFINE_ROOT_CLASSDESC(CLASS) Bx_ClassDesc CLASS::mClassDesc
#define BX_DEFINE_CLASSDESC(CLASS, PARENT) Bx_ClassDesc CLASS::mClassDesc(PARENT::mClassDesc)
