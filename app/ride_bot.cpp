#include "app/ride_bot.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/box_collider.h"
#include "engine/input.h"
#include "ride/game_play_controller.h"
#include "ride/player_bike_control.h"
#include "run_ui/help_controller.h"
#include "run_ui/nitrous_indicator.h"
#include "run_ui/ui_control.h"

namespace app {
namespace {

constexpr float kBikeHalfWidth = 0.4f;
constexpr float kRoom = 0.6f;        // kept to each side of a vehicle
constexpr float kFarthest = 250.0f;  // "clear" beyond anything a bot reads
constexpr float kFullTank = 100.0f;
constexpr float kSteerGain = 2.5f;    // tilt per metre off the chosen line
constexpr float kBoostClear = 90.0f;  // metres of open road it wants before it boosts

struct Block {
    float x0, x1, z;  // lines blocked, from where the bike meets the vehicle's back
};

bool contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

}  // namespace

std::optional<BotSkill> BotSkill::named(const std::string& name) {
    if (name == "novice") return BotSkill{"novice", 0.55f, 28.0f, 6.0f, 1.0f, 0.8f, false};
    if (name == "average") return BotSkill{"average", 0.2f, 80.0f, 1.0f, 0.5f, 0.2f, true};
    if (name == "expert") return BotSkill{"expert", 0.1f, 150.0f, 0.0f, 0.0f, 0.0f, true};
    return std::nullopt;
}

RideBot::RideBot(BotSkill skill, std::uint32_t seed) : skill_(std::move(skill)), random_(seed) {}

float RideBot::plan(engine::World& world, const playerBIKEControl* bike) {
    const glm::vec3 at = bike->transform().position();
    const float sideways = std::max(4.0f * bike->turnSpeed, 0.1f);  // at full tilt
    const float closing = std::max(bike->currentSpeed, 1.0f);       // traffic is slower
    const float lowest = bike->limits.size() >= 2 ? bike->limits[0] : -1.0f;
    const float highest = bike->limits.size() >= 2 ? bike->limits[1] : 1.0f;

    std::vector<Block> blocks;
    std::vector<glm::vec2> prizes;  // coins and power-ups ahead: x, distance
    for (const auto& owned : world.objects()) {
        engine::GameObject* o = owned.get();
        if (o->destroyRequested() || !o->activeInHierarchy()) continue;
        const glm::vec3 p = o->transform().position();
        const float ahead = p.z - at.z;
        if (o->tag == "trafficCar") {
            auto* box = o->getComponent<engine::BoxCollider>();
            if (!box) continue;
            const float halfLength = box->size.z * 0.5f;
            if (p.z + halfLength < at.z - 2.0f || ahead - halfLength > skill_.lookAhead) continue;
            const float reach = box->size.x * 0.5f + kBikeHalfWidth + kRoom;
            blocks.push_back({p.x - reach, p.x + reach, ahead - halfLength - 1.5f});
        } else if (ahead > 0 && ahead < skill_.lookAhead &&
                   (o->tag == "coin" || contains(o->name, "Magnet") ||
                    contains(o->name, "Multiplier") || contains(o->name, "InstantNitrous"))) {
            prizes.emplace_back(p.x, ahead);
        }
    }
    auto clearAhead = [&](float x) {
        float clear = kFarthest;
        for (const Block& b : blocks)
            if (b.x0 < x && x < b.x1) clear = std::min(clear, b.z);
        return clear;
    };
    auto worth = [&](float x, float clear) {
        float bonus = 0;
        for (const glm::vec2& p : prizes)
            if (std::abs(p.x - x) < 0.8f && p.y < clear) bonus += 12.0f;
        return clear + std::min(bonus, 40.0f);
    };
    float best = at.x;
    float bestClear = clearAhead(at.x);
    float bestWorth = worth(at.x, bestClear) + 0.5f;  // staying put wins a tie
    for (int dir : {-1, 1}) {
        // Out from its own line, each line on the way must still be open when the bike gets
        // there (its own may be closing: then the way out is all that counts).
        for (int k = 1;; ++k) {
            const float x = at.x + 0.25f * static_cast<float>(k * dir);
            if (x < lowest || x > highest) break;
            const float clear = clearAhead(x);
            if (clear < std::abs(x - at.x) / sideways * closing + 1.0f) break;
            const float w = worth(x, clear);
            if (w > bestWorth + 0.5f) {
                best = x;
                bestClear = clear;
                bestWorth = w;
            }
        }
    }
    if (skill_.steerNoise > 0) {
        std::normal_distribution<float> wander(0.0f, skill_.steerNoise);
        best += wander(random_);
    }
    clearHere_ = clearAhead(at.x);
    return std::clamp(best, lowest, highest);
}

void RideBot::poll(engine::World& world) {
    engine::Input& in = world.input();
    const float dt = world.time().unscaledDeltaTime;
    // Keys pressed for a frame are let go on the next, as a finger does.
    if (boostHeld_) {
        in.keyUp("lshift");
        boostHeld_ = false;
    }
    if (enterHeld_) {
        in.keyUp("enter");
        enterHeld_ = false;
    }
    playerBIKEControl* bike = world.findObjectOfType<playerBIKEControl>();
    const bool riding =
        bike && bike->currentState != playerstates::Playerdead && !GamePlayController::isGameEnded;
    if (!riding) {
        if (bike && hit_.empty() && GamePlayController::isGameEnded) {
            // The nearest vehicle is the one it met.
            float nearest = 1e9f;
            const glm::vec3 at = bike->transform().position();
            for (engine::GameObject* v : world.findObjectsWithTag("trafficCar")) {
                const float d = glm::length(v->transform().position() - at);
                if (d < nearest) {
                    nearest = d;
                    hit_ = v->name;
                }
            }
            if (hit_.empty()) hit_ = "traffic";
        }
        return;
    }
    if (!throttle_) {
        in.keyDown("w");
        throttle_ = true;
    }
    // The first-time help holds the ride until it is closed.
    for (HelpController* help : world.findObjectsOfType<HelpController>())
        if (engine::GameObject* panel = help->Help.get(); panel && panel->activeInHierarchy()) {
            in.keyDown("enter");
            enterHeld_ = true;
            break;
        }
    if (world.time().timeScale > 0) ridingSeconds_ += dt * world.time().timeScale;
    if (const UIControl* hud = UIControl::Static.get()) {
        if (hud->totalScore > lastScore_) ++closeCalls_;
        lastScore_ = hud->totalScore;
    }

    const double now = world.time().unscaledTime;
    if (skill_.lapsesPerMinute > 0 && now >= lapseUntil_) {
        std::uniform_real_distribution<double> chance(0.0, 1.0);
        if (chance(random_) < skill_.lapsesPerMinute / 60.0 * dt)
            lapseUntil_ = now + skill_.lapseSeconds;
    }
    // It reads the road again once its reaction time has passed since the last look, unless
    // its attention is elsewhere; between looks it steers for the line it chose.
    if (now >= nextLook_ && now >= lapseUntil_ && !retired_) {
        target_ = plan(world, bike);
        nextLook_ = now + skill_.reactionSeconds;
    }
    const float x = bike->transform().position().x;
    // The bike moves sideways in proportion to the tilt at once: this comes onto the line in
    // a few steps without passing it.
    const float tilt = std::clamp((target_ - x) * kSteerGain, -1.0f, 1.0f);
    in.setAcceleration({tilt, 0.0f, 0.0f});

    if (skill_.boosts && !retired_ && NitrousIndicator::NitrousCount >= kFullTank) {
        const NitrousIndicator* meter = NitrousIndicator::Static.get();
        if (meter && !meter->isBoostOn && std::abs(target_ - x) < 0.5f &&
            clearHere_ > kBoostClear) {
            in.keyDown("lshift");
            boostHeld_ = true;
        }
    }
}

}  // namespace app
