/*
 * Turns counted ticks into the real and game clocks, with takeGameTicks deciding from the time
 * scale how many game ticks a real tick gets and advance moving game time only on those.
 */
#include "platform/Time.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace qm {

namespace {
constexpr double kTick = Engine::kFixedStep;
// Dividing the count by 60 gives the nearest double to n/60 every time.
constexpr double kTicksPerSecond = 60.0;
} // namespace

void Time::setTimeScale(float scale) {
    if (!std::isfinite(scale) || scale < 0) {
        Log::warning("Time scale must be zero or more, got " + std::to_string(scale));
        return;
    }
    scale_ = scale;
}

void Time::beginRealTick(double realDt) {
    ++realTicks_;
    if (realDt != kTick) oddReal_ += realDt - kTick;
    realtime_ = realTicks_ / kTicksPerSecond + oddReal_;
}

int Time::takeGameTicks(int most) {
    if (scale_ <= 0) {
        scaleResidual_ = 0;
        return 0;
    }
    scaleResidual_ += scale_;
    // At scale 1.5 the ticks alternate 1, 2: 1.5 leaves 0.5, then 2.0 leaves 0. The 1e-9 counts a
    // sum that rounding left just short of a whole.
    const double whole = std::floor(scaleResidual_ + 1e-9);
    scaleResidual_ = std::max(0.0, scaleResidual_ - whole);
    // Ticks above the cap are dropped, as the residual has already given them up.
    return static_cast<int>(std::min<double>(whole, most));
}

void Time::advance(bool gameTick, double gameDt, double realDt) {
    ++updates_;
    delta_ = gameDt;
    unscaledDelta_ = realDt;
    if (!gameTick) return;
    ++frames_;
    if (gameDt != kTick) oddGame_ += gameDt - kTick;
    time_ = frames_ / kTicksPerSecond + oddGame_;
}

void Time::reset() {
    delta_ = unscaledDelta_ = time_ = realtime_ = 0;
    scale_ = 1;
    frames_ = updates_ = realTicks_ = 0;
    oddGame_ = oddReal_ = scaleResidual_ = 0;
}

} // namespace qm
