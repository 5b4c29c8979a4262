/*
 * Runs one table of texts through the number reader and checks each for its value or for the kind
 * of refusal. A row names the form that says which signs, prefixes and leading spaces are allowed,
 * the bounds, and the outcome, and the first test turns the reader's result into the same three
 * outcomes to compare them. The second test leaves the bounds out, so that the limits of the
 * integer type itself apply.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/whole_number.h"

namespace {

// Each form turns on single permissions over the defaults. With none on, the table expects a sign,
// a leading space and 0x to be refused.
constexpr HostNumberForm Digits{};
constexpr HostNumberForm Signed{.Minus = true};
constexpr HostNumberForm Script{.Minus = true, .Plus = true, .Hex = true};
constexpr HostNumberForm Spaced{.Space = true, .Minus = true, .Plus = true};

// What a reader makes of one text: a value, a refusal as not whole, or as out of range.
enum class Got { Value, NotWhole, OutOfRange };

struct Case {
    const char* Text;
    HostNumberForm Form;
    long Least, Most;
    Got Expected;
    long Value;
};

// Form is judged before range: a long run of nines is out of range, but the same run with an x
// behind it is not a whole number at all. The LONG_MIN and LONG_MAX rows spell out the limits of a
// 64-bit long.
const Case Cases[] = {
    {"0", Digits, 0, 10, Got::Value, 0},
    {"007", Digits, 0, 10, Got::Value, 7},
    {"10", Digits, 0, 10, Got::Value, 10},
    {"11", Digits, 0, 10, Got::OutOfRange, 0},
    {"0", Digits, 1, 10, Got::OutOfRange, 0},
    {"", Digits, 0, 10, Got::NotWhole, 0},
    {" 5", Digits, 0, 10, Got::NotWhole, 0},
    {"\t5", Digits, 0, 10, Got::NotWhole, 0},
    {"5 ", Digits, 0, 10, Got::NotWhole, 0},
    {"5x", Digits, 0, 10, Got::NotWhole, 0},
    {"+5", Digits, 0, 10, Got::NotWhole, 0},
    {"-5", Digits, -10, 10, Got::NotWhole, 0},
    {"0x5", Digits, 0, 10, Got::NotWhole, 0},
    {"99999999999999999999999", Digits, 0, 10, Got::OutOfRange, 0},
    {"99999999999999999999999x", Digits, 0, 10, Got::NotWhole, 0},
    {"-5", Signed, -10, 10, Got::Value, -5},
    {"-0", Signed, 0, 10, Got::Value, 0},
    {"-1", Signed, 0, 10, Got::OutOfRange, 0},
    {"-", Signed, -10, 10, Got::NotWhole, 0},
    {"--5", Signed, -10, 10, Got::NotWhole, 0},
    {"+5", Signed, 0, 10, Got::NotWhole, 0},
    {"-9223372036854775808", Signed, LONG_MIN, LONG_MAX, Got::Value, LONG_MIN},
    {"-9223372036854775809", Signed, LONG_MIN, LONG_MAX, Got::OutOfRange, 0},
    {"9223372036854775808", Signed, LONG_MIN, LONG_MAX, Got::OutOfRange, 0},
    {"+7", Script, 0, 10, Got::Value, 7},
    {"+-7", Script, -10, 10, Got::NotWhole, 0},
    {"-+7", Script, -10, 10, Got::NotWhole, 0},
    {"0x7F", Script, 0, 127, Got::Value, 127},
    {"0X7f", Script, 0, 127, Got::Value, 127},
    {"0x80", Script, 0, 127, Got::OutOfRange, 0},
    {"-0x8000", Script, -32768, 32767, Got::Value, -32768},
    {"0x", Script, 0, 10, Got::NotWhole, 0},
    {"0x-5", Script, -10, 10, Got::NotWhole, 0},
    {"7F", Script, 0, 127, Got::NotWhole, 0},
    {" \t\n\v\f\r+7", Spaced, 0, 10, Got::Value, 7},
    {"\t-7", Spaced, 0, 10, Got::OutOfRange, 0},
    {"- 7", Spaced, -10, 10, Got::NotWhole, 0},
    {"7 ", Spaced, 0, 10, Got::NotWhole, 0},
    {" ", Spaced, 0, 10, Got::NotWhole, 0},
};

TEST(WholeNumber, ReadsTheWholeTextWithinTheBoundsInTheFormAsked) {
    for (const Case& c : Cases) {
        const HostWholeNumber<long> number = HostWholeNumber_Read(c.Text, c.Least, c.Most, c.Form);
        // A value settles it; without one, OutOfRange tells the two refusals apart.
        const Got got = number.Value        ? Got::Value
                        : number.OutOfRange ? Got::OutOfRange
                                            : Got::NotWhole;
        const std::string shown = std::string("\"") + c.Text + "\" in " + std::to_string(c.Least) +
                                  ".." + std::to_string(c.Most);
        EXPECT_EQ(static_cast<int>(got), static_cast<int>(c.Expected)) << shown;
        // A refusal counts as 0 here, which is why refused rows carry 0 as their value.
        EXPECT_EQ(number.Value.value_or(0), c.Value) << shown;
    }
}

// The type's own bounds: what does not fit the type is out of range.
TEST(WholeNumber, TheTypesOwnBoundsWithoutBoundsGiven) {
    // This is 2^64 - 1, the largest value of the type; the next line goes one past it.
    EXPECT_EQ(HostWholeNumber_Read<std::uint64_t>("18446744073709551615").Value,
              std::optional<std::uint64_t>(18446744073709551615u));
    EXPECT_TRUE(HostWholeNumber_Read<std::uint64_t>("18446744073709551616").OutOfRange);
    // Written as a subtraction because 2147483648 does not fit an int, so its negation would not
    // be an int literal.
    EXPECT_EQ(HostWholeNumber_Read<std::int32_t>("-2147483648", Signed).Value,
              std::optional<std::int32_t>(-2147483647 - 1));
    EXPECT_TRUE(HostWholeNumber_Read<std::int32_t>("2147483648", Signed).OutOfRange);
    // The form allows the minus, so the text is well formed and it is the unsigned type that puts
    // -1 out of range.
    EXPECT_TRUE(HostWholeNumber_Read<std::uint8_t>("-1", Signed).OutOfRange);
}

} // namespace
