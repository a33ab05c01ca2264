#include "platform/core/value.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>

#include "platform/core/number_text.h"

namespace eh {
namespace {

// Six significant digits hide float noise: 0.1f prints as 0.1, but 1234567 prints as 1.23457e+06,
// so large values lose digits.
std::string floatText(float f) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", static_cast<double>(f));
    return buf;
}

// Whether a float holds it: beyond the largest float a number would turn infinite.
bool fitsFloat(double d) {
    return std::abs(d) <= std::numeric_limits<float>::max();
}

Outcome toKind(FieldKind kind, double d, Value& value) {
    if (kind == FieldKind::Float) {
        if (!fitsFloat(d)) return Outcome::failed("expected a finite number within 3.4e38 of 0");
        return value = static_cast<float>(d), Outcome::ok();
    }
    if (d != std::floor(d) || d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
        return Outcome::failed("expected a whole number that fits in 32 bits");
    return value = static_cast<int>(d), Outcome::ok();
}

Outcome wrongKind(FieldKind kind) {
    return Outcome::failed(std::string("expected ") + kindName(kind));
}

}  // namespace

Outcome FieldLimits::admits(const Value& value, std::optional<std::size_t>& element) const {
    const Outcome too_low = Outcome::failed("expected a number of " + shortestText(least) + " or more");
    if (const float* f = std::get_if<float>(&value); f && !(*f >= least)) return too_low;
    if (const int* i = std::get_if<int>(&value); i && !(static_cast<float>(*i) >= least)) return too_low;
    const auto* list = std::get_if<std::vector<float>>(&value);
    if (!list) return Outcome::ok();
    std::size_t n = list->size();
    if (n < shortest || n > longest) {
        std::string count = shortest == longest ? std::to_string(shortest)
                            : longest == std::numeric_limits<std::size_t>::max()
                                ? std::to_string(shortest) + " or more"
                                : std::to_string(shortest) + " to " + std::to_string(longest);
        return Outcome::failed("expected a list of " + count + " numbers, not " + std::to_string(n));
    }
    if (n % group != 0)
        return Outcome::failed("expected a list of numbers in groups of " + std::to_string(group) + ", not " +
                               std::to_string(n));
    for (std::size_t k = 0; k < n; ++k)
        if (!((*list)[k] >= least)) return element = k, too_low;
    return Outcome::ok();
}

const char* kindName(FieldKind kind) {
    switch (kind) {
        case FieldKind::Flag:
            return "a flag (true or false)";
        case FieldKind::Int:
            return "a whole number";
        case FieldKind::Float:
            return "a number";
        case FieldKind::Text:
            return "a text";
        case FieldKind::OptionalText:
            return "a text or null";
        case FieldKind::Numbers:
            return "a list of numbers";
    }
    return "?";
}

std::string toText(const Value& value) {
    struct Visitor {
        std::string operator()(std::monostate) const { return "absent"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(float f) const { return floatText(f); }
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(const std::vector<float>& v) const {
            std::string out;
            for (float f : v) {
                // An empty list gives an empty text, which fromText reads back as an empty list.
                if (!out.empty()) out += ' ';
                out += floatText(f);
            }
            return out;
        }
    };
    return std::visit(Visitor{}, value);
}

Outcome fromJson(FieldKind kind, const nlohmann::ordered_json& json, Value& value) {
    switch (kind) {
        case FieldKind::Flag:
            if (json.is_boolean()) return value = json.get<bool>(), Outcome::ok();
            break;
        case FieldKind::Int:
        case FieldKind::Float:
            if (json.is_number()) return toKind(kind, json.get<double>(), value);
            break;
        case FieldKind::OptionalText:
            if (json.is_null()) return value = std::monostate{}, Outcome::ok();
            [[fallthrough]];
        case FieldKind::Text:
            if (json.is_string()) return value = json.get<std::string>(), Outcome::ok();
            break;
        case FieldKind::Numbers: {
            if (!json.is_array()) break;
            std::vector<float> v;
            for (auto& e : json) {
                if (!e.is_number() || !fitsFloat(e.get<double>())) return wrongKind(kind);
                v.push_back(e.get<float>());
            }
            return value = std::move(v), Outcome::ok();
        }
    }
    return wrongKind(kind);
}

Outcome fromText(FieldKind kind, std::string_view text, Value& value) {
    switch (kind) {
        case FieldKind::Flag:
            if (text == "true" || text == "1") return value = true, Outcome::ok();
            if (text == "false" || text == "0") return value = false, Outcome::ok();
            break;
        case FieldKind::Int:
        case FieldKind::Float:
            if (auto d = parseNumber(text)) return toKind(kind, *d, value);
            break;
        case FieldKind::OptionalText:
            if (text == "absent") return value = std::monostate{}, Outcome::ok();
            [[fallthrough]];
        case FieldKind::Text:
            return value = std::string(text), Outcome::ok();
        case FieldKind::Numbers: {
            std::vector<float> v;
            std::istringstream in{std::string(text)};
            for (std::string word; in >> word;) {
                auto d = parseNumber(word);
                if (!d || !fitsFloat(*d)) return wrongKind(kind);
                v.push_back(static_cast<float>(*d));
            }
            return value = std::move(v), Outcome::ok();
        }
    }
    return wrongKind(kind);
}

}  // namespace eh
