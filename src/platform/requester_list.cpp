// requester_list — drawer listings and AmigaDOS drawer names for the file
// requester. See requester_list.h.
#include "platform/requester_list.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t HostPathBytes = 4096;

bool EndsWithIgnoringCase(const std::string& name, const std::string& tail) {
    if (name.size() < tail.size()) return false;
    auto lower = [](char c) { return std::tolower(static_cast<unsigned char>(c)); };
    return std::equal(tail.begin(), tail.end(),
                      name.end() - static_cast<std::ptrdiff_t>(tail.size()),
                      [&](char a, char b) { return lower(a) == lower(b); });
}

bool LessIgnoringCase(const RequesterEntry& a, const RequesterEntry& b) {
    if (a.IsDrawer != b.IsDrawer) return a.IsDrawer;
    auto lower = [](char c) { return std::tolower(static_cast<unsigned char>(c)); };
    auto byLower = [&](char x, char y) { return lower(x) < lower(y); };
    if (std::lexicographical_compare(a.Name.begin(), a.Name.end(), b.Name.begin(), b.Name.end(),
                                     byLower))
        return true;
    if (std::lexicographical_compare(b.Name.begin(), b.Name.end(), a.Name.begin(), a.Name.end(),
                                     byLower))
        return false;
    return a.Name < b.Name; // names that differ only in case: a fixed order
}

std::string HostPathOf(const RequesterDos& dos, const std::string& drawer) {
    if (drawer.empty()) return dos.CurrentDir();
    char path[HostPathBytes];
    if (!dos.Resolve(drawer.c_str(), path, sizeof path)) return {};
    std::error_code error;
    return fs::is_directory(path, error) ? std::string(path) : std::string();
}

} // namespace

RequesterListing ListRequesterDrawer(const RequesterDos& dos, const std::string& drawer,
                                     const char* tokens, bool rejectIcons) {
    RequesterListing listing{{}, HostPathOf(dos, drawer), false};
    if (listing.HostPath.empty()) return listing;
    std::error_code error;
    fs::directory_iterator it(listing.HostPath, fs::directory_options::skip_permission_denied,
                              error);
    if (error) return listing;
    listing.Readable = true;
    for (; it != fs::directory_iterator(); it.increment(error)) {
        if (error) break;
        std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.') continue;
        std::error_code statError;
        bool isDrawer = it->is_directory(statError); // follows links, as the user expects
        if (statError) continue;
        if (!isDrawer) {
            if (rejectIcons && EndsWithIgnoringCase(name, ".info")) continue;
            if (tokens && !dos.Matches(tokens, name.c_str())) continue;
        }
        std::uintmax_t size = isDrawer ? 0 : it->file_size(statError);
        listing.Entries.push_back({name, isDrawer, statError ? 0 : size});
    }
    std::sort(listing.Entries.begin(), listing.Entries.end(), LessIgnoringCase);
    return listing;
}

std::string RequesterSubDrawer(const std::string& drawer, const std::string& name) {
    if (drawer.empty() || drawer.back() == '/' || drawer.back() == ':') return drawer + name;
    return drawer + "/" + name;
}

std::string RequesterParentDrawer(const std::string& drawer, const std::string& hostPath) {
    // Nothing left to strip: the parent folder by its host name.
    if (drawer.empty() || drawer.back() == ':') return fs::path(hostPath).parent_path().string();
    if (drawer.find_first_not_of('/') == std::string::npos)
        return "/"; // the root is its own parent
    std::size_t cut = drawer.find_last_of("/:");
    if (cut == std::string::npos) return {};
    // Keep a separator that carries meaning: the root "/" or "Vol:".
    if (drawer[cut] == ':' || cut == 0) return drawer.substr(0, cut + 1);
    return drawer.substr(0, cut);
}

void SplitRequesterPath(const std::string& path, std::string& drawer, std::string& file) {
    std::size_t cut = path.find_last_of("/:");
    if (cut == std::string::npos) {
        drawer.clear();
        file = path;
        return;
    }
    file = path.substr(cut + 1);
    std::string head = path.substr(0, cut);
    // The separator stays on the drawer wherever AddPart would not put it
    // back: after a volume, at the root, and after a "/" ("a//b" is a's
    // parent's b, "Work:/b" the parent of Work:'s b).
    bool keep = path[cut] == ':' || head.empty() || head.back() == '/' || head.back() == ':';
    drawer = keep ? path.substr(0, cut + 1) : head;
}
