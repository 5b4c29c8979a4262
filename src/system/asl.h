// The track file requester.
#pragma once

#include "amiga/exec.h"

struct AslRecord {
    char* Result;    // full path of the last chosen file (malloc), or null
    void* Requester; // the file requester, made once by Asl_Setup
};

extern AslRecord AslContext;
extern Library* AslBase;

LONG Asl_Setup();
// Asks for a file matching pattern ("#?" when null), starting in drawer (the
// current directory when null). The chosen full path, owned here, or null.
char* DoAslFileRequest(CONST_STRPTR drawer, CONST_STRPTR pattern);
void Asl_Cleanup();
