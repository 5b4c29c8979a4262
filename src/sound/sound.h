// Sound: what the car, the flight and the game's cues sound like, worked out
// from the engine's state once a frame and handed to audio.device. It only
// reads the engine's state: the timing and the pictures never depend on it.
#pragma once

#include "amiga/audio.h"

// The sound's own state between frames. Written by UpdateSound, except
// PendingCues, which Sound_Chime and Sound_Lap add to.
struct SoundRecord {
    bool Placed;              // the last positions below are set
    LONG CarX, CarY;          // the player car's position at the last frame
    LONG CarHeading;          // and its heading
    LONG ViewX, ViewY, ViewZ; // the camera's position at the last frame
    AudioVoices Voices;       // what the channels play this frame
    ULONG PendingCues;        // cues queued since the last frame (AudioCue...)
};
extern SoundRecord SoundSpec;

// Called by Main_Setup after the on-screen display: opens audio.device.
// Never fails the set-up: without a device the run is silent. Returns 1.
LONG Sound_Setup();
// Called by Main_Cleanup: closes the device; safe when never set up.
void Sound_Cleanup();
// What the player moves this frame, from the engine state (Main_Pass).
enum SoundScene : LONG {
    SoundStill = 0,   // nothing: the engine has stopped
    SoundDriving = 1, // the car, in either driving state
    SoundFlying = 2,  // the camera; the car idles where it stands
};
// Once a pass, after the frame is drawn and before it is shown (Main_Pass):
// the engine note follows the car's speed, the tyres its turn at speed, the
// wind the camera's air speed in flight; the queued cues start now.
void UpdateSound(SoundScene scene);

// Called by the game logic at any time: a gate passed, a lap completed. Each
// queues its sound, which starts with the frame being made.
void Sound_Chime();
void Sound_Lap();
