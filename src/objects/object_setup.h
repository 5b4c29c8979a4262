// The billboard renderer's parts, open to tests and benchmarks: the
// per-object set-up, what DrawObjects settles for one object before its
// pixel walk (object_setup.cpp), and the walks (draw_objects.cpp).
#pragma once

#include <cstdint>
#include <vector>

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

// What the set-up shares between all objects of a frame: the camera's
// heading and pitch, and steps 9 to 11 (the pixel steps on the projection
// window and its top-left pixel, which depend only on the view).
struct ObjectFrame {
    double CosYaw, SinYaw, CosPitch, SinPitch;
    Vector A, B, C;
};
ObjectFrame SetUpObjectFrame(LONG vw, LONG vh);

// Steps 4 to 8 and 12 to 15 of DrawObjects for one object in a viewport of
// vw × vh pixels. False when the object is not drawn: no picture, too near
// or behind, beside the view, or narrower or lower than 256 world units.
bool SetUpObject(const ObjectSpec* object, const ObjectFrame& frame, LONG vw, LONG vh,
                 ObjectSetUp* out);
// The same for one object on its own, from ViewSpec.
bool SetUpObject(const ObjectSpec* object, LONG vw, LONG vh, ObjectSetUp* out);

// The pixel walk over the viewport of mycb for one object, pixel by pixel
// as designed: texels nearer than the depth buffer are drawn; index 0 is
// transparent. The corner is advanced in place. vLimit = SpriteHeight << 8,
// uLimit = SpriteWidth << 8.
void DrawObjectsCInnerLoop(Vector* corner, const Vector* stepAcross, const Vector* stepDown,
                           LONG depth, const ObjectSpec* object, LONG vLimit, LONG uLimit);

// Pixels of the viewport known to hold a depth no farther than the
// billboard being drawn: one bit a column, 64 columns to a word, each row
// (ViewRight - ViewLeft + 63) / 64 words, rows top to bottom.
using Coverage = std::vector<std::uint64_t>;

// The same walk as DrawObjectsCInnerLoop with the same result, faster: each
// row's covered pixels found by division (by table where the billboard has
// no roll), and only the shown span of the texel row visited where the row
// does not bank (sprite_spans.h). Falls back to DrawObjectsCInnerLoop when a
// coordinate could wrap within the viewport. With coverage (null for none),
// which is only sound while billboards come nearest first over one depth
// buffer, billboards without roll pass over the pixels it holds and add
// those they leave no farther than their depth. DrawObjects uses it.
void DrawBillboard(Vector* corner, const Vector* stepAcross, const Vector* stepDown, LONG depth,
                   const ObjectSpec* object, LONG vLimit, LONG uLimit, Coverage* coverage);
// DrawBillboard drawing only the viewport columns firstColumn .. endColumn - 1
// (where rows and the object end is still decided over whole rows), so that
// the enhanced mode's render workers can share a billboard's columns and
// draw the same bits. The corner is advanced as DrawBillboard advances it.
// Workers sharing one coverage must own whole 64-column words of it.
void DrawBillboardColumns(Vector* corner, const Vector* stepAcross, const Vector* stepDown,
                          LONG depth, const ObjectSpec* object, LONG vLimit, LONG uLimit,
                          LONG firstColumn, LONG endColumn, Coverage* coverage);

// DrawObjects with DrawObjectsCInnerLoop for every object: the reference
// the tests hold DrawObjects against.
void DrawObjects_Plain();
