// Spans of shown texels per sprite row, kept beside the sprite list.
#include "objects/sprite_spans.h"

#include <unordered_map>
#include <vector>

#include "system/system.h"
#include "track/track.h"

namespace {

// Keyed by record address, so an entry left behind after its record is freed could be taken for a
// later sprite's.
std::unordered_map<const SpriteSpec*, std::vector<SpriteRowSpan>>& Spans() {
    static std::unordered_map<const SpriteSpec*, std::vector<SpriteRowSpan>> spans;
    return spans;
}

} // namespace

void MakeSpriteSpans(const SpriteSpec* sprite) {
    // Columns are stored as int16_t; at the limit of 0x7FFF the loop's x still ends without
    // overflowing.
    if (!sprite->File || sprite->Width <= 0 || sprite->Width > 0x7FFF || sprite->Shift < 0 ||
        sprite->Shift > 30)
        return;
    const std::int64_t spacing = std::int64_t(1) << sprite->Shift;
    const std::int64_t pixels = std::int64_t(BlockSize(sprite->File)) - PaletteSize;
    // The division below truncates toward zero, so a file shorter than one row would otherwise
    // count as one.
    if (pixels < sprite->Width) return;
    // The last row needs only Width bytes: Width 48, Shift 6 and 176 pixel bytes give (176 - 48) /
    // 64 + 1 = 3.
    const std::int64_t rows = (pixels - sprite->Width) / spacing + 1; // rows wholly in the file
    std::vector<SpriteRowSpan> spans(std::size_t(rows), SpriteRowSpan{1, 0});
    for (std::int64_t r = 0; r < rows; ++r) {
        const UBYTE* row = sprite->File + PaletteSize + r * spacing;
        std::int16_t first = -1, last = -1;
        for (std::int16_t x = 0; x < sprite->Width; ++x) {
            if (row[x] == 0) continue;
            if (first < 0) first = x;
            last = x;
        }
        if (first >= 0) spans[std::size_t(r)] = {first, last};
    }
    Spans()[sprite] = std::move(spans);
}

void ForgetSpriteSpans(const SpriteSpec* sprite) {
    Spans().erase(sprite);
}

const SpriteRowSpan* FindSpriteSpans(const SpriteSpec* sprite, std::int64_t* rows) {
    auto found = Spans().find(sprite);
    if (found == Spans().end()) return nullptr;
    *rows = std::int64_t(found->second.size());
    // Valid until this sprite's spans are remade or forgotten; adding other sprites does not move
    // them.
    return found->second.data();
}
