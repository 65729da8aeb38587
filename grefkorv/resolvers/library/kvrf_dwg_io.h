// The geometry library's filer over a host DWG filer.
#pragma once

#include "kvdb.h"
#include "kvge.h"

// The geometry library's filer over a host DWG filer: every call forwards to the host filer's
// call of the same data type and gives its status, or Korv::eFilerError (124) without one. Lives
// on its user's stack.
class KvRfDwgIO : public KvGeFiler {
public:
    explicit KvRfDwgIO(KvDbDwgFiler* filer = nullptr) : mFiler(filer) {}

    int readBoolean(bool* value) override;
    int writeBoolean(bool value) override;
    int readChar(char* value) override;
    int writeChar(char value) override;
    int readShort(short* value) override;
    int writeShort(short value) override;
    int readLong(int32_t* value) override;
    int writeLong(int32_t value) override;
    int readUChar(unsigned char* value) override;
    int writeUChar(unsigned char value) override;
    int readUShort(unsigned short* value) override;
    int writeUShort(unsigned short value) override;
    int readULong(uint32_t* value) override;
    int writeULong(uint32_t value) override;
    int readDouble(double* value) override;
    int writeDouble(double value) override;
    int readPoint2d(KvGePoint2d* value) override;
    int writePoint2d(const KvGePoint2d& value) override;
    int readPoint3d(KvGePoint3d* value) override;
    int writePoint3d(const KvGePoint3d& value) override;
    int readVector2d(KvGeVector2d* value) override;
    int writeVector2d(const KvGeVector2d& value) override;
    int readVector3d(KvGeVector3d* value) override;
    int writeVector3d(const KvGeVector3d& value) override;

    KvDbDwgFiler* dwgFiler() const { return mFiler; }

private:
    KvDbDwgFiler* mFiler;
};
