// Class descriptors.
#include "bx_class_desc.h"

// Follows the parent links upward until a root's null parent.
int Bx_ClassDesc::isKindOf(const Bx_ClassDesc& other) const {
    for (const Bx_ClassDesc* d = this; d; d = d->mpParent)
        if (d == &other)
            return 1;
    return 0;
}
