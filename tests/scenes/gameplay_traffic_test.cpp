// The gameplay scene's traffic as the spawner lays it out: a rider who never steers is caught
// soon wherever they hold the line, and a rider who steers always has a way through.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/box_collider.h"
#include "engine/rigidbody.h"
#include "ride/ride_fixture.h"

namespace {

using engine::GameObject;

constexpr float kBikeHalfWidth = 0.4f;

class GameplayTrafficTest : public ridetest::RideFixture {
protected:
    // Each vehicle on the road: its line, half its width and the z range of its body.
    struct Vehicle {
        float x, halfWidth, z0, z1;
    };
    std::vector<Vehicle> traffic() {
        std::vector<Vehicle> out;
        for (GameObject* v : world.findObjectsWithTag("trafficCar")) {
            auto* box = v->getComponent<engine::BoxCollider>();
            if (!box) continue;
            const glm::vec3 p = v->transform().position();
            const float halfLength = box->size.z * 0.5f;
            out.push_back({p.x, box->size.x * 0.5f, p.z - halfLength, p.z + halfLength});
        }
        return out;
    }

    // A careful rider's tilt for this frame: of the lines it can reach in time, the one that
    // stays clear furthest ahead, steered toward in proportion to how far off it is.
    float carefulTilt() {
        const glm::vec3 at = bike()->transform().position();
        const float sideways = 4.0f * bike()->turnSpeed;  // at full tilt
        const float closing = bike()->currentSpeed;       // traffic is slower: an upper bound
        struct Block {
            float x0, x1, z;
        };
        std::vector<Block> blocks;
        for (const Vehicle& v : traffic()) {
            if (v.z1 < at.z - 2.0f) continue;  // passed
            const float reach = v.halfWidth + kBikeHalfWidth + 0.6f;
            blocks.push_back({v.x - reach, v.x + reach, v.z0 - at.z - 1.5f});
        }
        const float limit = bike()->limits[1];
        auto clearAhead = [&](float x) {
            float clear = 150.0f;
            for (const Block& b : blocks)
                if (b.x0 < x && x < b.x1) clear = std::min(clear, b.z);
            return clear;
        };
        float best = at.x;
        float bestClear = clearAhead(at.x);
        for (int dir : {-1, 1}) {
            for (float x = at.x;; x += 0.25f * static_cast<float>(dir)) {
                if (x < -limit || x > limit) break;
                const float clear = clearAhead(x);
                // The line must still be open when the bike gets there.
                if (clear < std::abs(x - at.x) / sideways * closing + 1.0f) break;
                if (clear > bestClear + 0.5f) {
                    best = x;
                    bestClear = clear;
                }
            }
        }
        return std::clamp((best - at.x) * 1.5f, -1.0f, 1.0f);
    }

    // Loads the ride on a seed and a bike, the throttle held from the start.
    void rideFlatOut(std::uint32_t seed, int bikeIndex) {
        world.random().setSeed(seed);
        load(bikeIndex);
        input.press("w");
    }
};

// Held throttle, hands off: whatever the seed and the bike, traffic comes into the bike's line
// well within two minutes.
TEST_F(GameplayTrafficTest, NeverSteeringEndsTheRunWithinTwoMinutes) {
    constexpr double kBound = 120.0;
    const struct {
        std::uint32_t seed;
        int bike;  // 0 is the slowest, so it meets traffic least often
    } cases[] = {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 6}, {7, 3}};
    for (const auto& c : cases) {
        rideFlatOut(c.seed, c.bike);
        EXPECT_TRUE(stepUntil([] { return GamePlayController::isGameEnded; }, kBound))
            << "seed " << c.seed << " bike " << c.bike << " still riding at "
            << GamePlayController::distanceTravelled << " m";
    }
}

// Held throttle on a line of the rider's choosing, from either edge across the lane marks and
// the centre: no line is safe for long.
TEST_F(GameplayTrafficTest, NoLineOnTheRoadIsSafeForLong) {
    constexpr double kBound = 120.0;
    const float lines[] = {-9.0f, -7.5f, -5.0f, -3.7f, -2.5f, -1.3f, 0.0f,
                           0.6f,  1.9f,  3.1f,  5.0f,  6.3f,  8.7f,  9.0f};
    std::uint32_t seed = 10;
    for (float x : lines) {
        rideFlatOut(++seed, 0);
        auto* body = bike()->gameObject().getComponent<engine::Rigidbody>();
        body->setPosition({x, 0.0f, body->position().z});
        EXPECT_TRUE(stepUntil([] { return GamePlayController::isGameEnded; }, kBound))
            << "line " << x << " still riding at " << GamePlayController::distanceTravelled << " m";
        EXPECT_NEAR(bike()->transform().position().x, x, 1e-3f);
    }
}

// A careful rider who steers around the traffic at full throttle gets through for a minute
// on every seed: the traffic is dense enough to catch a line held, never too dense to pass.
TEST_F(GameplayTrafficTest, ACarefulRiderGetsThrough) {
    constexpr double kRide = 60.0;
    for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        rideFlatOut(seed, 0);
        const double start = world.time().unscaledTime;
        while (world.time().unscaledTime - start < kRide && !GamePlayController::isGameEnded) {
            input.tilt(carefulTilt());
            step();
        }
        EXPECT_FALSE(GamePlayController::isGameEnded)
            << "seed " << seed << " crashed after " << world.time().unscaledTime - start << " s";
    }
}

// A rider that cannot crash rides flat out through the traffic; at every frame, across every
// stretch of the road ahead, the vehicles side by side leave a gap the bike fits through.
TEST_F(GameplayTrafficTest, TrafficAlwaysLeavesAWayThrough) {
    constexpr float kLookAhead = 120.0f;
    constexpr float kRoom = 0.3f;  // to spare on each side of the bike in the gap
    for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        rideFlatOut(seed, 0);
        ghostRider();
        const float limit = bike()->limits[1];
        int walls = 0;
        for (int frame = 0; frame < 60 * 60; ++frame) {
            step();
            const float at = bike()->transform().position().z;
            struct Span {
                float z0, z1, x0, x1;
            };
            std::vector<Span> spans;
            for (const Vehicle& v : traffic()) {
                if (v.z1 < at || v.z0 > at + kLookAhead) continue;
                const float reach = v.halfWidth + kBikeHalfWidth + kRoom;
                spans.push_back({v.z0, v.z1, v.x - reach, v.x + reach});
            }
            // A wall is a stretch where the vehicles side by side block every line.
            for (const Span& s : spans) {
                const float z = s.z1;  // across the front of each vehicle
                std::vector<std::pair<float, float>> across;
                for (const Span& o : spans)
                    if (o.z0 <= z && z <= o.z1) across.emplace_back(o.x0, o.x1);
                std::sort(across.begin(), across.end());
                float reach = -limit;
                for (const auto& [x0, x1] : across)
                    if (x0 <= reach) reach = std::max(reach, x1);
                if (reach >= limit) {
                    ++walls;
                    break;
                }
            }
        }
        EXPECT_EQ(walls, 0) << "seed " << seed;
    }
}

}  // namespace
