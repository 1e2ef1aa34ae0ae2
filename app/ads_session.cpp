#include "app/ads_session.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <ostream>
#include <sstream>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "ads/ad_initializer.h"
#include "ads/ad_network_simulation.h"
#include "ads/ad_settings_content.h"
#include "ads/advertisement_event.h"
#include "ads/advertisement_handler.h"
#include "ads/flurry_analytics.h"
#include "app/bot_command.h"
#include "app/game_setup.h"
#include "app/store_setup.h"
#include "engine/paths.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "engine/world.h"
#include "common/game_moments.h"
#include "common/vexa_settings.h"

namespace app {
namespace {

using E = AdvertisementEventType;
using A = AdvertisementType;

constexpr float kStep = 1.0f / 60.0f;
constexpr std::uint32_t kModelSalt = 0x5eed0a11u;  // the player's choices, apart from the bot's

// [The player] How long each part of the session takes, in unscaled seconds, and how often the
// player takes each turn.
constexpr double kLoaderSeconds = 1.2;      // the first scene, before the menu
constexpr double kLoadingSeconds = 1.5;     // the loading scene before a ride
constexpr double kMenuSeconds[] = {4, 15};  // looking at the menu
constexpr double kGarageSeconds[] = {4, 12};
constexpr double kStoreSeconds[] = {10, 40};
constexpr double kStoreChance = 0.2;      // a visit to the menu opens the store
constexpr double kMenuExitChance = 0.08;  // ... or asks to quit, and keeps playing
constexpr double kLevelChance = 0.25;     // PLAY from the menu goes to the levels instead
constexpr double kGameOverSeconds = 2;    // from the crash to the game-over screen
constexpr double kTallySeconds = 5;       // the tally counting up, then a choice
constexpr double kGiftSeconds = 6;        // a completed level's gift cards
constexpr double kPlayAgainChance = 0.7;  // after a crash; else back to the menu
constexpr double kPauseChance = 0.15;     // a ride is paused once
constexpr double kPauseSeconds[] = {3, 20};
constexpr double kRideExitChance = 0.05;    // Escape in a ride, then RIDE ON
constexpr double kExitQuestionSeconds = 3;  // the exit question open

class Session {
public:
    Session(const AdsSessionOptions& o, std::vector<BotRun> rides)
        : rides_(std::move(rides)), end_(o.minutes * 60.0), random_(o.seed ^ kModelSalt) {}

    AdsSessionResult play(engine::World& world);

private:
    double between(const double (&range)[2]) {
        return range[0] + (range[1] - range[0]) * static_cast<double>(random_.value());
    }
    bool chance(double p) { return static_cast<double>(random_.value()) < p; }
    bool over() const { return clock_ >= end_; }

    // Frames until the player has spent `seconds` of the session, not counting the time an
    // ad was up: the player watched it, and then goes on where they were.
    void spend(double seconds);
    void announce(GameMoment moment, E event);
    void menu();
    void garageAndRide(bool level);
    // One ride; true when it ended in a crash, false at a completed level.
    bool ride(int goalMetres);

    engine::World* world_ = nullptr;
    AdsSessionResult result_;
    std::vector<BotRun> rides_;  // the bot's runs, taken in turn
    std::size_t nextRide_ = 0;
    double end_;
    double clock_ = 0;  // unscaled seconds of the session so far
    engine::Random random_;
    bool showing_ = false;
    int level_ = 1;
};

void Session::spend(double seconds) {
    double left = seconds;
    while (left > 0 && !over()) {
        world_->step(kStep);
        clock_ += kStep;
        const bool up = AdNetworkSimulation::showing().has_value();
        if (up && !showing_) result_.adMinutes.push_back(clock_ / 60.0);
        showing_ = up;
        if (!up) left -= kStep;
    }
}

void Session::announce(GameMoment moment, E event) {
    if (over()) return;
    AdsSessionResult::Event& tally = result_.events[event];
    ++tally.occurrences;
    AdvertisementHandler& handler = AdvertisementHandler::GetInstance();
    const AdvertisementEvent* defined = AdvertisementEvent::inEffect(handler.AdEvents, event);
    const std::string skipKey = std::string(toString(event)) + "SkipCount";
    const std::int32_t skipBefore = world_->prefs().getInt(skipKey);
    const int before = AdInitializer::attemptsMade();
    const float lastBefore = AdInitializer::LastTime;
    moments::announce(moment);
    const int made = AdInitializer::attemptsMade() - before;
    if (made == 0) {
        if (!defined) return;  // no ad event of this kind in the document
        const std::int32_t skipAfter = world_->prefs().getInt(skipKey);
        if (defined->SkipCount > 0 && skipAfter > skipBefore)
            ++tally.skipped;
        else if (AdInitializer::LastTime == lastBefore && defined->MaximumPercentage > 0)
            ++tally.held;
        else
            ++tally.noneDrawn;
        return;
    }
    ++tally.attempts;
    tally.fallbacks += made - 1;
    const auto& kept = AdInitializer::attempts();
    const std::size_t count = std::min(kept.size(), static_cast<std::size_t>(made));
    bool shown = false;
    for (std::size_t k = kept.size() - count; k < kept.size(); ++k) {
        AdsSessionResult::Network& n = result_.networks[kept[k].network];
        ++n.attempts;
        if (kept[k].event == "fallback") ++n.fallbacks;
        if (kept[k].shown) {
            ++n.shown;
            shown = true;
        } else {
            ++n.failed;
        }
    }
    if (shown)
        ++tally.shown;
    else
        ++tally.failed;
}

bool Session::ride(int goalMetres) {
    const BotRun& run = rides_[nextRide_++ % rides_.size()];
    ++result_.rides;
    announce(GameMoment::GamePlayStart, E::GameplayStart);
    double length = std::max(1.0, run.seconds);
    const bool completes = goalMetres > 0 && run.distance >= goalMetres;
    if (completes) length = std::max(1.0, run.seconds * goalMetres / std::max(1, run.distance));
    // A pause and an exit question fall somewhere in the ride, in the order they come.
    enum class Break { Pause, ExitQuestion };
    std::vector<std::pair<double, Break>> breaks;
    if (chance(kPauseChance))
        breaks.push_back({length * static_cast<double>(random_.value()), Break::Pause});
    if (chance(kRideExitChance))
        breaks.push_back({length * static_cast<double>(random_.value()), Break::ExitQuestion});
    std::sort(breaks.begin(), breaks.end());
    double ridden = 0;
    const double started = clock_;
    auto rideTo = [&](double at) {
        if (at <= ridden) return;
        spend(at - ridden);
        ridden = at;
    };
    for (const auto& [at, kind] : breaks) {
        rideTo(at);
        if (kind == Break::Pause) {
            ++result_.pauses;
            world_->setTimeScale(0);
            announce(GameMoment::GamePaused, E::GamePause);
            spend(between(kPauseSeconds));
        } else {
            world_->setTimeScale(0.01f);
            announce(GameMoment::GameplayExitDialogue, E::GameplayExitDialogue);
            spend(kExitQuestionSeconds);
        }
        world_->setTimeScale(1);
    }
    rideTo(length);
    result_.ridingMinutes += (clock_ - started) / 60.0;
    if (completes) {
        ++result_.levelsCompleted;
        ++level_;
        announce(GameMoment::GameComplete, E::GameComplete);
        spend(kGiftSeconds);
        return false;
    }
    spend(kGameOverSeconds);
    announce(GameMoment::GameFail, E::GameFail);
    spend(kTallySeconds);
    return true;
}

void Session::garageAndRide(bool level) {
    announce(GameMoment::StartButtonPress, E::PlayButtonPress);
    announce(GameMoment::SelectionScreenEntered, E::SelectionScene);
    spend(between(kGarageSeconds));
    spend(kLoadingSeconds);
    while (!over()) {
        const bool crashed = ride(level ? 500 + 500 * level_ : 0);
        // After a crash: PLAY AGAIN (the ride's scene again, at once) or the menu. After a
        // completed level: back to the menu.
        if (crashed && chance(kPlayAgainChance)) {
            spend(kLoadingSeconds);
            continue;
        }
        announce(GameMoment::BackToMainMenu, E::GameplayHome);
        spend(kLoadingSeconds);
        return;
    }
}

void Session::menu() {
    announce(GameMoment::GameStarted, E::GameStart);
    spend(between(kMenuSeconds));
    if (chance(kStoreChance)) {
        announce(GameMoment::StoreSceneEntered, E::Default);
        spend(between(kStoreSeconds));
    }
    if (chance(kMenuExitChance)) {
        world_->setTimeScale(0.01f);
        announce(GameMoment::MainMenuExitDialogue, E::MainMenuExitDialogue);
        spend(kExitQuestionSeconds);
        world_->setTimeScale(1);
    }
}

AdsSessionResult Session::play(engine::World& world) {
    world_ = &world;
    spend(kLoaderSeconds);
    while (!over()) {
        menu();
        garageAndRide(chance(kLevelChance));
    }
    result_.events.erase(E::Default);  // the store: an analytics moment only
    result_.minutes = clock_ / 60.0;
    result_.gameMinutes = world.time().time / 60.0;
    if (!result_.adMinutes.empty()) result_.firstAdMinute = result_.adMinutes.front();
    result_.adsPerMinute =
        result_.minutes > 0 ? static_cast<double>(result_.adMinutes.size()) / result_.minutes : 0;
    return result_;
}

// The bot's rides, enough to fill the session.
std::vector<BotRun> botRides(const BotSkill& skill, std::uint32_t seed, double seconds) {
    std::vector<BotRun> rides;
    std::map<std::string, engine::PlayerPrefs::Value> entries;  // one player's store
    double total = 0;
    bool unused = false;
    // At least one ride, so that a session always has one to take.
    while (rides.empty() || (total < seconds && rides.size() < 2000)) {
        engine::World world;
        setUpGame(world);
        world.setPrefs(memoryStore(entries));
        rides.push_back(rideOnce(world, skill, seed + static_cast<std::uint32_t>(rides.size()), 10,
                                 {}, unused));
        total += rides.back().seconds + 10;
        world.prefs().commit();
        entries = world.prefs().all();
    }
    return rides;
}

void freshAdState() {
    AdvertisementHandler::discardInstance();
    AdInitializer::resetStaticState();
    VEXASettings::discardInstance();
}

}  // namespace

std::optional<AdsSessionResult> simulateAdSession(const AdsSessionOptions& o, std::string& why) {
    const std::optional<BotSkill> skill = BotSkill::named(o.skill);
    if (!skill) {
        why = "--skill is novice, average or expert, not \"" + o.skill + "\"";
        return std::nullopt;
    }
    std::ifstream in(o.document, std::ios::binary);
    if (!in) {
        why = "cannot be read";
        return std::nullopt;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    pugi::xml_document document;
    if (!AdSettingsContent::parse(text, document, why)) return std::nullopt;
    std::optional<AdSettingsContent> content = AdSettingsContent::read(document, why, text);
    if (!content) return std::nullopt;

    FlurryAnalytics::setMuted(true);  // the player's analytics file stays as it was
    // A new player's folder, apart from the real one: the cache there starts as the shipped
    // copy, as on a first launch, and the player's own cache and files stay as they were.
    const std::string ownFolder = engine::paths::persistentDataDir();
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(ec) /
                                         ("tiltride-ads-session-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder, ec);
    engine::paths::setPersistentDataDir(folder.string());
    // The rides first, each a game of its own; then the session starts the ads afresh.
    std::vector<BotRun> rides = botRides(*skill, o.seed, o.minutes * 60.0);
    freshAdState();

    AdsSessionResult result;
    {
        engine::World world;  // a store in memory: a new player, every skip counter at 0
        world.random().setSeed(o.seed);
        AdNetworkSimulation::random().setSeed(o.seed);
        // As a launch without a download: the document applied at the handler's creation,
        // then the orchestrator's load-finished work, which starts the networks.
        AdvertisementHandler& handler = AdvertisementHandler::GetInstance();
        VEXASettings::discardInstance();  // the asset's values, not those of the cached copy
        handler.apply(std::move(*content));
        engine::GameObject* ads = world.createObject("AdInitializer");
        ads->dontDestroyOnLoad();
        ads->addComponent<AdInitializer>();
        AdInitializer::AdFileDidLoaded();
        Session session(o, std::move(rides));
        result = session.play(world);
    }
    freshAdState();
    engine::paths::setPersistentDataDir(ownFolder);
    std::filesystem::remove_all(folder, ec);
    FlurryAnalytics::setMuted(false);
    return result;
}

namespace {

nlohmann::json toJson(const AdsSessionOptions& o, const AdsSessionResult& r) {
    nlohmann::json j = {
        {"document", o.document},
        {"seed", o.seed},
        {"skill", o.skill},
        {"minutes", r.minutes},
        {"gameMinutes", r.gameMinutes},
        {"ridingMinutes", r.ridingMinutes},
        {"rides", r.rides},
        {"levelsCompleted", r.levelsCompleted},
        {"pauses", r.pauses},
        {"adsShown", r.adMinutes.size()},
        {"adsPerMinute", r.adsPerMinute},
        {"firstAdMinute", r.firstAdMinute ? nlohmann::json(*r.firstAdMinute) : nlohmann::json()},
        {"adMinutes", r.adMinutes},
    };
    j["events"] = nlohmann::json::object();
    for (const auto& [type, e] : r.events)
        j["events"][std::string(toString(type))] = {
            {"occurrences", e.occurrences}, {"skipped", e.skipped},   {"held", e.held},
            {"noneDrawn", e.noneDrawn},     {"attempts", e.attempts}, {"shown", e.shown},
            {"fallbacks", e.fallbacks},     {"failed", e.failed}};
    j["networks"] = nlohmann::json::object();
    for (const auto& [type, n] : r.networks)
        j["networks"][std::string(toString(type))] = {{"attempts", n.attempts},
                                                      {"fallbacks", n.fallbacks},
                                                      {"shown", n.shown},
                                                      {"failed", n.failed}};
    return j;
}

}  // namespace

int adsSessionCommand(const AdsSessionOptions& o, std::ostream& out, std::ostream& err) {
    std::string why;
    const std::optional<AdsSessionResult> r = simulateAdSession(o, why);
    if (!r) {
        if (why.rfind("--skill", 0) == 0) {
            err << "tiltride: ads-simulate: " << why << "\n";
            return 2;
        }
        err << o.document << ": rejected: " << why << "\n";
        return 1;
    }
    if (o.json) {
        out << toJson(o, *r).dump(2) << "\n";
        return 0;
    }
    out << o.document << ": a session of " << std::fixed << std::setprecision(1) << r->minutes
        << " minutes, seed " << o.seed << "\n";
    out << "Models a player: the loader and the menu (now and then the store or the exit "
           "question), PLAY and the garage, rides as long as the "
        << o.skill
        << " bot's own runs (a pause now and then, the crash, the tally, then PLAY AGAIN or the "
           "menu), now and then a level; each moment through the orchestrator on game time, "
           "with the game's simulated networks loading and reloading as they do in the game. "
           "The document is used as it is.\n";
    out << r->rides << " rides (" << r->ridingMinutes << " minutes), " << r->levelsCompleted
        << " levels completed, " << r->pauses << " pauses, " << r->gameMinutes
        << " minutes of game time\n\n";
    out << std::left << std::setw(22) << "event" << std::right << std::setw(6) << "times"
        << std::setw(9) << "skipped" << std::setw(7) << "held" << std::setw(6) << "none"
        << std::setw(10) << "attempts" << std::setw(7) << "shown" << std::setw(11) << "fallbacks"
        << std::setw(8) << "failed"
        << "\n";
    for (const auto& [type, e] : r->events)
        out << std::left << std::setw(22) << toString(type) << std::right << std::setw(6)
            << e.occurrences << std::setw(9) << e.skipped << std::setw(7) << e.held << std::setw(6)
            << e.noneDrawn << std::setw(10) << e.attempts << std::setw(7) << e.shown
            << std::setw(11) << e.fallbacks << std::setw(8) << e.failed << "\n";
    out << "(held: too soon after the last attempt, the document's delay; none: the draw gave "
           "no network)\n\n";
    out << std::left << std::setw(22) << "network" << std::right << std::setw(10) << "attempts"
        << std::setw(11) << "fallbacks" << std::setw(7) << "shown" << std::setw(8) << "failed"
        << "\n";
    if (r->networks.empty()) out << "  (no network was tried)\n";
    for (const auto& [type, n] : r->networks)
        out << std::left << std::setw(22) << toString(type) << std::right << std::setw(10)
            << n.attempts << std::setw(11) << n.fallbacks << std::setw(7) << n.shown << std::setw(8)
            << n.failed << "\n";
    out << "\nads shown: " << r->adMinutes.size() << ", " << std::setprecision(3) << r->adsPerMinute
        << " a minute of play";
    if (r->firstAdMinute)
        out << ", the first at minute " << std::setprecision(1) << *r->firstAdMinute << "\n";
    else
        out << ", none\n";
    if (!r->adMinutes.empty()) {
        out << "at minutes:";
        for (double m : r->adMinutes) out << " " << std::setprecision(1) << m;
        out << "\n";
    }
    return 0;
}

}  // namespace app
