// requester — our stand-in for intuition's EasyRequestArgs and for the
// Workbench start-up message the C start-up code would leave.
//
// LIMITATIONS: the requester is SDL2's modal message box with the title and a
// single button taken from the description; it is shown only when the run is
// not headless and a display can be reached, otherwise nothing is shown. The
// body text is shown as it is (the engine passes texts without "%").
// DEPENDENCIES: exec.h (types); requester.cpp: message_box.h (the platform's
// message box).
#pragma once

#include "amiga/exec.h"

struct Window;

// The requester description, as intuition lays it out.
struct EasyStruct {
    ULONG es_StructSize;
    ULONG es_Flags;
    CONST_STRPTR es_Title;
    CONST_STRPTR es_TextFormat;
    CONST_STRPTR es_GadgetFormat;
};

// Shows a modal requester and returns when its button is pressed: 0 (the
// number of the rightmost button), or 0 at once when nothing could be shown.
// Called by ErrorRequest with no window, no IDCMP and no arguments.
LONG EasyRequestArgs(Window* window, const EasyStruct* easy, ULONG* idcmp, APTR args);

// The Workbench start-up message: null when the program was started from a
// shell. This host always starts from a shell, so it is always null.
extern APTR WBenchMsg;
