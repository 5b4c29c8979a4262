// input_script — reading the event script of a headless run.
//
// LIMITATIONS: files up to 1 MiB; numbers in decimal or 0x hexadecimal.
// DEPENDENCIES: window_events.h (message classes, button codes), raw_keys.h
// (the release flag), whole_file.h, whole_number.h.
#include "platform/input_script.h"

#include <cstdio>
#include <string_view>

#include "amiga/raw_keys.h"
#include "amiga/window_events.h"
#include "platform/whole_file.h"
#include "platform/whole_number.h"

namespace {

// Turns the text of an event script into a list of ScriptEvent records, or into one message naming
// the line that stopped it. HostInputScript_Load reads the file and hands its bytes to
// HostInputScript_Parse, which cuts them into lines, drops the part after '#' and has Words split
// the rest. The frame number is read there, and ParseEvent fills the record from the words after
// it. The first bad line ends the parse. No state is kept between calls.
constexpr std::size_t MaxScriptSize = 1 << 20;

struct Button {
    std::string_view name;
    UWORD down, up;
};
constexpr Button Buttons[] = {
    {"left", SELECTDOWN, SELECTUP}, {"right", MENUDOWN, MENUUP}, {"middle", MIDDLEDOWN, MIDDLEUP}};

// Splits a line into at most five words; false when there are more.
bool Words(std::string_view line, std::string_view (&words)[5], int& count) {
    count = 0;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            i++;
        // Trailing blanks end here; without this test they would add an empty word to the count.
        if (i >= line.size()) break;
        std::size_t end = i;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r')
            end++;
        // Known events use at most four words, so a fifth can still reach ParseEvent, whose count
        // tests answer with the expected form; a sixth is refused here.
        if (count == 5) return false;
        words[count++] = line.substr(i, end - i);
        i = end;
    }
    return true;
}

// A whole number in decimal or 0x hexadecimal within [low, high].
bool Number(std::string_view word, long low, long high, long& out) {
    const HostWholeNumber<long> number =
        HostWholeNumber_Read(word, low, high, {.Minus = true, .Plus = true, .Hex = true});
    if (!number.Value) return false;
    out = *number.Value;
    return true;
}

// Reads one event line; the frame number has been read already.
const char* ParseEvent(const std::string_view (&w)[5], int count, ScriptEvent& e) {
    // The caller has checked that there are at least two words; slots past count are empty views,
    // so comparing them is harmless. The result is null on success, otherwise a literal that
    // nobody frees.
    long v = 0, v2 = 0;
    if (w[1] == "key") {
        if (count != 4 || (w[2] != "down" && w[2] != "up")) return "expected: key down|up CODE";
        if (!Number(w[3], 0, 127, v)) return "a raw key code is 0..127 (0x00..0x7F)";
        e.Class = IDCMP_RAWKEY;
        // The range 0..127 leaves bit 7 free for the release flag: 0x45 stays 0x45 on down and
        // becomes 0xC5 on up.
        e.Code = static_cast<UWORD>(v | (w[2] == "up" ? IECODE_UP_PREFIX : 0));
        return nullptr;
    }
    if (w[1] == "move") {
        if (count != 4) return "expected: move DX DY";
        // These bounds are those of a signed 16-bit WORD, so the casts below lose nothing.
        if (!Number(w[2], -32768, 32767, v) || !Number(w[3], -32768, 32767, v2))
            return "a mouse motion is -32768..32767";
        e.Class = IDCMP_MOUSEMOVE;
        e.Dx = static_cast<WORD>(v);
        e.Dy = static_cast<WORD>(v2);
        return nullptr;
    }
    if (w[1] == "button") {
        if (count != 4 || (w[2] != "down" && w[2] != "up"))
            return "expected: button down|up left|right|middle";
        for (const Button& b : Buttons) {
            if (w[3] == b.name) {
                e.Class = IDCMP_MOUSEBUTTONS;
                e.Code = w[2] == "down" ? b.down : b.up;
                return nullptr;
            }
        }
        return "a button is left, right or middle";
    }
    if (w[1] == "inactive" || w[1] == "active") {
        if (count != 2) return "expected: inactive or active alone";
        e.Class = w[1] == "active" ? IDCMP_ACTIVEWINDOW : IDCMP_INACTIVEWINDOW;
        return nullptr;
    }
    return "unknown event (key, move, button, inactive, active)";
}

} // namespace

bool HostInputScript_Parse(const char* text, std::size_t length, std::vector<ScriptEvent>& events,
                           std::string& error) {
    events.clear();
    const std::string_view all(text, length);
    unsigned long lastFrame = 0;
    std::size_t start = 0;
    // Blank and comment lines are counted too, so the number in a message matches the line in an
    // editor.
    for (int lineNumber = 1; start < all.size(); lineNumber++) {
        std::size_t end = all.find('\n', start);
        if (end == std::string_view::npos) end = all.size();
        std::string_view line = all.substr(start, end - start);
        // For a last line without a newline this passes the end of the text, which stops the loop.
        start = end + 1;
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);

        std::string_view w[5];
        int count = 0;
        const char* problem = nullptr;
        long frame = 0;
        ScriptEvent e{};
        // The order of the tests decides the message, and ParseEvent relies on the count test
        // before it. Equal frame numbers pass, so several events can share a frame: 5, 5, 9 is
        // accepted, 5, 4 is not.
        if (!Words(line, w, count))
            problem = "too many words";
        else if (count == 0)
            continue;
        else if (!Number(w[0], 1, 0x7FFFFFFF, frame))
            problem = "a line starts with a frame number, 1 or more";
        else if (count < 2)
            problem = "a frame number needs an event after it";
        else if (static_cast<unsigned long>(frame) < lastFrame)
            problem = "frame numbers must not go down";
        else
            problem = ParseEvent(w, count, e);
        if (problem) {
            error = "line " + std::to_string(lineNumber) + ": " + problem;
            events.clear();
            return false;
        }
        e.Frame = static_cast<unsigned long>(frame);
        lastFrame = e.Frame;
        events.push_back(e);
    }
    return true;
}

bool HostInputScript_Load(const char* path, std::vector<ScriptEvent>& events, std::string& error) {
    std::string text;
    // A read failure returns before the parse and leaves events as it was, while a parse failure
    // empties it.
    if (const WholeFileFault fault = HostWholeFile_Read(path, MaxScriptSize, text);
        fault != WholeFileFault::None) {
        error = HostWholeFile_Why(fault, "an event script", MaxScriptSize);
        return false;
    }
    return HostInputScript_Parse(text.data(), text.size(), events, error);
}
