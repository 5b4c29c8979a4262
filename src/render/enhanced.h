// What the enhanced mode changes in the renderers and the frame timing.
// Chosen once at start-up by the program's options, before the first frame,
// and read (never written) by the engine afterwards. All off by default:
// the engine as designed.
#pragma once

struct EnhancedSettings {
    bool On = false;                 // a true-colour display of the render size
    bool OwnRenderer = false;        // with On: the enhanced renderer (src/enhanced/), the view
                                     // filling the display
    bool ReachByHeight = false;      // the terrain march reaches further the higher the camera
    bool ClampSkyRows = false;       // sky rows past the picture's last row repeat it, not wrap
    bool CarryFrameFraction = false; // frame times keep their fraction of 1/1024 s
    int Threads = 1;                 // render workers; 1 is the designed single task
    int RenderWidth = 0;             // with On: the display's size in pixels
    int RenderHeight = 0;
};

extern EnhancedSettings Enhanced;
