// screenshot — pictures of the emulated screen: a PNG of what the user sees,
// and an IFF ILBM of the shown eight-plane bitmap as an Amiga paint program
// would save it (BMHD, CMAP, CAMG and BODY chunks).
//
// LIMITATIONS: ILBM bodies are written uncompressed; the colour map holds
// the 64 base registers of a HAM8 picture (or 2^depth for other modes).
// DEPENDENCIES: png_writer.h, graphics.h, the C standard library's files.
#pragma once

#include <string>

#include "amiga/graphics.h"

// Writes width × height RGB triples (no gap between rows) as a PNG, each
// pixel a block of --shot-scale × --shot-scale (1 by default). False
// when the file cannot be written, with the reason in *error when given.
// Called by the screenshot key and by headless runs; the pixels stay the
// caller's.
bool HostScreenshot_WritePNG(const char* path, const UBYTE* rgb, LONG width, LONG height,
                             std::string* error = nullptr);

// Writes bitmap as an ILBM with the colour registers (0x00RRGGBB) and the
// display mode (HAM_KEY for hold-and-modify) in its CAMG chunk. Called by
// the screenshot key. False when the
// file cannot be written. Writes to a temporary name and renames it into place.
bool HostScreenshot_WriteILBM(const char* path, const BitMap* bitmap, const ULONG colours[256],
                              ULONG mode);

// The folder screenshots go to: --shot-dir when given, else hamscape/ in the
// user's pictures folder (xdg.h), never the current folder. Made when
// missing; empty when it cannot be made or no pictures folder is known.
// Called by the screenshot key and by headless runs with --shot-every.
std::string HostScreenshot_Folder();

// Chooses the next free "<dir>/hamscape-NNNN" (without extension) for a
// screenshot pair; dir empty means the current directory.
std::string HostScreenshot_NextName(const std::string& dir);
