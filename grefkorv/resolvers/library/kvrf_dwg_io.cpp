#include "kvrf_dwg_io.h"

namespace {

int noFiler() {
    return Korv::eFilerError;
}

} // namespace

#define KV_RF_FORWARD(GE, DB, TYPE, DBTYPE)                                                        \
    int KvRfDwgIO::read##GE(TYPE* value) {                                                         \
        if (!mFiler)                                                                               \
            return noFiler();                                                                      \
        DBTYPE v{};                                                                                \
        Korv::ErrorStatus es = mFiler->read##DB(&v);                                               \
        if (es == Korv::eOk)                                                                       \
            *value = static_cast<TYPE>(v);                                                         \
        return es;                                                                                 \
    }                                                                                              \
    int KvRfDwgIO::write##GE(TYPE value) {                                                         \
        return mFiler ? mFiler->write##DB(static_cast<DBTYPE>(value)) : noFiler();                 \
    }
KV_RF_FORWARD(Boolean, Boolean, bool, bool)
KV_RF_FORWARD(Char, Int8, char, int8_t)
KV_RF_FORWARD(Short, Int16, short, int16_t)
KV_RF_FORWARD(Long, Int32, int32_t, int32_t)
KV_RF_FORWARD(UChar, UInt8, unsigned char, uint8_t)
KV_RF_FORWARD(UShort, UInt16, unsigned short, uint16_t)
KV_RF_FORWARD(ULong, UInt32, uint32_t, uint32_t)
KV_RF_FORWARD(Double, Double, double, double)
#undef KV_RF_FORWARD

#define KV_RF_FORWARD_REF(GE, TYPE)                                                                \
    int KvRfDwgIO::read##GE(TYPE* value) {                                                         \
        return mFiler ? mFiler->read##GE(value) : noFiler();                                       \
    }                                                                                              \
    int KvRfDwgIO::write##GE(const TYPE& value) {                                                  \
        return mFiler ? mFiler->write##GE(value) : noFiler();                                      \
    }
KV_RF_FORWARD_REF(Point2d, KvGePoint2d)
KV_RF_FORWARD_REF(Point3d, KvGePoint3d)
KV_RF_FORWARD_REF(Vector2d, KvGeVector2d)
KV_RF_FORWARD_REF(Vector3d, KvGeVector3d)
#undef KV_RF_FORWARD_REF
