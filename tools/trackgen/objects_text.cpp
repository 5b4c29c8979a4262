// Object text writing.
#include "objects_text.h"

#include <cmath>
#include <cstring>
#include <optional>

namespace trackgen {

// Turns sprite and object definitions into one text of keyword and value lines, sprites first
// because objects refer to them by name. Each block closes with its own End and one more End
// closes the whole text, so empty input still gives a single End line.
std::string WriteObjectText(std::span<const SpriteDef> sprites,
                            std::span<const ObjectDef> objects) {
    std::string text;
    auto line = [&text](const std::string& keyword, const std::string& value) {
        text += keyword;
        text += ' ';
        text += value;
        text += '\n';
    };
    for (const SpriteDef& s : sprites) {
        line("DefSprite", s.name);
        line("FileName", s.fileName);
        line("Width", std::to_string(s.width));
        line("Height", std::to_string(s.height));
        line("Frames", std::to_string(s.frames));
        text += "End\n";
    }
    for (const ObjectDef& o : objects) {
        line("DefObject", o.name);
        if (o.priority != 0) line("Priority", std::to_string(o.priority));
        // Hue and saturation go out as a pair: hue 0 with saturation 128 writes both lines, the
        // defaults 0 and 256 write neither.
        if (o.hue != 0 || o.saturation != 256) {
            line("Hue", std::to_string(o.hue));
            line("Saturation", std::to_string(o.saturation));
        }
        line("Sprite", o.sprite);
        line("Width", std::to_string(o.width));
        line("Height", std::to_string(o.height));
        line("Length", std::to_string(o.length));
        line("XPos", std::to_string(o.x));
        line("YPos", std::to_string(o.y));
        text += "End\n";
    }
    text += "End\n";
    return text;
}

} // namespace trackgen
