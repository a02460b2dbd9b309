#include "platform/Random.h"

namespace qm {

std::mt19937_64& Random::engine() {
    static std::mt19937_64 e(0x5155494c4cULL);
    return e;
}

void Random::seed(std::uint64_t s) { engine().seed(s); }

float Random::Range(float min, float max) {
    if (!(max > min)) return min;
    // Draw in double and clamp, so the upper bound is reachable but never exceeded.
    std::uniform_real_distribution<double> d(min, std::nextafter(static_cast<double>(max), 1e300));
    double v = d(engine());
    return static_cast<float>(v > max ? max : v);
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    std::uniform_int_distribution<int> d(min, max - 1);
    return d(engine());
}

float Random::value() { return Range(0.0f, 1.0f); }

} // namespace qm
