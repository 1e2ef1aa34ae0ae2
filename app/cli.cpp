/*
 * Turns the command line into option structs and starts what was asked for: a document check, an
 * ad simulation, the economy or bot command, the window, or a headless run. Number options are
 * first kept as texts, which validators check during parsing; they are converted afterwards with
 * the same strict readers and ranges. Subcommands are handled first and return on their own. The
 * remaining path checks combinations of options, sets the process-wide overrides and the data
 * folder, opens the logs and then hands over to a runner. Refused arguments give exit code 2.
 */
#include "app/cli.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>
#include <optional>

#include "ads/ad_network_tuning.h"
#include "ads/ad_server_address.h"
#include "ads/ads_check.h"
#include "ads/ads_simulate.h"
#include "app/ads_session.h"
#include "app/bot_command.h"
#include "app/economy_command.h"
#include "app/shop_prices.h"
#include "app/headless_runner.h"
#include "app/window_runner.h"
#include "engine/log.h"
#include "engine/paths.h"

namespace app {
namespace {

// Numbers of the command line are read strictly: whole numbers are decimal digits with an
// optional minus sign (CLI11 would read 010 as octal and 0x10 as hexadecimal), reals are
// finite decimal numbers, and a value outside an option's range is refused, never clamped.
std::optional<long long> wholeNumber(const std::string& text, long long min, long long max) {
    long long value = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it cannot use, so the whole text counts only if it
    // stopped at the end: "0x10" stops at the x and is refused, while "010" reads as ten. A
    // leading space or plus sign is refused too, and so is a number too large for the type,
    // through ec.
    if (text.empty() || ec != std::errc() || p != end || value < min || value > max)
        return std::nullopt;
    return value;
}

std::optional<double> realNumber(const std::string& text, double min, double max) {
    double value = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, value);
    // from_chars also accepts "inf" and "nan". The finite test is needed for the latter, because a
    // NaN compares false with both bounds and would pass the range test. Exponents are allowed, so
    // "1e3" is 1000.
    if (text.empty() || ec != std::errc() || p != end || !std::isfinite(value) || value < min ||
        value > max)
        return std::nullopt;
    return value;
}

// CLI11 takes an empty string from a validator as a pass and anything else as the error to show.
// The bounds are captured by value because the validator is kept by its option and runs long after
// this call has returned. The text itself is left unchanged and is converted later.
CLI::Validator wholeIn(long long min, long long max) {
    return CLI::Validator(
        [min, max](std::string& text) -> std::string {
            if (wholeNumber(text, min, max)) return {};
            return "\"" + text + "\" is not a decimal whole number from " + std::to_string(min) +
                   " to " + std::to_string(max);
        },
        "INT", "whole number");
}

// With openMin the lower bound itself is refused, as for a duration, where 0 would mean nothing to
// run: "0" fails and "0.5" passes. The later conversions call realNumber without this rule, so the
// exclusion of the bound rests on this check alone.
CLI::Validator realIn(double min, double max, bool openMin = false) {
    return CLI::Validator(
        [min, max, openMin](std::string& text) -> std::string {
            auto v = realNumber(text, min, max);
            if (v && !(openMin && *v <= min)) return {};
            std::ostringstream range;
            range << (openMin ? "above " : "from ") << min << " to " << max;
            return "\"" + text + "\" is not a finite number " + range.str();
        },
        "NUMBER", "real number");
}

// The largest run: the frame counter, and seconds times the step, stay well inside 64 bits.
constexpr long long kMaxFrames = 1'000'000'000'000LL;
// At the highest step rate accepted below, 1000 a second, these seconds come to 1e9 * 1000 = 1e12
// steps, the same as the largest frame count.
constexpr double kMaxSeconds = 1e9;

// The window run's log file in the persistent data folder, rewritten at every start.
constexpr const char* kWindowLogName = "tiltride.log";

}  // namespace

// CLI11 keeps references to the variables bound below and fills them in during parse, so they must
// stay alive and in place until then, and hold nothing but their defaults before it. The order
// afterwards matters as well: the data folder is set before anything that builds a path in it, and
// the log sinks are added before the runner starts.
int run(int argc, char** argv) {
    CLI::App cli{
        "tiltride: ride an endless road through traffic.\n"
        "Without options it opens the game window; --headless drives the game without one."};
    cli.set_version_flag("--version", std::string("tiltride ") + TILTRIDE_VERSION);

    HeadlessOptions headless;
    bool isHeadless = false;
    bool verbose = false;
    std::string dataDir, logFile;
    // An empty text means the option was not given. The matching field then keeps the default from
    // its struct, so the defaults are not repeated here.
    std::string framesText, secondsText, fpsText, seedText, fpsCapText;

    cli.add_flag("--headless", isHeadless, "Run without window or sound on a fixed step");
    cli.add_option("--scene", headless.scene, "Scene to start in (names match in any letter case)");
    // The option pointer is kept because later checks ask whether the option was given, not what
    // its value is.
    auto* framesOpt =
        cli.add_option("--frames", framesText, "Frames to run")->check(wholeIn(1, kMaxFrames));
    auto* secondsOpt = cli.add_option("--seconds", secondsText, "Unscaled seconds to run")
                           ->check(realIn(0, kMaxSeconds, /*openMin=*/true))
                           ->excludes(framesOpt);
    framesOpt->excludes(secondsOpt);
    cli.add_option("--fps", fpsText, "Frames per second of the fixed step (default 60)")
        ->check(realIn(1, 1000));
    // The upper bound is the largest 32-bit unsigned value, so the later cast to the seed's type
    // loses nothing.
    cli.add_option("--seed", seedText, "Seed of the random source (default 1)")
        ->check(wholeIn(0, 4294967295LL));
    cli.add_option("--input", headless.inputFile,
                   "Scripted input, one \"T VERB ARGS\" event a line")
        ->check(CLI::ExistingFile);
    auto* recordOpt =
        cli.add_option("--record", headless.recordFile,
                       "Keep the run (seed, step, store, every input event by frame) in this file");
    auto* replayOpt = cli.add_option("--replay", headless.replayFile,
                                     "Play a recorded run (in the window: Space/P pauses, -/+ "
                                     "change the speed from 0.25x to 8x)");
    (void)recordOpt;
    cli.add_option("--data-dir", dataDir, "Folder for the progress store and caches");
    cli.add_option("--dump", headless.dumpFile, "Write the final state as JSON to this file");
    cli.add_option("--log", logFile,
                   "Write the whole engine log to this file (window default: tiltride.log in the "
                   "data folder)");
    cli.add_flag(
        "--verbose", verbose,
        "Write the whole engine log to standard error, not only start-up facts and errors");
    WindowOptions window;
    cli.add_option("--screenshot", window.screenshotFile,
                   "Window: save the last frame as a PNG (with --frames)");
    cli.add_option("--fps-cap", fpsCapText, "Window: at most this many frames a second")
        ->check(realIn(1, 1000));
    cli.add_flag("--fullscreen", window.fullscreen, "Window: start in fullscreen (F11 toggles)");
    cli.add_flag("--overlay", window.overlay, "Window: start with the F3 overlay shown");
    cli.add_option("--stats", window.statsFile,
                   "Window: write the run's frame times, draws, triangles, peak memory and time "
                   "to the first frame as JSON to this file at exit");
    std::string windowSize;
    cli.add_option("--size", windowSize,
                   "Window: its size at start, WIDTHxHEIGHT (default: as the last run left it, "
                   "else 1280x720)");
    bool noVsync = false;
    cli.add_flag("--no-vsync", noVsync, "Window: do not wait for the display's refresh");
    std::string adServer;
    cli.add_option("--ad-server", adServer,
                   "Base address of the ad settings server (http or https)");
    std::string adFill;
    cli.add_option("--ad-fill", adFill,
                   "Fill rates of the simulated ad networks: NETWORK=P,... (P from 0 to 1)");

    std::string nowText;
    cli.add_option("--now", nowText,
                   "The local date and time at the start, \"MM/DD/YYYY HH:MM:SS\" (headless "
                   "default 01/01/2026 12:00:00, moving on with the run; window default: the "
                   "desktop's clock)");

    std::string adsDocument;
    CLI::App* adsCheckCmd = cli.add_subcommand(
        "ads-check",
        "Check an ad settings document as the game reads it and print what it would apply");
    adsCheckCmd->add_option("FILE", adsDocument, "The XML document")->required();

    // The defaults are texts too, so that a given value and a default go through the same
    // conversion. They must lie within the ranges of the checks below, since the result of that
    // conversion is dereferenced without a test.
    std::string simulateDocument, simulateEvents = "10000", simulateSeed = "1", simulateFill,
                                  simulateSession, simulateSkill = "average";
    bool simulateJson = false;
    CLI::App* adsSimulateCmd = cli.add_subcommand(
        "ads-simulate",
        "Raise each ad event of a document many times on simulated networks (ready by their fill "
        "rates) and print the networks drawn, the ads shown and the events left without one");
    // The program's own options (--ad-fill, --data-dir) may follow the command's.
    adsSimulateCmd->fallthrough();
    adsSimulateCmd->add_option("FILE", simulateDocument, "The XML document")->required();
    adsSimulateCmd
        ->add_option("--events", simulateEvents, "Occurrences of each event (default 10000)")
        ->check(wholeIn(1, 10'000'000));
    adsSimulateCmd->add_option("--seed", simulateSeed, "Seed of the draws (default 1)")
        ->check(wholeIn(0, 4294967295LL));
    // The exclusion looks up "--events" by name, so that option has to be added before this one. A
    // session is longer than 0 and at most 24 * 60 = 1440 minutes. Whether this text is empty
    // later decides between a session and the plain simulation.
    adsSimulateCmd
        ->add_option("--session", simulateSession,
                     "Play a player's session of this many minutes instead: the menus, rides as "
                     "long as the bot's, pauses, crashes, on game time through the orchestrator")
        ->check(realIn(0, 24 * 60, /*openMin=*/true))
        ->excludes("--events");
    adsSimulateCmd->add_option("--skill", simulateSkill,
                               "With --session: the bot whose rides the session's are (novice, "
                               "average or expert; default average)");
    adsSimulateCmd->add_flag("--json", simulateJson, "Print the result as JSON");
    adsSimulateCmd->add_option(
        "--fill", simulateFill,
        "Fill rates over data/ad_networks.json: NETWORK=P,... (P from 0 to 1)");
    // A recording brings its own seed, step and input, so giving them again would contradict it.
    // The lookup by name needs these options to be registered already. "--frames" is left out
    // because a window replay may be cut short with it; the headless case is refused further down.
    for (const char* name : {"--input", "--seed", "--fps", "--scene", "--seconds"})
        replayOpt->excludes(cli.get_option(name));

    // The bot's and the economy's common options, as texts until they passed their checks.
    struct Batch {
        std::string skill = "average", runs, seed, dataDir, minutes;
        bool progress = false;
    };
    // Both commands get the same options, each with its own Batch, since the options bind to that
    // object's fields. Only the help texts for runs and store differ. The ranges here must match
    // those in readBatch, which relies on them.
    auto batchOptions = [&](CLI::App* cmd, Batch& b, const char* runsHelp, const char* storeHelp) {
        cmd->add_option("--skill", b.skill, "novice, average or expert (default average)");
        cmd->add_option("--runs", b.runs, runsHelp)->check(wholeIn(1, 100000));
        cmd->add_option("--seed", b.seed, "The first run's seed; each next run takes the next")
            ->check(wholeIn(0, 4294967295LL));
        cmd->add_option("--data-dir", b.dataDir, storeHelp);
        cmd->add_option("--max-minutes", b.minutes,
                        "End a run still going after this many minutes of riding (default 10)")
            ->check(realIn(0, 1e6, /*openMin=*/true));
        cmd->add_flag("--progress", b.progress, "Show the progress on standard error");
    };
    // Fills a command's option fields after parsing and overwrites a number only if its text was
    // given, so bot and economy can keep different defaults. It also changes process-wide state,
    // the data folder and the log sinks, so it is called only for the command that was chosen and
    // before that command runs.
    auto readBatch = [&](const Batch& b, std::string& skill, int& runs, std::uint32_t& seed,
                         double& maxMinutes, bool& useStore, bool& progress) {
        skill = b.skill;
        progress = b.progress;
        // The dereference is sound because the validator accepted this text with the same bounds.
        // 100000 also fits an int.
        if (!b.runs.empty()) runs = static_cast<int>(*wholeNumber(b.runs, 1, 100000));
        if (!b.seed.empty())
            seed = static_cast<std::uint32_t>(*wholeNumber(b.seed, 0, 4294967295LL));
        if (!b.minutes.empty()) maxMinutes = *realNumber(b.minutes, 0, 1e6);
        // Naming a folder is what makes the runs use a stored progress; without it useStore stays
        // false and the folder is not touched.
        if (!b.dataDir.empty()) {
            engine::paths::setPersistentDataDir(b.dataDir);
            useStore = true;
        }
        // The game's log shows only its errors: the report is the output.
        engine::Log::addSink(std::make_shared<engine::StderrSink>(engine::LogLevel::Notice));
    };

    BotOptions bot;
    Batch botBatch;
    CLI::App* botCmd = cli.add_subcommand(
        "bot", "Ride headless runs with a bot of some skill and print what each run made");
    batchOptions(botCmd, botBatch, "How many runs (default 10)",
                 "Ride on this folder's progress store (banking there); without it each run "
                 "starts on a fresh store in memory");
    botCmd->add_option("--record", bot.recordFile,
                       "Keep each run in this file (numbered from the second run on)");

    EconomyOptions economy;
    Batch economyBatch;
    CLI::App* economyCmd = cli.add_subcommand(
        "economy",
        "A bot plays through the progression with the shop's prices: runs and minutes to each "
        "purchase");
    batchOptions(economyCmd, economyBatch, "At most this many runs (default 50)",
                 "Play on this folder's store (its progress changes); without it, a fresh store "
                 "in memory");
    economyCmd->add_option("--plot", economy.plotFile,
                           "Draw the coins over the runs with the purchases (SVG)");
    economyCmd->add_option("--json", economy.jsonFile, "Also write the JSON to this file");

    try {
        // CLI11 also throws for --help and --version. exit prints the text or the error and
        // returns 0 for those two; its various error codes are all turned into 2.
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = cli.exit(e);
        return code == 0 ? 0 : 2;
    }

    // A subcommand converts to true when it was given on the command line. This one needs neither
    // the data folder nor a log sink, so it runs before either is set.
    if (*adsCheckCmd) return adsCheck(adsDocument, std::cout, std::cerr);
    if (*adsSimulateCmd) {
        // The program's --ad-fill is applied first and the command's own --fill second. An error
        // in either stops the command before anything is simulated.
        for (const std::string& fills : {adFill, simulateFill}) {
            if (fills.empty()) continue;
            if (auto error = AdNetworkTuning::setFillOverrides(fills)) {
                std::cerr << "tiltride: fill rates: " << *error << "\n";
                return 2;
            }
        }
        if (!dataDir.empty()) engine::paths::setPersistentDataDir(dataDir);
        const auto seed = static_cast<std::uint32_t>(*wholeNumber(simulateSeed, 0, 4294967295LL));
        // A session has its own options struct and its own result; the number of events is not
        // used on this path. The skill name goes through unchecked here, and the session command
        // reports one that does not exist.
        if (!simulateSession.empty()) {
            AdsSessionOptions session;
            session.document = simulateDocument;
            session.minutes = std::stod(simulateSession);
            session.seed = seed;
            session.skill = simulateSkill;
            session.json = simulateJson;
            const int code = adsSessionCommand(session, std::cout, std::cerr);
            engine::Log::clearSinks();
            return code;
        }
        // The event count is at most 10'000'000, so the cast to int keeps its value.
        return adsSimulate(simulateDocument,
                           static_cast<int>(*wholeNumber(simulateEvents, 1, 10'000'000)), seed,
                           simulateJson, std::cout, std::cerr);
    }
    if (*economyCmd) {
        // This must come before the command, which reads the numbers, the data folder and the
        // sinks set there. The plot and JSON file names are bound straight to the options and need
        // no conversion.
        readBatch(economyBatch, economy.skill, economy.runs, economy.seed, economy.maxMinutes,
                  economy.useStore, economy.progress);
        const int code = economyCommand(economy, GameShopPrices(), std::cout, std::cerr);
        engine::Log::clearSinks();
        return code;
    }
    if (*botCmd) {
        readBatch(botBatch, bot.skill, bot.runs, bot.seed, bot.maxMinutes, bot.useStore,
                  bot.progress);
        const int code = botCommand(bot, std::cout, std::cerr);
        engine::Log::clearSinks();
        return code;
    }

    // The texts passed their checks above, so they read as numbers here.
    std::optional<long long> frames;
    if (!framesText.empty()) frames = wholeNumber(framesText, 1, kMaxFrames);
    if (!secondsText.empty()) headless.seconds = realNumber(secondsText, 0, kMaxSeconds);
    if (!fpsText.empty()) headless.fps = *realNumber(fpsText, 1, 1000);
    if (!seedText.empty())
        headless.seed = static_cast<unsigned>(*wholeNumber(seedText, 0, 4294967295LL));
    if (!fpsCapText.empty()) window.fpsCap = *realNumber(fpsCapText, 1, 1000);

    // The size is not checked during parsing but here, where the parser's own reason can be put
    // into the message.
    if (!windowSize.empty()) {
        std::string why;
        window.size = parseWindowSize(windowSize, why);
        if (!window.size) {
            std::cerr << "tiltride: --size " << why << " (not \"" << windowSize << "\")\n";
            return 2;
        }
    }

    if (!nowText.empty()) {
        const auto now = engine::LocalDateTime::parse(nowText);
        if (!now) {
            std::cerr << "tiltride: --now takes \"MM/DD/YYYY HH:MM:SS\" (not \"" << nowText
                      << "\")\n";
            return 2;
        }
        // Which runner will start is not decided yet, so both get the time.
        headless.now = *now;
        window.now = *now;
    }
    if (!adServer.empty()) {
        if (adServer.rfind("http://", 0) != 0 && adServer.rfind("https://", 0) != 0) {
            std::cerr << "tiltride: --ad-server takes an http or https address\n";
            return 2;
        }
        setAdServerOverride(adServer);
    }
    // The text is kept in the options as well as applied below; the window run gets the same text
    // further down.
    headless.adFill = adFill;
    if (!adFill.empty()) {
        if (auto error = AdNetworkTuning::setFillOverrides(adFill)) {
            std::cerr << "tiltride: --ad-fill: " << *error << "\n";
            return 2;
        }
    }
    // This has to precede the log set-up, because the default log file's path is built from this
    // folder.
    if (!dataDir.empty()) engine::paths::setPersistentDataDir(dataDir);
    // Every line goes to the log file; the terminal gets the start's facts and the errors, or
    // everything with --verbose. A window run always keeps a log, in the data folder unless
    // --log says where; a log file asked for by name must open.
    if (!logFile.empty()) {
        auto fileSink = std::make_shared<engine::FileSink>(logFile);
        if (!fileSink->ok()) return 2;
        engine::Log::addSink(fileSink);
    } else if (!isHeadless) {
        logFile = engine::paths::persistent(kWindowLogName);
        std::error_code ec;
        // With an error code the call does not throw. If the folder cannot be made, that shows as
        // a log file that does not open; the window then starts without one, and the cleared name
        // keeps the line below from announcing a file that does not exist.
        std::filesystem::create_directories(engine::paths::persistentDataDir(), ec);
        auto fileSink = std::make_shared<engine::FileSink>(logFile);
        if (fileSink->ok())
            engine::Log::addSink(fileSink);
        else
            logFile.clear();
    }
    engine::Log::addSink(std::make_shared<engine::StderrSink>(verbose ? engine::LogLevel::Debug
                                                                      : engine::LogLevel::Notice));
    // Logged only after both sinks are added, so the line reaches the file as well as the
    // terminal.
    if (!isHeadless && !logFile.empty()) engine::Log::notice("Log: ", logFile);

    if (!isHeadless) {
        // The shared options were all read into the headless struct, so those with no meaning for
        // a window are refused here rather than silently dropped.
        if (*secondsOpt || !headless.inputFile.empty() || !headless.dumpFile.empty()) {
            std::cerr << "tiltride: --seconds, --input and --dump go with --headless\n";
            return 2;
        }
        if (!headless.replayFile.empty() && !headless.recordFile.empty()) {
            std::cerr << "tiltride: a window replay is not recorded again; --headless --replay "
                         "FILE --record NEW copies a run\n";
            return 2;
        }
        // The picture is of the last frame, so the run needs a known end.
        if (!window.screenshotFile.empty() && !*framesOpt) {
            std::cerr << "tiltride: --screenshot needs --frames N\n";
            return 2;
        }
        // Options that both runners understand were bound to the headless struct and are copied
        // over here. A new shared option needs its own line, or the window will not see it. The
        // vsync flag is given in the negative and turned round.
        window.scene = headless.scene;
        window.recordFile = headless.recordFile;
        window.replayFile = headless.replayFile;
        window.adFill = adFill;
        window.seed = headless.seed;
        window.vsync = !noVsync;
        if (frames) window.frames = *frames;
        const int code = runWindow(window);
        engine::Log::clearSinks();
        return code;
    }
    // The parser already keeps --seconds away from a replay. --frames is tested here because it is
    // refused only without a window.
    if (!headless.replayFile.empty() && frames) {
        std::cerr << "tiltride: a replay runs as long as its recording: --frames goes with a "
                     "window replay only\n";
        return 2;
    }
    if (!window.statsFile.empty()) {
        std::cerr << "tiltride: --stats goes with a window run (its figures are the window's)\n";
        return 2;
    }
    // The runner gets at most one of frames and seconds, since the parser made them exclude each
    // other; both are empty if neither was given.
    headless.frames = frames;
    const int code = runHeadless(headless);
    engine::Log::clearSinks();
    return code;
}

}  // namespace app
