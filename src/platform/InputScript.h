#pragma once
// Scripted input: a walk through the screens or a whole battle written down
// as JSON Lines, replayed frame for frame (quillmere --script FILE, and the
// tests). One input a line, each with the real tick it happens on:
//
//   {"frame": 30, "tap": [640, 360]}                  press on frame 30, release on 31
//   {"frame": 90, "drag": [100, 300, 500, 300], "frames": 20}
//                                                     press, 20 frames of moves, release
//   {"frame": 120, "key": "Back"}                     down on 120, up on 121
//   {"frame": 200, "build": [3, 4], "hero": 40011}    battle commands: build, upgrade,
//   {"frame": 260, "speed": 2}                        sell, target, skill, speed
//   {"frame": 300, "screenshot": "shots/battle.png"}
//
// Frames count real ticks (1/60 s each, Engine.h) from the script's start,
// which the game makes the moment its first scene opens; an input is fed at
// the start of its tick, before that tick's first game tick. Points are
// window points from the top-left corner, as a finger reports them; taps
// and drags go through Input as a finger does, so the interface and the
// camera cannot tell them from the player's.
//
// Battle commands are handed whole (the line's object) to the command hook
// the battle installs; screenshots to the screenshot hook the window
// installs. A line that cannot be played is reported as
// "Script line N: ..." and skipped; the rest still play.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Input.h"
#include "platform/Math.h"

namespace qm {

struct ScriptInput {
    int line = 0;      // in the file, from 1
    int frame = 0;     // real ticks from the script's start
    std::string kind;  // "tap", "drag", "key", "screenshot" or a battle command
    nlohmann::json input;  // the whole line
    // Read from the line for the kinds the player feeds itself.
    Vector2 from{0, 0}, to{0, 0};  // tap: from; drag: from -> to (window points)
    int frames = 0;                // drag: frames of movement
    KeyCode key = KeyCode::None;   // key
    std::string file;              // screenshot
};

class InputScript {
public:
    using CommandHook = std::function<void(const nlohmann::json&)>;
    using ScreenshotHook = std::function<void(const std::string&)>;

    // Scripted fingers take ids from here up, clear of the device's own.
    static constexpr int kFirstFingerId = 100;
    // A drag without "frames" moves for this many.
    static constexpr int kDefaultDragFrames = 10;

    // The battle commands, in the order the format lists them.
    static const std::vector<std::string>& commandKinds();

    // Reads JSON Lines. Blank lines are skipped; a bad line is reported with
    // its number and skipped. Inputs come back in frame order (lines of the
    // same frame in file order).
    static InputScript parse(std::string_view text);
    // False, with an error line, when the file cannot be read.
    static bool load(const std::string& file, InputScript& out);

    InputScript() = default;
    InputScript(const InputScript&) = default;
    InputScript(InputScript&&) = default;
    InputScript& operator=(const InputScript&) = default;
    InputScript& operator=(InputScript&&) = default;
    ~InputScript() { detach(); }  // a script that goes stops playing

    const std::vector<ScriptInput>& inputs() const { return inputs_; }
    // Lines reported and skipped while reading.
    int badLines() const { return badLines_; }

    // Where battle commands and screenshots go. Process-wide, like the
    // engine's hooks: the battle installs its handler when it is built and
    // clears it when it goes; the window installs the screenshot writer.
    static void setCommandHook(CommandHook hook);
    static void setScreenshotHook(ScreenshotHook hook);

    // Window points to screen pixels (2 on a high-density screen). 1 headless.
    void setPointScale(Vector2 pixelsPerPoint) { pointScale_ = pixelsPerPoint; }

    // Plays the inputs of the current frame, then counts it.
    void tick();
    // The frame the next tick() plays.
    int frame() const { return frame_; }
    // Every input fed and every press released.
    bool finished() const;
    // Makes tick() the engine's input hook, so it runs at the start of every
    // real tick (this object must outlive the hook, or detach first).
    void attach();
    void detach();
    // The script attached to the engine now, or nullptr.
    static InputScript* attached();

    // Headless play (tests, the simulator): `frames` frames of one 1/60 s
    // tick each, every one begun as the window begins its frames
    // (Input::beginFrame), so scripted presses settle and release.
    static void runFrames(int frames);

private:
    struct Gesture {
        size_t input;  // in inputs_
        int finger;
        int startFrame;
    };
    Vector2 toScreen(Vector2 windowPoint) const;
    // Feeds what the gesture does on this frame; false once it is over.
    bool playGesture(const Gesture& g);
    void start(size_t index);

    std::vector<ScriptInput> inputs_;
    int badLines_ = 0;
    size_t next_ = 0;  // first input not started yet
    int frame_ = 0;
    int nextFinger_ = 0;
    std::vector<Gesture> gestures_;  // presses still down, keys still held
    Vector2 pointScale_{1, 1};
};

} // namespace qm
