// Counts the heap allocations of the main thread, so a benchmark can tell whether a frame
// allocates. malloc, calloc and realloc defined in the executable take the place of glibc's for
// every library of the process; they count and hand over to glibc's own allocator, so memory still
// comes from and goes back to one heap.

#include "probe.h"

#include <pthread.h>

#include <cstddef>

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)

extern "C" {
void *__libc_malloc(std::size_t size);
void *__libc_calloc(std::size_t count, std::size_t size);
void *__libc_realloc(void *pointer, std::size_t size);
}

namespace {

// Set before main: only the thread that runs main is counted.
const pthread_t mainThread = pthread_self();
long allocations = 0;
long largeAllocations = 0;

inline void count(std::size_t size) {
    if (pthread_equal(pthread_self(), mainThread)) {
        ++allocations;
        if (size >= bench::largeAllocationBytes)
            ++largeAllocations;
    }
}

} // namespace

extern "C" {
void *malloc(std::size_t size) {
    count(size);
    return __libc_malloc(size);
}

void *calloc(std::size_t count_, std::size_t size) {
    count(count_ * size);
    return __libc_calloc(count_, size);
}

void *realloc(void *pointer, std::size_t size) {
    count(size);
    return __libc_realloc(pointer, size);
}
}

namespace bench {
long mainThreadAllocations() { return allocations; }
long mainThreadLargeAllocations() { return largeAllocations; }
bool allocationsCounted() { return true; }
} // namespace bench

#else

namespace bench {
long mainThreadAllocations() { return 0; }
long mainThreadLargeAllocations() { return 0; }
bool allocationsCounted() { return false; }
} // namespace bench

#endif
