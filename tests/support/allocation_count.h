// Counts the heap allocations made on the calling thread. A binary that links eh_allocation_count gets a
// global operator new that keeps the count.
#pragma once

#include <cstdint>

namespace eh {

std::uint64_t allocationsOnThisThread();

}  // namespace eh
