/*
 * Rides seeded runs on a fixed step and reports them. botCommand builds a new world for each run
 * and hands it to rideOnce, which seeds it, puts the bot (or a recorder around the bot) in place
 * of the player's input, loads the gameplay scene and steps until the run is over. The figures are
 * read back from the game's static counters and the store, so they have to be taken before another
 * run starts. The finished runs are then printed one by one and summarised through spread and
 * median.
 */
#include "app/bot_command.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iomanip>
#include <iostream>
#include <sstream>

#include "app/game_setup.h"
#include "app/run_recorder.h"
#include "app/store_setup.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "engine/world.h"
#include "ride/game_play_controller.h"
#include "run_ui/ui_control.h"
#include "common/store_keys.h"

namespace app {
namespace {

constexpr double kStepsPerSecond = 60;
const float kStep = static_cast<float>(1.0 / kStepsPerSecond);  // as a replay takes it
constexpr double kTallySeconds = 5;       // after the crash, for the tally to bank the coins
constexpr double kLongestHandsOff = 180;  // traffic catches a rider who never steers in less

// The first run keeps the plain name. For run 2, "out/ride.rec" becomes "out/ride-2.rec". A dot
// before the last slash belongs to a folder, so "a.b/ride" becomes "a.b/ride-2" and the folder
// name stays whole.
std::string numbered(const std::string& file, int run) {
    if (run == 1) return file;
    const auto dot = file.find_last_of('.');
    const auto slash = file.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return file + "-" + std::to_string(run);
    return file.substr(0, dot) + "-" + std::to_string(run) + file.substr(dot);
}

// The carriage return redraws the bar over itself, so no newline may be written until the last run
// is done. Whole-number division rounds down: 1 of 7 runs fills 30 / 7 = 4 cells. Zero runs draw a
// full bar rather than divide by zero.
void progressBar(std::ostream& err, int done, int runs, double minutes) {
    constexpr int kWidth = 30;
    const int filled = runs > 0 ? done * kWidth / runs : kWidth;
    err << "\r[" << std::string(static_cast<std::size_t>(filled), '#')
        << std::string(static_cast<std::size_t>(kWidth - filled), '-') << "] " << done << "/"
        << runs << " runs, " << std::fixed << std::setprecision(1) << minutes << " min ridden"
        << std::flush;
}

struct Spread {
    double mean = 0, sd = 0, median = 0, least = 0, most = 0;
};

// An empty list gives all zeros, which also keeps min_element from being dereferenced at the end.
Spread spread(const std::vector<double>& v) {
    Spread s;
    if (v.empty()) return s;
    for (double x : v) s.mean += x;
    s.mean /= static_cast<double>(v.size());
    for (double x : v) s.sd += (x - s.mean) * (x - s.mean);
    // This is the sample deviation, divided by n - 1. For 2, 4 and 9 the mean is 5, the squares
    // add up to 26, and the result is the root of 13, about 3.6. A single value has no spread and
    // would divide by zero.
    s.sd = v.size() > 1 ? std::sqrt(s.sd / static_cast<double>(v.size() - 1)) : 0;
    s.median = median(v);
    s.least = *std::min_element(v.begin(), v.end());
    s.most = *std::max_element(v.begin(), v.end());
    return s;
}

}  // namespace

// Takes its own copy because it sorts. For 10, 1, 3, 2 it averages the middle two, 2 and 3, to
// 2.5; an empty list gives 0.
double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

BotRun rideOnce(engine::World& world, const BotSkill& skill, std::uint32_t seed, double maxMinutes,
                const std::string& recordFile, bool& recordFailed) {
    // Seeding comes before the scene is loaded, so that draws made during loading follow the seed
    // too.
    world.random().setSeed(seed);
    // The bot's own draws follow the run's seed, apart from the game's.
    RideBot bot(skill, seed * 2654435761u + 97u);
    RunRecorder recorder(&bot);
    // The recorder is put between the bot and the world only when a file is wanted. It begins
    // before the scene loads, so the recording covers the run from its first frame.
    if (!recordFile.empty()) {
        recorder.begin(world, seed, kStepsPerSecond, "GamePlay", {});
        world.setInputSource(&recorder);
        world.setRenderer(recorder.drawingThrough(nullptr));
    } else {
        world.setInputSource(&bot);
    }
    world.loadSceneNow("GamePlay");
    const double limit = maxMinutes * 60.0;
    // Negative until the game ends, then the unscaled time of the first step that saw the end; the
    // tally is timed from there.
    double endedAt = -1;
    BotRun run;
    run.seed = seed;
    while (true) {
        world.step(kStep);
        const double now = world.time().unscaledTime;
        if (GamePlayController::isGameEnded && endedAt < 0) endedAt = now;
        if (endedAt >= 0 && now - endedAt >= kTallySeconds) break;
        // At the limit it lets go of the bars, so that the run still ends in a crash and its
        // coins are banked; a road that never catches it is left after as long again.
        if (endedAt < 0 && bot.ridingSeconds() >= limit) bot.retire();
        // With a limit of 10 minutes the bot lets go at 600 s of riding and the loop gives up at
        // 1200 s. With 1 minute it lets go at 60 s and the loop gives up at 60 + 180 = 240 s.
        if (endedAt < 0 && bot.ridingSeconds() >= limit + std::max(limit, kLongestHandsOff)) break;
        if (world.platform().quitRequested()) break;
    }
    run.seconds = bot.ridingSeconds();
    run.distance = GamePlayController::distanceTravelled;
    run.score = GamePlayController::gameplayScore;
    run.coins = GamePlayController::collectedCoinsCounts;
    run.closeCalls = bot.closeCalls();
    run.banked = world.prefs().getInt(keys::TotalCoins);
    run.end = !GamePlayController::isGameEnded ? "time limit"
              : bot.retired() ? "time limit, then hands off: crash (" + bot.hit() + ")"
                              : "crash (" + bot.hit() + ")";
    // The flag is only ever set here, never cleared, so one failed save stays known to the caller
    // through later runs. The run's figures are returned either way.
    if (!recordFile.empty()) {
        std::string error;
        if (!recorder.finish(world).save(recordFile, error)) {
            std::cerr << "tiltride: " << error << "\n";
            recordFailed = true;
        }
    }
    // The bot and the recorder are locals while the world belongs to the caller, so both pointers
    // must be taken out before returning.
    world.setInputSource(nullptr);
    world.setRenderer(nullptr);
    return run;
}

int botCommand(const BotOptions& o, std::ostream& out, std::ostream& err) {
    const std::optional<BotSkill> skill = BotSkill::named(o.skill);
    if (!skill) {
        err << "tiltride: bot: --skill is novice, average or expert, not \"" << o.skill << "\"\n";
        return 2;
    }
    std::vector<BotRun> runs;
    double ridden = 0;
    bool recordFailed = false;
    if (o.progress) progressBar(err, 0, o.runs, 0);
    for (int i = 0; i < o.runs; ++i) {
        // Run i can be repeated alone by giving its printed seed. The sum is unsigned, so it wraps
        // to 0 after 4294967295.
        const std::uint32_t seed = o.seed + static_cast<std::uint32_t>(i);
        BotRun run;
        {
            // The inner block destroys the world, with its store, before the next run builds its
            // own.
            engine::World world;
            setUpGame(world);
            if (o.useStore && !openStore(world)) return 2;
            run = rideOnce(world, *skill, seed, o.maxMinutes,
                           o.recordFile.empty() ? std::string() : numbered(o.recordFile, i + 1),
                           recordFailed);
        }
        ridden += run.seconds / 60.0;
        runs.push_back(run);
        if (o.progress) progressBar(err, i + 1, o.runs, ridden);
    }
    if (o.progress) err << "\n";

    out << "bot " << skill->name << ": " << o.runs << " runs from seed " << o.seed << "\n";
    out << " run       seed   riding s   distance m    score  coins  close calls  end\n";
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const BotRun& r = runs[i];
        out << std::setw(4) << i + 1 << std::setw(11) << r.seed << std::setw(11) << std::fixed
            << std::setprecision(1) << r.seconds << std::setw(13) << r.distance << std::setw(9)
            << r.score << std::setw(7) << r.coins << std::setw(13) << r.closeCalls << "  " << r.end
            << "\n";
    }
    auto column = [&](auto pick) {
        std::vector<double> v;
        for (const BotRun& r : runs) v.push_back(static_cast<double>(pick(r)));
        return spread(v);
    };
    // The closing line reads the riding median from rows[0], so that row must stay first.
    const struct {
        const char* name;
        Spread s;
    } rows[] = {
        {"riding s", column([](const BotRun& r) { return r.seconds; })},
        {"distance m", column([](const BotRun& r) { return r.distance; })},
        {"score", column([](const BotRun& r) { return r.score; })},
        {"coins", column([](const BotRun& r) { return r.coins; })},
        {"close calls", column([](const BotRun& r) { return r.closeCalls; })},
    };
    out << "\n             mean      sd  median   least    most\n";
    for (const auto& row : rows)
        out << std::left << std::setw(11) << row.name << std::right << std::setprecision(1)
            << std::setw(8) << row.s.mean << std::setw(8) << row.s.sd << std::setw(8)
            << row.s.median << std::setw(8) << row.s.least << std::setw(8) << row.s.most << "\n";
    int crashes = 0;
    // A run that reached the limit and then crashed has an end text starting with "time limit", so
    // it is not counted.
    for (const BotRun& r : runs) crashes += r.end.starts_with("crash");
    out << "ended by a crash before the limit: " << crashes << " of " << runs.size()
        << "; median riding " << std::setprecision(2) << rows[0].s.median / 60.0 << " min\n";
    return recordFailed ? 2 : 0;
}

}  // namespace app
