// m68k — PPCCallM68k: runs the host form of a known 680x0 routine.
//
// LIMITATIONS: only the routines in the table below; their code bytes must
// match exactly (the two zero bytes after a routine are padding and are not
// compared).
// DEPENDENCIES: graphics.h (DBufInfo), intuition.h (ScreenBuffer).
#include "amiga/m68k.h"

#include <cstring>

#include "amiga/graphics.h"
#include "amiga/intuition.h"

namespace {

// movea.l 4(a1),a1 ; move.l a0,22(a1) ; rts — a0 becomes the reply port of
// the screen buffer's safe message (offset 22 of its DBufInfo, offset 4 of the
// buffer being the DBufInfo pointer).
constexpr UBYTE PutPortInScreenBufferCode[] = {0x22, 0x69, 0x00, 0x04, 0x23,
                                               0x48, 0x00, 0x16, 0x4E, 0x75};

ULONG PutPortInScreenBuffer(Caos* record) {
    auto* buffer = static_cast<ScreenBuffer*>(record->caos_a1);
    buffer->sb_DBufInfo->dbi_SafeMessage.mn_ReplyPort = static_cast<MsgPort*>(record->caos_a0);
    return record->caos_d0; // d0 is left as it was
}

struct KnownRoutine {
    const UBYTE* code;
    std::size_t length;
    ULONG (*run)(Caos*);
};
constexpr KnownRoutine KnownRoutines[] = {
    {PutPortInScreenBufferCode, sizeof PutPortInScreenBufferCode, PutPortInScreenBuffer},
};

} // namespace

ULONG PPCCallM68k(Caos* record) {
    if (!record || !record->caos_Function) return 0;
    for (const KnownRoutine& routine : KnownRoutines) {
        if (std::memcmp(record->caos_Function, routine.code, routine.length) == 0)
            return routine.run(record);
    }
    return 0;
}
