#pragma once
// The "ads" section of the headless state dump: the applied event table and failure stack,
// the settings values that ad settings documents override, and the update-dialogue values.
// Secret values are masked. Reading it creates nothing: before the ad settings holder exists
// the table shows as not loaded.
#include <nlohmann/json.hpp>

nlohmann::json adsDumpSection();
