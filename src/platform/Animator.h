#pragma once
// Procedural animation: named states ("idle", "attack", "skill", "1".."4")
// that move, turn and scale child objects of a model along keyframed tracks.
//
// Each frame (LateUpdate, so it has the last word over poses set in Update)
// the current state's clock advances by the frame time × speed × the state's
// own speed, and every track sets its property on its target. A looping state
// wraps around; a one-shot state ends after its length and hands over to its
// `next` state (the animator's default state unless it says otherwise), or
// stays on its last pose when it holds. When the state changes, the poses the
// old state moved go back to where they were before the animator touched them.
//
// When enabled (created, activated again) the animator starts its default
// state from the beginning.
//
// While nobody watches (Engine::watched(), the simulator), poses are set on
// demand: the animator keeps its clock, states and events as always but puts
// off setting its tracks until something reads or changes one of the
// transforms they move (or one below them): a soldier's swinging arms cost
// nothing while nobody looks at them, and whoever looks sees the same pose.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"

namespace qm {

enum class AnimatedProperty { Position, Rotation, Scale };  // local values; rotation as Euler degrees

// Linear goes straight from key to key; Smooth eases in and out of every key
// (smoothstep), for bobbing and swinging without a jolt.
enum class Interpolation { Linear, Smooth };

struct Keyframe {
    float time = 0;  // seconds from the state's start
    Vector3 value{0, 0, 0};
};

struct AnimationTrack {
    // Path of a child below the animator's object ("Body" or "Body/Arm");
    // empty for the animator's own object.
    std::string target;
    AnimatedProperty property = AnimatedProperty::Position;
    Interpolation interpolation = Interpolation::Linear;
    // Additive tracks move from the target's rest pose instead of setting it:
    // positions add, rotations turn further, scales multiply.
    bool additive = false;
    std::vector<Keyframe> keys;  // in rising time

    // The value at a time: the first key's before it, the last key's after.
    Vector3 sample(float time) const;
};

// A named moment of a state: when the state's clock passes `time`, the
// animator tells every enabled component of its own object through
// Component::OnAnimationEvent (an effect ends itself, a strike lands).
struct AnimationEvent {
    float time = 0;
    std::string name;
};

struct AnimationState {
    std::string name;
    bool loop = false;
    float length = 0;  // seconds; 0 means up to the last key of any track
    float speed = 1;
    std::string next;   // after a one-shot ends; empty for the animator's default state
    bool hold = false;  // a one-shot keeps its last pose and stays current
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;  // in rising time

    float duration() const;
};

class Animator : public Component {
public:
    std::vector<AnimationState> states;
    std::string defaultState;
    // Playback speed of every state; 0 freezes, values below 0 count as 0.
    float speed = 1;
    // Runs on real time, whatever the time scale (screens shown while paused).
    bool unscaledTime = false;

    Animator() = default;
    // A copy has the same states and settings and starts afresh.
    Animator(const Animator& other);
    ~Animator() override;

    // Switches to a state from its start. Asking for the state that is already
    // playing changes nothing (a second "attack" does not cut the first).
    // An unknown name is logged and ignored; false then.
    bool Play(std::string_view state);
    // Switches (or jumps within the current state) to a point given as a
    // fraction of the state's length.
    bool Play(std::string_view state, float normalizedTime);

    // The playing state's name; empty before any state played.
    const std::string& currentState() const;
    float stateTime() const { return time_; }
    // Time through the current state as a fraction of its length (loops keep counting up).
    float normalizedTime() const;
    const AnimationState* findState(std::string_view name) const;
    bool HasState(std::string_view name) const { return findState(name) != nullptr; }

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    friend class Transform;
    struct Rest {
        std::string target;
        AnimatedProperty property;
        Handle<Transform> transform;
        Vector3 position, scale;
        Quaternion rotation;
    };

    void enter(int stateIndex, float time);
    // Fires the current state's events passed on the way from `from` to `to`.
    void fireEvents(const AnimationState& state, float from, float to);
    // Sets the state's pose at `time` now, or owes it when poses are set on demand.
    void apply(const AnimationState& state, float time);
    // Sets the pose: `rebind` looks up targets gone missing again (false
    // when setting an owed pose: the LateUpdate that owed it looked already).
    void applyNow(const AnimationState& state, float time, bool rebind);
    // Binds every track of the state and owes its targets the pose at `time`.
    void owe(const AnimationState& state, float time);
    // Sets the owed pose, if any.
    void settlePose();
    // Drops the owed pose without setting it.
    void forgiveAll();
    Transform* resolve(const std::string& target);
    Rest* restFor(const AnimationTrack& track, Transform* t);
    // Where one track of a state lands, worked out once: its transform and
    // rest pose. Soldiers and defenders play the same few states every
    // frame, so the child lookups by name happen once per state, not per frame.
    struct Binding {
        // What it was bound for: states set anew may name other targets.
        std::string target;
        AnimatedProperty property = AnimatedProperty::Position;
        Handle<Transform> transform;
        size_t rest = 0;
        // The last rotation this track set and the value it came from: a
        // track holding still need not turn degrees into a rotation again.
        bool turned = false;
        bool turnedAdditive = false;
        Vector3 turnedFrom{0};
        Quaternion turnedTo{1, 0, 0, 0};
    };
    std::vector<Binding>& bindingsFor(const AnimationState& state);
    // The track's transform, bound on first use (nullptr: its target is missing).
    Transform* bound(const AnimationTrack& track, Binding& b, bool rebind);
    void restore(const AnimationState& state);

    int current_ = -1;
    float eventsFrom_ = -1;  // state time up to which events have fired
    float time_ = 0;
    std::vector<Rest> rests_;
    std::vector<std::string> warned_;  // missing targets already logged
    // Per state (by index), per track; a track whose target is missing (or
    // gone) is looked up again next time.
    std::vector<std::vector<Binding>> bindings_;
    // The pose put off: its state (-1: none) and time, and the transforms owing it.
    int owedState_ = -1;
    float owedTime_ = 0;
    std::array<Handle<Transform>, 8> owedInline_;
    size_t owedFew_ = 0;  // of owedInline_ in use; the rest are in owed_
    std::vector<Handle<Transform>> owed_;
    // The last owing pass bound every track and no owed transform has gone
    // since, for these tracks: the next frame of the same state only moves
    // the clock.
    bool owedWhole_ = false;
    const AnimationTrack* owedTracks_ = nullptr;
    size_t owedTrackCount_ = 0;
    // While nobody watches, the current state's length as worked out on the
    // frame it was first needed (states are not edited while they play; the
    // tracks, events and length they had are checked all the same).
    float durationOf(const AnimationState& state);
    struct Length {
        int state = -1;
        const AnimationTrack* tracks = nullptr;
        size_t trackCount = 0, eventCount = 0;
        float length = 0, duration = 0;
    } length_;
};

} // namespace qm
