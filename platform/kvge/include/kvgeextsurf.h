// Bounded surfaces kept in the own form of the library that made them.
#pragma once

#include "kvgeentity.h"

#include <string>

// A bounded surface (a face of a solid, with its boundary) in the own form of the library that
// made it, which alone reads that form: the geometry library only holds, compares and files its
// bytes. Of the kinds it is a surface of no particular kind. A default one holds nothing.
class KvGeExternalBoundedSurface : public KvGeSurface {
public:
    KvGe::EntityId type() const override { return KvGe::kSurface; }
    KvGeEntity3d* copy() const override { return new KvGeExternalBoundedSurface(*this); }
    // Another external bounded surface holding the same bytes.
    bool isEqualTo(const KvGeEntity3d& other,
                   const KvGeTol& tol = KvGeContext::gTol) const override;

    KvGeExternalBoundedSurface() = default;
    explicit KvGeExternalBoundedSurface(std::string data) : mData(std::move(data)) {}
    KvGeExternalBoundedSurface(const KvGeExternalBoundedSurface&) = default;
    KvGeExternalBoundedSurface& operator=(const KvGeExternalBoundedSurface&) = default;

    // The bytes in the making library's form; empty when it holds nothing.
    const std::string& externalData() const { return mData; }
    void setExternalData(std::string data) { mData = std::move(data); }
    bool isDefined() const { return !mData.empty(); }

private:
    std::string mData;
};
