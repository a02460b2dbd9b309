#pragma once
// The game's random numbers: one seeded generator, so a battle replays exactly
// from its seed.
#include <cstdint>
#include <cmath>
#include <random>

namespace qm {

class Random {
public:
    static void seed(std::uint64_t s);
    // Uniform float in [min, max] (inclusive, as the game's draws expect).
    static float Range(float min, float max);
    // Uniform integer in [min, max) — an empty range gives min.
    static int Range(int min, int max);
    // Uniform fraction in [0, 1].
    static float value();
    static std::mt19937_64& engine();
};

} // namespace qm
