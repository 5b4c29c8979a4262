// The background picture: loads the 320 × 256 picture shown around the view
// (palette, then one colour index a pixel) and paints it, scaled, over the
// whole chunky buffer. Created by the main set-up (engine/main.cpp); drawn
// through its Draw slot when the display starts and whenever the view
// shrinks (engine/keys.cpp).
#include "render/background.h"

#include <cstdlib>

#include "amiga/fault.h"
#include "render/zbuffer.h"
#include "system/system.h"
#include "track/track.h"

BackgroundPicture* mybg;

namespace {

// The picture layout: a palette of 256 entries of 4 bytes (byte 0 unused,
// then red, green, blue), then one colour index a pixel, row after row.

// Whether an image of length bytes holds the palette and width × height
// pixels, so that drawing never reads past its end.
bool HoldsPicture(const UBYTE* image, LONG width, LONG height) {
    if (width <= 0 || height <= 0) return false;
    unsigned long long needed =
        PaletteSize + (unsigned long long)width * (unsigned long long)height;
    return BlockSize(image) >= needed;
}

} // namespace

BackgroundPicture* Background_Create(CONST_STRPTR name, LONG width, LONG height) {
    auto* object = static_cast<BackgroundPicture*>(std::calloc(1, sizeof(BackgroundPicture)));
    if (!object) return nullptr;
    object->Dispose = Background_Dispose;
    object->Draw = Background_Draw;

    object->FileImage = LoadFile(name, 0);
    // A file shorter than its palette and pixels is refused rather than
    // read past its end.
    if (!object->FileImage || !HoldsPicture(object->FileImage, width, height)) {
        if (object->FileImage)
            HostFault_Set("%s is %lu bytes, at least %llu needed", name,
                          static_cast<unsigned long>(BlockSize(object->FileImage)),
                          PaletteSize + static_cast<unsigned long long>(width) *
                                            static_cast<unsigned long long>(height));
        object->Dispose(object);
        return nullptr;
    }
    object->Palette = object->FileImage;
    object->Pixels = object->FileImage + PaletteSize;
    object->Width = width;
    object->Height = height;
    return object;
}

// Nearest-neighbour scaling of the picture over the designed screen's area
// of the display (its whole chunky buffer but in the enhanced mode),
// viewport included. Across, a position with 8 fraction bits steps by the
// picture width over the area's width.
void Background_Draw(BackgroundPicture* object, ChunkyDisplay* display) {
    const ScreenArea area = DesignedScreenArea(display);
    LONG step = (object->Width << 8) / area.Width;
    for (LONG y = 0; y < area.Height; ++y) {
        const UBYTE* source = object->Pixels + (object->Height * y) / area.Height * object->Width;
        UBYTE* destination = display->Pixels + (area.Top + y) * display->BytesPerRow +
                             area.Left * display->BytesPerPixel;
        LONG x8 = 0;
        for (LONG x = 0; x < area.Width; ++x) {
            const UBYTE* entry = PaletteEntry(object->Palette, source[x8 >> 8]);
            destination[0] = entry[PaletteRed];
            destination[1] = entry[PaletteGreen];
            destination[2] = entry[PaletteBlue];
            destination += 3;
            x8 += step;
        }
    }
}

void Background_Dispose(BackgroundPicture* object) {
    if (!object) return;
    if (object->FileImage) Free(object->FileImage);
    std::free(object);
}
