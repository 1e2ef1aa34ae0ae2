#pragma once
// `tiltride bot`: headless runs of the gameplay ridden by a bot of a given skill, one line per
// run (riding time, distance, score, coins, close calls, how it ended) and a summary of them
// (mean, spread, median, least and most).
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/ride_bot.h"

namespace app {

struct BotOptions {
    std::string skill = "average";
    int runs = 10;
    std::uint32_t seed = 1;  // the first run's; each next run takes the next seed
    bool useStore = false;   // ride on the data folder's store (banking there), else a fresh one
    bool progress = false;   // a progress bar on standard error
    double maxMinutes = 10;  // a run still going after this much riding is ended
    std::string recordFile;  // keep each run: the file, numbered from the second run on
};

struct BotRun {
    std::uint32_t seed = 0;
    double seconds = 0;  // of riding
    int distance = 0, score = 0, coins = 0, closeCalls = 0, banked = 0;
    std::string end;  // "crash (NAME)" or "time limit"
};

// One run of the bot on the world's store (the world is set up for the game, its store open).
BotRun rideOnce(engine::World& world, const BotSkill& skill, std::uint32_t seed, double maxMinutes,
                const std::string& recordFile, bool& recordFailed);

// Returns the exit code: 0, or 2 for bad options or a store already in use.
int botCommand(const BotOptions& options, std::ostream& out, std::ostream& err);

// The median of some figures (the mean of the middle two for an even count).
double median(std::vector<double> values);

}  // namespace app
