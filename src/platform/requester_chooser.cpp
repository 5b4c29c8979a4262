// requester_chooser — the requester's listing, selection and search. See
// requester_chooser.h.
#include "platform/requester_chooser.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace {

// Keeps a requester's listing, selection, scroll position and search in one ChooserState, changed
// in place; its Request must be set before a drawer is entered. Opening a drawer or going to the
// parent ends in Chooser_Enter, which replaces the listing, picks a selection and clears the
// search. Selection changes then pass through Chooser_Reveal to Chooser_ScrollTo, which fits Top
// to the list.
bool StartsWithIgnoringCase(const std::string& name, const std::string& prefix) {
    if (name.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); i++)
        if (std::tolower(static_cast<unsigned char>(name[i])) !=
            std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

} // namespace

int Chooser_Count(const ChooserState& s) {
    return static_cast<int>(s.Listing.Entries.size());
}

bool Chooser_Enter(ChooserState& s, const std::string& drawer, const std::string& select,
                   int visibleRows) {
    // Listed into a separate object first, so a drawer that is not found leaves the state as it
    // was. One that exists but cannot be read is still entered, with no entries.
    RequesterListing next =
        ListRequesterDrawer(*s.Request->Dos, drawer, s.Request->Tokens, s.Request->RejectIcons);
    if (next.HostPath.empty()) return false;
    s.Listing = std::move(next);
    s.Request->Drawer = drawer;
    s.Top = 0;
    const int count = Chooser_Count(s);
    s.Selected = count > 0 ? 0 : -1;
    // Drawers sort before files, so with two drawers and a file the selection is 2.
    for (int i = 0; i < count; i++)
        if (!s.Listing.Entries[i].IsDrawer) {
            s.Selected = i;
            break;
        }
    for (int i = 0; i < count; i++)
        if (!select.empty() && s.Listing.Entries[i].Name == select) {
            s.Selected = i;
            break;
        }
    s.Typed.clear();
    Chooser_Reveal(s, visibleRows);
    return true;
}

void Chooser_GoToParent(ChooserState& s, int visibleRows) {
    // Taken before Chooser_Enter replaces the listing. Entries carry host names, so the host path
    // gives the name to select.
    std::string name = std::filesystem::path(s.Listing.HostPath).filename().string();
    std::string parent = RequesterParentDrawer(s.Request->Drawer, s.Listing.HostPath);
    if (parent == s.Request->Drawer) return; // a volume's root
    // Only the host path of this listing is used, so no filter is passed. Comparing paths catches
    // a parent that has another name but is the same folder.
    RequesterListing probe = ListRequesterDrawer(*s.Request->Dos, parent, nullptr, false);
    if (probe.HostPath.empty() || probe.HostPath == s.Listing.HostPath)
        return; // the machine's root
    Chooser_Enter(s, parent, name, visibleRows);
}

void Chooser_Activate(ChooserState& s, int index, int visibleRows) {
    if (index < 0 || index >= Chooser_Count(s)) return;
    const RequesterEntry& entry = s.Listing.Entries[index];
    if (entry.IsDrawer) {
        // entry points into the listing that Chooser_Enter replaces, so it must not be used after
        // this call.
        Chooser_Enter(s, RequesterSubDrawer(s.Request->Drawer, entry.Name), "", visibleRows);
        return;
    }
    s.Request->File = entry.Name;
    s.Outcome = ChooserOutcome::Chosen;
}

void Chooser_Select(ChooserState& s, int index, int visibleRows) {
    // An empty list would give the clamp an upper bound of -1, below its lower one.
    if (Chooser_Count(s) == 0) return;
    s.Selected = std::clamp(index, 0, Chooser_Count(s) - 1);
    Chooser_Reveal(s, visibleRows);
}

void Chooser_Reveal(ChooserState& s, int visibleRows) {
    if (s.Selected >= 0) {
        if (s.Selected < s.Top) s.Top = s.Selected;
        // With 10 visible rows, Top 0 and Selected 12, Top becomes 3 and the selection is the last
        // row shown.
        if (s.Selected >= s.Top + visibleRows) s.Top = s.Selected - visibleRows + 1;
    }
    Chooser_ScrollTo(s, s.Top, visibleRows);
}

void Chooser_ScrollTo(ChooserState& s, int row, int visibleRows) {
    // 25 entries in 10 rows allow 0 to 15; a list shorter than the window stays at 0.
    s.Top = std::clamp(row, 0, std::max(0, Chooser_Count(s) - visibleRows));
}

void Chooser_TypeAhead(ChooserState& s, const char* input, std::uint32_t now, int visibleRows) {
    // The unsigned difference stays right when the millisecond counter wraps.
    if (now - s.TypedAt > TypeAheadMs) s.Typed.clear();
    s.TypedAt = now;
    bool repeat = s.Typed.size() == 1 && s.Typed == input;
    if (!repeat) s.Typed += input;
    const int count = Chooser_Count(s);
    if (count == 0) return;
    // A repeated letter starts after the selection. A growing search starts on it, so typing "p"
    // after "s" keeps an entry that begins with "sp".
    int start = repeat ? s.Selected + 1 : std::max(s.Selected, 0);
    for (int k = 0; k < count; k++) {
        // Wraps past the end, testing each entry once. Without a match the selection stays, and
        // the typed text is kept.
        int i = (start + k) % count;
        if (StartsWithIgnoringCase(s.Listing.Entries[i].Name, s.Typed)) {
            Chooser_Select(s, i, visibleRows);
            return;
        }
    }
}
