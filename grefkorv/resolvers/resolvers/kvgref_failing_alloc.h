// Tests of the reference server: the next allocation of that many bytes without exceptions
// (new (std::nothrow)) fails, once; 0 disarms it.
#pragma once

#include <cstddef>

namespace kvgref_test {
void failNextAllocation(std::size_t size);
} // namespace kvgref_test
