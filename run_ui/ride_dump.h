#pragma once
// The ride's part of the headless dump: the ride statics and the rest of the class-wide run
// state, the bike's speed and state, the nitrous tank, the power-ups' flags and times, and the
// banked coin balance. It lives with the run's display, the highest floor it reads.
#include <nlohmann/json.hpp>

namespace ride {

nlohmann::json rideDumpSection();

}  // namespace ride
