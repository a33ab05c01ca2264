#include "flow/escape_tally.h"

const char* listedSuffix(int count) {
    // Only up to 101st, 92nd and 93rd; the teens take the plain "th".
    if (count <= 0 || (count % 100 >= 11 && count % 100 <= 13)) return nullptr;
    if (count % 10 == 1 && count <= 101) return "st";
    if (count % 10 == 2 && count <= 92) return "nd";
    if (count % 10 == 3 && count <= 93) return "rd";
    return nullptr;
}
