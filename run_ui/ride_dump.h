#pragma once
// The ride's part of the headless dump: the ride statics and the rest of the class-wide run
// state, the bike's speed and state, the nitrous tank, the power-ups' flags and times, and the
// banked coin balance.
#include <nlohmann/json.hpp>

namespace ride {

nlohmann::json rideDumpSection();

}  // namespace ride
