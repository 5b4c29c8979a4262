// powerup — our stand-in for the PowerPC kernel's PPCAllocVec/PPCFreeVec.
//
// LIMITATIONS: every memory kind comes from the C++ heap; display (chip)
// memory is ordinary memory. Each block carries a 16-byte header in front of
// it with its size and a mark, so PPCVecSize can tell its length and
// PPCFreeVec can refuse what never came from here.
// Blocks of a megabyte or more (the terrain map, the depth buffer, the
// enhanced mode's frame) start on a huge page and are advised to be backed
// by huge pages, which the column-by-column drawing reads and writes faster.
// DEPENDENCIES: test_hooks.h (failing allocations), fault.h (out of memory),
// platform/huge_pages.h, the C++ standard library.
#include "amiga/powerup.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "amiga/fault.h"
#include "amiga/test_hooks.h"
#include "platform/huge_pages.h"

namespace {

constexpr std::size_t Alignment = 16;
constexpr ULONG Mark = 0x50504356;      // "PPCV"
constexpr ULONG FreedMark = 0x44454144; // "DEAD"

struct alignas(Alignment) VecHeader {
    ULONG Size;
    ULONG Mark;
    ULONG Large; // allocated on a huge page's boundary
};
static_assert(sizeof(VecHeader) == Alignment);

long liveAllocations = 0;

VecHeader* HeaderOf(const void* block) {
    return reinterpret_cast<VecHeader*>(const_cast<char*>(static_cast<const char*>(block)) -
                                        sizeof(VecHeader));
}

VecHeader* CheckedHeader(const void* block, const char* caller) {
    VecHeader* header = HeaderOf(block);
    if (header->Mark != Mark) {
        std::fprintf(stderr, "%s: %p is not a live block of PPCAllocVec\n", caller, block);
        std::abort();
    }
    return header;
}

std::align_val_t AlignmentOf(bool large) {
    return std::align_val_t(large ? HostHugePageSize : Alignment);
}

} // namespace

APTR PPCAllocVec(ULONG size, ULONG attributes) {
    if (size == 0) return nullptr;
    const bool large = size >= HostHugeBlockBytes;
    const std::size_t bytes = sizeof(VecHeader) + std::size_t(size);
    void* memory = HostHook_AllocationFails()
                       ? nullptr
                       : ::operator new(bytes, AlignmentOf(large), std::nothrow);
    if (!memory) {
        HostFault_Set("out of memory (a block of %lu bytes)", static_cast<unsigned long>(size));
        return nullptr;
    }
    if (large) HostHugePages_Advise(memory, bytes);
    auto* header = new (memory) VecHeader{size, Mark, large};
    void* block = header + 1;
    if (attributes & MEMF_CLEAR) std::memset(block, 0, size);
    liveAllocations++;
    return block;
}

void PPCFreeVec(APTR block) {
    if (!block) return;
    VecHeader* header = CheckedHeader(block, "PPCFreeVec");
    header->Mark = FreedMark;
    ::operator delete(header, AlignmentOf(header->Large != 0));
    liveAllocations--;
}

ULONG PPCVecSize(const void* block) {
    return block ? CheckedHeader(block, "PPCVecSize")->Size : 0;
}

long HostHook_LiveAllocations() {
    return liveAllocations;
}
