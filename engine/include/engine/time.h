#pragma once
// Frame and game time. Game time follows the time scale (0 freezes it); unscaled time does not.
#include <cstdint>

namespace engine {

struct Time {
    float deltaTime = 0;                  // seconds of game time this frame (scaled)
    float unscaledDeltaTime = 0;          // seconds of real (or stepped) time this frame
    double time = 0;                      // game time since start, seconds
    double unscaledTime = 0;              // unscaled time since start, seconds
    float timeScale = 1;                  // 1 normal, 0 frozen
    float fixedDeltaTime = 1.0f / 60.0f;  // physics step, seconds of game time
    std::int64_t frameCount = 0;          // frames completed before this one
};

}  // namespace engine
