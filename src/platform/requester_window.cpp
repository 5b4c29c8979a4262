// requester_window — the file requester's window. See requester_window.h.
//
// The window is drawn with SDL's 2D renderer and SDL2_ttf text, in the light
// colours of a desktop file chooser: a tool row (parent drawer button and the
// drawer's folder), the list (drawers first, then files, with sizes), a row
// with the file name and the pattern, and the Cancel and Open buttons.
#include "platform/requester_window.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <unordered_map>

#include "platform/requester_list.h"

namespace fs = std::filesystem;

namespace {

// --- look ---------------------------------------------------------------------
constexpr int StartWidth = 640, StartHeight = 480; // window size in pixels
constexpr int MinWidth = 440, MinHeight = 320;
constexpr int FontSize = 14;   // pixels
constexpr int Pad = 12;        // outer margin
constexpr int ToolHeight = 32; // parent button and folder field
constexpr int HeaderHeight = 26;
constexpr int RowHeight = 26;
constexpr int FieldHeight = 30; // file and pattern fields
constexpr int ButtonHeight = 32, ButtonWidth = 100;
constexpr int ScrollWidth = 10;
constexpr int SizeColumn = 110;      // width of the size column
constexpr Uint32 TypeAheadMs = 1000; // typed letters older than this start a new search
constexpr int WheelRows = 3;

struct Colour {
    Uint8 r, g, b;
};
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

// Where Linux distributions keep DejaVu, best guesses first.
constexpr const char* FontFolders[] = {
    "/usr/share/fonts/truetype/dejavu", // Debian, Ubuntu
    "/usr/share/fonts/dejavu",          // Fedora
    "/usr/share/fonts/TTF",             // Arch
    "/usr/share/fonts/dejavu-sans-fonts",
    "/usr/local/share/fonts",
};
constexpr const char* FontRoots[] = {"/usr/share/fonts", "/usr/local/share/fonts"};

bool Inside(const SDL_Rect& r, int x, int y) {
    return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}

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

bool StartsWithIgnoringCase(const std::string& name, const std::string& prefix) {
    if (name.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); i++)
        if (std::tolower(static_cast<unsigned char>(name[i])) !=
            std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

// Byte offsets of the UTF-8 code points of text (invalid bytes count as one).
std::vector<std::size_t> CodePointStarts(const std::string& text) {
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size(); i++)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
    return starts;
}

// --- text ---------------------------------------------------------------------
struct TextImage {
    SDL_Texture* Texture;
    int Width, Height;
};

class TextPainter {
  public:
    TextPainter(SDL_Renderer* renderer, TTF_Font* regular, TTF_Font* bold)
        : renderer(renderer), regular(regular), bold(bold) {}
    ~TextPainter() { Clear(); }

    int Width(const std::string& text, bool strong) const {
        int w = 0, h = 0;
        if (text.empty() || TTF_SizeUTF8(strong ? bold : regular, text.c_str(), &w, &h) != 0)
            return 0;
        return w;
    }
    // text cut to fit width, with "…" where it was cut (at the end, or at the
    // start when keepEnd, for folder paths).
    std::string Fit(const std::string& text, int width, bool strong, bool keepEnd) const {
        if (Width(text, strong) <= width) return text;
        const std::string dots = "\xE2\x80\xA6";
        std::vector<std::size_t> starts = CodePointStarts(text);
        std::size_t lo = 0, hi = starts.size(); // number of code points kept
        auto candidate = [&](std::size_t keep) {
            if (keepEnd) return dots + text.substr(starts[starts.size() - keep]);
            return text.substr(0, keep < starts.size() ? starts[keep] : text.size()) + dots;
        };
        while (lo < hi) {
            std::size_t mid = (lo + hi + 1) / 2;
            if (mid > 0 && Width(candidate(mid), strong) <= width)
                lo = mid;
            else
                hi = mid - 1;
        }
        return lo == 0 ? dots : candidate(lo);
    }
    // Draws text with its left edge at x (right edge when alignRight),
    // centred vertically on the band [y, y + h).
    void Draw(const std::string& text, int x, int y, int h, Colour colour, bool strong,
              bool alignRight = false) {
        if (text.empty()) return;
        const TextImage* image = Image(text, colour, strong);
        if (!image) return;
        SDL_Rect to{alignRight ? x - image->Width : x, y + (h - image->Height) / 2, image->Width,
                    image->Height};
        SDL_RenderCopy(renderer, image->Texture, nullptr, &to);
    }
    void Clear() {
        for (auto& [key, image] : images)
            SDL_DestroyTexture(image.Texture);
        images.clear();
    }

  private:
    static constexpr std::size_t MaxImages = 600;
    SDL_Renderer* renderer;
    TTF_Font* regular;
    TTF_Font* bold;
    std::unordered_map<std::string, TextImage> images;

    const TextImage* Image(const std::string& text, Colour colour, bool strong) {
        std::string key = text;
        key += '\0';
        key += static_cast<char>(strong);
        key +=
            {static_cast<char>(colour.r), static_cast<char>(colour.g), static_cast<char>(colour.b)};
        auto found = images.find(key);
        if (found != images.end()) return &found->second;
        if (images.size() >= MaxImages) Clear();
        SDL_Surface* surface = TTF_RenderUTF8_Blended(strong ? bold : regular, text.c_str(),
                                                      {colour.r, colour.g, colour.b, 255});
        if (!surface) return nullptr;
        SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
        TextImage image{texture, surface->w, surface->h};
        SDL_FreeSurface(surface);
        if (!texture) return nullptr;
        return &images.emplace(key, image).first->second;
    }
};

// --- the chooser ----------------------------------------------------------------
enum class Button { None, Parent, Cancel, Open };

struct Layout {
    SDL_Rect Parent, Folder, List, Header, Rows, Scroll, FileField, PatternField, Status, Cancel,
        Open;
    int VisibleRows;
};

Layout MakeLayout(int w, int h) {
    Layout l{};
    l.Parent = {Pad, Pad, 92, ToolHeight};
    l.Folder = {Pad + 92 + 8, Pad, w - 2 * Pad - 100, ToolHeight};
    int buttonsY = h - Pad - ButtonHeight;
    int fieldsY = buttonsY - 10 - FieldHeight;
    int listY = Pad + ToolHeight + 10;
    l.List = {Pad, listY, w - 2 * Pad,
              std::max(HeaderHeight + RowHeight + 2, fieldsY - 10 - listY)};
    l.Header = {l.List.x + 1, l.List.y + 1, l.List.w - 2, HeaderHeight};
    l.Rows = {l.List.x + 1, l.Header.y + HeaderHeight + 1, l.List.w - 2,
              l.List.h - HeaderHeight - 3};
    l.VisibleRows = std::max(1, l.Rows.h / RowHeight);
    l.Scroll = {l.Rows.x + l.Rows.w - ScrollWidth - 2, l.Rows.y + 2, ScrollWidth, l.Rows.h - 4};
    int patternWidth = 190;
    l.FileField = {Pad + 44, fieldsY, w - 2 * Pad - 44 - patternWidth - 74, FieldHeight};
    l.PatternField = {w - Pad - patternWidth, fieldsY, patternWidth, FieldHeight};
    l.Open = {w - Pad - ButtonWidth, buttonsY, ButtonWidth, ButtonHeight};
    l.Cancel = {l.Open.x - 10 - ButtonWidth, buttonsY, ButtonWidth, ButtonHeight};
    l.Status = {Pad, buttonsY, l.Cancel.x - 2 * Pad, ButtonHeight};
    return l;
}

class Chooser {
  public:
    Chooser(SDL_Window* window, SDL_Renderer* renderer, TextPainter& text,
            RequesterRequest& request)
        : window(window), renderer(renderer), text(text), request(request) {}

    RequesterOutcome Run() {
        // A start drawer that has gone falls back to the current directory.
        if (!Enter(request.Drawer, "") && !Enter("", "")) request.Drawer.clear();
        Draw();
        SDL_Event event;
        while (outcome == Running) {
            // While a search is shown, wake up when it expires to clear it.
            if (!typed.empty()) {
                Uint32 age = SDL_GetTicks() - typedAt;
                if (age > TypeAheadMs ||
                    !SDL_WaitEventTimeout(&event, static_cast<int>(TypeAheadMs - age) + 1)) {
                    if (SDL_GetTicks() - typedAt > TypeAheadMs) typed.clear();
                    Draw();
                    continue;
                }
            } else if (!SDL_WaitEvent(&event)) {
                outcome = Cancelled;
                break;
            }
            Handle(event);
            while (outcome == Running && SDL_PollEvent(&event))
                Handle(event);
            if (outcome == Running) Draw();
        }
        return outcome == Chosen ? RequesterOutcome::Chosen : RequesterOutcome::Cancelled;
    }

  private:
    enum State { Running, Chosen, Cancelled };
    SDL_Window* window;
    SDL_Renderer* renderer;
    TextPainter& text;
    RequesterRequest& request;
    RequesterListing listing;
    State outcome = Running;
    int selected = -1;
    int top = 0;
    std::string typed;
    Uint32 typedAt = 0;
    Button pressed = Button::None, hover = Button::None;
    bool dragging = false;
    int dragOffset = 0;

    int Count() const { return static_cast<int>(listing.Entries.size()); }
    Layout CurrentLayout() const {
        int w = StartWidth, h = StartHeight;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        return MakeLayout(w, h);
    }

    // Lists drawer and makes it the requester's drawer; false (and nothing
    // changes) when it cannot be found. The entry named select, else the
    // first file, else the first entry is selected.
    bool Enter(const std::string& drawer, const std::string& select) {
        RequesterListing next = ListRequesterDrawer(drawer, request.Tokens, request.RejectIcons);
        if (next.HostPath.empty()) return false;
        listing = std::move(next);
        request.Drawer = drawer;
        top = 0;
        selected = Count() > 0 ? 0 : -1;
        for (int i = 0; i < Count(); i++)
            if (!listing.Entries[i].IsDrawer) {
                selected = i;
                break;
            }
        for (int i = 0; i < Count(); i++)
            if (!select.empty() && listing.Entries[i].Name == select) {
                selected = i;
                break;
            }
        typed.clear();
        text.Clear();
        Reveal();
        return true;
    }

    void GoToParent() {
        std::string name = fs::path(listing.HostPath).filename().string();
        std::string parent = RequesterParentDrawer(request.Drawer, listing.HostPath);
        if (parent == request.Drawer) return; // a volume's root
        RequesterListing probe = ListRequesterDrawer(parent, nullptr, false);
        if (probe.HostPath.empty() || probe.HostPath == listing.HostPath)
            return; // the machine's root
        Enter(parent, name);
    }

    void Activate(int index) {
        if (index < 0 || index >= Count()) return;
        const RequesterEntry& entry = listing.Entries[index];
        if (entry.IsDrawer) {
            Enter(RequesterSubDrawer(request.Drawer, entry.Name), "");
            return;
        }
        request.File = entry.Name;
        outcome = Chosen;
    }

    void Select(int index) {
        if (Count() == 0) return;
        selected = std::clamp(index, 0, Count() - 1);
        Reveal();
    }
    void Reveal() {
        int visible = CurrentLayout().VisibleRows;
        if (selected >= 0) {
            if (selected < top) top = selected;
            if (selected >= top + visible) top = selected - visible + 1;
        }
        ScrollTo(top);
    }
    void ScrollTo(int row) {
        top = std::clamp(row, 0, std::max(0, Count() - CurrentLayout().VisibleRows));
    }

    // Typing jumps to the first name that starts with what was typed within
    // the last second; the same letter typed again steps on to the next one.
    void TypeAhead(const char* input) {
        Uint32 now = SDL_GetTicks();
        if (now - typedAt > TypeAheadMs) typed.clear();
        typedAt = now;
        bool repeat = typed.size() == 1 && typed == input;
        if (!repeat) typed += input;
        if (Count() == 0) return;
        int start = repeat ? selected + 1 : std::max(selected, 0);
        for (int k = 0; k < Count(); k++) {
            int i = (start + k) % Count();
            if (StartsWithIgnoringCase(listing.Entries[i].Name, typed)) {
                Select(i);
                return;
            }
        }
    }

    void Press(Button button) {
        switch (button) {
        case Button::Parent:
            GoToParent();
            break;
        case Button::Cancel:
            outcome = Cancelled;
            break;
        case Button::Open:
            Activate(selected);
            break;
        case Button::None:
            break;
        }
    }

    Button ButtonAt(const Layout& l, int x, int y) const {
        if (Inside(l.Parent, x, y)) return Button::Parent;
        if (Inside(l.Cancel, x, y)) return Button::Cancel;
        if (Inside(l.Open, x, y)) return Button::Open;
        return Button::None;
    }

    // The scroll bar's thumb, or an empty rectangle when everything fits.
    SDL_Rect ThumbRect(const Layout& l) const {
        if (Count() <= l.VisibleRows) return {0, 0, 0, 0};
        int h = std::max(24, l.Scroll.h * l.VisibleRows / Count());
        int range = Count() - l.VisibleRows;
        int y = l.Scroll.y + (l.Scroll.h - h) * top / range;
        return {l.Scroll.x, y, l.Scroll.w, h};
    }

    void HandleKey(const SDL_KeyboardEvent& key) {
        int page = std::max(1, CurrentLayout().VisibleRows - 1);
        switch (key.keysym.sym) {
        case SDLK_UP:
            Select(selected - 1);
            break;
        case SDLK_DOWN:
            Select(selected + 1);
            break;
        case SDLK_PAGEUP:
            Select(selected - page);
            break;
        case SDLK_PAGEDOWN:
            Select(selected + page);
            break;
        case SDLK_HOME:
            Select(0);
            break;
        case SDLK_END:
            Select(Count() - 1);
            break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            Activate(selected);
            break;
        case SDLK_BACKSPACE:
            GoToParent();
            break;
        case SDLK_ESCAPE:
            outcome = Cancelled;
            break;
        default:
            break;
        }
    }

    void HandleMouseDown(const SDL_MouseButtonEvent& b) {
        if (b.button != SDL_BUTTON_LEFT) return;
        Layout l = CurrentLayout();
        pressed = ButtonAt(l, b.x, b.y);
        if (pressed != Button::None) return;
        SDL_Rect thumb = ThumbRect(l);
        if (thumb.h > 0 && Inside(l.Scroll, b.x, b.y)) {
            int visible = l.VisibleRows;
            if (b.y < thumb.y)
                ScrollTo(top - visible);
            else if (b.y >= thumb.y + thumb.h)
                ScrollTo(top + visible);
            else
                dragging = true, dragOffset = b.y - thumb.y;
            return;
        }
        if (Inside(l.Rows, b.x, b.y)) {
            int index = top + (b.y - l.Rows.y) / RowHeight;
            if (index >= Count()) return;
            bool again = index == selected;
            selected = index;
            if (b.clicks >= 2 && again) Activate(index);
        }
    }

    void HandleMouseUp(const SDL_MouseButtonEvent& b) {
        if (b.button != SDL_BUTTON_LEFT) return;
        dragging = false;
        Button was = pressed;
        pressed = Button::None;
        if (was != Button::None && ButtonAt(CurrentLayout(), b.x, b.y) == was) Press(was);
    }

    void HandleMotion(const SDL_MouseMotionEvent& m) {
        Layout l = CurrentLayout();
        hover = ButtonAt(l, m.x, m.y);
        if (!dragging) return;
        SDL_Rect thumb = ThumbRect(l);
        int travel = l.Scroll.h - thumb.h;
        if (travel > 0)
            ScrollTo((m.y - dragOffset - l.Scroll.y) * (Count() - l.VisibleRows) / travel);
    }

    void Handle(const SDL_Event& event) {
        switch (event.type) {
        case SDL_QUIT:
            outcome = Cancelled;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) outcome = Cancelled;
            if (event.window.event == SDL_WINDOWEVENT_SHOWN) SDL_SetWindowInputFocus(window);
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) Reveal();
            if (event.window.event == SDL_WINDOWEVENT_LEAVE) hover = Button::None;
            break;
        case SDL_KEYDOWN:
            HandleKey(event.key);
            break;
        case SDL_TEXTINPUT:
            if (static_cast<unsigned char>(event.text.text[0]) >= 0x20) TypeAhead(event.text.text);
            break;
        case SDL_MOUSEBUTTONDOWN:
            HandleMouseDown(event.button);
            break;
        case SDL_MOUSEBUTTONUP:
            HandleMouseUp(event.button);
            break;
        case SDL_MOUSEMOTION:
            HandleMotion(event.motion);
            break;
        case SDL_MOUSEWHEEL:
            ScrollTo(top - event.wheel.y * WheelRows);
            break;
        default:
            break;
        }
    }

    // --- drawing -------------------------------------------------------------
    void Fill(const SDL_Rect& r, Colour c) {
        SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, 255);
        SDL_RenderFillRect(renderer, &r);
    }
    void Frame(const SDL_Rect& r, Colour c) {
        SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, 255);
        SDL_RenderDrawRect(renderer, &r);
    }
    // A box with slightly rounded corners: fill, outline, and the four corner
    // pixels given back to the background.
    void Box(const SDL_Rect& r, Colour fill, Colour outline, Colour behind) {
        Fill(r, fill);
        Frame(r, outline);
        SDL_SetRenderDrawColor(renderer, behind.r, behind.g, behind.b, 255);
        const SDL_Point corners[] = {
            {r.x, r.y}, {r.x + r.w - 1, r.y}, {r.x, r.y + r.h - 1}, {r.x + r.w - 1, r.y + r.h - 1}};
        SDL_RenderDrawPoints(renderer, corners, 4);
    }

    void DrawButton(const SDL_Rect& r, Button which, const std::string& label, bool primary) {
        bool down = pressed == which && hover == which;
        Colour fill = primary          ? (down ? AccentDark : Accent)
                      : down           ? ButtonDown
                      : hover == which ? ButtonHover
                                       : ButtonBg;
        Box(r, fill, primary ? AccentDark : Border, WindowBg);
        int w = text.Width(label, primary);
        text.Draw(label, r.x + (r.w - w) / 2, r.y, r.h, primary ? OnAccent : Text, primary);
    }

    void DrawFolderIcon(int x, int y, bool onAccent) {
        Fill({x, y + 1, 7, 3}, onAccent ? OnAccent : FolderTab);
        Fill({x, y + 3, 17, 11}, onAccent ? OnAccent : Folder);
    }
    void DrawFileIcon(int x, int y, bool onAccent) {
        Colour line = onAccent ? OnAccent : Page;
        Frame({x + 2, y, 12, 15}, line);
        for (int i = 0; i < 3; i++)
            Fill({x + 5, y + 4 + 3 * i, 6, 1}, line);
    }

    void DrawToolRow(const Layout& l) {
        DrawButton(l.Parent, Button::Parent, "\xE2\x86\x91 Parent", false);
        Box(l.Folder, ListBg, Border, WindowBg);
        DrawFolderIcon(l.Folder.x + 10, l.Folder.y + (l.Folder.h - 14) / 2, false);
        int room = l.Folder.w - 44;
        text.Draw(text.Fit(listing.HostPath, room, true, true), l.Folder.x + 36, l.Folder.y,
                  l.Folder.h, Text, true);
    }

    void DrawList(const Layout& l) {
        Fill(l.List, ListBg);
        Frame(l.List, Border);
        Fill(l.Header, HeaderBg);
        Fill({l.Header.x, l.Header.y + l.Header.h, l.Header.w, 1}, Border);
        int sizeRight = l.Rows.x + l.Rows.w - ScrollWidth - 12;
        text.Draw("Name", l.Header.x + 36, l.Header.y, l.Header.h, Dim, true);
        text.Draw("Size", sizeRight, l.Header.y, l.Header.h, Dim, true, true);

        SDL_RenderSetClipRect(renderer, &l.Rows);
        int nameRoom = sizeRight - SizeColumn - (l.Rows.x + 36);
        for (int row = 0; row < l.VisibleRows + 1 && top + row < Count(); row++) {
            int index = top + row;
            const RequesterEntry& entry = listing.Entries[index];
            SDL_Rect band{l.Rows.x, l.Rows.y + row * RowHeight, l.Rows.w, RowHeight};
            bool chosen = index == selected;
            if (chosen)
                Fill(band, Accent);
            else if (index % 2)
                Fill(band, StripeBg);
            int iconY = band.y + (RowHeight - 15) / 2;
            if (entry.IsDrawer)
                DrawFolderIcon(band.x + 10, iconY, chosen);
            else
                DrawFileIcon(band.x + 10, iconY, chosen);
            Colour ink = chosen ? OnAccent : Text;
            text.Draw(text.Fit(entry.Name, nameRoom, entry.IsDrawer, false), band.x + 36, band.y,
                      RowHeight, ink, entry.IsDrawer);
            text.Draw(entry.IsDrawer ? "Drawer" : FormatSize(entry.Size), sizeRight, band.y,
                      RowHeight, chosen ? OnAccent : Dim, false, true);
        }
        if (Count() == 0) {
            std::string note =
                listing.Readable ? "No matching files" : "This drawer cannot be read";
            int w = text.Width(note, false);
            text.Draw(note, l.Rows.x + (l.Rows.w - w) / 2, l.Rows.y,
                      std::min(l.Rows.h, 4 * RowHeight), Dim, false);
        }
        SDL_RenderSetClipRect(renderer, nullptr);

        SDL_Rect thumb = ThumbRect(l);
        if (thumb.h > 0) Box(thumb, Thumb, Thumb, ListBg);
    }

    void DrawFields(const Layout& l) {
        text.Draw("File", Pad, l.FileField.y, l.FileField.h, Text, false);
        Box(l.FileField, ListBg, Border, WindowBg);
        std::string file = selected >= 0 && !listing.Entries[selected].IsDrawer
                               ? listing.Entries[selected].Name
                               : "";
        text.Draw(text.Fit(file, l.FileField.w - 16, false, false), l.FileField.x + 8,
                  l.FileField.y, l.FileField.h, Text, false);
        text.Draw("Pattern", l.PatternField.x - 62, l.PatternField.y, l.PatternField.h, Text,
                  false);
        Box(l.PatternField, HeaderBg, Border, WindowBg);
        std::string pattern = request.PatternText.empty() ? "#?" : request.PatternText;
        text.Draw(text.Fit(pattern, l.PatternField.w - 16, false, false), l.PatternField.x + 8,
                  l.PatternField.y, l.PatternField.h, Dim, false);
    }

    void DrawStatus(const Layout& l) {
        int drawers = 0, files = 0;
        for (const RequesterEntry& e : listing.Entries)
            (e.IsDrawer ? drawers : files)++;
        char status[96];
        std::snprintf(status, sizeof status, "%d file%s, %d drawer%s", files, files == 1 ? "" : "s",
                      drawers, drawers == 1 ? "" : "s");
        std::string line = status;
        if (!typed.empty() && SDL_GetTicks() - typedAt <= TypeAheadMs) line = "Find: " + typed;
        text.Draw(text.Fit(line, l.Status.w, false, false), l.Status.x, l.Status.y, l.Status.h, Dim,
                  false);
    }

    void Draw() {
        Layout l = CurrentLayout();
        SDL_SetRenderDrawColor(renderer, WindowBg.r, WindowBg.g, WindowBg.b, 255);
        SDL_RenderClear(renderer);
        DrawToolRow(l);
        DrawList(l);
        DrawFields(l);
        DrawStatus(l);
        DrawButton(l.Cancel, Button::Cancel, "Cancel", false);
        DrawButton(l.Open, Button::Open, "Open", true);
        SDL_RenderPresent(renderer);
    }
};

// Everything the window needs, released in reverse order whatever was made.
struct Session {
    bool Video = false, Ttf = false;
    SDL_Window* Window = nullptr;
    SDL_Renderer* Renderer = nullptr;
    TTF_Font* Regular = nullptr;
    TTF_Font* Bold = nullptr;

    ~Session() {
        if (Bold && Bold != Regular) TTF_CloseFont(Bold);
        if (Regular) TTF_CloseFont(Regular);
        if (Renderer) SDL_DestroyRenderer(Renderer);
        if (Window) SDL_DestroyWindow(Window);
        if (Ttf) TTF_Quit();
        if (Video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool Open() {
        std::string regularFile = FindRequesterFont("DejaVuSans.ttf");
        if (regularFile.empty()) {
            std::fputs("hamscape: the file requester needs the DejaVu Sans font (package "
                       "fonts-dejavu-core)\n",
                       stderr);
            return false;
        }
        std::string boldFile = FindRequesterFont("DejaVuSans-Bold.ttf");
        Video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        if (!Video) return false;
        // SDL falls back to its offscreen driver when no desktop answers; a
        // window there could never be answered by anyone.
        const char* driver = SDL_GetCurrentVideoDriver();
        if (!driver || (std::strcmp(driver, "x11") != 0 && std::strcmp(driver, "wayland") != 0))
            return false;
        Ttf = TTF_Init() == 0;
        if (!Ttf) return false;
        Regular = TTF_OpenFont(regularFile.c_str(), FontSize);
        if (!Regular) return false;
        Bold = boldFile.empty() ? nullptr : TTF_OpenFont(boldFile.c_str(), FontSize);
        if (!Bold) {
            Bold = Regular; // synthetic bold is not worth a second font object
        }
        TTF_SetFontHinting(Regular, TTF_HINTING_LIGHT);
        Window = SDL_CreateWindow("Open File", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  StartWidth, StartHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
        if (!Window) return false;
        SDL_SetWindowMinimumSize(Window, MinWidth, MinHeight);
        Renderer = SDL_CreateRenderer(Window, -1, 0);
        if (!Renderer) Renderer = SDL_CreateRenderer(Window, -1, SDL_RENDERER_SOFTWARE);
        if (!Renderer) return false;
        SDL_RaiseWindow(Window);
        SDL_StartTextInput();
        return true;
    }
};

} // namespace

std::string FindRequesterFont(const char* fileName) {
    std::error_code error;
    auto found = [&](const fs::path& p) { return fs::is_regular_file(p, error); };
    if (const char* dir = std::getenv("HAMSCAPE_FONT_DIR");
        dir && *dir && found(fs::path(dir) / fileName))
        return (fs::path(dir) / fileName).string();
    for (const char* dir : FontFolders)
        if (found(fs::path(dir) / fileName)) return (fs::path(dir) / fileName).string();
    for (const char* root : FontRoots) {
        fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied,
                                            error);
        for (; !error && it != fs::recursive_directory_iterator(); it.increment(error))
            if (it->path().filename() == fileName && found(it->path())) return it->path().string();
        error.clear();
    }
    return {};
}

RequesterOutcome RunRequesterWindow(RequesterRequest& request) {
    Session session;
    if (!session.Open()) return RequesterOutcome::NoWindow;
    TextPainter text(session.Renderer, session.Regular, session.Bold);
    Chooser chooser(session.Window, session.Renderer, text, request);
    RequesterOutcome outcome = chooser.Run();
    SDL_StopTextInput();
    return outcome;
}
