#pragma once
// A rider that plays the ride through the same input path as a player: each fixed step it
// feeds keys (throttle held, Shift to boost, Enter to close the first-time help) and the
// device tilt. It looks ahead along the road for traffic, takes the line that stays clear
// furthest ahead that it can still reach, prefers one with coins or power-ups on it, and boosts
// when the tank is full and the road ahead is open. Its skill is how late it reacts, how far
// ahead it looks, and how often its attention lapses (it holds its last tilt for a while).
//
// Its own random draws come from its own source, seeded apart from the game's: a bot leaves
// the game's draws exactly as a player's input would.
#include <cstdint>
#include <optional>
#include <random>
#include <string>

#include "engine/world.h"

class playerBIKEControl;

namespace app {

struct BotSkill {
    std::string name;
    float reactionSeconds = 0;  // from seeing to steering
    float lookAhead = 0;        // metres of road it reads
    float lapsesPerMinute = 0;  // moments its attention goes
    float lapseSeconds = 0;     // how long one lasts
    float steerNoise = 0;       // metres its chosen line wanders by
    bool boosts = true;

    // "novice", "average" or "expert"; nothing for another name.
    static std::optional<BotSkill> named(const std::string& name);
};

class RideBot final : public engine::InputSource {
public:
    RideBot(BotSkill skill, std::uint32_t seed);

    void poll(engine::World& world) override;

    // From now on it holds its line and steers no more, as a player who has had enough: the
    // run ends as runs do, in the traffic, and the tally banks its coins.
    void retire() { retired_ = true; }
    bool retired() const { return retired_; }

    // What the ride counted so far, as the bot saw it.
    int closeCalls() const { return closeCalls_; }
    double ridingSeconds() const { return ridingSeconds_; }
    // The vehicle the bike hit, once the run has ended on a crash.
    const std::string& hit() const { return hit_; }

private:
    // The line to ride for, from what it sees of the road now.
    float plan(engine::World& world, const playerBIKEControl* bike);

    BotSkill skill_;
    std::mt19937 random_;
    float target_ = 0;     // the line it rides for
    float clearHere_ = 0;  // metres open ahead on its own line, at the last look
    double nextLook_ = 0;
    double lapseUntil_ = -1;
    bool throttle_ = false;
    bool boostHeld_ = false;
    bool enterHeld_ = false;
    int lastScore_ = 0;
    int closeCalls_ = 0;
    double ridingSeconds_ = 0;
    std::string hit_;
    bool retired_ = false;
};

}  // namespace app
