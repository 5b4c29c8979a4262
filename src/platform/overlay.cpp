// overlay — key overlay, hint, frame rate and notes drawn over the window.
// See overlay.h.
#include "platform/overlay.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <memory>

#include "platform/lap_board.h"
#include "platform/text_painter.h"

namespace {

// Draws the host's own texts over the picture already in the renderer. Overlay_Draw leads: it
// leaves early when Overlay_Visible finds nothing to show, gets a text painter fitted to the
// window's height, then measures each part, fills a panel and writes on it. Fonts and painter are
// kept between frames in the variables below and dropped by Overlay_Close, which Painter also
// calls when the text size changes. What to show is in the caller's OverlayState, and the time
// comes in as nowMs.
constexpr Colour Ink{0xFF, 0xFF, 0xFF};
constexpr Colour Heading{0xFF, 0xD3, 0x5C};
constexpr Colour KeyInk{0x9C, 0xD8, 0xFF};
constexpr Colour Ahead{0x70, 0xF0, 0x70};  // a split ahead of the best lap
constexpr Colour Behind{0xFF, 0x70, 0x60}; // behind it, or a missed gate
constexpr Uint8 PanelAlpha = 200;          // of a black panel under the text
constexpr Colour FailureBg{0x90, 0x10, 0x10};
constexpr int Margin = 12; // pixels from the window's edge
constexpr int Inset = 10;  // pixels from a panel's edge to its text

bool ttfStarted = false;
// FontSizeFor gives at least 13, so 0 matches no wanted size.
int fontSize = 0; // of the open fonts; 0 when none are open
FontPair fonts;
std::unique_ptr<TextPainter> painter;

// Text size for a window of height pixels: readable at 1× and at 4×.
int FontSizeFor(int height) {
    // 720 rows give 20; 400 give 11, raised to 13; 1080 give 30, lowered to 26.
    return std::clamp(height / 36, 13, 26);
}

TextPainter* Painter(SDL_Renderer* renderer, int height) {
    const int wanted = FontSizeFor(height);
    // Only the size is compared, not the renderer: the kept painter belongs to the renderer it was
    // made with, so Overlay_Close has to run before another one is used.
    if (painter && wanted == fontSize) return painter.get();
    // Also stops SDL_ttf, which is why the next line may start it again. If the fonts then fail to
    // open, painter is null and fontSize 0, so the next draw tries anew.
    Overlay_Close();
    if (!ttfStarted) ttfStarted = TTF_Init() == 0;
    if (!ttfStarted || !OpenFonts(wanted, fonts)) return nullptr;
    fontSize = wanted;
    painter = std::make_unique<TextPainter>(renderer, fonts);
    return painter.get();
}

void Panel(SDL_Renderer* renderer, const SDL_Rect& r, bool failure) {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    if (failure)
        SDL_SetRenderDrawColor(renderer, FailureBg.r, FailureBg.g, FailureBg.b, PanelAlpha);
    else
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, PanelAlpha);
    SDL_RenderFillRect(renderer, &r);
    // Back to plain drawing, so that later fills on this renderer are not blended. The draw colour
    // stays changed.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
}

// A one-line panel of text; x and y are its corner, or its right edge when
// alignRight, or its centre line when centred.
enum class Anchor { Left, Right, Centre };
void Label(SDL_Renderer* renderer, TextPainter& text, const std::string& line, int x, int y,
           Anchor anchor, bool failure = false) {
    const int w = text.Width(line, true) + 2 * Inset;
    // Has to match line in Overlay_Draw, which places the labels by this height.
    const int h = text.LineHeight() + Inset;
    // With w = 120, Right at x = 788 starts at 668 and Centre at x = 400 starts at 340.
    const int left = anchor == Anchor::Left ? x : anchor == Anchor::Right ? x - w : x - w / 2;
    Panel(renderer, {left, y, w, h}, failure);
    text.Draw(line, left + Inset, y, h, Ink, true);
}

void DrawKeys(SDL_Renderer* renderer, TextPainter& text, std::int32_t state) {
    // Walked twice: once to measure, since the panel must be filled before any text goes on it,
    // and once to draw.
    const std::span<const KeyLine> parts[] = {HostGuide_StateKeys(state), HostGuide_CommonKeys()};
    int keysWidth = 0, actionsWidth = 0, lines = 0;
    for (std::span<const KeyLine> part : parts)
        for (const KeyLine& line : part) {
            // A line without Keys is a heading. Its width counts towards the actions' column
            // although it is drawn from the left edge, so it fits the panel. The flag passed to
            // Width is the one Draw gets later.
            if (line.Keys) keysWidth = std::max(keysWidth, text.Width(line.Keys, true));
            actionsWidth = std::max(actionsWidth, text.Width(line.Action, !line.Keys));
            lines++;
        }
    const int row = text.LineHeight() + 2;
    const int gap = row;
    SDL_Rect panel{Margin, Margin, keysWidth + gap + actionsWidth + 2 * Inset,
                   lines * row + 2 * Inset};
    Panel(renderer, panel, false);
    int y = panel.y + Inset;
    for (std::span<const KeyLine> part : parts)
        for (const KeyLine& line : part) {
            if (!line.Keys) {
                text.Draw(line.Action, panel.x + Inset, y, row, Heading, true);
            } else {
                text.Draw(line.Keys, panel.x + Inset, y, row, KeyInk, true);
                text.Draw(line.Action, panel.x + Inset + keysWidth + gap, y, row, Ink, false);
            }
            y += row;
        }
}

// The time trial's board, top right (below the frame rate when it shows).
void DrawBoard(SDL_Renderer* renderer, TextPainter& text, int width, int top) {
    const std::vector<BoardLine> lines = HostLapBoard_Lines();
    if (lines.empty()) return;
    int widest = 0;
    for (const BoardLine& line : lines)
        widest = std::max(widest, text.Width(line.Text, true));
    const int row = text.LineHeight() + 2;
    // Placed from the right: for a width of 800 and a widest line of 100, the panel starts at 668,
    // is 120 wide and ends at 788, Margin short of the edge.
    const SDL_Rect panel{width - Margin - widest - 2 * Inset, top, widest + 2 * Inset,
                         int(lines.size()) * row + 2 * Inset};
    Panel(renderer, panel, false);
    int y = panel.y + Inset;
    for (const BoardLine& line : lines) {
        // Ahead wins if a line has both marks.
        const Colour ink = line.Ahead ? Ahead : line.Behind ? Behind : Ink;
        text.Draw(line.Text, panel.x + Inset, y, row, ink, true);
        y += row;
    }
}

} // namespace

void Overlay_SetNote(OverlayState& overlay, const std::string& note, bool failure,
                     std::uint32_t nowMs) {
    overlay.Note = note;
    overlay.NoteIsFailure = failure;
    // The sum may wrap: a note set 256 ms before the clock's wrap ends at 1744 after it.
    // Overlay_Note's signed difference still gives 2000 at the start and 0 at the end.
    overlay.NoteUntil = nowMs + NoteMs;
}

const std::string& Overlay_Note(const OverlayState& overlay, std::uint32_t nowMs) {
    // Static because a reference is returned; a local string would be gone by then.
    static const std::string none;
    // Signed difference: the millisecond clock may wrap.
    return static_cast<std::int32_t>(overlay.NoteUntil - nowMs) > 0 ? overlay.Note : none;
}

// Needs a term for each part Overlay_Draw can show, since that returns at once when this is false.
bool Overlay_Visible(const OverlayState& overlay, std::uint32_t nowMs) {
    return overlay.ShowKeys || overlay.ShowFps || overlay.Recording || overlay.Paused ||
           !HostLapBoard_Lines().empty() ||
           static_cast<std::int32_t>(overlay.HintUntil - nowMs) > 0 ||
           !Overlay_Note(overlay, nowMs).empty();
}

void Overlay_Draw(SDL_Renderer* renderer, const OverlayState& overlay, std::int32_t state,
                  std::uint32_t nowMs) {
    if (!Overlay_Visible(overlay, nowMs)) return;
    int width = 0, height = 0;
    // The size in pixels, which on a high-density screen can exceed the window's own size.
    SDL_GetRendererOutputSize(renderer, &width, &height);
    TextPainter* text = Painter(renderer, height);
    if (!text) return;
    const int line = text->LineHeight() + Inset;
    if (overlay.ShowKeys) DrawKeys(renderer, *text, state);
    if (overlay.ShowFps)
        Label(renderer, *text, FrameMeter_Text(overlay.Meter), width - Margin, Margin,
              Anchor::Right);
    // With the frame rate shown, the board starts one Margin below its label: for line = 30 the
    // label spans 12 to 42 and the board begins at 54.
    DrawBoard(renderer, *text, width, overlay.ShowFps ? 2 * Margin + line : Margin);
    if (!overlay.ShowKeys && static_cast<std::int32_t>(overlay.HintUntil - nowMs) > 0)
        Label(renderer, *text, HostGuide_Hint(), width / 2, height - Margin - line, Anchor::Centre);
    if (overlay.Paused)
        Label(renderer, *text, "paused (F3 or a click goes on)", width / 2, height / 2 - line / 2,
              Anchor::Centre);
    if (overlay.Recording)
        Label(renderer, *text, "REC", width - Margin, height - Margin - line, Anchor::Right, true);
    // The note sits a row higher than the hint and REC, with a Margin between, so they do not
    // overlap. Fit's width leaves out margins and insets: at 800 pixels the text gets 756 and the
    // panel ends by 788.
    const std::string& note = Overlay_Note(overlay, nowMs);
    if (!note.empty())
        Label(renderer, *text, text->Fit(note, width - 2 * Margin - 2 * Inset, true, true), Margin,
              height - Margin - 2 * line - Margin, Anchor::Left, overlay.NoteIsFailure);
}

void Overlay_Close() {
    // The painter goes first, as it was built on the fonts, and the fonts go before SDL_ttf stops.
    // Painter calls this before the first fonts are open too.
    painter.reset();
    CloseFonts(fonts);
    fontSize = 0;
    if (ttfStarted) TTF_Quit();
    ttfStarted = false;
}
