// Where each sprite row shows anything: for every row of a sprite file, the
// first and last texel column that is not transparent (index 0). Made when a
// sprite is listed, dropped when it is released; the object renderer uses it
// to pass over the transparent ends of rows.
#pragma once

#include <cstdint>

#include "objects/objects.h"

struct SpriteRowSpan {
    std::int16_t First, Last; // texel columns; First > Last when the row is all transparent
};

// Records the spans of every whole row of a usable sprite's file (rows of
// all frames, one after the other). Called when a sprite is listed.
void MakeSpriteSpans(const SpriteSpec* sprite);
// Forgets a sprite's spans. Called before the sprite is freed.
void ForgetSpriteSpans(const SpriteSpec* sprite);
// The spans of a sprite and how many rows they cover, or null.
const SpriteRowSpan* FindSpriteSpans(const SpriteSpec* sprite, std::int64_t* rows);
