// requester_view — layout and drawing of the file requester's window. See
// requester_view.h.
#include "platform/requester_view.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// Sizes are in pixels. MakeLayout places the window's parts with them, and the drawing code uses
// some again, so both follow a change made here.
constexpr int Pad = 12;        // outer margin
constexpr int ToolHeight = 32; // parent button and folder field
constexpr int HeaderHeight = 26;
constexpr int FieldHeight = 30; // file and pattern fields
constexpr int ButtonHeight = 32, ButtonWidth = 100;
constexpr int ScrollWidth = 10;
constexpr int SizeColumn = 110; // width of the size column

// Also passed to Box as the colour behind a control, so that its cut corners blend into the
// window.
constexpr Colour WindowBg{0xF6, 0xF5, 0xF4};
constexpr Colour ListBg{0xFF, 0xFF, 0xFF};
constexpr Colour StripeBg{0xF8, 0xF8, 0xF7};
constexpr Colour HeaderBg{0xEE, 0xED, 0xEC};
constexpr Colour Border{0xCD, 0xC7, 0xC2};
constexpr Colour Text{0x24, 0x1F, 0x31};
constexpr Colour Dim{0x77, 0x76, 0x7B};
constexpr Colour Accent{0x35, 0x84, 0xE4};
constexpr Colour AccentDark{0x1C, 0x71, 0xD8};
constexpr Colour OnAccent{0xFF, 0xFF, 0xFF};
constexpr Colour ButtonBg{0xFD, 0xFD, 0xFC};
constexpr Colour ButtonHover{0xF0, 0xEF, 0xEE};
constexpr Colour ButtonDown{0xDE, 0xDD, 0xDA};
constexpr Colour Folder{0xE5, 0xA5, 0x0A};
constexpr Colour FolderTab{0xC6, 0x8A, 0x00};
constexpr Colour Page{0x9A, 0x99, 0x96};
constexpr Colour Thumb{0xB0, 0xAF, 0xAC};

// Units are steps of 1024: 1023 gives "1023 bytes" and 1536 gives "1.5 KB". MB is the largest
// unit, so 3 GiB reads "3072.0 MB".
std::string FormatSize(std::uintmax_t bytes) {
    char text[32];
    if (bytes < 1024)
        std::snprintf(text, sizeof text, "%ju bytes", bytes);
    else if (bytes < 1024 * 1024)
        std::snprintf(text, sizeof text, "%.1f KB", bytes / 1024.0);
    else
        std::snprintf(text, sizeof text, "%.1f MB", bytes / (1024.0 * 1024.0));
    return text;
}

// The drawing of one window: the renderer, the text and what is drawn.
struct Canvas {
    // The canvas owns nothing. Its pointer and references are borrowed for one DrawRequester call,
    // and it must not outlive them.
    SDL_Renderer* Renderer;
    TextPainter& Text;
    const Layout& L;
    const ChooserState& S;
    const ButtonPointer& Pointer;
};

// The renderer keeps the colour set here, so each helper sets its own before drawing and relies on
// no earlier one.
void Fill(const Canvas& c, const SDL_Rect& r, Colour colour) {
    SDL_SetRenderDrawColor(c.Renderer, colour.r, colour.g, colour.b, 255);
    SDL_RenderFillRect(c.Renderer, &r);
}

void Frame(const Canvas& c, const SDL_Rect& r, Colour colour) {
    SDL_SetRenderDrawColor(c.Renderer, colour.r, colour.g, colour.b, 255);
    SDL_RenderDrawRect(c.Renderer, &r);
}

// A box with slightly rounded corners: fill, outline, and the four corner
// pixels given back to the background.
void Box(const Canvas& c, const SDL_Rect& r, Colour fill, Colour outline, Colour behind) {
    // The order matters: the outline covers the edge of the fill, and the corner points then cover
    // both.
    Fill(c, r, fill);
    Frame(c, r, outline);
    SDL_SetRenderDrawColor(c.Renderer, behind.r, behind.g, behind.b, 255);
    // The last pixel of a side is at start + size - 1: a box 100 x 32 at 0,0 has its far corner at
    // 99,31.
    const SDL_Point corners[] = {
        {r.x, r.y}, {r.x + r.w - 1, r.y}, {r.x, r.y + r.h - 1}, {r.x + r.w - 1, r.y + r.h - 1}};
    SDL_RenderDrawPoints(c.Renderer, corners, 4);
}

void DrawButton(const Canvas& c, const SDL_Rect& r, Button which, const std::string& label,
                bool primary) {
    const Button hover = c.Pointer.Hover;
    // A button looks pressed only while the pointer is still over the one that was pressed;
    // dragging off it restores the normal look.
    bool down = c.Pointer.Pressed == which && hover == which;
    // The primary button has no hover colour; it changes only when down.
    Colour fill = primary          ? (down ? AccentDark : Accent)
                  : down           ? ButtonDown
                  : hover == which ? ButtonHover
                                   : ButtonBg;
    Box(c, r, fill, primary ? AccentDark : Border, WindowBg);
    // The label is measured with the same flag it is drawn with, or it would sit off centre. A 40
    // pixel label in a 100 pixel button starts 30 pixels in.
    int w = c.Text.Width(label, primary);
    c.Text.Draw(label, r.x + (r.w - w) / 2, r.y, r.h, primary ? OnAccent : Text, primary);
}

void DrawFolderIcon(const Canvas& c, int x, int y, bool onAccent) {
    // The tab's last pixel row overlaps the body, so no gap shows between them. On the selected
    // row both take one colour and the icon becomes a silhouette.
    Fill(c, {x, y + 1, 7, 3}, onAccent ? OnAccent : FolderTab);
    Fill(c, {x, y + 3, 17, 11}, onAccent ? OnAccent : Folder);
}

void DrawFileIcon(const Canvas& c, int x, int y, bool onAccent) {
    Colour line = onAccent ? OnAccent : Page;
    Frame(c, {x + 2, y, 12, 15}, line);
    // Three text lines at y + 4, y + 7 and y + 10, inside the 15 pixel high outline.
    for (int i = 0; i < 3; i++)
        Fill(c, {x + 5, y + 4 + 3 * i, 6, 1}, line);
}

void DrawToolRow(const Canvas& c) {
    const Layout& l = c.L;
    DrawButton(c, l.Parent, Button::Parent, "\xE2\x86\x91 Parent", false);
    Box(c, l.Folder, ListBg, Border, WindowBg);
    DrawFolderIcon(c, l.Folder.x + 10, l.Folder.y + (l.Folder.h - 14) / 2, false);
    // The 44 is 36 pixels on the left for the icon and its gaps, plus 8 on the right.
    int room = l.Folder.w - 44;
    // The host path is shown because the drawer's own name can be empty, as it is for the current
    // directory.
    c.Text.Draw(c.Text.Fit(c.S.Listing.HostPath, room, true, true), l.Folder.x + 36, l.Folder.y,
                l.Folder.h, Text, true);
}

// row counts from the first visible row, not from the start of the list. The caller must ensure
// that Top + row is a valid index, as DrawList's loop does.
void DrawRow(const Canvas& c, int row, int sizeRight, int nameRoom) {
    const Layout& l = c.L;
    const int index = c.S.Top + row;
    const RequesterEntry& entry = c.S.Listing.Entries[index];
    SDL_Rect band{l.Rows.x, l.Rows.y + row * RowHeight, l.Rows.w, RowHeight};
    bool chosen = index == c.S.Selected;
    // The selection takes precedence over the stripe. Stripes follow the entry's index rather than
    // the row, so they move with the entries when the list scrolls.
    if (chosen)
        Fill(c, band, Accent);
    else if (index % 2)
        Fill(c, band, StripeBg);
    int iconY = band.y + (RowHeight - 15) / 2;
    if (entry.IsDrawer)
        DrawFolderIcon(c, band.x + 10, iconY, chosen);
    else
        DrawFileIcon(c, band.x + 10, iconY, chosen);
    Colour ink = chosen ? OnAccent : Text;
    c.Text.Draw(c.Text.Fit(entry.Name, nameRoom, entry.IsDrawer, false), band.x + 36, band.y,
                RowHeight, ink, entry.IsDrawer);
    c.Text.Draw(entry.IsDrawer ? "Drawer" : FormatSize(entry.Size), sizeRight, band.y, RowHeight,
                chosen ? OnAccent : Dim, false, true);
}

void DrawList(const Canvas& c) {
    const Layout& l = c.L;
    Fill(c, l.List, ListBg);
    Frame(c, l.List, Border);
    Fill(c, l.Header, HeaderBg);
    Fill(c, {l.Header.x, l.Header.y + l.Header.h, l.Header.w, 1}, Border);
    // The right edge of the size column, 12 pixels clear of the strip kept for the scroll thumb.
    // The heading and every row share it, so they line up.
    int sizeRight = l.Rows.x + l.Rows.w - ScrollWidth - 12;
    c.Text.Draw("Name", l.Header.x + 36, l.Header.y, l.Header.h, Dim, true);
    c.Text.Draw("Size", sizeRight, l.Header.y, l.Header.h, Dim, true, true);

    // The loop below draws one row more than fits whole, to fill the strip left at the bottom; the
    // clip cuts that row off at the list's edge.
    SDL_RenderSetClipRect(c.Renderer, &l.Rows);
    // In a window 600 wide, Rows starts at 13 and is 574 wide, so sizeRight is 565 and names get
    // 565 - 110 - 49 = 406 pixels.
    int nameRoom = sizeRight - SizeColumn - (l.Rows.x + 36);
    const int count = Chooser_Count(c.S);
    for (int row = 0; row < l.VisibleRows + 1 && c.S.Top + row < count; row++)
        DrawRow(c, row, sizeRight, nameRoom);
    if (count == 0) {
        std::string note =
            c.S.Listing.Readable ? "No matching files" : "This drawer cannot be read";
        int w = c.Text.Width(note, false);
        // The note is centred in at most the top four rows, so in a tall list it stays near the
        // heading.
        c.Text.Draw(note, l.Rows.x + (l.Rows.w - w) / 2, l.Rows.y,
                    std::min(l.Rows.h, 4 * RowHeight), Dim, false);
    }
    // Without this reset the thumb, the fields and the buttons would be clipped to the rows as
    // well.
    SDL_RenderSetClipRect(c.Renderer, nullptr);

    // Drawn after the rows so that it lies over their bands. A height of 0 means the whole list
    // fits.
    SDL_Rect thumb = ThumbRect(l, c.S);
    if (thumb.h > 0) Box(c, thumb, Thumb, Thumb, ListBg);
}

void DrawFields(const Canvas& c) {
    const Layout& l = c.L;
    const ChooserState& s = c.S;
    c.Text.Draw("File", Pad, l.FileField.y, l.FileField.h, Text, false);
    Box(c, l.FileField, ListBg, Border, WindowBg);
    // The test for -1 has to come before the index. A selected drawer leaves the field empty,
    // since only a file can be the answer.
    std::string file = s.Selected >= 0 && !s.Listing.Entries[s.Selected].IsDrawer
                           ? s.Listing.Entries[s.Selected].Name
                           : "";
    c.Text.Draw(c.Text.Fit(file, l.FileField.w - 16, false, false), l.FileField.x + 8,
                l.FileField.y, l.FileField.h, Text, false);
    // The label stands in the 74 pixel gap that MakeLayout leaves between the two fields.
    c.Text.Draw("Pattern", l.PatternField.x - 62, l.PatternField.y, l.PatternField.h, Text, false);
    Box(c, l.PatternField, HeaderBg, Border, WindowBg);
    std::string pattern = s.Request->PatternText.empty() ? "#?" : s.Request->PatternText;
    c.Text.Draw(c.Text.Fit(pattern, l.PatternField.w - 16, false, false), l.PatternField.x + 8,
                l.PatternField.y, l.PatternField.h, Dim, false);
}

void DrawStatus(const Canvas& c, std::uint32_t now) {
    const Layout& l = c.L;
    int drawers = 0, files = 0;
    // Counts what is listed, so files the pattern left out are not included.
    for (const RequesterEntry& e : c.S.Listing.Entries)
        (e.IsDrawer ? drawers : files)++;
    char status[96];
    std::snprintf(status, sizeof status, "%d file%s, %d drawer%s", files, files == 1 ? "" : "s",
                  drawers, drawers == 1 ? "" : "s");
    std::string line = status;
    // Uses the same limit as Chooser_TypeAhead, so the search text shows for as long as another
    // letter would still extend it. now must come from the same clock as TypedAt.
    if (!c.S.Typed.empty() && now - c.S.TypedAt <= TypeAheadMs) line = "Find: " + c.S.Typed;
    c.Text.Draw(c.Text.Fit(line, l.Status.w, false, false), l.Status.x, l.Status.y, l.Status.h, Dim,
                false);
}

} // namespace

// The tool row is placed from the top, the buttons and fields from the bottom, and the list takes
// what remains. At height 400, buttonsY is 356, fieldsY 316 and listY 54, which leaves the list
// 252 pixels.
Layout MakeLayout(int w, int h) {
    Layout l{};
    l.Parent = {Pad, Pad, 92, ToolHeight};
    l.Folder = {Pad + 92 + 8, Pad, w - 2 * Pad - 100, ToolHeight};
    int buttonsY = h - Pad - ButtonHeight;
    int fieldsY = buttonsY - 10 - FieldHeight;
    int listY = Pad + ToolHeight + 10;
    // However low the window, the list keeps room for its header and about one row.
    l.List = {Pad, listY, w - 2 * Pad,
              std::max(HeaderHeight + RowHeight + 2, fieldsY - 10 - listY)};
    l.Header = {l.List.x + 1, l.List.y + 1, l.List.w - 2, HeaderHeight};
    // The 3 pixels are the list's top and bottom border and the line under the header.
    l.Rows = {l.List.x + 1, l.Header.y + HeaderHeight + 1, l.List.w - 2,
              l.List.h - HeaderHeight - 3};
    // Counts whole rows only. The minimum of 1 keeps scrolling and paging sums meaningful in a
    // very low window.
    l.VisibleRows = std::max(1, l.Rows.h / RowHeight);
    l.Scroll = {l.Rows.x + l.Rows.w - ScrollWidth - 2, l.Rows.y + 2, ScrollWidth, l.Rows.h - 4};
    int patternWidth = 190;
    l.FileField = {Pad + 44, fieldsY, w - 2 * Pad - 44 - patternWidth - 74, FieldHeight};
    l.PatternField = {w - Pad - patternWidth, fieldsY, patternWidth, FieldHeight};
    l.Open = {w - Pad - ButtonWidth, buttonsY, ButtonWidth, ButtonHeight};
    l.Cancel = {l.Open.x - 10 - ButtonWidth, buttonsY, ButtonWidth, ButtonHeight};
    // Ends Pad pixels before Cancel: with Cancel at 378 the width is 354, and 12 + 354 = 366.
    l.Status = {Pad, buttonsY, l.Cancel.x - 2 * Pad, ButtonHeight};
    return l;
}

// The right and bottom edges are outside, so rectangles that touch never both claim a point.
bool Inside(const SDL_Rect& r, int x, int y) {
    return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}

Button ButtonAt(const Layout& l, int x, int y) {
    if (Inside(l.Parent, x, y)) return Button::Parent;
    if (Inside(l.Cancel, x, y)) return Button::Cancel;
    if (Inside(l.Open, x, y)) return Button::Open;
    return Button::None;
}

SDL_Rect ThumbRect(const Layout& l, const ChooserState& s) {
    const int count = Chooser_Count(s);
    // Besides hiding the thumb, this keeps range at 1 or more for the division below.
    if (count <= l.VisibleRows) return {0, 0, 0, 0};
    // Height is the visible share of the track, but at least 24 pixels so that it stays easy to
    // grab. A 200 pixel track with 10 of 50 rows visible gives 40.
    int h = std::max(24, l.Scroll.h * l.VisibleRows / count);
    int range = count - l.VisibleRows;
    // Multiplies before dividing to keep precision in whole numbers. In that example Top 20 of a
    // range of 40 gives 160 * 20 / 40 = 80, and Top 40 puts the thumb exactly at the track's end.
    int y = l.Scroll.y + (l.Scroll.h - h) * s.Top / range;
    return {l.Scroll.x, y, l.Scroll.w, h};
}

// Repaints the whole window from the state on every call and keeps nothing between calls, so any
// change to the state shows at the next one.
void DrawRequester(SDL_Renderer* renderer, TextPainter& text, const Layout& l,
                   const ChooserState& s, const ButtonPointer& pointer, std::uint32_t now) {
    const Canvas c{renderer, text, l, s, pointer};
    SDL_SetRenderDrawColor(renderer, WindowBg.r, WindowBg.g, WindowBg.b, 255);
    SDL_RenderClear(renderer);
    DrawToolRow(c);
    DrawList(c);
    DrawFields(c);
    DrawStatus(c, now);
    DrawButton(c, l.Cancel, Button::Cancel, "Cancel", false);
    DrawButton(c, l.Open, Button::Open, "Open", true);
    // Comes last: SDL draws to a back buffer, and nothing above is visible until it is presented.
    SDL_RenderPresent(renderer);
}
