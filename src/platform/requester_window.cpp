// requester_window — the file requester's window: its SDL session and its
// event loop, which turns the user's keys and mouse into chooser actions
// (requester_chooser.h) and draws the result (requester_view.h).
#include "platform/requester_window.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/requester_chooser.h"
#include "platform/requester_view.h"
#include "platform/text_painter.h"

namespace {

// The window's chooser and what the mouse is doing to it.
class Chooser {
  public:
    // The request is held by address and the painter by reference, so both must outlive the
    // chooser. No drawer is read here; that waits for Run.
    Chooser(SDL_Window* window, SDL_Renderer* renderer, TextPainter& text,
            RequesterRequest& request)
        : window(window), renderer(renderer), text(text) {
        state.Request = &request;
    }

    // Runs the modal loop: wait for one event, handle it and whatever else is queued, then draw
    // once. Handlers end the loop by changing state.Outcome, and every ending other than Chosen is
    // returned as Cancelled.
    RequesterOutcome Run() {
        // A start drawer that has gone falls back to the current directory.
        RequesterRequest& request = *state.Request;
        // The second attempt runs only when the first fails. If both fail, Drawer is emptied and
        // the window still comes up, so the user can cancel.
        if (!Chooser_Enter(state, request.Drawer, "", Rows()) &&
            !Chooser_Enter(state, "", "", Rows()))
            request.Drawer.clear();
        Draw();
        SDL_Event event;
        while (state.Outcome == ChooserOutcome::Running) {
            // While a search is shown, wake up when it expires to clear it.
            if (!state.Typed.empty()) {
                // Unsigned arithmetic keeps the age right even when SDL's millisecond counter
                // wraps round to zero.
                Uint32 age = SDL_GetTicks() - state.TypedAt;
                // Testing the age first keeps the subtraction from going below zero. The extra
                // millisecond carries the wait past the limit: if the limit were 1000 and the age
                // 300, the wait is 701 and the age then 1001, which counts as expired.
                if (age > TypeAheadMs ||
                    !SDL_WaitEventTimeout(&event, static_cast<int>(TypeAheadMs - age) + 1)) {
                    // The wait can also end without an event because of an error, so the age is
                    // measured again before the search is dropped.
                    if (SDL_GetTicks() - state.TypedAt > TypeAheadMs) state.Typed.clear();
                    Draw();
                    continue;
                }
            } else if (!SDL_WaitEvent(&event)) {
                // SDL_WaitEvent returns 0 only on an error. Taking that as a cancel keeps the loop
                // from spinning without end.
                state.Outcome = ChooserOutcome::Cancelled;
                break;
            }
            HandleAndForgetOldTexts(event);
            // Emptying the queue before drawing gives a burst of mouse motion one redraw instead
            // of one for each event. Once the outcome is decided, later events are left alone.
            while (state.Outcome == ChooserOutcome::Running && SDL_PollEvent(&event))
                HandleAndForgetOldTexts(event);
            if (state.Outcome == ChooserOutcome::Running) Draw();
        }
        return state.Outcome == ChooserOutcome::Chosen ? RequesterOutcome::Chosen
                                                       : RequesterOutcome::Cancelled;
    }

  private:
    SDL_Window* window;
    SDL_Renderer* renderer;
    TextPainter& text;
    ChooserState state;
    ButtonPointer pointer;
    // True from a press on the scroll bar's thumb until the left button is released.
    bool dragging = false;
    // Pixels from the thumb's top edge to the point where it was grabbed; keeps the thumb from
    // jumping to the mouse when a drag starts.
    int dragOffset = 0;

    // Worked out afresh on each call, so no handler uses a layout from before a resize. The window
    // is made without SDL's high-DPI flag, so these pixels are taken to match mouse coordinates.
    Layout CurrentLayout() const {
        int w = StartWidth, h = StartHeight;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        return MakeLayout(w, h);
    }
    int Rows() const { return CurrentLayout().VisibleRows; }

    // Runs a button's action once the click is complete. Open acts on the selected entry, just as
    // Return does.
    void Press(Button button) {
        switch (button) {
        case Button::Parent:
            Chooser_GoToParent(state, Rows());
            break;
        case Button::Cancel:
            state.Outcome = ChooserOutcome::Cancelled;
            break;
        case Button::Open:
            Chooser_Activate(state, state.Selected, Rows());
            break;
        case Button::None:
            break;
        }
    }

    void HandleKey(const SDL_KeyboardEvent& key) {
        const int rows = Rows();
        // A page is one row short of the visible rows, so one row stays in sight as a landmark: 15
        // visible rows move the selection by 14. The minimum of 1 keeps the keys working in a tiny
        // list.
        const int page = std::max(1, rows - 1);
        const int selected = state.Selected;
        switch (key.keysym.sym) {
        case SDLK_UP:
            // Indexes are passed on unchecked: Up from entry 0 asks for -1, and so does End in an
            // empty list. Chooser_Select therefore has to cope with values outside the list.
            Chooser_Select(state, selected - 1, rows);
            break;
        case SDLK_DOWN:
            Chooser_Select(state, selected + 1, rows);
            break;
        case SDLK_PAGEUP:
            Chooser_Select(state, selected - page, rows);
            break;
        case SDLK_PAGEDOWN:
            Chooser_Select(state, selected + page, rows);
            break;
        case SDLK_HOME:
            Chooser_Select(state, 0, rows);
            break;
        case SDLK_END:
            Chooser_Select(state, Chooser_Count(state) - 1, rows);
            break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            Chooser_Activate(state, selected, rows);
            break;
        case SDLK_BACKSPACE:
            Chooser_GoToParent(state, rows);
            break;
        case SDLK_ESCAPE:
            state.Outcome = ChooserOutcome::Cancelled;
            break;
        default:
            break;
        }
    }

    // Tries the buttons, then the scroll bar, then the rows; the first hit takes the click. A
    // button is only marked as pressed here and acts in HandleMouseUp.
    void HandleMouseDown(const SDL_MouseButtonEvent& b) {
        if (b.button != SDL_BUTTON_LEFT) return;
        Layout l = CurrentLayout();
        pointer.Pressed = ButtonAt(l, b.x, b.y);
        if (pointer.Pressed != Button::None) return;
        SDL_Rect thumb = ThumbRect(l, state);
        // The thumb has no height when everything fits, and the scroll bar then ignores clicks.
        if (thumb.h > 0 && Inside(l.Scroll, b.x, b.y)) {
            int visible = l.VisibleRows;
            if (b.y < thumb.y)
                Chooser_ScrollTo(state, state.Top - visible, visible);
            else if (b.y >= thumb.y + thumb.h)
                Chooser_ScrollTo(state, state.Top + visible, visible);
            else
                dragging = true, dragOffset = b.y - thumb.y;
            return;
        }
        if (Inside(l.Rows, b.x, b.y)) {
            // Whole rows above the mouse are added to the first visible entry: with Top at 10 and
            // a click 60 pixels down, 60 / 26 gives 2, so entry 12.
            int index = state.Top + (b.y - l.Rows.y) / RowHeight;
            // A click in the blank space below the last entry keeps the selection.
            if (index >= Chooser_Count(state)) return;
            // Must be compared before Selected changes. A double click whose second press lands on
            // a different entry then only selects that entry.
            bool again = index == state.Selected;
            state.Selected = index;
            if (b.clicks >= 2 && again) Chooser_Activate(state, index, l.VisibleRows);
        }
    }

    // A button acts only when the mouse is released over the one it was pressed on, so sliding off
    // before letting go calls it off.
    void HandleMouseUp(const SDL_MouseButtonEvent& b) {
        if (b.button != SDL_BUTTON_LEFT) return;
        dragging = false;
        Button was = pointer.Pressed;
        pointer.Pressed = Button::None;
        if (was != Button::None && ButtonAt(CurrentLayout(), b.x, b.y) == was) Press(was);
    }

    void HandleMotion(const SDL_MouseMotionEvent& m) {
        Layout l = CurrentLayout();
        pointer.Hover = ButtonAt(l, m.x, m.y);
        if (!dragging) return;
        SDL_Rect thumb = ThumbRect(l, state);
        // The thumb's free pixels are mapped onto the possible top rows. With 240 free pixels, 100
        // entries and 20 visible, a thumb 120 pixels down gives 120 * 80 / 240 = row 40. Without
        // free pixels the division must be skipped.
        int travel = l.Scroll.h - thumb.h;
        if (travel > 0)
            Chooser_ScrollTo(state,
                             (m.y - dragOffset - l.Scroll.y) *
                                 (Chooser_Count(state) - l.VisibleRows) / travel,
                             l.VisibleRows);
    }

    void Handle(const SDL_Event& event) {
        switch (event.type) {
        case SDL_QUIT:
            state.Outcome = ChooserOutcome::Cancelled;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE)
                state.Outcome = ChooserOutcome::Cancelled;
            if (event.window.event == SDL_WINDOWEVENT_SHOWN) SDL_SetWindowInputFocus(window);
            // A new height changes how many rows fit, so the chooser needs the new count to bring
            // its view in line.
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) Chooser_Reveal(state, Rows());
            // No motion events come from outside the window, so the highlight would otherwise stay
            // on the last button.
            if (event.window.event == SDL_WINDOWEVENT_LEAVE) pointer.Hover = Button::None;
            break;
        case SDL_KEYDOWN:
            HandleKey(event.key);
            break;
        case SDL_TEXTINPUT:
            // Skips control characters and empty text. The cast matters: bytes of UTF-8 letters
            // beyond ASCII would be negative in a signed char and fail the test.
            if (static_cast<unsigned char>(event.text.text[0]) >= 0x20)
                Chooser_TypeAhead(state, event.text.text, SDL_GetTicks(), Rows());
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
            // SDL counts rolling away from the user as positive, which must lower Top: one step
            // takes it from 10 to 7.
            Chooser_ScrollTo(state, state.Top - event.wheel.y * WheelRows, Rows());
            break;
        default:
            break;
        }
    }

    // The texts of a drawer left behind are not drawn again: forget them.
    void HandleAndForgetOldTexts(const SDL_Event& event) {
        // Has to be a copy, since Handle may replace the listing it came from.
        const std::string before = state.Listing.HostPath;
        Handle(event);
        if (state.Listing.HostPath != before) text.Clear();
    }

    void Draw() { DrawRequester(renderer, text, CurrentLayout(), state, pointer, SDL_GetTicks()); }
};

// Everything the window needs, released in reverse order whatever was made.
struct Session {
    bool Video = false, Ttf = false;
    SDL_Window* Window = nullptr;
    SDL_Renderer* Renderer = nullptr;
    FontPair Fonts;

    // Also runs after an Open that stopped halfway, hence the tests. Fonts must be closed before
    // TTF_Quit, and the renderer goes before its window.
    ~Session() {
        CloseFonts(Fonts);
        if (Renderer) SDL_DestroyRenderer(Renderer);
        if (Window) SDL_DestroyWindow(Window);
        if (Ttf) TTF_Quit();
        if (Video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // Each result is stored in a member before it is tested, so an early return leaves the
    // destructor knowing exactly what to release.
    bool Open() {
        // Checked before SDL is started, so a missing font is reported without touching the video
        // subsystem.
        if (FindFontFile("DejaVuSans.ttf").empty()) {
            std::fputs("hamscape: the file requester needs the DejaVu Sans font (package "
                       "fonts-dejavu-core)\n",
                       stderr);
            return false;
        }
        Video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        if (!Video) return false;
        // SDL falls back to its offscreen driver when no desktop answers; a
        // window there could never be answered by anyone.
        const char* driver = SDL_GetCurrentVideoDriver();
        if (!driver || (std::strcmp(driver, "x11") != 0 && std::strcmp(driver, "wayland") != 0))
            return false;
        Ttf = TTF_Init() == 0;
        if (!Ttf || !OpenFonts(FontSize, Fonts)) return false;
        Window = SDL_CreateWindow("Open File", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  StartWidth, StartHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
        if (!Window) return false;
        SDL_SetWindowMinimumSize(Window, MinWidth, MinHeight);
        // Takes whatever renderer SDL prefers, then asks for the software one if that fails.
        Renderer = SDL_CreateRenderer(Window, -1, 0);
        if (!Renderer) Renderer = SDL_CreateRenderer(Window, -1, SDL_RENDERER_SOFTWARE);
        if (!Renderer) return false;
        SDL_RaiseWindow(Window);
        // Type-ahead is fed by SDL_TEXTINPUT events, which SDL sends only while text input is on.
        SDL_StartTextInput();
        return true;
    }
};

} // namespace

// The order of the locals matters: they are destroyed in reverse, so the chooser and painter are
// gone before the session releases the renderer and fonts they refer to.
RequesterOutcome RunRequesterWindow(RequesterRequest& request) {
    Session session;
    if (!session.Open()) return RequesterOutcome::NoWindow;
    TextPainter text(session.Renderer, session.Fonts);
    Chooser chooser(session.Window, session.Renderer, text, request);
    RequesterOutcome outcome = chooser.Run();
    SDL_StopTextInput();
    return outcome;
}
