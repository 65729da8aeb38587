#include "kvrf_group_held.h"

int kvrfResolverInGroupManager(KvDbObjectId) {
    return 0;
}
