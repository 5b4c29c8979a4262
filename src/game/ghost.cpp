// The ghost car: a second car and billboard, faded, moved along the best
// lap's recording by the lap time.
#include "game/ghost.h"

#include <cstdlib>

#include "game/time_trial.h"
#include "objects/objects.h"
#include "render/frame_time.h"
#include "system/system.h"
#include "track/track.h"
#include "vehicles/vehicles.h"

namespace {

constexpr BYTE GhostCarPriority = 0; // after the player car (127)
// The fade: each colour component halfway toward this pale grey.
constexpr UBYTE FadeRed = 0xD0, FadeGreen = 0xD8, FadeBlue = 0xE8;

CarSpec* ghostCar = nullptr;
ObjectSpec* ghostObject = nullptr;
LONG sampleAt = 0; // the recording's sample last shown

void Fade(const UBYTE* from, UBYTE* to) {
    for (ULONG i = 0; i < PaletteEntries; ++i) {
        const UBYTE* source = PaletteEntry(from, i);
        UBYTE* entry = PaletteEntry(to, i);
        entry[PaletteUnused] = source[PaletteUnused];
        entry[PaletteRed] = static_cast<UBYTE>((source[PaletteRed] + FadeRed) / 2);
        entry[PaletteGreen] = static_cast<UBYTE>((source[PaletteGreen] + FadeGreen) / 2);
        entry[PaletteBlue] = static_cast<UBYTE>((source[PaletteBlue] + FadeBlue) / 2);
    }
}

// The last sample of the ghost's lap at or before ticks into the lap.
const LapSample* SampleAt(ULONG ticks) {
    if (GhostLap.SampleCount == 0) return nullptr;
    if (sampleAt >= GhostLap.SampleCount || GhostLap.Samples[sampleAt].Ticks > ticks) sampleAt = 0;
    while (sampleAt + 1 < GhostLap.SampleCount && GhostLap.Samples[sampleAt + 1].Ticks <= ticks)
        sampleAt++;
    return &GhostLap.Samples[sampleAt];
}

// UpdateOtherCars while the ghost drives: its place at this frame's lap
// time (the time trial adds this frame's DeltaTime after the frame). Before
// the first lap it waits at the start, after the best lap's end at the line.
void DriveGhost() {
    if (!ghostCar) return;
    const ULONG ticks = TimeTrial.Lap == 0 ? 0 : TimeTrial.LapTicks + static_cast<ULONG>(DeltaTime);
    const LapSample* sample = SampleAt(ticks);
    if (!sample) return;
    ghostCar->X = sample->X;
    ghostCar->Y = sample->Y;
    ghostCar->Heading = sample->Heading;
    ghostCar->TargetHeading = sample->Heading;
    PutCarOnGround(ghostCar);
}

} // namespace

void Ghost_Show() {
    const CarSpec* player = FirstCar();
    if (ghostCar || !player || GhostLap.SampleCount == 0 || !player->Object->Palette) return;
    auto* object = static_cast<ObjectSpec*>(std::calloc(1, sizeof(ObjectSpec)));
    auto* car = static_cast<CarSpec*>(std::malloc(sizeof(CarSpec)));
    auto* palette = static_cast<UBYTE*>(Alloc(2 * PaletteSize, 0));
    if (!object || !car || !palette) {
        std::free(object);
        std::free(car);
        if (palette) Free(palette);
        return;
    }
    // The player car's billboard with the faded palette (both halves, so the
    // colour balance keys map it as they map every object).
    *object = *player->Object;
    object->Node = Node{};
    object->Node.ln_Pri = player->Object->Node.ln_Pri;
    Fade(player->Object->Palette, palette);
    Fade(player->Object->Palette + PaletteSize, palette + PaletteSize);
    object->Palette = palette;
    Enqueue(&ObjectList, &object->Node);
    *car = *player;
    car->Node = Node{};
    car->Node.ln_Pri = GhostCarPriority;
    car->Object = object;
    Enqueue(&CarList, &car->Node);
    ghostCar = car;
    ghostObject = object;
    sampleAt = 0;
    UpdateOtherCars = DriveGhost;
    DriveGhost();
}

void Ghost_Hide() {
    if (!ghostCar) return;
    UpdateOtherCars = nullptr;
    Remove(&ghostObject->Node);
    Free(ghostObject->Palette);
    std::free(ghostObject);
    Remove(&ghostCar->Node);
    std::free(ghostCar);
    Ghost_Forget();
}

void Ghost_Forget() {
    UpdateOtherCars = nullptr;
    ghostCar = nullptr;
    ghostObject = nullptr;
}

bool Ghost_IsGhost(const ObjectSpec* object) {
    return object && object == ghostObject;
}

const ObjectSpec* Ghost_Object() {
    return ghostObject;
}
