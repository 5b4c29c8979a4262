// requester_list — what the file requester offers: the entries of a drawer
// that match its pattern, and AmigaDOS drawer names as the user moves between
// drawers. No window; the requester window and the tests use it.
//
// LIMITATIONS: names starting with "." are hidden, as desktop choosers do.
// Drawer names are as the host's dos resolves them: relative to the current
// directory ("" is the current directory itself, "Vol:" ignored), or host
// absolute paths starting with "/" once the user has gone above the current
// directory.
// DEPENDENCIES: the stand-ins' dos through the RequesterDos record its caller
// gives (asl.cpp's AslRequesterDos), the C++ standard library's filesystem.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct RequesterEntry {
    std::string Name;
    bool IsDrawer;
    std::uintmax_t Size; // bytes; 0 for drawers
};

struct RequesterListing {
    std::vector<RequesterEntry> Entries; // drawers first, then files; each by name, ignoring case
    std::string HostPath; // the drawer's folder on this machine; empty when not found
    bool Readable;        // false when the folder could not be read
};

// What the listing asks of dos: AmigaDOS patterns and drawer names as the
// stand-ins read them. Given by the file requester (AslRequesterDos, asl.h),
// so that the platform never calls up into the stand-ins.
struct RequesterDos {
    bool (*Matches)(const char* tokens, const char* name);       // MatchPatternNoCase
    const char* (*CurrentDir)();                                 // HostCurrentDirPath
    bool (*Resolve)(const char* name, char* out, unsigned size); // HostResolvePath
};

// Called by the requester window whenever it enters a drawer. tokens is a
// pattern from ParsePatternNoCase (null: every file); every sub-drawer is
// listed whatever the pattern. With rejectIcons, "#?.info" files are left out.
RequesterListing ListRequesterDrawer(const RequesterDos& dos, const std::string& drawer,
                                     const char* tokens, bool rejectIcons);

// Called by the requester window when the user enters a drawer or goes up.
// The drawer name for entering sub-drawer name of drawer ("A" + "B" = "A/B",
// "" + "B" = "B", "Work:" + "B" = "Work:B", "/" + "B" = "/B").
std::string RequesterSubDrawer(const std::string& drawer, const std::string& name);
// The parent of a drawer whose folder is hostPath: "A/B" → "A", "A" → "",
// "Work:A" → "Work:", "/x/y" → "/x", "/" → "/"; from "" or "Work:" the
// parent folder's host path.
std::string RequesterParentDrawer(const std::string& drawer, const std::string& hostPath);
// Called by AslRequest to answer with --track: splits a path into drawer and
// file name the way the requester would return them: "RData/Alps.trk" →
// "RData" + "Alps.trk", "Work:Alps.trk" → "Work:" + "Alps.trk",
// "/tracks/Alps.trk" → "/tracks" + "Alps.trk", "Alps.trk" → "" + "Alps.trk",
// "A//B.trk" → "A//" + "B.trk": AddPart joins the two into the path again.
void SplitRequesterPath(const std::string& path, std::string& drawer, std::string& file);
