// Which escape counts the tally screen congratulates with their own suffix.
#pragma once

// The stored count of escapes over all launches.
inline constexpr const char* kEscapeCountKey = "mitmespogenemine";

// "st", "nd" or "rd" for a listed count (1st to 101st, 2nd to 92nd, 3rd to 93rd), else nullptr.
const char* listedSuffix(int count);
