#include "platform/Time.h"

#include <cmath>
#include <string>

#include "platform/Log.h"

namespace qm {

void Time::setTimeScale(float scale) {
    if (!std::isfinite(scale) || scale < 0) {
        Log::warning("Time scale must be zero or more, got " + std::to_string(scale));
        return;
    }
    scale_ = scale;
}

void Time::advance(double realDt) {
    ++frames_;
    unscaledDelta_ = realDt;
    delta_ = realDt * scale_;
    time_ += delta_;
    realtime_ += realDt;
}

void Time::reset() {
    delta_ = unscaledDelta_ = time_ = realtime_ = 0;
    scale_ = 1;
    frames_ = 0;
}

} // namespace qm
