// Numbers as text and back, in the plain decimal form of the C locale, the same in every build.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace eh {

// The whole text as a number, or nothing. Accepts what std::from_chars accepts for a double ("-1.5", "2e3",
// "inf", "nan"): no leading space or '+', no hexadecimal, nothing left over; out of range is no number.
std::optional<double> parseNumber(std::string_view text);

// The shortest text that reads back as exactly this number.
std::string shortestText(float f);
std::string shortestText(double d);

}  // namespace eh
