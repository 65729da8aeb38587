// The toolkit's typed list instances, built once here.
#include "bx_typed_lists.h"

// Each line is the one instantiation behind the header's matching extern template declaration;
// without it, members that were not inlined elsewhere would be unresolved at link time.
template class Bx_GdlistOwning<KvGePoint3d, Bx_GdlistCopyConstruct<KvGePoint3d>>;
template class Bx_GdlistOwning<Bx_Str, Bx_GdlistCopyConstruct<Bx_Str>>;
template class Bx_GdlistOwning<KvDbObjectId, Bx_GdlistCopyConstruct<KvDbObjectId>>;
template class Bx_GdlistOwning<Bx_DlistId, Bx_GdlistCopyConstruct<Bx_DlistId>>;
template class Bx_GdlistOwning<long, Bx_GdlistCopyConstruct<long>>;
template class Bx_GdlistOwning<InputField_P, Bx_GdlistCopyConstruct<InputField_P>>;
