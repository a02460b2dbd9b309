#pragma once
// The world: owns every GameObject and runs the frame. The game advances
// only in ticks of exactly 1/60 s, so a battle played in the window, in a
// test or in the simulator runs the same ticks and ends the same way.
// frame(realDt) runs, line for line:
//
//   residual += realDt; real ticks = the whole 1/60 s it holds, at most
//   kMaxTicksPerFrame (after a stall the rest is dropped, the fraction kept)
//   for each real tick:
//       Input::beginFrame()         except in the frame's first real tick: the
//                                   backend has just fed this frame's events
//       real clock += the tick      Time::realTickCount, realtimeSinceStartup
//       input hook                  scripted input (InputScript) feeds here
//       game ticks = timeScale whole ticks (a fraction carries over to the
//       next real tick, at most kMaxGameTicksPerTick); none -> one paused pass
//       for each pass (a game tick, or the paused pass):
//           before every pass but the first: stop if the game was paused
//           meanwhile, else Input::beginFrame() (input is handled in the
//           first game tick only)
//           Time advances           deltaTime 1/60 (0 in the paused pass);
//                                   unscaledDeltaTime 1/60 in the first pass, 0
//                                   in the others (real time moves once a tick)
//           physics hook (trigger enter/exit) -> Start of new components
//           -> Update -> LateUpdate -> routines -> end-of-frame routines
//           -> deferred destruction -> scene change
//   render hook, once
//
// So double speed is two game ticks per real tick, pause is none: while
// paused the interface, taps and real-time waits go on (Update runs with
// deltaTime 0), and the game clock and game-time routines stand still.
// step(dt) is one real tick of dt followed by the render hook; tests, the
// simulator and other headless runs step a fixed 1/60 s. There is one
// world per process, so the interface is static, like Time.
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
    // Real ticks one frame may run; a longer stall is dropped, not caught up.
    static constexpr int kMaxTicksPerFrame = 8;
    // Game ticks one real tick may run, whatever the time scale.
    static constexpr int kMaxGameTicksPerTick = 8;

    // The app's frame: the real time since the last one goes into the
    // residual, whole real ticks of 1/60 s run, then the render hook once.
    // Returns the real ticks run. A negative or non-finite time counts as zero.
    static int frame(double realDt);
    // One real tick of `realDt` (its game ticks as the time scale says), then
    // the render hook. A negative or non-finite tick counts as zero.
    static void step(double realDt = kFixedStep);
    static void runFrames(int frames, double dt = kFixedStep);
    // Steps whole real ticks until at least `realSeconds` have passed.
    static void runFor(double realSeconds, double dt = kFixedStep);
    // Real time waiting in the residual for the next whole tick.
    static double residual();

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
    // True while a tick runs.
    static bool inFrame();
    // Whether anything looks at the world: true unless told otherwise. The
    // simulator plays with nobody watching, so what only shows (particles'
    // flight) need not be worked out; what the battle can feel (when an
    // effect ends and goes) stays exactly as it is.
    static void setWatched(bool watched);
    static bool watched();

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
    static void runTick(double realDt);
    static void runPass();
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
