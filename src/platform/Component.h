#pragma once
// A behaviour attached to a GameObject. The engine calls the virtuals below;
// game components override the ones they need:
//
//   Awake       once, when added to an active object (or when the object
//               first becomes active)
//   OnEnable    each time it becomes enabled on an active object
//   Start       once, in the first frame step after it became enabled and
//               active, before its first Update
//   Update, LateUpdate   every frame while enabled and active
//   OnDisable   when disabled, deactivated or destroyed while enabled
//   OnDestroy   when destroyed (if it was ever awake)
//
// Do set-up in Awake or Start, not the constructor: gameObject() is only set
// once the component is attached.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Handle.h"
#include "platform/Routine.h"

namespace qm {

class GameObject;
class Transform;
class Collider;  // physics
namespace detail {
struct ComponentList;  // the engine's lists of components (Engine.cpp)
}

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    // The object's name and tag.
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy, and not being destroyed.
    bool isActiveAndEnabled() const { return live_; }

    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    template <class T, class... Args> T* AddComponent(Args&&... args) const;
    template <class T> T* GetOrAddComponent() const;

    // Runs the routine's first segment now; the engine resumes the rest.
    // Refused (with a warning) while the object is inactive.
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(const Coroutine& routine);
    void StopAllCoroutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // Components that don't override these are called once; after that the
    // frame loop skips them (an override must not call these ones).
    virtual void Update() { updateUnheard_ = true; }
    virtual void LateUpdate() { lateUpdateUnheard_ = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    // Components that don't override it are asked once; after that the
    // contacts pass skips them (an override must not call this one).
    virtual void OnTriggerStay(Collider* /*other*/) { foundUnhearing(); }
    virtual void OnTriggerExit(Collider* /*other*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    // A named moment of an animation playing on this object (see Animator).
    virtual void OnAnimationEvent(std::string_view /*name*/) {}

protected:
    // Copies make templates and Instantiate(original) work: a copy keeps the
    // settings (every field of the derived class, and the enabled flag) but is
    // a new, unattached component with its own life.
    Component(const Component& other) : Object(), enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;

private:
    friend class GameObject;
    friend class Engine;
    friend struct detail::ComponentList;

    // Brings awake/enabled state in line with the flags: calls Awake,
    // OnEnable or OnDisable as needed.
    void refresh();

    GameObject* gameObject_ = nullptr;
    // Indexes in the engine's lists: every component, those still to start,
    // those whose Update and LateUpdate do something (-1: not in it).
    int slot_ = -1;
    int startSlot_ = -1;
    int updateSlot_ = -1;
    int lateSlot_ = -1;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;  // OnEnable called and not yet matched by OnDisable
    bool destroying_ = false;
    bool staysUnheard_ = false;  // OnTriggerStay is the no-op above
    bool updateUnheard_ = false;      // Update is the no-op above
    bool lateUpdateUnheard_ = false;  // LateUpdate is the no-op above
    bool routines_ = false;           // it has started a routine

public:
    // True when the component may do something with OnTriggerStay.
    bool hearsTriggerStay() const { return live_ && !staysUnheard_; }
    // Changes whenever some component on an object with colliders starts or
    // stops hearing (enabled, disabled, found not to listen), so physics can
    // keep its answers. The object's own stamp (its Transform's
    // hearingStamp) changes with any of its components, so physics looks
    // again only at the objects that changed.
    static std::uint64_t hearingVersion() { return hearingVersion_; }

private:
    friend class Physics;
    void hearingChanged();
    // Enabled or disabled: a component known not to listen to stays hears
    // no differently, so physics need not look again.
    void liveChanged() {
        if (!staysUnheard_) hearingChanged();
    }
    // This component's kind has no OnTriggerStay of its own: neither has any
    // other of its kind, so later ones are known not to listen from the start
    // (effects come and go by the dozen in a battle).
    void foundUnhearing();
    bool knownUnhearing() const;
    static inline std::uint64_t hearingVersion_ = 0;
    static inline std::uint64_t hearingStamps_ = 0;  // the objects' own stamps
};

} // namespace qm

// The template members above need the whole GameObject.
#include "platform/GameObject.h"
