#include "tests/support/allocation_count.h"

#include <cstdlib>
#include <new>

namespace {

// One count a thread, so that the audio threads' work stays out of a count taken on the frame loop's thread.
thread_local std::uint64_t allocations = 0;

}  // namespace

std::uint64_t eh::allocationsOnThisThread() { return allocations; }

// The array and no-throw forms of the standard library call this one.
void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
