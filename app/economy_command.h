#pragma once
// `tiltride economy`: a bot plays through the progression. After each run the coins are banked
// by the game's own tally and the bot shops as a sensible player would: the cheapest good it
// can have next (a chain's next level, a bike, the city), again while the balance allows, and it
// rides the best bike it owns. It prints, for each good, the runs and minutes of riding it took
// to afford it, as a table and as JSON, and can draw the balance over the runs with a mark at
// each purchase (SVG).
#include <cstdint>
#include <iosfwd>
#include <string>

namespace app {

class ShopPrices;

struct EconomyOptions {
    std::string skill = "average";
    int runs = 50;
    std::uint32_t seed = 1;
    bool useStore = false;  // the data folder's store (its progress changes), else one in memory
    bool progress = false;
    double maxMinutes = 10;
    std::string plotFile;  // SVG
    std::string jsonFile;  // the JSON also to this file
};

// Returns the exit code: 0, or 2 for bad options, a store in use or a file not written.
int economyCommand(const EconomyOptions& options, const ShopPrices& prices, std::ostream& out,
                   std::ostream& err);

}  // namespace app
