// The object text's word reader, exported for the tests. ParseObjectSpecs
// (objects.h) is the one entry point the engine calls.
#pragma once

#include "amiga/exec.h"

// The text being parsed: from Begin up to End, which is the end of the loaded
// block or its first zero byte, whichever comes first. No step reads at or
// beyond End; a position of null means "none" (the text has ended).
struct ObjectText {
    UBYTE* Begin;
    UBYTE* End;
};

// The text of a block from LoadFile (its length is BlockSize(block)).
ObjectText ObjectTextOf(UBYTE* block);

// The start of the word after the one at position, or null at the end of
// the text. Separators are space, line feed, "=" and tab.
UBYTE* NextWord(const ObjectText& text, UBYTE* position);
// 1 when the word at position matches the zero-terminated keyword: bit 5 of
// every byte is cleared (letters match either case, a space becomes 0) and
// either string ending first is a match. The end of the text reads as 0.
WORD CmpNoCase(const char* keyword, const ObjectText& text, const UBYTE* position);
// log(x) / log(base), natural logarithms in double precision.
double LogN(double base, double x);
// Where the parse's reports go. Unset (the engine's way): diagnostics and
// confirmations are printed on standard output and the failures the table
// gives a requester for go to ErrorRequest. Set by a tool that checks a track
// (the track builder's --check): every line goes to Line instead, with
// requester true for the requester texts. Null restores the default.
struct ObjectTextReport {
    void (*Line)(void* context, const char* text, bool requester);
    void* Context;
};
void SetObjectTextReport(const ObjectTextReport* report);

// The blocks after "DefSprite" and "DefObject": position is the name word.
// They return where the top level goes on, or null when the parse stops.
UBYTE* DefSprite(const ObjectText& text, UBYTE* position);
UBYTE* DefObject(const ObjectText& text, UBYTE* position);
