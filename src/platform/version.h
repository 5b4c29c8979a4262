// The version of hamscape and its tools, as --version prints it and replays
// record it. One number for all three programs: they are built together.
#pragma once

constexpr const char* HamscapeVersion = "0.16";
