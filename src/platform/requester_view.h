// requester_view — the look of the file requester's window: where each part
// goes for a window size, and the drawing of a chooser's state in the light
// colours of a desktop file chooser: a tool row (parent drawer button and the
// drawer's folder), the list (drawers first, then files, with sizes), a row
// with the file name and the pattern, and the Cancel and Open buttons.
//
// LIMITATIONS: one fixed look; sizes in pixels, not scaled for the desktop.
// DEPENDENCIES: SDL2 (renderer), text_painter.h, requester_chooser.h.
#pragma once

#include <SDL.h>

#include "platform/requester_chooser.h"
#include "platform/text_painter.h"

constexpr int StartWidth = 640, StartHeight = 480; // window size in pixels
constexpr int MinWidth = 440, MinHeight = 320;
constexpr int FontSize = 14; // pixels
constexpr int RowHeight = 26;
constexpr int WheelRows = 3; // rows scrolled by one step of the mouse wheel

enum class Button { None, Parent, Cancel, Open };

struct Layout {
    SDL_Rect Parent, Folder, List, Header, Rows, Scroll, FileField, PatternField, Status, Cancel,
        Open;
    int VisibleRows;
};

// Where everything goes in a window of w × h pixels.
Layout MakeLayout(int w, int h);
bool Inside(const SDL_Rect& r, int x, int y);
// The button at (x, y), or None.
Button ButtonAt(const Layout& l, int x, int y);
// The scroll bar's thumb, or an empty rectangle when everything fits.
SDL_Rect ThumbRect(const Layout& l, const ChooserState& s);

// What the mouse does to the buttons: pressed on one, over one.
struct ButtonPointer {
    Button Pressed = Button::None;
    Button Hover = Button::None;
};

// Draws the whole window for state s and presents it. now (milliseconds)
// decides whether the type-ahead search is still shown.
void DrawRequester(SDL_Renderer* renderer, TextPainter& text, const Layout& l,
                   const ChooserState& s, const ButtonPointer& pointer, std::uint32_t now);
