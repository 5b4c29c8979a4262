// replay_file — the replay file's text and the file on the disk (see
// replay_file.h).
#include "platform/replay_file.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string_view>

#include "platform/options.h"
#include "platform/whole_file.h"

namespace {

namespace fs = std::filesystem;

// Turns a Replay into text and back, and holds that text to exactly one form. HostReplay_Parse
// splits off the closing hash line, takes the version from the first line, walks the head lines
// through the HeadLines table and reads the rest as steps. It then compares the hash and formats
// the result again, which must give the same bytes. HostReplay_Format is therefore both the writer
// and the last check: a change to its output makes the parser refuse files written before.
constexpr const char* Magic = "hamscape replay";
constexpr std::size_t MaxReplayBytes = 256u << 20;
constexpr std::uint64_t FnvBasis = 0xcbf29ce484222325u;

// Takes the hash so far, so calls can be chained: hashing "ab" and then "c" from that result
// equals hashing "abc" at once. The product wraps modulo 2^64, which the algorithm relies on.
// Reading bytes as unsigned char keeps values above 127 from being sign-extended into the upper
// bits.
std::uint64_t Fnv1a(std::uint64_t hash, std::string_view bytes) {
    for (unsigned char b : bytes)
        hash = (hash ^ b) * 0x100000001b3u;
    return hash;
}

// The words of one line.
std::vector<std::string_view> Words(std::string_view line) {
    // The words are views into the caller's text and must not outlive it. A run of spaces gives no
    // empty word, so spacing has to be checked separately (SpacedOnce).
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ')
            i++;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ')
            i++;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// A whole number within least..most, written in decimal or 0x hexadecimal.
bool Number(std::string_view word, std::int64_t least, std::int64_t most, std::int64_t& out) {
    bool negative = !word.empty() && word[0] == '-';
    if (negative) word.remove_prefix(1);
    int base = 10;
    // A bare "0x" is too short for this branch and is refused below, as x is no decimal digit.
    if (word.size() > 2 && word[0] == '0' && word[1] == 'x') {
        base = 16;
        word.remove_prefix(2);
    }
    // Sixteen digits fit 64 bits in either base, so the loop below cannot overflow.
    if (word.empty() || word.size() > 16) return false;
    std::uint64_t value = 0;
    for (char c : word) {
        // 99 is above both bases, and a to f give 10 to 15, so the one test against base also
        // refuses hexadecimal letters in a decimal number.
        int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : 99;
        if (digit >= base) return false;
        value = value * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
    }
    // Below this bound the cast to a signed value and its negation cannot overflow.
    if (value > (std::uint64_t{1} << 62)) return false;
    const std::int64_t v =
        negative ? -static_cast<std::int64_t>(value) : static_cast<std::int64_t>(value);
    if (v < least || v > most) return false;
    out = v;
    return true;
}

// Takes exactly the 16 lower-case digits that %016 writes. On failure out may hold part of the
// value.
bool Hash(std::string_view word, std::uint64_t& out) {
    if (word.size() != 16) return false;
    out = 0;
    for (char c : word) {
        int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0) return false;
        out = out << 4 | static_cast<unsigned>(digit);
    }
    return true;
}

// Needs at least one word in w; HostReplay_Parse refuses empty lines before calling.
bool ParseStep(const std::vector<std::string_view>& w, ReplayStep& step) {
    std::int64_t a = 0, b = 0, c = 0, d = 0;
    if (w[0] == "c" && w.size() == 2) {
        // A clock reading may use all 64 bits, more than Number accepts, so it is read here. The
        // largest, 18446744073709551615, has 20 digits.
        if (w[1].size() > 20) return false;
        std::uint64_t v = 0;
        for (char ch : w[1]) {
            if (ch < '0' || ch > '9') return false;
            const std::uint64_t digit = static_cast<unsigned>(ch - '0');
            // Tests for overflow before multiplying. With v at 1844674407370955161, a digit 5
            // passes and gives the largest value, while for a digit 6 the right side drops to
            // ...160 and the word is refused.
            if (v > (UINT64_MAX - digit) / 10) return false;
            v = v * 10 + digit;
        }
        step = {ReplayStep::Clock, v};
        return true;
    }
    if (w[0] == "f" && w.size() == 1) {
        step = {ReplayStep::Frame};
        return true;
    }
    // The limits are those of the step's fields, so the casts below lose nothing.
    if (w[0] == "m" && w.size() == 5 && Number(w[1], 0, 0xFFFFFFFF, a) &&
        Number(w[2], 0, 0xFFFF, b) && Number(w[3], -32768, 32767, c) &&
        Number(w[4], -32768, 32767, d)) {
        step = {ReplayStep::Message,   0,
                static_cast<ULONG>(a), static_cast<UWORD>(b),
                static_cast<WORD>(c),  static_cast<WORD>(d)};
        return true;
    }
    return false;
}

// The enhanced mode's render size, WxH in decimal, within the bounds --render
// takes.
bool RenderSize(std::string_view word, long& width, long& height) {
    // The character test keeps out signs, and the test for a second x keeps out hexadecimal, which
    // Number alone would take. width and height stay untouched unless both sides pass.
    const std::size_t x = word.find('x');
    std::int64_t w = 0, h = 0;
    if (x == word.npos || word.find_first_not_of("0123456789x") != word.npos ||
        word.find('x', x + 1) != word.npos ||
        !Number(word.substr(0, x), MinRenderSide, MaxRenderWidth, w) ||
        !Number(word.substr(x + 1), MinRenderSide, MaxRenderHeight, h))
        return false;
    width = long(w);
    height = long(h);
    return true;
}

std::string LineError(std::size_t line, const char* why) {
    return "line " + std::to_string(line) + ": " + why;
}

bool ReadProgram(std::string_view value, Replay& r) {
    r.Program = std::string(value);
    return true;
}

bool ReadTrack(std::string_view value, Replay& r) {
    r.Track = std::string(value);
    return true;
}

bool ReadTrackHash(std::string_view value, Replay& r) {
    return Hash(value, r.TrackHash);
}

bool ReadEnhanced(std::string_view value, Replay& r) {
    return RenderSize(value, r.RenderWidth, r.RenderHeight);
}

// A ghost of 0 means none, and then no line is written, so a line that says 0 is refused.
bool ReadGhost(std::string_view value, Replay& r) {
    return Hash(value, r.Ghost) && r.Ghost != 0;
}

// The head's value lines, in the one order they are written, and the
// versions each belongs to and is required in (bit v: version v).
struct HeadLine {
    std::string_view Key;
    unsigned In, Required;
    bool (*Read)(std::string_view value, Replay& replay);
};
// Masks with one bit per version: V1 is 2 and V3 is 8. For a version 1 replay the bit is 2, so the
// rows marked V3 alone are skipped as if absent.
constexpr unsigned V1 = 1u << 1, V3 = 1u << 3;
constexpr HeadLine HeadLines[] = {
    {"program", V1 | V3, 0, ReadProgram},
    {"track", V1 | V3, V1 | V3, ReadTrack},
    {"track-hash", V1 | V3, V1 | V3, ReadTrackHash},
    {"enhanced", V3, 0, ReadEnhanced},
    {"ghost", V3, 0, ReadGhost},
};
constexpr std::size_t HeadCount = std::size(HeadLines);

// Reads one head line at row `at` or a later one (the rows between must be
// optional in this version); at moves past the row read. The steps line
// ends the head once no required row is left.
enum class HeadStep { Read, Steps, Refused };
// The caller keeps at between lines, so a repeated or misplaced key finds no row left to match.
// Example: in version 1 with at 0, a "track-hash" line passes over the optional program row, then
// stops at the required track row and is refused with the message that "track" is missing.
HeadStep ReadHeadLine(std::string_view line, unsigned version, std::size_t& at, Replay& r,
                      std::string& why) {
    // Without a space, npos makes the whole line the key.
    const std::size_t space = line.find(' ');
    const std::string_view key = line.substr(0, space);
    const bool steps = line == "steps";
    // Runs one past the table: with no rows left, only the steps line is accepted.
    for (std::size_t i = at; i <= HeadCount; ++i) {
        if (i == HeadCount) return steps ? HeadStep::Steps : HeadStep::Refused;
        const HeadLine& row = HeadLines[i];
        const unsigned bit = 1u << version;
        if (!(row.In & bit)) continue;
        if (row.Key == key) {
            at = i + 1;
            if (space == line.npos || !row.Read(line.substr(space + 1), r))
                return HeadStep::Refused;
            return HeadStep::Read;
        }
        if (row.Required & bit) {
            // The message names the missing row only when this line would have been valid later in
            // the head; for an unknown key the caller's general text stands.
            if (steps || std::any_of(HeadLines + i + 1, HeadLines + HeadCount,
                                     [&](const HeadLine& later) { return later.Key == key; }))
                why = "the head has no \"" + std::string(row.Key) + "\" line before this one";
            return HeadStep::Refused;
        }
    }
    return HeadStep::Refused;
}

// Words one space apart, none before the first or after the last.
bool SpacedOnce(std::string_view line) {
    return line.empty() ||
           (line.front() != ' ' && line.back() != ' ' && line.find("  ") == line.npos);
}

// The first line where text differs from the form the program writes.
std::size_t FirstUnlike(std::string_view text, std::string_view written) {
    // Counts the newlines both texts share before they part, so a difference within the third line
    // gives 3. If one text is the start of the other, the line where the shorter ends is given.
    std::size_t line = 1;
    for (std::size_t i = 0; i < text.size() && i < written.size() && text[i] == written[i]; ++i)
        if (text[i] == '\n') line++;
    return line;
}

} // namespace

// The hash is compared only after all lines are read, so a newer format or a malformed line is
// reported as such and not as damage. After a refusal, out may be partly filled.
bool HostReplay_Parse(const char* text, std::size_t length, Replay& out, std::string& error) {
    out = Replay{};
    std::string_view all(text, length);
    // The last line checks everything before it: "end HASH".
    const std::size_t lastStart = all.size() >= 2 ? all.rfind('\n', all.size() - 2) : all.npos;
    if (all.empty() || all.back() != '\n' || lastStart == all.npos) {
        error = "the file is truncated (it has no check line)";
        return false;
    }
    // The body keeps its final newline, so the search for a line's end in the loop below cannot
    // fail.
    const std::string_view body = all.substr(0, lastStart + 1);
    const auto check = Words(all.substr(lastStart + 1, all.size() - lastStart - 2));
    std::uint64_t expected = 0;
    if (check.size() != 2 || check[0] != "end" || !Hash(check[1], expected)) {
        error = "the file is truncated (it has no check line)";
        return false;
    }

    std::size_t lineNumber = 0, pos = 0, headRow = 0;
    bool header = true;
    while (pos < body.size()) {
        const std::size_t end = body.find('\n', pos);
        const std::string_view line = body.substr(pos, end - pos);
        pos = end + 1;
        lineNumber++;
        const auto w = Words(line);
        if (lineNumber == 1) {
            std::int64_t format = 0;
            // Magic is itself two words, so the version is the third.
            if (w.size() != 3 || line.substr(0, std::strlen(Magic)) != Magic ||
                !Number(w[2], 1, 1 << 30, format)) {
                error = "not a hamscape replay";
                return false;
            }
            if (format > ReplayFormat) {
                error = "made by a newer hamscape (replay format " + std::to_string(format) +
                        "; this one reads up to " + std::to_string(ReplayFormat) + ")";
                return false;
            }
            // Version 2 was written by the enhanced mode's earlier renderer,
            // which no longer exists.
            if (format == ReplayFormatOldEnhanced) {
                error = "recorded with an earlier enhanced renderer; record it again";
                return false;
            }
            // Only 1 or 3 gets here, the versions the HeadLines masks know.
            out.Format = static_cast<unsigned>(format);
            continue;
        }
        if (w.empty()) {
            error = LineError(lineNumber, "an empty line");
            return false;
        }
        if (!SpacedOnce(line)) {
            error = LineError(lineNumber, "a space out of place (words are one space apart)");
            return false;
        }
        if (header) {
            // Replaced by ReadHeadLine when it can name the missing line.
            std::string why = "not a line of a replay's head";
            switch (ReadHeadLine(line, out.Format, headRow, out, why)) {
            case HeadStep::Read:
                continue;
            case HeadStep::Steps:
                header = false;
                continue;
            case HeadStep::Refused:
                error = LineError(lineNumber, why.c_str());
                return false;
            }
        }
        ReplayStep step{};
        if (!ParseStep(w, step)) {
            error = LineError(lineNumber, "not a step of a run");
            return false;
        }
        out.Steps.push_back(step);
    }
    // header is still true when no steps line came. A head followed by no steps at all is
    // accepted.
    if (header || out.Track.empty()) {
        error = "the file is damaged (its head is incomplete)";
        return false;
    }
    if (Fnv1a(FnvBasis, body) != expected) {
        error = "the file is damaged (its check line does not match)";
        return false;
    }
    // Only the one form the program writes: no leading zeros, no other case,
    // no other version for the lines the head holds.
    const std::string written = HostReplay_Format(out);
    if (written != all) {
        error = LineError(FirstUnlike(all, written), "not in the form a replay is written in");
        return false;
    }
    return true;
}

std::string HostReplay_Format(const Replay& r) {
    std::string text;
    // Holds only lines of bounded length; the program and track names can be longer and are
    // appended directly.
    char line[96];
    const bool enhanced = r.RenderWidth > 0 && r.RenderHeight > 0;
    // The version follows from the contents; r.Format is not consulted.
    const unsigned format = r.Ghost != 0 || enhanced ? ReplayFormat : ReplayFormatDesigned;
    std::snprintf(line, sizeof line, "%s %u\n", Magic, format);
    text += line;
    if (!r.Program.empty()) text += "program " + r.Program + "\n";
    text += "track " + r.Track + "\n";
    std::snprintf(line, sizeof line, "track-hash %016" PRIx64 "\n", r.TrackHash);
    text += line;
    if (enhanced) {
        std::snprintf(line, sizeof line, "enhanced %ldx%ld\n", r.RenderWidth, r.RenderHeight);
        text += line;
    }
    if (r.Ghost != 0) {
        std::snprintf(line, sizeof line, "ghost %016" PRIx64 "\n", r.Ghost);
        text += line;
    }
    text += "steps\n";
    for (const ReplayStep& s : r.Steps) {
        switch (s.Kind) {
        case ReplayStep::Clock:
            std::snprintf(line, sizeof line, "c %" PRIu64 "\n", s.Ticks);
            break;
        case ReplayStep::Frame:
            std::snprintf(line, sizeof line, "f\n");
            break;
        case ReplayStep::Message:
            std::snprintf(line, sizeof line, "m 0x%" PRIx32 " 0x%x %d %d\n", s.Class,
                          unsigned{s.Code}, int{s.Dx}, int{s.Dy});
            break;
        }
        text += line;
    }
    // Hashes everything up to and including the last step's newline, the same range the parser
    // calls body.
    std::snprintf(line, sizeof line, "end %016" PRIx64 "\n", Fnv1a(FnvBasis, text));
    return text + line;
}

// The extensions are hashed in a fixed order, each before its file's bytes, so the same contents
// under another extension give another hash. Missing files are skipped; an empty one still counts
// through its extension.
std::uint64_t HostReplay_TrackHash(const std::string& track) {
    fs::path stem = fs::path("RData") / track;
    std::uint64_t hash = FnvBasis;
    bool any = false;
    for (const char* extension : {".trk", ".alt", ".tex", ".obs"}) {
        std::ifstream in(fs::path(stem).replace_extension(extension), std::ios::binary);
        if (!in) continue;
        std::ostringstream bytes;
        bytes << in.rdbuf();
        hash = Fnv1a(Fnv1a(hash, extension), bytes.str());
        any = true;
    }
    // With no file read, hash would still be FnvBasis and look like a real one, hence the 0.
    return any ? hash : 0;
}

bool HostReplay_Read(const std::string& path, Replay& replay, std::string& error) {
    std::string bytes;
    if (const WholeFileFault fault = HostWholeFile_Read(path, MaxReplayBytes, bytes);
        fault != WholeFileFault::None) {
        error = HostWholeFile_Why(fault, "a replay", MaxReplayBytes);
        return false;
    }
    return HostReplay_Parse(bytes.data(), bytes.size(), replay, error);
}

bool HostReplay_Write(const std::string& path, const Replay& replay, std::string& why) {
    return HostWholeFile_Write(path, HostReplay_Format(replay), why);
}
