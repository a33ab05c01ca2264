// Values of inspectable fields: what scene data sets and what scenarios read and write.
#pragma once

#include <cstddef>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/outcome.h"

namespace eh {

enum class FieldKind { Flag, Int, Float, Text, OptionalText, Numbers };

// monostate stands for an absent text.
using Value = std::variant<std::monostate, bool, int, float, std::string, std::vector<float>>;

// What scene data may set a field to beyond its kind: numbers of at least `least`, and lists of numbers from
// `shortest` to `longest` long, in whole groups of `group` (three for a list of points).
struct FieldLimits {
    float least = -std::numeric_limits<float>::max();
    std::size_t shortest = 0;
    std::size_t longest = std::numeric_limits<std::size_t>::max();
    std::size_t group = 1;

    // Whether the value keeps the limits, and why not; `element` names the list's element at fault, if one
    // is.
    Outcome admits(const Value& value, std::optional<std::size_t>& element) const;
};

const char* kindName(FieldKind kind);
// The value as a scenario prints it.
std::string toText(const Value& value);
// Reads a value of the given kind into `value`, which is left alone when it fails.
Outcome fromJson(FieldKind kind, const nlohmann::ordered_json& json, Value& value);
Outcome fromText(FieldKind kind, std::string_view text, Value& value);

template <class V>
constexpr FieldKind kindOf();
template <>
constexpr FieldKind kindOf<bool>() {
    return FieldKind::Flag;
}
template <>
constexpr FieldKind kindOf<int>() {
    return FieldKind::Int;
}
template <>
constexpr FieldKind kindOf<float>() {
    return FieldKind::Float;
}
template <>
constexpr FieldKind kindOf<std::string>() {
    return FieldKind::Text;
}
template <>
constexpr FieldKind kindOf<std::optional<std::string>>() {
    return FieldKind::OptionalText;
}
template <>
constexpr FieldKind kindOf<std::vector<float>>() {
    return FieldKind::Numbers;
}

template <class V>
Value toValue(const V& v) {
    if constexpr (std::is_same_v<V, std::optional<std::string>>)
        return v ? Value{*v} : Value{};
    else
        return Value{v};
}

// Expects a value of V's kind, as fromJson and fromText give it.
template <class V>
V fromValue(const Value& value) {
    if constexpr (std::is_same_v<V, std::optional<std::string>>) {
        if (auto* s = std::get_if<std::string>(&value)) return *s;
        return std::nullopt;
    } else {
        return std::get<V>(value);
    }
}

}  // namespace eh
