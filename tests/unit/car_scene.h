// The player car over a terrain map of one height, with the built-in car
// object's dimensions, an input object and a clean view record:
//
//   CarScene scene;           // car at start (4, 6) cells × 2, CarAngle 720
//   scene.SetHeight(x, y, h); // one map cell's altitude
//
// The car object carries a blank sprite and palette, so renderers may draw it.
#pragma once

#include <cstdlib>
#include <vector>

#include "amiga/raw_keys.h"
#include "input/input.h"
#include "input/input_setup.h"
#include "objects/objects.h"
#include "render/frame_time.h"
#include "render/view.h"
#include "track/track.h"
#include "unit/track_fixture.h"
#include "vehicles/vehicles.h"

struct CarScene {
    explicit CarScene(std::int32_t carAngle = 720, bool withStartPoint = true) {
        ViewSpec = ViewRecord{};
        DeltaTime = 20;
        start = MakeStartPoint(0, 0, 0, 4, 6, carAngle);
        TrackSpec.TerrainMap = map.data();
        TrackSpec.StartPoint = withStartPoint ? start.data() : nullptr;
        savedInput = myic;
        myic = Input_Create();
        NewList(&ObjectList);
        object.Node.ln_Pri = -128;
        object.X = 819200, object.Z = 3276800;
        object.Width = 983040, object.Height = 458752, object.Length = 1064960;
        object.Pixels = sprite.data();
        object.Palette = palette.data();
        object.SpriteWidth = 128, object.SpriteHeight = 64, object.SpriteShift = 7;
        Enqueue(&ObjectList, &object.Node);
        setUp = Cars_Setup();
        car = setUp ? reinterpret_cast<CarSpec*>(CarList.lh_Head) : nullptr;
    }
    ~CarScene() {
        Cars_Cleanup();
        ObjectList = List{};
        TrackSpec = TrackRecord{};
        myic->Dispose(myic);
        myic = savedInput;
        ViewSpec = ViewRecord{};
    }
    CarScene(const CarScene&) = delete;
    CarScene& operator=(const CarScene&) = delete;

    // Altitude of the map cell holding world position (x, y).
    void SetHeight(LONG x, LONG y, UBYTE height) {
        const ULONG col = (ULONG(x) >> 14) & 1023, row = (ULONG(y) >> 14) & 1023;
        map[2 * (row * 1024 + col)] = height;
    }
    void SetAllHeights(UBYTE height) {
        for (std::size_t i = 0; i < map.size(); i += 2)
            map[i] = height;
    }
    void Hold(UWORD key) { myic->StoreKey(myic, key); }
    void Release(UWORD key) {
        myic->StoreKey(myic, key | IECODE_UP_PREFIX);
        myic->CheckKey(myic, key);
    }

    std::vector<UBYTE> map = std::vector<UBYTE>(0x200000);
    std::vector<UBYTE> sprite = std::vector<UBYTE>(19 * 8192);
    std::vector<UBYTE> palette = std::vector<UBYTE>(2048);
    Bytes start;
    ObjectSpec object{};
    InputContext* savedInput = nullptr;
    LONG setUp = 0;
    CarSpec* car = nullptr;
};
