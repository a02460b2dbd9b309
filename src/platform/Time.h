#pragma once
// The frame clock. Everything the game times goes through here: movement uses
// deltaTime, cooldowns use time, and the speed buttons set timeScale to 0
// (pause), 1 or 2. The engine advances it once per frame; game code only reads
// it and sets the time scale.

namespace qm {

class Time {
public:
    // Scaled length of the current frame (zero while paused).
    static float deltaTime() { return static_cast<float>(delta_); }
    // Real length of the current frame, ignoring the time scale.
    static float unscaledDeltaTime() { return static_cast<float>(unscaledDelta_); }
    // Game clock: the sum of scaled frame times since start-up.
    static float time() { return static_cast<float>(time_); }
    static double timeAsDouble() { return time_; }
    // Real time since start-up: the sum of unscaled frame times.
    static float realtimeSinceStartup() { return static_cast<float>(realtime_); }
    static double realtimeSinceStartupAsDouble() { return realtime_; }
    static float timeScale() { return scale_; }
    // Negative or non-finite scales are refused (kept at the old value).
    static void setTimeScale(float scale);
    // Frames stepped so far; the first frame is 1.
    static int frameCount() { return frames_; }

private:
    friend class Engine;
    static void advance(double realDt);
    static void reset();

    static inline double delta_ = 0;
    static inline double unscaledDelta_ = 0;
    static inline double time_ = 0;
    static inline double realtime_ = 0;
    static inline float scale_ = 1;
    static inline int frames_ = 0;
};

} // namespace qm
