// The object text: sprite and object blocks read word by word, in place.
#include "objects/object_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "amiga/fault.h"
#include "objects/hue_shift.h"
#include "objects/objects.h"
#include "objects/sprite_spans.h"
#include "render/maths.h"
#include "system/system.h"
#include "track/terrain_map.h"
#include "track/track.h"

namespace {

constexpr int NameSize = 8;         // a name key: two 32-bit halves
constexpr int FileNameSize = 108;   // buffer for a file name and its zero
constexpr int CellShift = 14;       // sizes and positions are given in map cells
constexpr int HeightStepShift = 13; // one terrain height step

constexpr CONST_STRPTR OutOfMemory = "DefObject: Out of memory!";
constexpr CONST_STRPTR CantFindSprite = "DefObject: Can't find sprite!";
constexpr CONST_STRPTR CantLoadSprite = "Can't Load Sprite";

bool IsSeparator(UBYTE c) {
    return c == ' ' || c == '\n' || c == '=' || c == '\t';
}
// White space ends a file name and is skipped before a number.
bool IsWhiteSpace(UBYTE c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

ObjectTextReport Report = {};

// One report line on standard output (or to the tool's report). Words
// from the text are echoed in it: control bytes show escaped.
void PrintLine(const char* text) {
    const std::string line = Printable(text);
    if (Report.Line) {
        Report.Line(Report.Context, line.c_str(), false);
        return;
    }
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// A failure the engine shows in a requester (echoed on standard output).
void Request(CONST_STRPTR text) {
    if (Report.Line)
        Report.Line(Report.Context, text, true);
    else
        ErrorRequest(text);
}

// Prints prefix and the word at position (up to a separator or the end).
void PrintWord(const char* prefix, const ObjectText& text, const UBYTE* position) {
    const UBYTE* end = position;
    while (end < text.End && !IsSeparator(*end))
        ++end;
    std::string line = prefix;
    line.append(reinterpret_cast<const char*>(position), std::size_t(end - position));
    PrintLine(line.c_str());
}

// An optionally signed decimal after leading white space; anything else
// reads as 0. The digits wrap as 32-bit integers.
LONG ReadNumber(const ObjectText& text, const UBYTE* p) {
    while (p < text.End && IsWhiteSpace(*p))
        ++p;
    bool negative = false;
    if (p < text.End && (*p == '+' || *p == '-')) negative = *p++ == '-';
    ULONG value = 0;
    while (p < text.End && *p >= '0' && *p <= '9')
        value = value * 10 + ULONG(*p++ - '0');
    return static_cast<LONG>(negative ? 0u - value : value);
}

// The bytes of the value word up to white space, at most 107 of them.
void ReadFileName(const ObjectText& text, const UBYTE* p, char* name) {
    int n = 0;
    while (n < FileNameSize - 1 && p + n < text.End && !IsWhiteSpace(p[n])) {
        name[n] = char(p[n]);
        ++n;
    }
    name[n] = 0;
}

// The 8 bytes at position; bytes past the end of the text are 0.
void ReadKey(const ObjectText& text, const UBYTE* position, UBYTE* key) {
    for (int i = 0; i < NameSize; ++i)
        key[i] = position + i < text.End ? position[i] : 0;
}

// Whether objects can draw from a sprite: the file must hold the palette
// and every texel of the frame. When not, why goes into reason.
bool Usable(const SpriteSpec* sprite, char* reason, std::size_t size) {
    if (!sprite->File) {
        std::snprintf(reason, size, "it has no FileName");
        return false;
    }
    if (sprite->Width <= 0 || sprite->Height <= 0) {
        std::snprintf(reason, size, "its Width (%ld) or Height (%ld) is 0 or less",
                      long(sprite->Width), long(sprite->Height));
        return false;
    }
    const std::int64_t needed = std::int64_t(PaletteSize) +
                                (std::int64_t(sprite->Height - 1) << sprite->Shift) + sprite->Width;
    const std::int64_t held = BlockSize(sprite->File);
    if (held < needed) {
        std::snprintf(reason, size, "its file holds %lld bytes, Width %ld and Height %ld need %lld",
                      (long long)held, long(sprite->Width), long(sprite->Height),
                      (long long)needed);
        return false;
    }
    return true;
}

// Reports a sprite that objects cannot draw from, once, at its "End".
void ReportUnusable(const SpriteSpec* sprite) {
    char reason[128];
    if (Usable(sprite, reason, sizeof reason)) return;
    char line[160];
    std::snprintf(line, sizeof line, "Sprite %.8s cannot be used: %s",
                  reinterpret_cast<const char*>(sprite->Name), reason);
    PrintLine(line);
}

// "Defined " and the name, each 4-byte half up to a zero byte inside it.
void PrintDefined(const UBYTE* key) {
    char line[24];
    std::snprintf(line, sizeof line, "Defined %.4s%.4s", reinterpret_cast<const char*>(key),
                  reinterpret_cast<const char*>(key + 4));
    PrintLine(line);
}

// The settings of a block, tested in table order (prefix matching makes the
// order matter). Each table ends with "End".
enum class SpriteSetting { FileName, Width, Height, Frames, End };
constexpr const char* SpriteKeywords[] = {"FileName", "Width", "Height", "Frames", "End"};

enum class ObjectSetting {
    Priority,
    Saturation,
    Hue,
    Width,
    Height,
    Length,
    XPos,
    YPos,
    ZPos,
    Sprite,
    End
};
constexpr const char* ObjectKeywords[] = {"Priority", "Saturation", "Hue",  "Width",
                                          "Height",   "Length",     "XPos", "YPos",
                                          "ZPos",     "Sprite",     "End"};

// Index of the first keyword of the table the word matches, or -1.
template <std::size_t N>
int MatchIndex(const char* const (&keywords)[N], const ObjectText& text, const UBYTE* word) {
    for (std::size_t i = 0; i < N; ++i)
        if (CmpNoCase(keywords[i], text, word)) return int(i);
    return -1;
}
template <typename Setting, std::size_t N>
Setting Match(const char* const (&keywords)[N], const ObjectText& text, const UBYTE* word) {
    return static_cast<Setting>(MatchIndex(keywords, text, word));
}
constexpr SpriteSetting NoSpriteSetting = static_cast<SpriteSetting>(-1);

// Shift = log2(width) rounded to the nearest integer.
LONG ShiftOfWidth(LONG width) {
    return TruncToLong(LogN(2.0, double(width)) + 0.5);
}

// Height << Shift, for a shift the record can hold (FrameSize is never read).
LONG FrameSizeOf(const SpriteSpec* sprite) {
    return sprite->Shift >= 0 && sprite->Shift < 32 ? ShlWrap(sprite->Height, int(sprite->Shift))
                                                    : 0;
}

void FreeSprite(SpriteSpec* sprite) {
    if (sprite->File) Free(sprite->File);
    std::free(sprite);
}

void FreeObject(ObjectSpec* object) {
    if (object->Palette) Free(object->Palette);
    std::free(object);
}

// Applies a sprite setting other than "End". False when the parse must stop
// (the file could not be loaded).
bool ApplySpriteSetting(SpriteSpec* sprite, SpriteSetting setting, const ObjectText& text,
                        const UBYTE* value) {
    switch (setting) {
    case SpriteSetting::FileName: {
        char name[FileNameSize];
        ReadFileName(text, value, name);
        if (sprite->File) Free(sprite->File); // a second FileName replaces the first
        sprite->File = LoadFile(name, 0);
        if (!sprite->File) {
            Request(CantLoadSprite);
            return false;
        }
        break;
    }
    case SpriteSetting::Width:
        sprite->Width = ReadNumber(text, value);
        sprite->Shift = ShiftOfWidth(sprite->Width);
        break;
    case SpriteSetting::Height:
        sprite->Height = ReadNumber(text, value);
        break;
    case SpriteSetting::Frames:
        sprite->Frames = 1;
        break;
    default:
        break;
    }
    return true;
}

// The object's picture and palette from the sprite the value names. False
// when the parse must stop (no memory for the palette; the object is freed).
bool UseSprite(ObjectSpec* object, const ObjectText& text, const UBYTE* value, LONG hue,
               LONG saturation) {
    UBYTE key[NameSize];
    ReadKey(text, value, key);
    SpriteSpec* sprite = FindSprite(ReadBE32(key), ReadBE32(key + 4));
    if (!sprite) {
        Request(CantFindSprite);
        return true;
    }
    // Reported where the sprite was defined; the object stays without picture.
    char reason[128];
    if (!Usable(sprite, reason, sizeof reason)) return true;
    object->Sprite = sprite;
    object->SpriteWidth = sprite->Width;
    object->SpriteShift = sprite->Shift;
    object->SpriteHeight = sprite->Height;
    object->Pixels = sprite->File + PaletteSize;
    if (object->Palette) Free(object->Palette); // a second Sprite replaces the first
    object->Palette = static_cast<UBYTE*>(Alloc(2 * PaletteSize, 0));
    if (!object->Palette) {
        std::free(object);
        Request(OutOfMemory);
        return false;
    }
    if (hue == 0 && saturation > 254)
        CopyMemQuick(sprite->File, object->Palette, PaletteSize);
    else
        ShiftHue(sprite->File, object->Palette, hue, saturation);
    CopyMemQuick(object->Palette, object->Palette + PaletteSize, PaletteSize);
    object->Frame = 0;
    return true;
}

} // namespace

void SetObjectTextReport(const ObjectTextReport* report) {
    Report = report ? *report : ObjectTextReport{};
}

ObjectText ObjectTextOf(UBYTE* block) {
    if (!block) return {nullptr, nullptr}; // memchr must not see a null pointer
    const ULONG size = BlockSize(block);
    auto* zero = static_cast<UBYTE*>(std::memchr(block, 0, size));
    return {block, zero ? zero : block + size};
}

UBYTE* NextWord(const ObjectText& text, UBYTE* position) {
    UBYTE* p = position;
    while (p < text.End && !IsSeparator(*p))
        ++p;
    if (p >= text.End) return nullptr;
    while (p < text.End && IsSeparator(*p))
        ++p;
    return p < text.End ? p : nullptr;
}

WORD CmpNoCase(const char* keyword, const ObjectText& text, const UBYTE* position) {
    for (int i = 0;; ++i) {
        const UBYTE k = UBYTE(keyword[i]) & ~0x20;
        const UBYTE t = (position + i < text.End ? position[i] : 0) & ~0x20;
        if (k != t) return k == 0 || t == 0 ? 1 : 0;
        if (k == 0) return 1;
    }
}

double LogN(double base, double x) {
    return std::log(x) / std::log(base);
}

UBYTE* DefSprite(const ObjectText& text, UBYTE* position) {
    // 1-2. A cleared record named by the 8 bytes at the name.
    auto* sprite = static_cast<SpriteSpec*>(std::calloc(1, sizeof(SpriteSpec)));
    if (!sprite) {
        Request(OutOfMemory);
        return nullptr;
    }
    ReadKey(text, position, sprite->Name);
    // 3. Keyword and value, word after word.
    UBYTE* keyword = NextWord(text, position);
    while (keyword) {
        UBYTE* value = NextWord(text, keyword);
        const SpriteSetting setting = Match<SpriteSetting>(SpriteKeywords, text, keyword);
        if (setting == SpriteSetting::End) {
            sprite->FrameSize = FrameSizeOf(sprite);
            AddTail(&SpriteList, &sprite->Node);
            ReportUnusable(sprite);
            MakeSpriteSpans(sprite);
            return value;
        }
        if (!value) break; // cut off before the value
        if (setting == NoSpriteSetting) {
            PrintWord("Unknown token: ", text, keyword);
        } else if (!ApplySpriteSetting(sprite, setting, text, value)) {
            FreeSprite(sprite);
            return nullptr;
        }
        UBYTE* next = NextWord(text, value);
        if (!next) break;
        keyword = next;
    }
    // 5. The text ended inside the block: the sprite is not listed, and the
    // top level goes on from the last keyword.
    FreeSprite(sprite);
    return keyword;
}

UBYTE* DefObject(const ObjectText& text, UBYTE* position) {
    // 1-3. A cleared record, the name for the confirmation line, the colour
    // settings' defaults.
    auto* object = static_cast<ObjectSpec*>(std::calloc(1, sizeof(ObjectSpec)));
    if (!object) {
        Request(OutOfMemory);
        return nullptr;
    }
    UBYTE name[NameSize];
    ReadKey(text, position, name);
    LONG hue = 0;
    LONG saturation = 256;
    // 4. Keyword and value, word after word.
    UBYTE* keyword = NextWord(text, position);
    while (keyword) {
        UBYTE* value = NextWord(text, keyword);
        const ObjectSetting setting = Match<ObjectSetting>(ObjectKeywords, text, keyword);
        if (setting == ObjectSetting::End) {
            // Stood on the ground, half its height above the cell under it.
            if (object->Z == 0)
                object->Z = AddWrap(object->Height >> 1,
                                    ShlWrap(LONG(GetAlt(object->X, object->Y)), HeightStepShift));
            Enqueue(&ObjectList, &object->Node);
            PrintDefined(name);
            return value;
        }
        if (!value) break; // cut off before the value
        const LONG number = ReadNumber(text, value);
        switch (setting) {
        case ObjectSetting::Priority:
            object->Node.ln_Pri = static_cast<BYTE>(number & 0xFF);
            break;
        case ObjectSetting::Saturation:
            saturation = number;
            break;
        case ObjectSetting::Hue:
            hue = number;
            break;
        case ObjectSetting::Width:
            object->Width = ShlWrap(number, CellShift);
            break;
        case ObjectSetting::Height:
            object->Height = ShlWrap(number, CellShift);
            break;
        case ObjectSetting::Length:
            object->Length = ShlWrap(number, CellShift);
            break;
        case ObjectSetting::XPos:
            object->X = ShlWrap(number, CellShift);
            break;
        case ObjectSetting::YPos:
            object->Y = ShlWrap(number, CellShift);
            break;
        case ObjectSetting::ZPos:
            object->Z = ShlWrap(number, CellShift);
            break;
        case ObjectSetting::Sprite:
            if (!UseSprite(object, text, value, hue, saturation)) return nullptr;
            break;
        default:
            PrintWord("Unknown token: ", text, keyword);
            break;
        }
        UBYTE* next = NextWord(text, value);
        if (!next) break;
        keyword = next;
    }
    // The text ended inside the block: the object is not listed.
    FreeObject(object);
    return keyword;
}

void ParseObjectSpecs(UBYTE* block) {
    const ObjectText text = ObjectTextOf(block);
    UBYTE* current = text.Begin < text.End ? text.Begin : nullptr;
    while (current) {
        UBYTE* next = NextWord(text, current);
        if (CmpNoCase("DefSprite", text, current)) {
            current = next ? DefSprite(text, next) : nullptr;
        } else if (CmpNoCase("DefObject", text, current)) {
            current = next ? DefObject(text, next) : nullptr;
        } else if (CmpNoCase("End", text, current)) {
            break;
        } else {
            // The unknown word and the word after it are skipped.
            PrintWord("Unknown DefType: ", text, current);
            current = next ? NextWord(text, next) : nullptr;
        }
    }
}
