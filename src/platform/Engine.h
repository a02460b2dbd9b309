#pragma once
// The world: owns every GameObject and runs the frame. One frame is
//
//   input hook -> physics hook (trigger enter/exit) -> Start of new components
//   -> Update -> LateUpdate -> routines -> end-of-frame routines
//   -> deferred destruction -> scene change -> render hook
//
// The app steps it with the real frame time; tests, the simulator and other
// headless runs step a fixed 1/60 s. There is one world per process, so the
// interface is static, like Time.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Routine.h"
#include "platform/Time.h"
#include "platform/Transform.h"

namespace qm {

class Engine {
public:
    static constexpr double kFixedStep = 1.0 / 60.0;

    // One frame. A negative or non-finite frame time counts as zero.
    static void step(double realDt);
    static void runFrames(int frames, double dt = kFixedStep);
    // Steps whole frames until at least `realSeconds` have passed.
    static void runFor(double realSeconds, double dt = kFixedStep);

    // Destroys every object now (OnDisable/OnDestroy run), ends all routines,
    // drops pending destroys, clears the hooks and restarts the clock.
    static void reset();
    // Scene change: every root object not kept with DontDestroyOnLoad goes at
    // the end of this frame (safe to call from a component's Update).
    static void destroyAllSceneObjects();
    // Swaps the scene at the end of this frame: after deferred destruction,
    // every root object not kept with DontDestroyOnLoad is destroyed (their
    // OnDisable/OnDestroy run), then `build` creates the new scene's objects,
    // all before the render hook. Outside a frame it happens now. A later
    // request in the same frame replaces an earlier one.
    static void changeScene(std::function<void()> build);

    static GameObject* create(std::string name = "GameObject", Transform* parent = nullptr);

    using Hook = std::function<void()>;
    static void setInputHook(Hook hook);
    static void setPhysicsHook(Hook hook);
    static void setRenderHook(Hook hook);

    // Tells every enabled component on an active object.
    static void sendApplicationFocus(bool focused);
    static void sendApplicationPause(bool paused);

    // Every living object, in creation order.
    static const std::vector<std::unique_ptr<GameObject>>& objects();
    // Routines that have not ended yet (for tests and the developer overlay).
    static int routineCount() { return detail::Routines::count(); }
    // True while step() runs.
    static bool inFrame();

private:
    friend class GameObject;
    friend class Component;
    friend void Destroy(Object*, float);
    friend void DestroyImmediate(Object*);

    static void registerComponent(Component* c);
    static void unregisterComponent(Component* c);
    static void destroyNow(Object* object);
    static void destroyObjectNow(GameObject* object);
    static void destroyComponentNow(Component* component);
    static void freeObject(GameObject* object);
    static void runDestruction();
    static void runSceneChange();
    static void compact();
};

// The first enabled component of type T on an active object, or nullptr.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    for (const auto& o : Engine::objects()) {
        if (!includeInactive && (!o->activeInHierarchy() || o->destroyPending())) continue;
        for (T* t : o->template GetComponents<T>())
            if (includeInactive || t->isActiveAndEnabled()) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> found;
    for (const auto& o : Engine::objects()) {
        if (!includeInactive && (!o->activeInHierarchy() || o->destroyPending())) continue;
        for (T* t : o->template GetComponents<T>())
            if (includeInactive || t->isActiveAndEnabled()) found.push_back(t);
    }
    return found;
}

} // namespace qm
