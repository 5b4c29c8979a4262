// load_steps — the engine's steps of a track load (load_steps.h).
#include "engine/load_steps.h"

#include "objects/objects.h"
#include "render/view.h"
#include "vehicles/vehicles.h"

namespace {

// The object lists and then the cars that take the last object.
LONG SetupObjectsAndCars() {
    return Objects_Setup() && Cars_Setup() ? 1 : 0;
}

// Lists never made release nothing, not even the cars.
void CleanupObjectsAndCars() {
    if (!ObjectList.lh_Head) return;
    Objects_Cleanup();
    Cars_Cleanup();
}

} // namespace

const TrackLoadSteps EngineLoadSteps = {PlaceViewAtStartPoint, CleanupObjectsAndCars,
                                        SetupObjectsAndCars, ParseObjectSpecs};
