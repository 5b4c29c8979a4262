// text_painter — SDL2_ttf text with a texture cache. See text_painter.h.
#include "platform/text_painter.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Where Linux distributions keep DejaVu, best guesses first.
constexpr const char* FontFolders[] = {
    "/usr/share/fonts/truetype/dejavu", // Debian, Ubuntu
    "/usr/share/fonts/dejavu",          // Fedora
    "/usr/share/fonts/TTF",             // Arch
    "/usr/share/fonts/dejavu-sans-fonts",
    "/usr/local/share/fonts",
};
// Walked recursively, and only once the fixed folders above have missed, since a whole tree costs
// far more than a few direct checks.
constexpr const char* FontRoots[] = {"/usr/share/fonts", "/usr/local/share/fonts"};

// Byte offsets of the UTF-8 code points of text (invalid bytes count as one).
std::vector<std::size_t> CodePointStarts(const std::string& text) {
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a two-byte letter adds
    // one entry, the offset of its first byte.
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size(); i++)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
    return starts;
}

} // namespace

std::string FindFontFile(const char* fileName) {
    std::error_code error;
    // The error-code overload makes a missing or unreadable folder count as not found instead of
    // throwing.
    auto found = [&](const fs::path& p) { return fs::is_regular_file(p, error); };
    if (const char* dir = std::getenv("HAMSCAPE_FONT_DIR");
        dir && *dir && found(fs::path(dir) / fileName))
        return (fs::path(dir) / fileName).string();
    for (const char* dir : FontFolders)
        if (found(fs::path(dir) / fileName)) return (fs::path(dir) / fileName).string();
    for (const char* root : FontRoots) {
        fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied,
                                            error);
        // A root that cannot be opened sets error, which skips its walk and leaves the search to
        // go on with the next root.
        for (; !error && it != fs::recursive_directory_iterator(); it.increment(error))
            if (it->path().filename() == fileName && found(it->path())) return it->path().string();
        error.clear();
    }
    return {};
}

// Only the regular face decides the result; a missing bold face falls back to it.
bool OpenFonts(int size, FontPair& fonts) {
    const std::string regularFile = FindFontFile("DejaVuSans.ttf");
    if (regularFile.empty()) return false;
    const std::string boldFile = FindFontFile("DejaVuSans-Bold.ttf");
    fonts.Regular = TTF_OpenFont(regularFile.c_str(), size);
    if (!fonts.Regular) return false;
    fonts.Bold = boldFile.empty() ? nullptr : TTF_OpenFont(boldFile.c_str(), size);
    if (!fonts.Bold) fonts.Bold = fonts.Regular; // synthetic bold is not worth a second font
    TTF_SetFontHinting(fonts.Regular, TTF_HINTING_LIGHT);
    return true;
}

void CloseFonts(FontPair& fonts) {
    // Both members may hold the same font, which must be closed only once.
    if (fonts.Bold && fonts.Bold != fonts.Regular) TTF_CloseFont(fonts.Bold);
    if (fonts.Regular) TTF_CloseFont(fonts.Regular);
    fonts = FontPair{};
}

// Also 0 when measuring fails, which Fit then takes as text that fits.
int TextPainter::Width(const std::string& text, bool strong) const {
    int w = 0, h = 0;
    if (text.empty() ||
        TTF_SizeUTF8(strong ? fonts.Bold : fonts.Regular, text.c_str(), &w, &h) != 0)
        return 0;
    return w;
}

int TextPainter::LineHeight() const {
    return TTF_FontLineSkip(fonts.Regular);
}

// Finds the largest number of whole code points that fits together with the dots by binary search,
// so no multi-byte character is split.
std::string TextPainter::Fit(const std::string& text, int width, bool strong, bool keepEnd) const {
    if (Width(text, strong) <= width) return text;
    const std::string dots = "\xE2\x80\xA6";
    std::vector<std::size_t> starts = CodePointStarts(text);
    std::size_t lo = 0, hi = starts.size(); // number of code points kept
    // For "abcd" and keep 2 this gives "…cd" with keepEnd and "ab…" without. With keepEnd, keep
    // must be at least 1, or the index runs past starts.
    auto candidate = [&](std::size_t keep) {
        if (keepEnd) return dots + text.substr(starts[starts.size() - keep]);
        return text.substr(0, keep < starts.size() ? starts[keep] : text.size()) + dots;
    };
    while (lo < hi) {
        // Rounds up so that lo = mid always advances: with lo 0 and hi 1, rounding down would try
        // 0 for ever.
        std::size_t mid = (lo + hi + 1) / 2;
        if (mid > 0 && Width(candidate(mid), strong) <= width)
            lo = mid;
        else
            hi = mid - 1;
    }
    // The dots alone come back even where they are wider than width.
    return lo == 0 ? dots : candidate(lo);
}

void TextPainter::Draw(const std::string& text, int x, int y, int h, Colour colour, bool strong,
                       bool alignRight) {
    if (text.empty()) return;
    const TextImage* image = Image(text, colour, strong);
    if (!image) return;
    // A 16-pixel image in a 20-pixel band starts at y + 2.
    SDL_Rect to{alignRight ? x - image->Width : x, y + (h - image->Height) / 2, image->Width,
                image->Height};
    SDL_RenderCopy(renderer, image->Texture, nullptr, &to);
}

// The destructor comes here too, so the painter must go before its renderer.
void TextPainter::Clear() {
    for (auto& [key, image] : images)
        SDL_DestroyTexture(image.Texture);
    images.clear();
}

// The pointer lasts until the next Clear, which a later call may trigger; adding entries to the
// map does not move existing ones.
const TextPainter::TextImage* TextPainter::Image(const std::string& text, Colour colour,
                                                 bool strong) {
    // The tail after the text is always five bytes (a zero, the weight, three colour components),
    // so different requests cannot share a key.
    std::string key = text;
    key += '\0';
    key += static_cast<char>(strong);
    key += {static_cast<char>(colour.r), static_cast<char>(colour.g), static_cast<char>(colour.b)};
    auto found = images.find(key);
    if (found != images.end()) return &found->second;
    if (images.size() >= MaxImages) Clear();
    SDL_Surface* surface = TTF_RenderUTF8_Blended(strong ? fonts.Bold : fonts.Regular, text.c_str(),
                                                  {colour.r, colour.g, colour.b, 255});
    if (!surface) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    TextImage image{texture, surface->w, surface->h};
    SDL_FreeSurface(surface);
    // Failures are not cached, so the next request for this text tries again.
    if (!texture) return nullptr;
    return &images.emplace(key, image).first->second;
}
