// requester — EasyRequestArgs as the desktop's message box, and WBenchMsg.
//
// LIMITATIONS: one button only (the gadget text is used as one label, as the
// engine's requester has one); no parent window; no format arguments. Headless
// runs, and runs without a reachable display, show nothing.
// DEPENDENCIES: message_box.h.
#include "amiga/requester.h"

#include "platform/message_box.h"

APTR WBenchMsg = nullptr;

LONG EasyRequestArgs(Window* window, const EasyStruct* easy, ULONG* idcmp, APTR args) {
    (void)window;
    (void)idcmp;
    (void)args;
    if (!easy) return 0;
    HostMessageBox_Show(easy->es_Title, easy->es_TextFormat, easy->es_GadgetFormat);
    return 0;
}
