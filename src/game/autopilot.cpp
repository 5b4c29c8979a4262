// The autopilot: a pursuit of a point on the gates' centre line ahead of the
// car, fed to the car as the mouse's steering and the forward key.
#include "game/autopilot.h"

#include <cmath>
#include <numbers>

#include "amiga/dos.h"
#include "amiga/raw_keys.h"
#include "game/gates.h"
#include "game/time_trial.h"
#include "input/input.h"
#include "render/frame_time.h"
#include "render/maths.h"
#include "vehicles/vehicles.h"

namespace {

constexpr UWORD KeyForward = RawKeyCursorUp;
constexpr double LookAhead = 12 * 32768.0; // the point aimed at, ahead on the line: 12 samples
constexpr double Pi = std::numbers::pi;

bool attracting = false;
bool attractArmed = true; // until the first key, mouse motion or button
LONG idleTicks = 0;
bool noGatesSaid = false;
LONG segment = -1; // the gate behind the car: it drives from it to the next

const Gate& GateAt(LONG i) {
    return TimeTrialGates
        .Gates[((i % TimeTrialGates.Count) + TimeTrialGates.Count) % TimeTrialGates.Count];
}

// The gate behind the car: the nearest, or the one before it when the car
// has not reached it.
LONG FirstSegment(const CarSpec* car) {
    LONG nearest = 0;
    double best = 0;
    for (LONG i = 0; i < TimeTrialGates.Count; i++) {
        const Gate& g = TimeTrialGates.Gates[i];
        const double dx = Gates_ShortWay(g.X, car->X), dy = Gates_ShortWay(g.Y, car->Y);
        const double d = dx * dx + dy * dy;
        if (i == 0 || d < best) {
            best = d;
            nearest = i;
        }
    }
    return Gates_Offset(GateAt(nearest), car->X, car->Y).Along >= 0 ? nearest : nearest - 1;
}

// The heading (angle units) from the car to the point LookAhead along the
// centre line beyond the car's place on it.
LONG AimHeading(const CarSpec* car) {
    for (LONG k = 0;
         k < TimeTrialGates.Count && Gates_Offset(GateAt(segment + 1), car->X, car->Y).Along >= 0;
         k++)
        segment = (segment + 1) % TimeTrialGates.Count;
    double left = LookAhead;
    double aimX = 0, aimY = 0; // relative to the car
    for (LONG k = 0; k < TimeTrialGates.Count; k++) {
        const Gate& a = GateAt(segment + k);
        const Gate& b = GateAt(segment + k + 1);
        const double ax = Gates_ShortWay(car->X, a.X), ay = Gates_ShortWay(car->Y, a.Y);
        const double sx = Gates_ShortWay(a.X, b.X), sy = Gates_ShortWay(a.Y, b.Y);
        const double length = std::sqrt(sx * sx + sy * sy);
        if (length <= 0) continue;
        double t = 0;
        if (k == 0) { // the car's place on its own segment
            t = -(ax * sx + ay * sy) / (length * length);
            t = t < 0 ? 0 : t > 1 ? 1 : t;
        }
        const double rest = (1 - t) * length;
        const double u = left <= rest ? t + left / length : 1;
        aimX = ax + sx * u;
        aimY = ay + sy * u;
        if (left <= rest) break;
        left -= rest;
    }
    const LONG heading = static_cast<LONG>(std::lround(std::atan2(aimY, aimX) * HalfTurn / Pi));
    return NormaliseAngle(heading);
}

bool Touched(const InputContext* input) {
    if (input->MouseX != 0 || input->MouseY != 0 || input->MouseButtons != 0) return true;
    // The forward key the attract mode holds, let go by the player.
    if (attracting && !(input->Keys[KeyForward] & 1)) return true;
    for (UWORD k = 0; k < 128; k++)
        if (input->Keys[k] != 0 && !(attracting && k == KeyForward)) return true;
    return false;
}

void Release(InputContext* input) {
    if (input->Keys[KeyForward] & 1) input->StoreKey(input, KeyForward | IECODE_UP_PREFIX);
}

void Attract(InputContext* input) {
    if (!TimeTrialOptions.Attract || !attractArmed) return;
    if (Touched(input)) {
        attractArmed = false;
        if (attracting) Release(input);
        attracting = false;
        return;
    }
    idleTicks += DeltaTime;
    if (idleTicks >= AttractWait) attracting = true;
}

} // namespace

void Autopilot_Reset() {
    attracting = false;
    attractArmed = true;
    idleTicks = 0;
    noGatesSaid = false;
    segment = -1;
}

bool Autopilot_Active() {
    return TimeTrialOptions.Autopilot || attracting;
}

bool Autopilot_Attracting() {
    return attracting;
}

void Autopilot_Drive(InputContext* input, bool driving) {
    Attract(input);
    if (!Autopilot_Active() || !driving) return;
    CarSpec* car = FirstCar();
    if (!car) return;
    if (TimeTrialGates.Count == 0 && !Gates_Load(&TimeTrialGates)) {
        if (!noGatesSaid)
            PutStr("autopilot: this track has no gates (only tracks with a road have them)\n");
        noGatesSaid = true;
        return;
    }
    if (segment < 0 || segment >= TimeTrialGates.Count) segment = FirstSegment(car);
    if (segment < 0) segment += TimeTrialGates.Count;
    // The car's steering subtracts the mouse's motion from its target heading.
    const LONG aim = AimHeading(car);
    input->MouseX = ShortestTurn(SubWrap(car->TargetHeading, aim));
    if (!(input->Keys[KeyForward] & 1)) input->StoreKey(input, KeyForward);
}
