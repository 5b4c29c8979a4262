// dos — our stand-in for the parts of dos.library the engine calls: files,
// locks and the current directory, path joining, AmigaDOS wildcard patterns,
// PutStr and Delay.
//
// LIMITATIONS: files are opened read-only (MODE_OLDFILE). Every path
// component is matched without regard to letter case, as AmigaDOS does, so
// "rdata/OSD.cbm" finds "RData/osd.cbm" (an exact match first, else the first
// match in name order). A name "vol:path" has its volume part ignored; an
// empty component ("a//b") means the parent drawer; a name starting with "/"
// is a host absolute path (the engine never uses AmigaDOS's leading-slash
// parent form, host tools and tests need absolute paths).
// DEPENDENCIES: exec.h, the C++ standard library's filesystem.
#pragma once

#include "amiga/exec.h"

// A file handle or a lock; 0 (null) means none.
struct DosHandle;
using BPTR = DosHandle*;

constexpr LONG MODE_OLDFILE = 1005;
constexpr LONG MODE_NEWFILE = 1006;
constexpr LONG OFFSET_BEGINNING = -1;
constexpr LONG OFFSET_CURRENT = 0;
constexpr LONG OFFSET_END = 1;
constexpr LONG ACCESS_READ = -2;

// Opens a file by a name relative to the current directory; 0 on failure
// (missing, a drawer, or a mode other than MODE_OLDFILE). Called by the
// loaders; the caller owns the handle until Close.
BPTR Open(CONST_STRPTR name, LONG mode);
// Moves the file position; returns the position before the move, or -1.
LONG Seek(BPTR file, LONG position, LONG mode);
// Reads up to length bytes; returns the count read, 0 at the end, -1 on error.
LONG Read(BPTR file, APTR buffer, LONG length);
LONG Close(BPTR file);

// Locks a directory (or file) by name; 0 when it does not exist. Called by
// the set-up for "RData"; the caller owns the lock until UnLock.
BPTR Lock(CONST_STRPTR name, LONG mode);
// Releases a lock (null is ignored); unlocking the current directory makes
// the start directory current again.
void UnLock(BPTR lock);
// Makes lock the current directory and returns the previous one. The lock 0
// stands for the directory the program was started in.
BPTR CurrentDir(BPTR lock);
// Host only: the host path of the current directory.
const char* HostCurrentDirPath();
// Host only: resolves a name as Open would (case-insensitive components,
// relative to the current directory); empty when nothing matches.
bool HostResolvePath(CONST_STRPTR name, char* out, ULONG size);

// Appends file to the path in dirname (a buffer of size bytes), inserting
// "/" unless dirname is empty or ends in ":" or "/"; a file with a volume
// ("Work:x") replaces dirname. False, dirname unchanged, when it won't fit.
BOOL AddPart(STRPTR dirname, CONST_STRPTR file, ULONG size);

// Tokenises an AmigaDOS pattern for MatchPatternNoCase into buffer (at least
// 2 × strlen(pattern) + 2 bytes): 1 when it has wildcards, 0 when it has
// none, -1 on error (buffer too small, unbalanced parentheses).
LONG ParsePatternNoCase(CONST_STRPTR pattern, STRPTR buffer, LONG length);
// Matches a whole name against a tokenised pattern, ignoring letter case.
BOOL MatchPatternNoCase(CONST_STRPTR tokens, CONST_STRPTR name);

// Writes text to the program's standard output and flushes it; 0 on success,
// -1 when it could not be written. Called by the time trial for its gate and
// lap lines.
LONG PutStr(CONST_STRPTR text);

// Waits ticks fiftieths of a second (advances the virtual clock instead when
// it is in use).
void Delay(ULONG ticks);
