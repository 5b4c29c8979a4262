// The per-object set-up of the billboard renderer, open to tests and
// benchmarks: what DrawObjects settles for one object before its pixel walk.
#pragma once

#include "objects/objects.h"
#include "render/maths.h"

// Components used as (depth, across, up); across and up of Corner and the
// steps are texel coordinates with 8 fraction bits, across 0 the picture's
// left edge and up 0 its bottom edge.
struct ObjectSetUp {
    Vector Corner;     // the billboard point under the viewport's top-left pixel
    Vector StepAcross; // its change for one pixel to the right
    Vector StepDown;   // its change for one row down
    LONG Depth;        // written into the depth buffer: distance minus Length / 2
};

// Steps 4 to 15 of DrawObjects for one object in a viewport of vw × vh
// pixels, from ViewSpec. False when the object is not drawn: no picture, too
// near or behind, beside the view, or narrower or lower than 256 world units.
bool SetUpObject(const ObjectSpec* object, LONG vw, LONG vh, ObjectSetUp* out);

// The pixel walk over the viewport of mycb for one object: texels nearer
// than the depth buffer are drawn; index 0 is transparent. The corner is
// advanced in place. vLimit = SpriteHeight << 8, uLimit = SpriteWidth << 8.
void DrawObjectsCInnerLoop(Vector* corner, const Vector* stepAcross, const Vector* stepDown,
                           LONG depth, const ObjectSpec* object, LONG vLimit, LONG uLimit);
