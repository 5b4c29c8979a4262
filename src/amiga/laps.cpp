// laps — our stand-in for the time trial's host services (see laps.h): each
// frame's board goes to the platform's board; the store is the one the
// start-up code sets.
//
// DEPENDENCIES: laps.h, platform/lap_board.h.
#include "amiga/laps.h"

#include "platform/lap_board.h"

BestLapStore BestLapStorage = {nullptr, nullptr};

void WriteLapBoard(const LapBoard* board) {
    HostLapBoard_Set(*board);
}
