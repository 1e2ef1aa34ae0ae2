#pragma once
// The one seeded random source of the game. Draws follow the game's convention:
// a whole-number draw range(a, b) yields a, a+1, ..., b-1 (b is never drawn);
// a real draw range(a, b) yields a value between the two bounds.
#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(std::uint32_t seed = 1) { setSeed(seed); }
    void setSeed(std::uint32_t seed) {
        seed_ = seed;
        gen_.seed(seed);
    }
    std::uint32_t seed() const { return seed_; }

    // a..b-1; returns a when the range is empty (b <= a).
    int range(int a, int b) {
        if (b <= a) return a;
        const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
        return static_cast<int>(a + static_cast<std::int64_t>((gen_() * span) >> 32));
    }
    // A value between a and b (either order); a when they are equal.
    float range(float a, float b) { return a + (b - a) * value(); }
    // Uniform in [0, 1].
    float value() { return static_cast<float>(gen_()) / 4294967295.0f; }

private:
    std::uint32_t seed_ = 1;
    std::mt19937 gen_;
};

}  // namespace engine
