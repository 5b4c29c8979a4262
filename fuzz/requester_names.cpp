// The file requester's drawer handling over any names: the listing of a
// drawer with a pattern, entering a sub-drawer, going up, and splitting a
// --track path. Input: a flag byte (bit 0: reject icons), then drawer,
// pattern, sub-drawer name and path, split at zero bytes.
//
// A listing holds drawers first, each entry matches the pattern unless it is
// a drawer, no icon is listed when icons are rejected, and no name starts
// with "."; a split path's file name holds no "/" or ":" and the drawer
// followed by the file name gives the path back.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "amiga/asl.h"
#include "amiga/in_folder.h"
#include "driver/fields.h"
#include "platform/requester_list.h"

namespace {

bool EndsWithInfo(const std::string& name) {
    if (name.size() < 5) return false;
    std::string tail = name.substr(name.size() - 5);
    std::transform(tail.begin(), tail.end(), tail.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return tail == ".info";
}

void CheckListing(const std::string& drawer, const std::string& pattern, bool rejectIcons) {
    std::vector<char> tokens(2 * pattern.size() + 2);
    const bool hasTokens =
        ParsePatternNoCase(pattern.c_str(), tokens.data(), static_cast<LONG>(tokens.size())) >= 0;
    const RequesterListing listing = ListRequesterDrawer(
        AslRequesterDos, drawer, hasTokens ? tokens.data() : nullptr, rejectIcons);
    if (!listing.Readable && !listing.Entries.empty()) std::abort();
    bool files = false;
    for (const RequesterEntry& e : listing.Entries) {
        if (e.Name.empty() || e.Name[0] == '.') std::abort();
        if (e.IsDrawer && files) std::abort(); // drawers come first
        files = files || !e.IsDrawer;
        if (e.IsDrawer) continue;
        if (rejectIcons && EndsWithInfo(e.Name)) std::abort();
        if (hasTokens && !MatchPatternNoCase(tokens.data(), e.Name.c_str())) std::abort();
    }
}

void CheckSplit(const std::string& path) {
    std::string drawer, file;
    SplitRequesterPath(path, drawer, file);
    if (file.find_first_of("/:") != std::string::npos) std::abort();
    std::string joined = drawer;
    if (!drawer.empty() && drawer.back() != '/' && drawer.back() != ':') joined += '/';
    if (joined + file != path && drawer + file != path) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const bool rejectIcons = data[0] & 1;
    std::vector<std::string> fields = fuzz::SplitFields(data + 1, size - 1, 4);
    fields.resize(4);
    // Names of at most 64 bytes, relative to the tree (see fields.h).
    for (std::string& f : fields)
        f = f.substr(0, 64);
    const std::string drawer = fuzz::Relative(fields[0]);

    InFolder tree(fuzz::Tree() / "RData");
    CheckListing(drawer, fields[1], rejectIcons);
    const std::string sub = RequesterSubDrawer(drawer, fields[2]);
    if (sub.size() < drawer.size() || sub.compare(0, drawer.size(), drawer) != 0) std::abort();
    const RequesterListing here =
        ListRequesterDrawer(AslRequesterDos, drawer, nullptr, rejectIcons);
    RequesterParentDrawer(drawer, here.HostPath);
    CheckSplit(fields[3]);
    return 0;
}
