/*
 * Replays a text script, one JSON object per line, as input at chosen frames. parse() turns the
 * lines into a list sorted by frame; each tick() then moves running gestures on, starts the inputs
 * that are due and counts the frame. Taps, drags and keys go into Input's feed functions, while
 * screenshots and game commands go to hooks set from outside. The hooks and the attached script
 * are shared by the whole process, so one script at a time drives the engine.
 */
#include "platform/InputScript.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <sstream>
#include <utility>

#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace qm {

namespace {

// Empty until setCommandHook is called, in which case start() warns and skips the command. Being
// local to the function, it is ready whenever it is first used, even during static start-up.
InputScript::CommandHook& commandHook() {
    static InputScript::CommandHook hook;
    return hook;
}

InputScript::ScreenshotHook& screenshotHook() {
    static InputScript::ScreenshotHook hook;
    return hook;
}

// Returns a reference to the pointer so that attach() and detach() can assign through it. It does
// not own the script.
InputScript*& attachedScript() {
    static InputScript* script = nullptr;
    return script;
}

const std::vector<std::string>& ownKinds() {
    static const std::vector<std::string> kinds = {"tap", "drag", "key", "screenshot"};
    return kinds;
}

// The names a script may give a key: the ones the game listens for.
KeyCode keyNamed(std::string_view name) {
    static const std::vector<std::pair<std::string_view, KeyCode>> named = {
        {"Back", KeyCode::Back},           {"Escape", KeyCode::Escape},       {"Enter", KeyCode::Enter},
        {"Return", KeyCode::Enter},        {"Space", KeyCode::Space},         {"Backspace", KeyCode::Backspace},
        {"Tab", KeyCode::Tab},             {"Up", KeyCode::UpArrow},          {"Down", KeyCode::DownArrow},
        {"Left", KeyCode::LeftArrow},      {"Right", KeyCode::RightArrow},    {"PageUp", KeyCode::PageUp},
        {"PageDown", KeyCode::PageDown},   {"Home", KeyCode::Home},           {"End", KeyCode::End},
        {"Shift", KeyCode::Shift},         {"Control", KeyCode::Control},     {"Alt", KeyCode::Alt},
    };
    // Names match exactly, so "back" is unknown while "Back" works.
    for (const auto& [n, k] : named)
        if (n == name) return k;
    // Relies on the letters standing in order in KeyCode: "C" is 2 past A. The digits below work
    // the same way from Alpha0.
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (name[0] - 'A'));
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (name[0] - '0'));
    // A lone "F" was already taken as the letter key. "F12" reads as 1 and then 12, which is 11
    // past F1; "F0" and "F13" fall through to None.
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
        int n = 0;
        for (char c : name.substr(1)) {
            if (c < '0' || c > '9') return KeyCode::None;
            n = n * 10 + (c - '0');
        }
        if (n >= 1 && n <= 12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + n - 1);
    }
    return KeyCode::None;
}

// A JSON array of `count` finite numbers.
bool numbers(const nlohmann::json& v, size_t count, std::array<float, 4>& out) {
    if (!v.is_array() || v.size() != count) return false;
    for (size_t i = 0; i < count; ++i) {
        if (!v[i].is_number()) return false;
        const double d = v[i].get<double>();
        if (!std::isfinite(d)) return false;
        out[i] = static_cast<float>(d);
    }
    return true;
}

// Accepts values from lowest to one billion, which fit an int. On failure out is left as it was.
bool wholeNumber(const nlohmann::json& v, int lowest, int& out) {
    if (!v.is_number_integer()) {
        // 30.0 is a whole number too.
        if (!v.is_number_float()) return false;
        const double d = v.get<double>();
        // The range is checked before the cast, because converting a double that does not fit an
        // int is undefined. 30.5 fails the floor test.
        if (d != std::floor(d) || d < lowest || d > 1e9) return false;
        out = static_cast<int>(d);
        return true;
    }
    const long long n = v.get<long long>();
    if (n < lowest || n > 1000000000LL) return false;
    out = static_cast<int>(n);
    return true;
}

bool isCommand(const std::string& kind) {
    const auto& c = InputScript::commandKinds();
    return std::find(c.begin(), c.end(), kind) != c.end();
}

bool isKind(const std::string& kind) {
    const auto& own = ownKinds();
    return isCommand(kind) || std::find(own.begin(), own.end(), kind) != own.end();
}

// Reads one line; the empty string when it is good, else what is wrong.
std::string read(const std::string& text, ScriptInput& in) {
    // With exceptions turned off, malformed text gives a discarded value instead of a throw, so
    // one bad line does not stop the rest.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) return "not JSON";
    if (!j.is_object()) return "not a JSON object";
    auto frame = j.find("frame");
    if (frame == j.end()) return "no \"frame\"";
    if (!wholeNumber(*frame, 0, in.frame)) return "\"frame\" must be a whole number from 0";

    // The key itself names the input, as in {"frame": 30, "tap": [100, 200]}, and a line must hold
    // exactly one. An unknown key is reported only when no known kind is present; beside a valid
    // one it is ignored.
    std::vector<std::string> kinds;
    std::string stranger;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "frame") continue;
        if (isKind(it.key()))
            kinds.push_back(it.key());
        else if (stranger.empty() && it.key() != "frames" && it.key() != "hero")
            stranger = it.key();
    }
    if (kinds.empty()) return stranger.empty() ? "no input on the line" : "unknown input kind \"" + stranger + "\"";
    if (kinds.size() > 1) return "more than one input on the line (\"" + kinds[0] + "\", \"" + kinds[1] + "\")";
    in.kind = kinds[0];
    const nlohmann::json& v = j[in.kind];
    std::array<float, 4> n{};
    if (in.kind == "tap") {
        if (!numbers(v, 2, n)) return "\"tap\" wants [x, y]";
        in.from = {n[0], n[1]};
    } else if (in.kind == "drag") {
        if (!numbers(v, 4, n)) return "\"drag\" wants [x0, y0, x1, y1]";
        in.from = {n[0], n[1]};
        in.to = {n[2], n[3]};
        // The default goes in first and is replaced only when the line has its own "frames".
        in.frames = InputScript::kDefaultDragFrames;
        if (auto k = j.find("frames"); k != j.end() && !wholeNumber(*k, 1, in.frames))
            return "\"frames\" must be a whole number from 1";
    } else if (in.kind == "key") {
        if (!v.is_string()) return "\"key\" wants a key name, like \"Back\"";
        in.key = keyNamed(v.get<std::string>());
        if (in.key == KeyCode::None) return "unknown key \"" + v.get<std::string>() + "\"";
    } else if (in.kind == "screenshot") {
        if (!v.is_string() || v.get<std::string>().empty()) return "\"screenshot\" wants a file name";
        in.file = v.get<std::string>();
    }
    // v refers into j, so the move has to wait until v has been read for the last time. The whole
    // object is kept because a command hook receives it with its extra fields.
    in.input = std::move(j);
    return {};
}

} // namespace

const std::vector<std::string>& InputScript::commandKinds() {
    static const std::vector<std::string> kinds = {"build", "upgrade", "sell", "target", "skill", "speed"};
    return kinds;
}

InputScript InputScript::parse(std::string_view text) {
    InputScript script;
    int number = 0;
    size_t pos = 0;
    // A last line without a newline is still read. Text that ends in a newline gives one final
    // empty line, which leaves through the break below.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string line(text.substr(pos, end - pos));
        pos = end + 1;
        // Blank lines count too, so the numbers in the log match the file.
        ++number;
        // Files with CRLF line ends leave a carriage return here.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos) {
            if (end == text.size()) break;
            continue;
        }
        ScriptInput in;
        in.line = number;
        if (std::string wrong = read(line, in); !wrong.empty()) {
            Log::error("Script line " + std::to_string(number) + ": " + wrong + "; skipped");
            ++script.badLines_;
        } else {
            script.inputs_.push_back(std::move(in));
        }
        if (end == text.size()) break;
    }
    // Stable, so inputs for the same frame keep their order in the file. tick() needs the list
    // sorted, as it stops at the first input that is not due.
    std::stable_sort(script.inputs_.begin(), script.inputs_.end(),
                     [](const ScriptInput& a, const ScriptInput& b) { return a.frame < b.frame; });
    return script;
}

bool InputScript::load(const std::string& file, InputScript& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::error("Script: cannot read " + file);
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // Reached only once the file has opened, so a failed load leaves out untouched. Skipped lines
    // do not make the load fail; they are only logged and counted.
    out = parse(text.str());
    Log::info("Script: " + std::to_string(out.inputs_.size()) + " inputs from " + file);
    return true;
}

void InputScript::setCommandHook(CommandHook hook) { commandHook() = std::move(hook); }
void InputScript::setScreenshotHook(ScreenshotHook hook) { screenshotHook() = std::move(hook); }

// With a scale of 2 and a screen 1200 pixels high, the point (100, 50) becomes (200, 1100).
Vector2 InputScript::toScreen(Vector2 p) const {
    // Window points, top-left origin -> screen pixels, bottom-left origin.
    return {p.x * pointScale_.x, static_cast<float>(Application::screenHeight()) - p.y * pointScale_.y};
}

// Feeds the event for this frame and returns true while the gesture still needs later ticks. A key
// goes down at step 0 and up at step 1.
bool InputScript::playGesture(const Gesture& g) {
    const ScriptInput& in = inputs_[g.input];
    const int step = frame_ - g.startFrame;
    if (in.kind == "key") {
        if (step == 0) Input::feedKey(in.key, true);
        if (step >= 1) Input::feedKey(in.key, false);
        return step < 1;
    }
    // A tap has no moves, so it begins at step 0 and ends at step 1. A drag over 4 frames begins
    // at step 0, moves at steps 1 to 4 and ends at step 5.
    const int moves = in.kind == "drag" ? in.frames : 0;
    if (step == 0) {
        Input::feedTouch(g.finger, TouchPhase::Began, toScreen(in.from));
    } else if (step <= moves) {
        // Only reached with step from 1 to moves, so moves is not zero here. For 4 moves t runs
        // 0.25, 0.5, 0.75, 1, and the last move lands on the end point.
        const float t = static_cast<float>(step) / static_cast<float>(moves);
        Input::feedTouch(g.finger, TouchPhase::Moved, toScreen(in.from + (in.to - in.from) * t));
    } else {
        Input::feedTouch(g.finger, TouchPhase::Ended, toScreen(moves > 0 ? in.to : in.from));
        return false;
    }
    return true;
}

void InputScript::start(size_t index) {
    const ScriptInput& in = inputs_[index];
    const std::string where = "Script line " + std::to_string(in.line) + ": ";
    if (in.kind == "tap" || in.kind == "drag" || in.kind == "key") {
        Gesture g{index, kFirstFingerId + nextFinger_, frame_};
        // Each tap or drag takes the next of 100 finger ids, so gestures that overlap stay
        // separate touches; the 101st uses the first id again.
        if (in.kind != "key") nextFinger_ = (nextFinger_ + 1) % 100;
        // Step 0 plays at once, in the frame the input is due, and the gesture is kept for its
        // later steps.
        if (playGesture(g)) gestures_.push_back(g);
    } else if (in.kind == "screenshot") {
        // Called through a copy, so a hook that installs another one does not destroy itself while
        // running.
        if (ScreenshotHook hook = screenshotHook())
            hook(in.file);
        else
            Log::warning(where + "no window to take a screenshot of; skipped");
    } else if (CommandHook hook = commandHook()) {
        hook(in.input);
    } else {
        Log::warning(where + "nothing here takes \"" + in.kind + "\" commands; skipped");
    }
}

void InputScript::tick() {
    // Presses and keys already down go on first, then what starts now.
    std::vector<Gesture> going = std::move(gestures_);
    // gestures_ is refilled by the loop below and by start(), so the old list is walked from a
    // separate vector.
    gestures_.clear();
    for (const Gesture& g : going)
        if (playGesture(g)) gestures_.push_back(g);
    while (next_ < inputs_.size() && inputs_[next_].frame <= frame_) start(next_++);
    // Counted last, so gestures started in this tick see step 0 now and step 1 in the next one.
    ++frame_;
}

// Waits for running gestures as well, so the last press has been released before this turns true.
bool InputScript::finished() const { return next_ >= inputs_.size() && gestures_.empty(); }

void InputScript::attach() {
    attachedScript() = this;
    // The hook captures this script's address. The check inside keeps it from ticking once another
    // script has taken over.
    Engine::setInputHook([this] {
        if (attachedScript() == this) tick();
    });
}

void InputScript::detach() {
    // A script that is not the attached one must not remove the hook of the one that is.
    if (attachedScript() != this) return;
    attachedScript() = nullptr;
    Engine::setInputHook(nullptr);
}

InputScript* InputScript::attached() { return attachedScript(); }

void InputScript::runFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
        // Comes before each engine frame so that presses and deltas from the last one do not show
        // again. Every frame advances by one fixed step, whatever the real time, which keeps runs
        // repeatable.
        Input::beginFrame();
        Engine::frame(Engine::kFixedStep);
    }
}

} // namespace qm
