// The object text (B.obs): writing it. It is read back only by the engine's
// own parser (ParseObjectSpecs), which --check runs too.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace trackgen {

struct SpriteDef {
    std::string name;     // exactly 8 characters
    std::string fileName; // relative to the track folder
    int width = 0, height = 0, frames = 1;
};

struct ObjectDef {
    std::string name;   // exactly 8 characters
    std::string sprite; // a sprite name defined earlier
    int hue = 0, saturation = 256, priority = 0;
    int width = 0, height = 0, length = 0, x = 0, y = 0; // map cells
};

// Writes DefSprite blocks, then DefObject blocks, then a closing "End".
// Words are separated by spaces and line feeds; the text begins with its
// first word, as the engine needs.
std::string WriteObjectText(std::span<const SpriteDef> sprites, std::span<const ObjectDef> objects);

} // namespace trackgen
