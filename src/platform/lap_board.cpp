// lap_board — the time trial's board as text, and stamped into video
// frames. See lap_board.h.
#include "platform/lap_board.h"

#include <SDL_ttf.h>

#include <algorithm>

#include "platform/text_painter.h"

namespace {

// Keeps the board last set and turns it into lines of text, which can also be painted into RGB
// video frames. HostLapBoard_Set replaces the board, HostLapBoard_Lines words it afresh on
// request, and HostLapBoard_Stamp measures those lines, darkens a panel and blends the text over
// it. The font stays open between stamps and is reopened when the frame height asks for another
// size. All of this is unguarded file-level state, so calls must not overlap.
LapBoard shown; // the board last set
bool ttfStarted = false;
int stampSize = 0; // of the open font; 0 when none is open
FontPair stampFonts;

std::string Lap(ULONG ticks) {
    char text[16];
    TimeTrial_FormatLap(ticks, text);
    return text;
}

// The first test keeps the unsigned subtraction from wrapping when LapTicks is below since; such a
// note is hidden. With since at 5000, a note shows up to tick 8071 and is gone at 8072.
bool Recent(ULONG since) {
    const ULONG now = shown.Trial.LapTicks;
    return now >= since && now - since < BoardNoteTicks;
}

TTF_Font* StampFont(int size) {
    if (stampSize == size) return stampFonts.Bold;
    // Closing also shuts SDL_ttf down, so the next line starts it again. If opening fails,
    // stampSize stays 0 and the next stamp tries afresh.
    HostLapBoard_Close();
    if (!ttfStarted) ttfStarted = TTF_Init() == 0;
    if (!ttfStarted || !OpenFonts(size, stampFonts)) return nullptr;
    stampSize = size;
    return stampFonts.Bold;
}

// Blends a rendered line (ARGB) into the frame at (x, y).
void Blend(SDL_Surface* line, UBYTE* rgb, LONG width, LONG height, int x, int y) {
    // The conversion gives a known channel order for the shifts below. It makes a new surface,
    // freed here; line remains the caller's.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(line, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return;
    for (int row = 0; row < argb->h; row++) {
        if (y + row < 0 || y + row >= height) continue;
        // Rows are stepped by pitch, in bytes, because a surface may pad its rows; the frame has
        // no such gap.
        const auto* source = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(argb->pixels) + std::ptrdiff_t(row) * argb->pitch);
        for (int col = 0; col < argb->w; col++) {
            if (x + col < 0 || x + col >= width) continue;
            const Uint32 p = source[col];
            const int a = int(p >> 24);
            UBYTE* d = rgb + 3 * (std::ptrdiff_t(y + row) * width + x + col);
            const int c[3] = {int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)};
            // Alpha weights ink against picture: ink 255 over 55 at alpha 128 gives (32640 + 6985)
            // / 255 = 155.
            for (int k = 0; k < 3; k++)
                d[k] = static_cast<UBYTE>((c[k] * a + d[k] * (255 - a)) / 255);
        }
    }
    SDL_FreeSurface(argb);
}

void Darken(UBYTE* rgb, LONG width, LONG height, int left, int top, int right, int bottom) {
    // Right and bottom are exclusive, and the panel is clipped to the frame, so left may be
    // negative.
    for (int y = std::max(0, top); y < std::min<int>(height, bottom); y++)
        for (int x = std::max(0, left); x < std::min<int>(width, right); x++)
            for (int k = 0; k < 3; k++) {
                UBYTE& v = rgb[3 * (std::ptrdiff_t(y) * width + x) + k];
                v = static_cast<UBYTE>(v / 4);
            }
}

} // namespace

void HostLapBoard_Set(const LapBoard& board) {
    shown = board;
}

std::vector<BoardLine> HostLapBoard_Lines() {
    const TimeTrialRecord& trial = shown.Trial;
    std::vector<BoardLine> lines;
    if (shown.Attracting)
        lines.push_back({"attract mode: press a key to drive"});
    else if (shown.Autopilot)
        lines.push_back({"autopilot"});
    // With no trial running, the mode line above, if there is one, is the whole board.
    if (!trial.Running) return lines;
    if (trial.Lap == 0) {
        lines.push_back({"time trial: to the start line"});
    } else {
        lines.push_back({"lap " + std::to_string(trial.Lap) + "  " + Lap(trial.LapTicks)});
    }
    if (trial.LastLap != 0) lines.push_back({"last " + Lap(trial.LastLap)});
    if (shown.BestLap != 0) lines.push_back({"best " + Lap(shown.BestLap)});
    if (trial.SplitGate >= 0 && Recent(trial.SplitTicks)) {
        const std::string gate = "gate " + std::to_string(trial.SplitGate) + "  ";
        // With no best lap to compare against, Split is shown as a plain time; otherwise it is a
        // signed difference, and 0 counts as behind.
        if (!trial.SplitAgainstBest) {
            lines.push_back({gate + Lap(static_cast<ULONG>(trial.Split))});
        } else {
            char split[16];
            TimeTrial_FormatSplit(trial.Split, split);
            const bool ahead = trial.Split < 0;
            lines.push_back({gate + split + (ahead ? " ahead" : " behind"), ahead, !ahead});
        }
    }
    if (trial.MissedGate >= 0 && Recent(trial.MissedTicks))
        lines.push_back({"missed gate " + std::to_string(trial.MissedGate), false, true});
    return lines;
}

void HostLapBoard_Stamp(UBYTE* rgb, LONG width, LONG height) {
    const std::vector<BoardLine> lines = HostLapBoard_Lines();
    if (lines.empty()) return;
    // A height of 480 gives size 20 and a margin of 7; a height of 200 would give 8 and is raised
    // to 9.
    TTF_Font* font = StampFont(std::clamp<int>(height / 24, 9, 48));
    if (!font) return;
    const int margin = std::max(2, int(height / 64));
    const int step = TTF_FontLineSkip(font);
    int widest = 0;
    for (const BoardLine& line : lines) {
        int w = 0, h = 0;
        TTF_SizeUTF8(font, line.Text.c_str(), &w, &h);
        widest = std::max(widest, w);
    }
    // The panel has one margin outside it and one on either side of the text. At width 640, margin
    // 7 and widest 150, it runs from 469 to 633 and the text starts at 476.
    const int left = int(width) - margin - widest - 2 * margin;
    // Darkening comes before the text, or it would dim the ink as well.
    Darken(rgb, width, height, left, margin, int(width) - margin,
           margin + 2 * margin + step * int(lines.size()));
    int y = 2 * margin;
    for (const BoardLine& line : lines) {
        const SDL_Color ink = line.Ahead    ? SDL_Color{0x70, 0xF0, 0x70, 0xFF}
                              : line.Behind ? SDL_Color{0xFF, 0x70, 0x60, 0xFF}
                                            : SDL_Color{0xFF, 0xFF, 0xFF, 0xFF};
        if (SDL_Surface* s = TTF_RenderUTF8_Blended(font, line.Text.c_str(), ink)) {
            Blend(s, rgb, width, height, left + margin, y);
            SDL_FreeSurface(s);
        }
        // A line that fails to render still takes its row, so the others keep their places.
        y += step;
    }
}

void HostLapBoard_Close() {
    // Fonts must be closed before TTF_Quit. StampFont also comes through here before any font is
    // open.
    CloseFonts(stampFonts);
    stampSize = 0;
    if (ttfStarted) TTF_Quit();
    ttfStarted = false;
}
