#pragma once
// `tiltride ads-simulate FILE --session MINUTES`: a player's session played through the real
// ad orchestrator on the game's clock, to see how often a settings document puts an ad in front
// of a player and when the first one comes.
//
// The player is a model: the loader and the menu, now and then the store or the exit
// question; PLAY, the garage and the loading scene; rides as long as the bot of the chosen skill
// rides them (its real runs, from the seed), with a pause now and then, the crash, the tally,
// then PLAY AGAIN or back to the menu; now and then a level instead of the endless road, which
// it completes when the bot's run reaches the level's goal. Each moment reaches the orchestrator
// as the game's own announcements do; the game time stands still while paused or while an ad is
// up, and runs at a hundredth under an exit question. The networks are the game's simulated
// ones, initialised as the orchestrator does it after the document is loaded, each with its own
// load, reload and readiness rules and latency, answering on the same unscaled clock.
#include <cstdint>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ads/advertisement_event_type.h"
#include "ads/advertisement_type.h"

namespace app {

struct AdsSessionOptions {
    std::string document;  // the file
    double minutes = 60;   // of the session, on the unscaled clock
    std::uint32_t seed = 1;
    std::string skill = "average";  // the bot whose rides the player's rides are
    bool json = false;              // print the result as JSON instead of the tables
};

struct AdsSessionResult {
    struct Event {
        int occurrences = 0;
        int skipped = 0;    // by the event's skip count
        int held = 0;       // too soon after the last attempt (the delay)
        int noneDrawn = 0;  // the draw gave no network
        int attempts = 0;   // occurrences that reached a network
        int shown = 0;      // of those, the ones that ended with an ad on screen
        int fallbacks = 0;  // further networks tried in those chains
        int failed = 0;     // chains that ended without an ad
    };
    struct Network {
        int attempts = 0;   // first tries and fallbacks
        int fallbacks = 0;  // of those, tries after another network had no ad
        int shown = 0;
        int failed = 0;  // no ad ready
    };
    double minutes = 0;      // of the session, unscaled
    double gameMinutes = 0;  // of game time (what the delay counts)
    int rides = 0, levelsCompleted = 0, pauses = 0;
    double ridingMinutes = 0;
    std::map<AdvertisementEventType, Event> events;
    std::map<AdvertisementType, Network> networks;
    std::vector<double> adMinutes;  // unscaled minute of each ad shown
    std::optional<double> firstAdMinute;
    double adsPerMinute = 0;
};

// Plays the session. Empty, with `why`, for a document that cannot be read or is rejected, or
// a skill that does not exist. Meant for a process of its own: it starts the ad state afresh.
std::optional<AdsSessionResult> simulateAdSession(const AdsSessionOptions& options,
                                                  std::string& why);

// The command: prints the result, as tables or as JSON. 0, 1 for a document that is not
// usable, 2 for a bad option.
int adsSessionCommand(const AdsSessionOptions& options, std::ostream& out, std::ostream& err);

}  // namespace app
