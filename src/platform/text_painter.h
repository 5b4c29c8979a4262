// text_painter — text on an SDL2 renderer through SDL2_ttf, in the DejaVu
// Sans fonts: the file requester's window and the overlays drawn over the
// engine's window both use it.
//
// LIMITATIONS: each distinct text, colour and weight is rendered once and kept
// as a texture (at most a few hundred; the cache starts over when full).
// DEPENDENCIES: SDL2, SDL2_ttf, the C++ standard library's filesystem.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <string>
#include <unordered_map>

struct Colour {
    Uint8 r, g, b;
};

// The regular and bold faces of one size. Bold is Regular when no bold face
// was found.
struct FontPair {
    TTF_Font* Regular = nullptr;
    TTF_Font* Bold = nullptr;
};

// Opens DejaVu Sans (and its bold face) at size pixels. Called after
// TTF_Init by the requester window and the overlay; false when the regular
// face cannot be found or opened. The caller closes them with CloseFonts.
bool OpenFonts(int size, FontPair& fonts);
void CloseFonts(FontPair& fonts);

// The font file ("DejaVuSans.ttf" or "DejaVuSans-Bold.ttf"), looked for in
// $HAMSCAPE_FONT_DIR, the usual font folders of Linux distributions and then
// anywhere below them; empty when not found.
std::string FindFontFile(const char* fileName);

class TextPainter {
  public:
    TextPainter(SDL_Renderer* renderer, const FontPair& fonts) : renderer(renderer), fonts(fonts) {}
    ~TextPainter() { Clear(); }
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;

    // The width of text in pixels; 0 for empty text.
    int Width(const std::string& text, bool strong) const;
    // The height of a line of text in pixels.
    int LineHeight() const;
    // text cut to fit width, with "…" where it was cut (at the end, or at the
    // start when keepEnd, for folder paths).
    std::string Fit(const std::string& text, int width, bool strong, bool keepEnd) const;
    // Draws text with its left edge at x (right edge when alignRight),
    // centred vertically on the band [y, y + h).
    void Draw(const std::string& text, int x, int y, int h, Colour colour, bool strong,
              bool alignRight = false);
    // Forgets every rendered text (their textures go).
    void Clear();

  private:
    struct TextImage {
        SDL_Texture* Texture;
        int Width, Height;
    };
    static constexpr std::size_t MaxImages = 600;
    SDL_Renderer* renderer;
    FontPair fonts;
    std::unordered_map<std::string, TextImage> images;

    const TextImage* Image(const std::string& text, Colour colour, bool strong);
};
