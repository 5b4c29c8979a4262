// A scene for the renderer tests: an in-memory chunky display of the engine's
// 320 × 256 screen, or a true-colour one of any size (C2PH_NewMemory, on the
// Pixels vector), its depth buffer, a terrain map,
// a texture palette and a sky picture, all installed in the engine's globals
// for the lifetime of the scene; and the object list holding only a test's
// objects.
#pragma once

#include <cstring>
#include <vector>

#include "display/display.h"
#include "objects/objects.h"
#include "render/view.h"
#include "render/zbuffer.h"
#include "system/system.h"
#include "track/track.h"

namespace render_test {

constexpr LONG DisplayWidth = 106;
constexpr LONG DisplayHeight = 256;
constexpr LONG DisplayBytesPerRow = 320;
using ::SkyDepth; // the depth buffer's, render/zbuffer.h
constexpr LONG UntouchedDepth = 0x13579BDF;
constexpr UBYTE UntouchedByte = 0xA5;

struct Rgb {
    UBYTE R, G, B;
    bool operator==(const Rgb&) const = default;
};

class Scene {
  public:
    Scene() : Scene(DisplayBytesPerRow, DisplayHeight, true) {}
    // A true-colour display of width × height pixels, no gap between rows.
    Scene(LONG width, LONG height) : Scene(3 * width, height, true) {}
    ~Scene() {
        Free(ZBuffer);
        ZBuffer = savedZBuffer;
        ViewSpec = savedView;
        TrackSpec = savedTrack;
        mycb = savedDisplay;
        Display.Dispose(&Display);
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Rgb Pixel(LONG column, LONG row) const {
        const UBYTE* p = Pixels.data() + row * Display.BytesPerRow + column * 3;
        return {p[0], p[1], p[2]};
    }
    void SetPixel(LONG column, LONG row, Rgb colour) {
        UBYTE* p = Pixels.data() + row * Display.BytesPerRow + column * 3;
        p[0] = colour.R, p[1] = colour.G, p[2] = colour.B;
    }
    LONG Depth(LONG column, LONG row) const { return ZBuffer[row * Display.Width + column]; }
    void SetViewSize(LONG size) { SetDisplaySize(&Display, size); }
    bool InView(LONG column, LONG row) const {
        return column >= Display.ViewLeft && column < Display.ViewRight && row >= Display.ViewTop &&
               row < Display.ViewBottom;
    }

    // Palette entry k (byte 0 unused, then red, green, blue).
    static void SetEntry(UBYTE* palette, int k, Rgb colour, UBYTE unused = 0) {
        UBYTE* entry = PaletteEntry(palette, std::size_t(k));
        entry[PaletteUnused] = unused;
        entry[PaletteRed] = colour.R;
        entry[PaletteGreen] = colour.G;
        entry[PaletteBlue] = colour.B;
    }
    void SetCell(int row, int column, UBYTE height, UBYTE colour) {
        Map[2 * (row * 1024 + column)] = height;
        Map[2 * (row * 1024 + column) + 1] = colour;
    }
    void FillMap(UBYTE height, UBYTE colour) {
        for (int r = 0; r < 1024; ++r)
            for (int c = 0; c < 1024; ++c)
                SetCell(r, c, height, colour);
    }

    std::vector<UBYTE> Pixels;
    std::vector<UBYTE> Map;
    std::vector<UBYTE> TexturePalette;
    std::vector<UBYTE> SkyMap;
    ChunkyDisplay& Display; // on Pixels

  private:
    // A display of a screenWidth × height screen (screenWidth bytes a row).
    Scene(LONG screenWidth, LONG height, bool)
        : Pixels(screenWidth * height, UntouchedByte), Map(0x200000, 0), TexturePalette(2048, 0),
          SkyMap(1024 + 1024 * 128, 0),
          Display(*C2PH_NewMemory(screenWidth, height, Pixels.data())) {
        savedDisplay = mycb;
        mycb = &Display;
        savedTrack = TrackSpec;
        TrackSpec.TerrainMap = Map.data();
        TrackSpec.TexturePalette = TexturePalette.data();
        TrackSpec.SkyMap = SkyMap.data();
        savedView = ViewSpec;
        ViewSpec = ViewRecord{};
        SetFieldOfVision();
        savedZBuffer = ZBuffer;
        ZBuffer = nullptr;
        MakeZBuffer(&Display);
        for (LONG i = 0; i < Display.Width * Display.Height; ++i)
            ZBuffer[i] = UntouchedDepth;
    }

    ChunkyDisplay* savedDisplay;
    TrackRecord savedTrack;
    ViewRecord savedView;
    LONG* savedZBuffer;
};

// The object list holding only the given objects for the test's lifetime.
class Listed {
  public:
    explicit Listed(std::vector<ObjectSpec*> objects) : saved(ObjectList) {
        NewList(&ObjectList);
        for (ObjectSpec* o : objects)
            Enqueue(&ObjectList, &o->Node);
    }
    ~Listed() { ObjectList = saved; }
    Listed(const Listed&) = delete;
    Listed& operator=(const Listed&) = delete;

  private:
    List saved;
};

} // namespace render_test
