#include "platform/core/number_text.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace eh {

#if defined(__cpp_lib_to_chars)

std::optional<double> parseNumber(std::string_view text) {
    double d = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return d;
}

std::string shortestText(float f) {
    char buf[32];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, f).ptr);
}

std::string shortestText(double d) {
    char buf[32];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, d).ptr);
}

#else

// The standard library has no from_chars and to_chars for floating point (libc++ 13, the web build's):
// strtod and printf, held to their form.
std::optional<double> parseNumber(std::string_view text) {
    std::string_view digits = text.substr(!text.empty() && text[0] == '-' ? 1 : 0);
    if (digits.empty() || digits[0] == '+' || digits[0] == '-' ||
        std::isspace(static_cast<unsigned char>(digits[0])))
        return std::nullopt;
    if (digits.size() > 1 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) return std::nullopt;
    const std::string copy(text);
    char* end = nullptr;
    errno = 0;
    double d = std::strtod(copy.c_str(), &end);
    if (errno == ERANGE || end != copy.c_str() + copy.size()) return std::nullopt;
    return d;
}

namespace {

// The fewest significant digits that read back as the same value of type T.
template <class T>
std::string shortest(T value, int most) {
    char buf[40];
    for (int digits = 1;; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(value));
        if (digits >= most || static_cast<T>(std::strtod(buf, nullptr)) == value) return buf;
    }
}

}  // namespace

std::string shortestText(float f) {
    return shortest(f, 9);
}

std::string shortestText(double d) {
    return shortest(d, 17);
}

#endif

}  // namespace eh
