#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

// The counting operator new pairs malloc with free; once inlined, GCC takes
// the pair for a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

std::atomic<long long> gAllocations{0};

} // namespace

namespace bench {

long long AllocationCount() {
    return gAllocations.load();
}

} // namespace bench

void *operator new(std::size_t size) {
    ++gAllocations;
    if (void *p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
void operator delete(void *p) noexcept {
    std::free(p);
}
void operator delete(void *p, std::size_t) noexcept {
    std::free(p);
}
