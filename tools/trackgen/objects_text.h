// The object text (B.obs): writing it, and reading it the way the engine
// does, so that the checker can tell which sprites and objects the engine
// will make of it.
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

// What the engine's parse of an object text yields.
struct ParsedSprite {
    std::uint8_t key[8];
    std::string fileName; // empty when the block names none
    int width = 0, height = 0, shift = 0,
        frames = 1; // frames: the value written (the engine drops it)
    bool hasFile = false;
};
struct ParsedObject {
    std::uint8_t key[8];
    int spriteIndex = -1; // into sprites; -1 none; -2 the built-in car sprite
    bool namedSprite = false;
    std::string spriteWord;
    int priority = 0;
    std::int64_t width = 0, height = 0, length = 0, x = 0, y = 0, z = 0; // world units
};
struct ParsedText {
    std::vector<ParsedSprite> sprites;
    std::vector<ParsedObject> objects;
    std::vector<std::string> faults;   // what the engine reports or silently drops
    std::vector<std::string> warnings; // legal but probably not meant
};

// Parses like the engine: separators space, line feed, tab and "=";
// keywords by prefix without regard to case; names as 8-byte keys.
// fileLoads answers whether a sprite file can be loaded, since the engine's
// parse ends where one cannot.
ParsedText ParseObjectText(std::span<const std::uint8_t> text,
                           bool (*fileLoads)(const std::string& name, void* context),
                           void* context);

} // namespace trackgen
