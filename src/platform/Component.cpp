/*
 * Drives a component's life from its flags and its object's state, and tracks which components
 * listen to OnTriggerStay. SetEnabled changes the flag and refresh() does the rest, calling Awake,
 * OnEnable or OnDisable only when the wanted state differs from live_. Each such change passes
 * through liveChanged(), which moves the version and stamps that physics compares.
 */
#include "platform/Component.h"

#include "platform/Engine.h"
#include "platform/Log.h"

#include <typeindex>
#include <typeinfo>
#include <unordered_set>

namespace qm {

namespace {
const std::string kNoName;
}

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

const std::string& Component::name() const { return gameObject_ ? gameObject_->name : kNoName; }

const std::string& Component::tag() const { return gameObject_ ? gameObject_->tag : kNoName; }

bool Component::CompareTag(std::string_view t) const { return gameObject_ && gameObject_->tag == t; }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    refresh();
}

void Component::refresh() {
    GameObject* go = gameObject_;
    if (!go) return;
    const bool usable = !destroying_ && !go->destroying_;
    if (!awoken_ && usable && go->activeInHierarchy()) {
        // Set before the call, so a refresh() made from inside Awake doesn't run Awake a second
        // time.
        awoken_ = true;
        Awake();
    }
    // Awake may have changed anything; look again.
    const bool want = usable && awoken_ && enabled_ && !destroying_ && !go->destroying_ &&
                      go->activeInHierarchy();
    if (want && !live_) {
        // Must come before liveChanged(), which leaves the hearing version alone for a component
        // already marked as not listening.
        if (!staysUnheard_ && knownUnhearing()) staysUnheard_ = true;
        live_ = true;
        liveChanged();
        OnEnable();
    } else if (!want && live_) {
        // Cleared before OnDisable, so a nested refresh() there can't call it twice.
        live_ = false;
        liveChanged();
        OnDisable();
    }
}

namespace {
// The kinds of component found to have no OnTriggerStay of their own.
std::unordered_set<std::type_index>& unhearingKinds() {
    static auto* kinds = new std::unordered_set<std::type_index>;  // outlives objects destroyed at exit
    return *kinds;
}
} // namespace

void Component::foundUnhearing() {
    staysUnheard_ = true;
    // Called directly because liveChanged() would skip it now that staysUnheard_ is set.
    hearingChanged();
    // typeid(*this) gives the most derived type, so a subclass is recorded apart from its base.
    unhearingKinds().insert(std::type_index(typeid(*this)));
}

bool Component::knownUnhearing() const {
    const auto& kinds = unhearingKinds();
    return !kinds.empty() && kinds.count(std::type_index(typeid(*this))) != 0;
}

void Component::hearingChanged() {
    // An object without colliders is in no contact: its listeners change
    // nothing physics keeps (it looks afresh when a collider comes).
    if (!gameObject_) {
        ++hearingVersion_;
        return;
    }
    gameObject_->transform()->hearingStamp_ = ++hearingStamps_;
    if (gameObject_->bodies_ > 0) ++hearingVersion_;
}

Coroutine Component::StartCoroutine(Routine routine) {
    if (!gameObject_ || !gameObject_->activeInHierarchy() || gameObject_->destroying_) {
        Log::warning("Routine not started: object '" + name() + "' is inactive");
        return {};
    }
    routines_ = true;
    return detail::Routines::start(this, std::move(routine));
}

void Component::StopCoroutine(const Coroutine& routine) { detail::Routines::stop(routine); }

void Component::StopAllCoroutines() { detail::Routines::stopAll(this); }

} // namespace qm
