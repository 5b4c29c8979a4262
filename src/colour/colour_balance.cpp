// Colour balance: the six pad keys, the gamma table and the palette remaps.
#include "colour/colour_balance.h"

#include <cmath>

#include "input/input.h"
#include "objects/objects.h"
#include "render/maths.h"
#include "render/osd.h"
#include "render/view.h"
#include "track/track.h"

LONG GammaTable[256] = {};

namespace {

constexpr LONG OSDShowTime = 1024; // one second, in 1/1024 s

// The keys in polling order: numeric pad 7, 1, 8, 2, 9, 3. Each that counts
// steps its setting and names it for the on-screen display (0 contrast,
// 1 brightness, 2 gamma).
struct BalanceKey {
    UWORD Code;
    WORD ViewRecord::*Setting;
    LONG Step;
    LONG Graphic;
};

constexpr BalanceKey BalanceKeys[] = {
    {0x3D, &ViewRecord::Gamma, 4, 2},      {0x1D, &ViewRecord::Gamma, -4, 2},
    {0x3E, &ViewRecord::Contrast, 16, 0},  {0x1E, &ViewRecord::Contrast, -16, 0},
    {0x3F, &ViewRecord::Brightness, 4, 1}, {0x1F, &ViewRecord::Brightness, -4, 1},
};

// The curve at entry i: lifting for gamma > 0, its inverse (lowering) for
// gamma < 0, none at 0. It keeps 0 at 0 and 255 at 255.
double Curve(LONG i, LONG gamma, double k, double l) {
    double x = i / 255.0;
    if (gamma > 0) return std::log(x * k + 1.0) * 255.0 / l;
    if (gamma < 0) return (std::exp(x * l) - 1.0) * 255.0 / k;
    return i;
}

} // namespace

void HandleInput_ColourBalance() {
    bool changed = false;
    for (const BalanceKey& key : BalanceKeys) {
        if (myic->CheckKey(myic, key.Code) == 0) continue;
        WORD& setting = ViewSpec.*key.Setting;
        setting = AddWrapWord(setting, key.Step);
        OSDGraphic = key.Graphic;
        changed = true;
    }
    if (!changed) return;
    SetColourBalance();
    OSDCounter = OSDShowTime;
}

void SetColourBalance() {
    BuildGammaTable(ViewSpec.Gamma, ViewSpec.Contrast, ViewSpec.Brightness);
    MapColourTable(TrackSpec.LoadedSkyPalette, TrackSpec.SkyMap);
    MapColourTable(TrackSpec.TexturePalette + PaletteSize, TrackSpec.TexturePalette);
    // Every object, drawn or not; one whose sprite was not found has none.
    for (Node* node = ObjectList.lh_Head; node && node->ln_Succ; node = node->ln_Succ) {
        auto* object = reinterpret_cast<ObjectSpec*>(node);
        if (object->Palette) MapColourTable(object->Palette + PaletteSize, object->Palette);
    }
}

void BuildGammaTable(LONG gamma, LONG contrast, LONG brightness) {
    const LONG c = contrast + 256;
    const double k = std::abs(gamma) / 32.0;
    const double l = std::log(k + 1.0);
    for (LONG i = 0; i < 256; ++i) {
        // The curve lies in 0..255, so the rounding conversion is in range;
        // adding a half and truncating is the engine's rounding.
        // NOLINTNEXTLINE(bugprone-incorrect-roundings)
        LONG v = static_cast<LONG>(Curve(i, gamma, k, l) + 0.5);
        // Arithmetic shift: rounds toward minus infinity.
        v = (((v - 128) * c) >> 8) + 128 + brightness;
        GammaTable[i] = v < 0 ? 0 : v > 255 ? 255 : v;
    }
}

void MapColourTable(const UBYTE* source, UBYTE* destination) {
    for (ULONG i = 0; i < PaletteEntries; ++i) {
        const UBYTE* from = PaletteEntry(source, i);
        UBYTE* to = PaletteEntry(destination, i);
        to[PaletteUnused] = from[PaletteUnused];
        for (ULONG channel = PaletteRed; channel <= PaletteBlue; ++channel)
            to[channel] = static_cast<UBYTE>(GammaTable[from[channel]]);
    }
}
