// huge_pages — asks the kernel to back a large block with huge pages.
//
// The enhanced mode's frame (pixels and depths, several megabytes) is drawn
// column by column, each column touching one page of pixels and one of
// depths a row: over a thousand rows that is more pages than the processor's
// address cache holds. Backed by 2 MiB pages the same frame needs a handful.
//
// LIMITATIONS: only where transparent huge pages exist (Linux) and are
// allowed ("always" or "madvise"); elsewhere, or when refused, nothing
// changes. Only the whole huge pages inside the block are advised.
// DEPENDENCIES: madvise (POSIX, Linux's MADV_HUGEPAGE).
#pragma once

#include <cstddef>

// Blocks of at least this many bytes are worth aligning to HostHugePageSize.
constexpr std::size_t HostHugeBlockBytes = std::size_t(1) << 20;
constexpr std::size_t HostHugePageSize = std::size_t(2) << 20;

// Advises huge pages for the part of [block, block + bytes) made of whole
// huge pages. The memory stays as it is; the advice only changes its backing.
void HostHugePages_Advise(void* block, std::size_t bytes);
