/*
 * Rounds a block's start up and its end down to whole huge pages and advises what lies between.
 */
#include "platform/huge_pages.h"

#include <cstdint>

#include <sys/mman.h>

void HostHugePages_Advise(void* block, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(block);
    // A block from 3 to 9 MiB gives 4 to 8.
    const std::uintptr_t first = (start + HostHugePageSize - 1) & ~(HostHugePageSize - 1);
    const std::uintptr_t end = (start + bytes) & ~(HostHugePageSize - 1);
    if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
#else
    (void)block;
    (void)bytes;
#endif
}
