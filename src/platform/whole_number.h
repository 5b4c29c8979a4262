// whole_number — the one reader of whole numbers in text: the programs'
// options (hamscape, hamscape-render, hamscape-trackgen, hamscape-picture),
// the settings file and the event scripts. The whole text is the number:
// digits only; leading white space, a sign or a 0x prefix only where the
// caller's form allows them. Header only.
//
// DEPENDENCIES: the C++ standard library (<charconv>).
#pragma once

#include <algorithm>
#include <charconv>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

// What a number may look like besides its decimal digits.
struct HostNumberForm {
    bool Space = false; // leading white space (" \t\n\v\f\r"), skipped as strtol skips it
    bool Minus = false; // a leading '-'
    bool Plus = false;  // a leading '+'
    bool Hex = false;   // "0x" or "0X" and hexadecimal digits (after the sign)
};

// What HostWholeNumber_Read found: the number, or why there is none.
template <std::integral Int> struct HostWholeNumber {
    std::optional<Int> Value; // the number, within the bounds asked for
    bool OutOfRange = false;  // no value: a whole number, but outside the bounds (or any Int)
};

// Reads text as one whole number from least to most. Called by every reader
// of a number from an argument or a file; the callers word their own refusals.
template <std::integral Int>
HostWholeNumber<Int> HostWholeNumber_Read(std::string_view text, Int least, Int most,
                                          HostNumberForm form = {}) {
    if (form.Space)
        text.remove_prefix(std::min(text.find_first_not_of(" \t\n\v\f\r"), text.size()));
    bool negative = false;
    if (!text.empty() && ((form.Minus && text[0] == '-') || (form.Plus && text[0] == '+'))) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    if (form.Hex && text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    // from_chars of an unsigned type takes digits only: no sign, no space.
    std::uintmax_t magnitude = 0;
    const char* last = text.data() + text.size();
    const auto [end, fault] = std::from_chars(text.data(), last, magnitude, base);
    if (text.empty() || end != last) return {};
    if (fault == std::errc::result_out_of_range) return {std::nullopt, true};
    if (fault != std::errc()) return {};
    bool inRange = false;
    Int value = 0;
    if (!negative || magnitude == 0) {
        inRange = !std::cmp_less(magnitude, least) && !std::cmp_greater(magnitude, most);
        if (inRange) value = static_cast<Int>(magnitude);
    } else if (magnitude <= std::uintmax_t(std::numeric_limits<std::intmax_t>::max()) + 1) {
        // -magnitude, computed without overflow at the most negative number.
        const std::intmax_t below = -static_cast<std::intmax_t>(magnitude - 1) - 1;
        inRange = !std::cmp_less(below, least) && !std::cmp_greater(below, most);
        if (inRange) value = static_cast<Int>(below);
    }
    if (!inRange) return {std::nullopt, true};
    return {value, false};
}

// The bounds of Int itself: any number the type holds.
template <std::integral Int>
HostWholeNumber<Int> HostWholeNumber_Read(std::string_view text, HostNumberForm form = {}) {
    return HostWholeNumber_Read<Int>(text, std::numeric_limits<Int>::min(),
                                     std::numeric_limits<Int>::max(), form);
}
