#pragma once
// The ride's part of the headless dump: the ride statics and the bike's speed and state.
#include <nlohmann/json.hpp>

namespace ride {

nlohmann::json rideDumpSection();

}  // namespace ride
