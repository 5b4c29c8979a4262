// xdg — the user's config, data and pictures folders. See xdg.h.
#include "platform/xdg.h"

#include <cstdlib>
#include <fstream>
#include <string_view>

namespace {

// The value of an environment variable holding an absolute path, else empty.
std::string AbsoluteEnv(const char* name) {
    const char* value = std::getenv(name);
    // An empty value fails too, its first character being the terminator, so callers need only
    // test for empty.
    return value && value[0] == '/' ? std::string(value) : std::string();
}

// XDG_PICTURES_DIR="..." from user-dirs.dirs, $HOME expanded; empty when absent.
std::string PicturesFromUserDirs(const std::string& config, const std::string& home) {
    std::ifstream file(config + "/user-dirs.dirs");
    const std::string_view key = "XDG_PICTURES_DIR=\"";
    for (std::string line; std::getline(file, line);) {
        // With position 0, rfind matches only at the line's start, so a line beginning with # is
        // passed over.
        if (line.rfind(key, 0) != 0) continue;
        const std::size_t end = line.find('"', key.size());
        // The first matching line decides: without a closing quote the search ends here and later
        // lines are not read.
        if (end == std::string::npos) return {};
        std::string value = line.substr(key.size(), end - key.size());
        // 5 is the length of $HOME: with home /home/me, $HOME/Images becomes /home/me/Images.
        if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
        // Tested after the expansion, since a value still starting with $ would not count as
        // absolute.
        return value.empty() || value[0] != '/' ? std::string() : value;
    }
    return {};
}

} // namespace

std::string HostXdg_ConfigHome() {
    if (std::string config = AbsoluteEnv("XDG_CONFIG_HOME"); !config.empty()) return config;
    const std::string home = AbsoluteEnv("HOME");
    // An empty home is returned as it is; appending to it would name /.config at the root.
    return home.empty() ? home : home + "/.config";
}

std::string HostXdg_DataHome() {
    if (std::string data = AbsoluteEnv("XDG_DATA_HOME"); !data.empty()) return data;
    const std::string home = AbsoluteEnv("HOME");
    return home.empty() ? home : home + "/.local/share";
}

std::string HostXdg_PicturesDir() {
    if (std::string pictures = AbsoluteEnv("XDG_PICTURES_DIR"); !pictures.empty()) return pictures;
    const std::string home = AbsoluteEnv("HOME");
    const std::string config = HostXdg_ConfigHome();
    // The config folder can be known without HOME, so it is tested by itself.
    if (!config.empty())
        if (std::string pictures = PicturesFromUserDirs(config, home); !pictures.empty())
            return pictures;
    return home.empty() ? home : home + "/Pictures";
}
