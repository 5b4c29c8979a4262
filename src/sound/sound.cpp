// Sound: the voices of each frame from the car's and the camera's motion, and
// the game's cues, handed to audio.device.
#include "sound/sound.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "render/frame_time.h"
#include "render/maths.h"
#include "render/view.h"
#include "vehicles/vehicles.h"

SoundRecord SoundSpec = {};

namespace {

constexpr double UnitsPerCell = 16384.0; // world units a map cell across
constexpr LONG WorldMask = 0xFFFFFF;     // the world repeats every 2^24 units

// The car's one speed, 96 cells a second (vehicles/driving.cpp), gives full
// revolutions.
constexpr double DriveSpeed = 96.0;
// The engine spins up to full revolutions in half a second and falls back to
// idle in a third: the note glides rather than jumps with the car's speed.
// Per DeltaTime unit (1/1024 s), in 1/AudioFull.
constexpr LONG RevsRise = 2, RevsFall = 3;
// The car's fastest turn, 600/1024 angle units per DeltaTime unit
// (vehicles/driving.cpp): the tyres at full slip.
constexpr double FastestTurn = 600.0 / 1024.0;
// The wind follows the air speed with a lag of about a tenth of a second.
constexpr LONG WindLag = 100; // DeltaTime units for the whole way
// The parked car idles more quietly while the camera flies away from it.
constexpr LONG FlyingEngineLevel = AudioFull / 4;

// A displacement between two positions in a world that wraps every 2^24
// units: the shorter way, -2^23 .. 2^23 - 1.
LONG WrappedStep(LONG from, LONG to) {
    const LONG d = SubWrap(to, from) & WorldMask;
    return d >= 0x800000 ? d - 0x1000000 : d;
}

// Moves value toward target by at most rise up or fall down.
LONG Approach(LONG value, LONG target, LONG rise, LONG fall) {
    if (target > value) return std::min(target, value + rise);
    return std::max(target, value - fall);
}

const CarSpec* PlayerCar() {
    if (!CarList.lh_Head || !CarList.lh_Head->ln_Succ) return nullptr;
    return reinterpret_cast<const CarSpec*>(CarList.lh_Head);
}

// The car's speed this frame, in cells a second, and how hard it turned, as
// a fraction of its fastest turn.
void CarMotion(const CarSpec* car, double& speed, double& turn) {
    speed = turn = 0;
    if (!SoundSpec.Placed || DeltaTime <= 0) return;
    const double dx = WrappedStep(SoundSpec.CarX, car->X);
    const double dy = WrappedStep(SoundSpec.CarY, car->Y);
    speed = std::hypot(dx, dy) / UnitsPerCell * 1024.0 / DeltaTime;
    const LONG headingStep = std::abs(SubWrap(car->Heading, SoundSpec.CarHeading) % UnitsPerTurn);
    const LONG shorter = std::min(headingStep, UnitsPerTurn - headingStep);
    turn = std::min(1.0, shorter / (FastestTurn * DeltaTime));
}

// The camera's speed this frame, in cells a second.
double AirSpeed() {
    if (!SoundSpec.Placed || DeltaTime <= 0) return 0;
    const double dx = WrappedStep(SoundSpec.ViewX, ViewSpec.X);
    const double dy = WrappedStep(SoundSpec.ViewY, ViewSpec.Y);
    const double dz = SubWrap(ViewSpec.Z, SoundSpec.ViewZ);
    return std::sqrt(dx * dx + dy * dy + dz * dz) / UnitsPerCell * 1024.0 / DeltaTime;
}

void Remember(const CarSpec* car) {
    if (car) {
        SoundSpec.CarX = car->X;
        SoundSpec.CarY = car->Y;
        SoundSpec.CarHeading = car->Heading;
    }
    SoundSpec.ViewX = ViewSpec.X;
    SoundSpec.ViewY = ViewSpec.Y;
    SoundSpec.ViewZ = ViewSpec.Z;
    SoundSpec.Placed = car != nullptr;
}

} // namespace

LONG Sound_Setup() {
    SoundSpec = SoundRecord{};
    OpenAudio();
    return 1;
}

void Sound_Cleanup() {
    CloseAudio();
    SoundSpec = SoundRecord{};
}

void UpdateSound(SoundScene scene) {
    const bool driving = scene == SoundDriving;
    const CarSpec* car = PlayerCar();
    AudioVoices& v = SoundSpec.Voices;
    double speed = 0, turn = 0;
    if (car) CarMotion(car, speed, turn);
    // The engine note: full revolutions at the drive speed.
    const LONG revsTarget = TruncToLong(std::min(1.0, speed / DriveSpeed) * AudioFull);
    v.Revs = Approach(v.Revs, revsTarget, RevsRise * DeltaTime, RevsFall * DeltaTime);
    v.EngineLevel = driving ? AudioFull : scene == SoundFlying ? FlyingEngineLevel : 0;
    // The tyres: turning hard while moving, as far as the car moves.
    v.Slip = driving ? TruncToLong(turn * std::min(1.0, speed / DriveSpeed) * AudioFull) : 0;
    // The wind: the camera's speed in flight.
    const LONG air = scene == SoundFlying ? TruncToLong(AirSpeed()) : 0;
    const LONG lag = std::max<LONG>(1, WindLag / std::max<LONG>(1, DeltaTime));
    const LONG windStep = (air - v.AirSpeed) / lag;
    v.AirSpeed = windStep != 0 ? v.AirSpeed + windStep : air;
    v.Cues = SoundSpec.PendingCues;
    SoundSpec.PendingCues = 0;
    Remember(car);
    WriteAudio(&v);
}

void Sound_Chime() {
    SoundSpec.PendingCues |= AudioCueChime;
}

void Sound_Lap() {
    SoundSpec.PendingCues |= AudioCueLap;
}
