/*
 * Plays keyframed states on an object and its children. Play enters a state, and LateUpdate moves
 * its clock on, fires the events passed, poses the tracks and hands over to the next state at the
 * end. While Engine::watched() is true a pose is written at once. Otherwise it is owed: the time
 * is stored and the transforms are marked with this animator, until settlePose writes it. A
 * transform's rest pose is recorded when a track first binds to it; additive tracks build on that,
 * and leaving a state puts it back.
 */
#include "platform/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"

namespace qm {

namespace {
// currentState() returns a reference, so the empty name needs storage that outlives the call.
const std::string kNone;
}

Vector3 AnimationTrack::sample(float time) const {
    if (keys.empty()) return Vector3(0);
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The keys must be sorted by time. The two tests above leave a time strictly between the first
    // and last key, so hi is neither begin nor end and the key before it exists.
    const auto hi = std::upper_bound(keys.begin(), keys.end(), time,
                                     [](float t, const Keyframe& k) { return t < k.time; });
    const auto lo = hi - 1;
    const float span = hi->time - lo->time;
    float u = span > 0 ? (time - lo->time) / span : 1.0f;
    // Eases in and out: a quarter of the way, u = 0.25 becomes 0.0625 * 2.5 = 0.156, while 0, 0.5
    // and 1 stay as they are.
    if (interpolation == Interpolation::Smooth) u = u * u * (3 - 2 * u);
    return glm::mix(lo->value, hi->value, u);
}

// A length that is set wins; otherwise the state lasts until its latest key or its last event.
// Keys and events must be in time order, as only the back of each list is read. A state with
// neither lasts 0.
float AnimationState::duration() const {
    if (length > 0) return length;
    float end = 0;
    for (const AnimationTrack& t : tracks)
        if (!t.keys.empty()) end = std::max(end, t.keys.back().time);
    if (!events.empty()) end = std::max(end, events.back().time);
    return end;
}

// Copies the settings and none of the playing state. Rest poses, bindings and owed transforms
// belong to the source's own children, so the copy starts without them and enters its default
// state when enabled.
Animator::Animator(const Animator& other)
    : Component(other), states(other.states), defaultState(other.defaultState), speed(other.speed),
      unscaledTime(other.unscaledTime) {}

// Takes this animator's mark off its transforms without writing the pose, so none is left pointing
// at a destroyed animator.
Animator::~Animator() { forgiveAll(); }

const AnimationState* Animator::findState(std::string_view name) const {
    for (const AnimationState& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

const std::string& Animator::currentState() const {
    return current_ >= 0 && current_ < static_cast<int>(states.size()) ? states[static_cast<size_t>(current_)].name
                                                                       : kNone;
}

float Animator::normalizedTime() const {
    if (current_ < 0 || current_ >= static_cast<int>(states.size())) return 0;
    const float d = states[static_cast<size_t>(current_)].duration();
    // A looping state's clock is not wrapped, so this can pass 1: 5 seconds into a 2 second loop
    // gives 2.5.
    return d > 0 ? time_ / d : 0;
}

bool Animator::Play(std::string_view state) {
    // Asking for the state already playing lets it run on. The form with a start time has no such
    // test and restarts it.
    if (currentState() == state && !state.empty()) return true;
    return Play(state, 0);
}

bool Animator::Play(std::string_view state, float normalizedTime) {
    const AnimationState* s = findState(state);
    if (!s) {
        Log::warning("Animator on '" + name() + "' has no state '" + std::string(state) + "'");
        return false;
    }
    // The start is a share of the duration, so 0.5 of a 2 second state starts at 1 second;
    // negative values count as 0.
    enter(static_cast<int>(s - states.data()), std::max(0.0f, normalizedTime) * s->duration());
    return true;
}

void Animator::enter(int index, float time) {
    // The old state's pose first, as it stood, then its rest poses over it.
    settlePose();
    // Entering the same state again skips this, since its own tracks are about to be posed anyway.
    if (current_ >= 0 && current_ < static_cast<int>(states.size()) && current_ != index)
        restore(states[static_cast<size_t>(current_)]);
    current_ = index;
    time_ = time;
    // An event at the very start of the state fires on its first frame.
    eventsFrom_ = time > 0 ? time : -1.0f;
    apply(states[static_cast<size_t>(index)], time);
}

// Fires the events in (from, to]. The start is left out and the end included, so frames that share
// an edge fire an event on it once.
void Animator::fireEvents(const AnimationState& state, float from, float to) {
    if (state.events.empty() || !(to > from)) return;
    const float d = state.duration();
    // The names first, then the calls: a handler may switch the state,
    // deactivate the object or destroy it.
    std::vector<std::string> due;
    for (const AnimationEvent& e : state.events) {
        if (state.loop && d > 0) {
            // Every pass of the loop in (from, to].
            float k = std::floor((from - e.time) / d) + 1;
            // With d = 2 and an event at 0.5, going from 1.9 to 4.6 gives k = floor(0.7) + 1 = 1,
            // so it fires for 2.5 and 4.5. The cap of 64 bounds what one long frame can queue. On
            // a first frame `from` is -1, and t >= 0 drops passes that would lie before the start.
            for (float t = e.time + k * d; t <= to && due.size() < 64; t += d)
                if (t > from && t >= 0) due.push_back(e.name);
        } else if (e.time > from && e.time <= to) {
            due.push_back(e.name);
        }
    }
    if (due.empty()) return;
    GameObject* owner = gameObject();
    Handle<GameObject> alive(owner);
    const int stateAtStart = current_;
    for (const std::string& name : due) {
        // Gathered anew for each event and held as handles, because a handler may add or destroy
        // components.
        std::vector<Handle<Component>> targets;
        for (Component* c : owner->GetComponents<Component>()) targets.emplace_back(c);
        for (Handle<Component>& c : targets)
            if (Component* comp = c.get(); comp && comp != this && comp->isActiveAndEnabled())
                comp->OnAnimationEvent(name);
        // The remaining events are dropped once the object is gone or hidden or the state has
        // changed. The order matters: the owner is known to live before current_ is read.
        if (!alive || !alive->activeInHierarchy() || current_ != stateAtStart) return;
    }
}

void Animator::OnEnable() {
    // Shown again mid-attack: start from the rest pose.
    if (current_ >= 0 && current_ < static_cast<int>(states.size())) restore(states[static_cast<size_t>(current_)]);
    // Cleared so that nothing counts as playing if there is no default state, and enter() does not
    // restore a second time.
    current_ = -1;
    time_ = 0;
    if (!defaultState.empty()) Play(defaultState, 0);
}

// Remembers the duration of the last state asked for, and works it out again when the state, its
// track array, a count or its set length differs. While watched, it is worked out on each call.
// `s` must be an element of `states`, as its index comes from its address.
float Animator::durationOf(const AnimationState& s) {
    if (Engine::watched()) return s.duration();
    const int index = static_cast<int>(&s - states.data());
    Length& l = length_;
    if (l.state != index || l.tracks != s.tracks.data() || l.trackCount != s.tracks.size() ||
        l.eventCount != s.events.size() || l.length != s.length)
        l = {index, s.tracks.data(), s.tracks.size(), s.events.size(), s.length, s.duration()};
    return l.duration;
}

void Animator::OnDisable() {
    // Hidden or destroyed on the pose it last had.
    settlePose();
}

void Animator::LateUpdate() {
    if (current_ < 0 || current_ >= static_cast<int>(states.size())) return;
    const AnimationState& s = states[static_cast<size_t>(current_)];
    const float dt = unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    // Negative speeds count as 0, so the clock can stand still but does not run backwards.
    time_ += dt * std::max(0.0f, speed) * std::max(0.0f, s.speed);
    const float d = durationOf(s);
    if (!s.events.empty()) {
        const int before = current_;
        const float from = eventsFrom_;
        // Capped at the end for a state that does not loop: an event at exactly d fires once,
        // because from then on `from` and `to` are both d.
        const float to = s.loop ? time_ : std::min(time_, d);
        eventsFrom_ = to;
        // Handlers may destroy this animator, so the handle is tested before any member is touched
        // again.
        Handle<Animator> self(this);
        fireEvents(s, from, to);
        // A handler switched the state, or hid or destroyed the object.
        if (!self || current_ != before || !isActiveAndEnabled()) return;
    }
    if (s.loop) {
        // The pose wraps although the clock does not: 5 seconds into a 2 second loop shows the
        // pose at 1 second.
        apply(s, d > 0 ? std::fmod(time_, d) : 0.0f);
        return;
    }
    if (time_ < d) {
        apply(s, time_);
        return;
    }
    // The last pose is set exactly, even if the frame ran past the end.
    apply(s, d);
    if (s.hold) {
        time_ = d;
        return;
    }
    const std::string& next = s.next.empty() ? defaultState : s.next;
    if (next.empty() || next == s.name) {
        time_ = d;  // nothing to hand over to: stay on the last pose
        return;
    }
    // The next state starts at 0; time run past the end is not carried over.
    Play(next, 0);
}

Transform* Animator::resolve(const std::string& target) {
    if (target.empty()) return transform();
    if (Transform* t = transform()->Find(target)) return t;
    // A missing child is looked for again on later frames, so each target is remembered and warned
    // about once.
    if (std::find(warned_.begin(), warned_.end(), target) == warned_.end()) {
        warned_.push_back(target);
        Log::warning("Animator on '" + name() + "': no child '" + target + "' to animate");
    }
    return nullptr;
}

// Finds or takes the rest pose for this target, property and transform; a child that was replaced
// gets an entry of its own. The pointer holds until rests_ next grows, which is why bindings store
// an index.
Animator::Rest* Animator::restFor(const AnimationTrack& track, Transform* t) {
    for (Rest& r : rests_)
        if (r.target == track.target && r.property == track.property && r.transform.get() == t) return &r;
    rests_.push_back({track.target, track.property, t, t->localPosition(), t->localScale(), t->localRotation()});
    return &rests_.back();
}

std::vector<Animator::Binding>& Animator::bindingsFor(const AnimationState& state) {
    const size_t index = static_cast<size_t>(&state - states.data());
    if (bindings_.size() < states.size()) bindings_.resize(states.size());
    std::vector<Binding>& b = bindings_[index];
    // Bindings run parallel to the state's tracks, so a changed number of tracks throws them all
    // away to be bound afresh.
    if (b.size() != state.tracks.size()) b.assign(state.tracks.size(), Binding{});
    return b;
}

Transform* Animator::bound(const AnimationTrack& track, Binding& b, bool rebind) {
    // A binding is stale when its track now names another target or property, or when the
    // transform has been destroyed and the handle gives null. Without `rebind`, a stale one gives
    // null and no child is searched for.
    Transform* t = b.property == track.property && b.target == track.target ? b.transform.get() : nullptr;
    if (t || !rebind) return t;
    t = resolve(track.target);
    if (!t) return nullptr;
    b.target = track.target;
    b.property = track.property;
    b.transform = t;
    b.rest = static_cast<size_t>(restFor(track, t) - rests_.data());
    // The remembered rotation belonged to the earlier transform.
    b.turned = false;
    return t;
}

void Animator::apply(const AnimationState& state, float time) {
    if (!Engine::watched())
        owe(state, time);
    else
        applyNow(state, time, true);
}

void Animator::owe(const AnimationState& state, float time) {
    const int index = static_cast<int>(&state - states.data());
    // The common frame: same state, same tracks and every target still marked, so the new time is
    // all there is to store.
    if (owedState_ == index && owedWhole_ && owedTracks_ == state.tracks.data() &&
        owedTrackCount_ == state.tracks.size()) {
        owedTime_ = time;
        return;
    }
    // Another state's pose still owed is set first (a state switch set it already).
    if (owedState_ != index) settlePose();
    // Bound as applyNow binds, so missing targets are looked for and rest
    // poses taken on the same frames (taking one may set the pose owed so far).
    std::vector<Binding>& bindings = bindingsFor(state);
    for (size_t i = 0; i < state.tracks.size(); ++i)
        if (!state.tracks[i].keys.empty()) bound(state.tracks[i], bindings[i], true);
    for (bool again = true; again;) {
        again = false;
        for (size_t i = 0; i < state.tracks.size() && !again; ++i) {
            if (state.tracks[i].keys.empty()) continue;
            Transform* t = bound(state.tracks[i], bindings[i], false);
            if (!t || t->poser_ == this) continue;
            if (Animator* other = t->poser_) {
                // Another animator moving the same transform set its pose
                // before this one; setting it may have touched this one's.
                other->settlePose();
                // Starts over from the first track, since a mark checked earlier may have been
                // lost meanwhile.
                again = true;
                continue;
            }
            t->owe(this);
            // Most animators move a few parts: those are kept without an
            // allocation (effects come by the dozen, each with an animator).
            if (owedFew_ < owedInline_.size())
                owedInline_[owedFew_++] = t;
            else
                owed_.emplace_back(t);
        }
    }
    // Set after the marking, because settling another animator may have settled this one and
    // cleared owedState_.
    owedState_ = index;
    owedTime_ = time;
    owedWhole_ = true;
    // If a target is missing, the short way above stays closed and the next frame looks for it
    // again.
    for (size_t i = 0; i < state.tracks.size() && owedWhole_; ++i)
        if (!state.tracks[i].keys.empty() && !bound(state.tracks[i], bindings[i], false)) owedWhole_ = false;
    owedTracks_ = state.tracks.data();
    owedTrackCount_ = state.tracks.size();
}

void Animator::settlePose() {
    if (owedState_ < 0) return;
    const int index = owedState_;
    // Cleared, and the marks released, before anything is written, so a call back into settlePose
    // while the transforms are being set returns at once.
    owedState_ = -1;
    forgiveAll();
    // The list of states may have shrunk since the pose was owed, so the index is checked again.
    if (index < static_cast<int>(states.size())) applyNow(states[static_cast<size_t>(index)], owedTime_, false);
}

void Animator::forgiveAll() {
    owedWhole_ = false;
    auto forgive = [this](Handle<Transform>& h) {
        // Releases a transform only while it still carries this animator's mark; another may have
        // taken it over.
        if (Transform* t = h.get(); t && t->poser_ == this) t->forgive();
        h.reset();
    };
    for (size_t i = 0; i < owedFew_; ++i) forgive(owedInline_[i]);
    owedFew_ = 0;
    for (Handle<Transform>& h : owed_) forgive(h);
    owed_.clear();
}

void Animator::applyNow(const AnimationState& state, float time, bool rebind) {
    std::vector<Binding>& bindings = bindingsFor(state);
    for (size_t i = 0; i < state.tracks.size(); ++i) {
        const AnimationTrack& track = state.tracks[i];
        if (track.keys.empty()) continue;
        Binding& b = bindings[i];
        Transform* t = bound(track, b, rebind);
        if (!t) continue;
        // Looked up after bound(), which may add to rests_ and move its elements.
        const Rest& rest = rests_[b.rest];
        const Vector3 v = track.sample(time);
        switch (track.property) {
        case AnimatedProperty::Position: t->setLocalPosition(track.additive ? rest.position + v : v); break;
        case AnimatedProperty::Rotation:
            // The same value onto the rotation it gave last time: setting it
            // again would change nothing.
            if (b.turned && v == b.turnedFrom && track.additive == b.turnedAdditive &&
                t->localRotation() == b.turnedTo)
                break;
            t->setLocalRotation(track.additive ? rest.rotation * euler(v) : euler(v));
            b.turned = true;
            b.turnedAdditive = track.additive;
            b.turnedFrom = v;
            // Read back from the transform, so the comparison above is against what it really
            // holds and notices a rotation set by someone else.
            b.turnedTo = t->localRotation();
            break;
        // Additive scale multiplies: a rest scale of 2 with a value of 1.5 gives 3, and a value of
        // 1 leaves the rest scale.
        case AnimatedProperty::Scale: t->setLocalScale(track.additive ? rest.scale * v : v); break;
        }
    }
}

// Without this, a part moved by the old state but not by the new one would stay where it was left.
// The rest is written to each living transform recorded for a track's target and property.
void Animator::restore(const AnimationState& state) {
    for (const AnimationTrack& track : state.tracks)
        for (Rest& r : rests_) {
            Transform* t = r.transform.get();
            if (!t || r.target != track.target || r.property != track.property) continue;
            switch (r.property) {
            case AnimatedProperty::Position: t->setLocalPosition(r.position); break;
            case AnimatedProperty::Rotation: t->setLocalRotation(r.rotation); break;
            case AnimatedProperty::Scale: t->setLocalScale(r.scale); break;
            }
        }
}

} // namespace qm
