#pragma once
// The argument of an operation reached by name: nothing, an int, a float, a bool or a text.
#include <optional>
#include <string>
#include <variant>

namespace engine {

using Arg = std::variant<std::monostate, int, float, bool, std::string>;

// Converts an argument to the type an operation takes; ints widen to floats and whole
// floats narrow to ints. Empty when the argument cannot be that type.
template <class T>
std::optional<T> argAs(const Arg& a) {
    if constexpr (std::is_same_v<T, float>) {
        if (auto* f = std::get_if<float>(&a)) return *f;
        if (auto* i = std::get_if<int>(&a)) return static_cast<float>(*i);
    } else if constexpr (std::is_same_v<T, int>) {
        if (auto* i = std::get_if<int>(&a)) return *i;
        if (auto* f = std::get_if<float>(&a); f && *f == static_cast<float>(static_cast<int>(*f)))
            return static_cast<int>(*f);
    } else if constexpr (std::is_same_v<T, bool>) {
        if (auto* b = std::get_if<bool>(&a)) return *b;
        if (auto* i = std::get_if<int>(&a); i && (*i == 0 || *i == 1)) return *i == 1;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (auto* s = std::get_if<std::string>(&a)) return *s;
    }
    return std::nullopt;
}

std::string describeArg(const Arg& a);

}  // namespace engine
