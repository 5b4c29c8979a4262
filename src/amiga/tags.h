// tags — the tag lists of the AmigaOS calls (utility.library's TagItem):
// pairs of tag and data ended by TAG_DONE, and the varargs forms that build
// one from an inline argument list.
//
// LIMITATIONS: no TAG_IGNORE, TAG_MORE or TAG_SKIP; the lists are read
// straight through to TAG_DONE.
// DEPENDENCIES: exec.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "amiga/exec.h"

using Tag = ULONG;
using IPTR = std::uintptr_t; // data: a number or a pointer
struct TagItem {
    Tag ti_Tag;
    IPTR ti_Data;
};

constexpr Tag TAG_DONE = 0;
constexpr Tag TAG_USER = 0x80000000u;

namespace tags_detail {
template <typename T> IPTR TagData(T value) {
    if constexpr (std::is_pointer_v<T>)
        return reinterpret_cast<IPTR>(value);
    else
        return static_cast<IPTR>(value);
}
} // namespace tags_detail

// A tag list built from a flat argument list: tag, data, tag, data, ...,
// TAG_DONE (the closing TAG_DONE may be left out). Used by the varargs forms
// of the calls, e.g. OpenScreenTags and AllocAslRequestTags.
template <typename... Args> struct TagList {
    static constexpr std::size_t Count = sizeof...(Args) / 2 + 1;
    TagItem Items[Count];
    explicit TagList(Args... args) {
        const IPTR words[] = {tags_detail::TagData(args)..., 0, 0};
        for (std::size_t i = 0; i < Count; i++)
            Items[i] = {static_cast<Tag>(words[2 * i]), words[2 * i + 1]};
    }
};
