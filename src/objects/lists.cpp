// The sprite and object lists: the built-in car entries, sprite lookup by
// name and the release of both lists.
#include <cstdlib>

#include "objects/hue_shift.h"
#include "objects/objects.h"
#include "objects/sprite_spans.h"
#include "system/system.h"
#include "track/track.h"

List SpriteList = {};
List ObjectList = {};

namespace {

// The built-in car sprite: 19 views of 128 × 64 texels.
constexpr CONST_STRPTR CarSpriteFile = "Cars/Car1.lcc";
constexpr LONG CarSpriteWidth = 128, CarSpriteHeight = 64, CarSpriteShift = 7, CarFrames = 19;
// The built-in car object, in world units (16384 a cell): 50, 0, 200 cells
// placed; 60 wide, 28 high, 65 long.
constexpr LONG CarX = 819200, CarY = 0, CarZ = 3276800;
constexpr LONG CarWidth = 983040, CarHeight = 458752, CarLength = 1064960;
constexpr BYTE BuiltInPriority = -128;

void PutName(UBYTE* name, ULONG first, ULONG second) {
    for (int i = 0; i < 4; ++i) {
        name[i] = UBYTE(first >> (24 - 8 * i));
        name[4 + i] = UBYTE(second >> (24 - 8 * i));
    }
}

} // namespace

LONG Objects_Setup() {
    // 1-2. The lists.
    NewList(&ObjectList);
    if (!Sprites_Setup()) return 0;
    // 3. The car object, the list's only node.
    auto* car = static_cast<ObjectSpec*>(std::calloc(1, sizeof(ObjectSpec)));
    if (!car) return 0;
    car->Node.ln_Pri = BuiltInPriority;
    Enqueue(&ObjectList, &car->Node);
    // 4-6. Its sprite and both palette halves through the colour conversion.
    SpriteSpec* sprite = FindSprite(CarSpriteName0, CarSpriteName1);
    if (!sprite) return 0;
    car->Sprite = sprite;
    car->Palette = static_cast<UBYTE*>(Alloc(2 * PaletteSize, 0));
    if (!car->Palette) return 0;
    ShiftHue(sprite->File, car->Palette, 0, 256);
    ShiftHue(sprite->File, car->Palette + PaletteSize, 0, 256);
    // 7-8. Picture and placement.
    car->Pixels = sprite->File + PaletteSize;
    car->SpriteWidth = sprite->Width;
    car->SpriteHeight = sprite->Height;
    car->SpriteShift = sprite->Shift;
    car->X = CarX;
    car->Y = CarY;
    car->Z = CarZ;
    car->Width = CarWidth;
    car->Height = CarHeight;
    car->Length = CarLength;
    car->Frame = 0;
    // 9. The cars take the last object, this one (Cars_Setup, by the caller).
    return 1;
}

LONG Sprites_Setup() {
    NewList(&SpriteList);
    auto* sprite = static_cast<SpriteSpec*>(std::calloc(1, sizeof(SpriteSpec)));
    if (!sprite) return 0;
    sprite->Node.ln_Pri = BuiltInPriority;
    Enqueue(&SpriteList, &sprite->Node);
    // The 19 frames must all be there: the car picks any of them.
    sprite->File =
        KeepIfWhole(LoadFile(CarSpriteFile, 0), CarSpriteFile,
                    PaletteSize + ULONG(CarFrames * (CarSpriteHeight << CarSpriteShift)));
    if (!sprite->File) return 0;
    PutName(sprite->Name, CarSpriteName0, CarSpriteName1);
    sprite->Width = CarSpriteWidth;
    sprite->Height = CarSpriteHeight;
    sprite->Shift = CarSpriteShift;
    sprite->Frames = CarFrames;
    sprite->FrameSize = sprite->Height << sprite->Shift;
    MakeSpriteSpans(sprite);
    return 1;
}

SpriteSpec* FindSprite(ULONG first, ULONG second) {
    for (Node* n = SpriteList.lh_Head; n && n->ln_Succ; n = n->ln_Succ) {
        auto* sprite = reinterpret_cast<SpriteSpec*>(n);
        if (ReadBE32(sprite->Name) == first && ReadBE32(sprite->Name + 4) == second) return sprite;
    }
    return nullptr;
}

void Objects_Cleanup() {
    // 1. Never made: nothing to release, not even sprites or cars.
    if (!ObjectList.lh_Head) return;
    // 2. The objects and their palettes.
    while (Node* n = RemHead(&ObjectList)) {
        auto* object = reinterpret_cast<ObjectSpec*>(n);
        if (object->Palette) Free(object->Palette);
        std::free(object);
    }
    // 3-4. Sprites, then cars (Cars_Cleanup, by the caller).
    Sprites_Cleanup();
}

void Sprites_Cleanup() {
    if (!SpriteList.lh_Head) return;
    while (Node* n = RemHead(&SpriteList)) {
        auto* sprite = reinterpret_cast<SpriteSpec*>(n);
        ForgetSpriteSpans(sprite);
        if (sprite->File) Free(sprite->File);
        std::free(sprite);
    }
}
