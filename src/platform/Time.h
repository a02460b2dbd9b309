#pragma once
// The frame clock. Everything the game times goes through here: movement uses
// deltaTime, cooldowns use time, and the speed buttons set timeScale to 0
// (pause), 1 or 2. The engine advances it once per pass of Update (see
// Engine.h): a game tick adds 1/60 s to the game clock, a paused pass adds
// nothing. Ticks are counted as integers and the clocks are worked out from
// the counts, so sixty ticks are exactly one second however long a battle
// runs. Game code only reads it and sets the time scale.

namespace qm {

class Time {
public:
    // Scaled length of the current pass: 1/60 in a game tick, zero while paused.
    static float deltaTime() { return static_cast<float>(delta_); }
    // Real time this pass stands for: 1/60 in the first pass of a real tick,
    // zero in the extra game ticks of double speed (real time moves once).
    static float unscaledDeltaTime() { return static_cast<float>(unscaledDelta_); }
    // Game clock: game ticks times their length, since start-up.
    static float time() { return static_cast<float>(time_); }
    static double timeAsDouble() { return time_; }
    // Real time since start-up: real ticks times their length.
    static float realtimeSinceStartup() { return static_cast<float>(realtime_); }
    static double realtimeSinceStartupAsDouble() { return realtime_; }
    static float timeScale() { return scale_; }
    // Negative or non-finite scales are refused (kept at the old value).
    static void setTimeScale(float scale);
    // Game ticks run so far; the first is 1. Stands still while paused.
    static int frameCount() { return frames_; }
    // Passes of Update run so far, paused ones included (what "next frame"
    // waits for, so the interface's routines go on while paused).
    static int updateCount() { return updates_; }
    // Real ticks of 1/60 s run so far (what a script's frame numbers count).
    static int realTickCount() { return realTicks_; }

private:
    friend class Engine;
    // One pass of Update: a game tick of gameDt, or a paused pass, standing
    // for realDt of real time (0: an extra game tick of the same real tick).
    static void advance(bool gameTick, double gameDt, double realDt);
    // A real tick begins: real time moves by realDt.
    static void beginRealTick(double realDt);
    // The whole game ticks this real tick owes the time scale, at most `most`.
    static int takeGameTicks(int most);
    static void reset();

    static inline double delta_ = 0;
    static inline double unscaledDelta_ = 0;
    static inline double time_ = 0;
    static inline double realtime_ = 0;
    static inline float scale_ = 1;
    static inline int frames_ = 0;
    static inline int updates_ = 0;
    static inline int realTicks_ = 0;
    // Ticks of another length than 1/60 (only tests step those): what they
    // add beyond whole 1/60 ticks, so the counts stay exact.
    static inline double oddGame_ = 0;
    static inline double oddReal_ = 0;
    // Whole game ticks owed to the time scale (its fraction carries over).
    static inline double scaleResidual_ = 0;
};

} // namespace qm
