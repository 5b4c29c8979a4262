// The enhanced renderer's extra pictures and colours of a track. For now no
// track has any: the look is left empty and every sprite falls back to the
// designed one.
#include "enhanced/assets.h"

EnhancedLook EnhancedTrackLook;

void EnhancedAssets_Load(CONST_STRPTR) {
    EnhancedTrackLook = EnhancedLook{};
}

void EnhancedAssets_Cleanup() {
    EnhancedTrackLook = EnhancedLook{};
}

const EnhancedPicture* EnhancedAssets_Sprite(const UBYTE*) {
    return nullptr;
}
