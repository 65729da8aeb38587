// The pick functions the module hands to the toolkit and the engine. Until keys can be turned
// into picks they make nothing and answer the host error.
#include "kds.h"
#include "zel_util.h"

int ZelUtil::keyToSubentPath(void*, int&, KvDbFullSubentPath*&, KvGePoint3d&, KvGeVector3d&) {
    return KV_ERROR;
}

int ZelUtil::resbufKeyToSubentPath(void*, int&, KvDbFullSubentPath*&, KvGePoint3d&, KvGeVector3d&) {
    return KV_ERROR;
}

int ZelUtil::keyToPickList(void*, KorvPickList&) {
    return KV_ERROR;
}

int ZelUtil::resbufKeyToPickList(void*, KorvPickList&) {
    return KV_ERROR;
}
