/*
 * Puts an argument into words with its type, so that int 3 and float 3 can be told apart in a log
 * line, and text stands in quotes.
 */
#include "engine/arg.h"

#include <sstream>

namespace engine {

std::string describeArg(const Arg& a) {
    std::ostringstream out;
    std::visit(
        [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            // Decided at compile time, once per type the argument can hold.
            if constexpr (std::is_same_v<V, std::monostate>)
                out << "nothing";
            else if constexpr (std::is_same_v<V, int>)
                out << "int " << v;
            else if constexpr (std::is_same_v<V, float>)
                out << "float " << v;
            else if constexpr (std::is_same_v<V, bool>)
                out << (v ? "true" : "false");
            else
                out << "text \"" << v << "\"";
        },
        a);
    return out.str();
}

}  // namespace engine
