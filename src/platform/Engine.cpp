#include "platform/Engine.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Input.h"
#include "platform/Log.h"

namespace qm {

namespace detail {
// Components in the order they were added; one removed leaves a nullptr
// until the list is compacted, so a loop over it can index safely.
struct ComponentList {
    std::vector<Component*> items;
    int Component::*slot;
    int holes = 0;
    void add(Component* c) {
        c->*slot = static_cast<int>(items.size());
        items.push_back(c);
    }
    void remove(Component* c) {
        const int i = c->*slot;
        if (i < 0) return;
        items[static_cast<size_t>(i)] = nullptr;
        c->*slot = -1;
        ++holes;
    }
    // Loops skip the holes, so a long list waits until a good share of it
    // is holes: destroying one effect must not move thousands of entries.
    void compact() {
        if (holes == 0 || static_cast<size_t>(holes) * 8 < items.size()) return;
        std::erase(items, nullptr);
        for (size_t i = 0; i < items.size(); ++i) items[i]->*slot = static_cast<int>(i);
        holes = 0;
    }
    void clear() {
        items.clear();
        holes = 0;
    }
    static ComponentList every() { return {{}, &Component::slot_}; }
    static ComponentList toStart() { return {{}, &Component::startSlot_}; }
    static ComponentList toUpdate() { return {{}, &Component::updateSlot_}; }
    static ComponentList toLateUpdate() { return {{}, &Component::lateSlot_}; }
};
} // namespace detail

namespace {

struct PendingDestroy {
    Handle<Object> target;
    double due;  // game clock
};

struct World {
    std::vector<std::unique_ptr<GameObject>> objects;
    // Every component, in the order they were added. The frame's three loops each walk a list of their own, in the same
    // order: the ones not started yet, and the ones whose Update (LateUpdate)
    // does something. A battle holds thousands of components that only
    // draw or collide; the loops never touch them after their first frame.
    using List = detail::ComponentList;
    List all = List::every();
    List starting = List::toStart();
    List updating = List::toUpdate();
    List lateUpdating = List::toLateUpdate();
    std::vector<PendingDestroy> pending;
    std::vector<GameObject*> freed;  // by the destruction under way
    Engine::Hook input, physics, render;
    std::function<void()> sceneChange;  // requested this frame
    bool inFrame = false;
    bool watched = true;
    double residual = 0;  // real time not yet run as a whole tick
};

// Never destroyed: objects outliving main() must not run their destructors
// against services that are already gone.
World& world() {
    static World* w = new World;
    return *w;
}

void callHook(const Engine::Hook& hook) {
    if (!hook) return;
    Engine::Hook copy = hook;  // the hook may replace itself
    copy();
}

constexpr double kClockSlack = 1e-9;

} // namespace

GameObject* Engine::create(std::string name, Transform* parent) {
    World& w = world();
    std::unique_ptr<GameObject> o(new GameObject(std::move(name)));
    GameObject* raw = o.get();
    w.objects.push_back(std::move(o));
    if (parent) raw->transform_->SetParent(parent, false);
    raw->transform_->refresh();
    return raw;
}

const std::vector<std::unique_ptr<GameObject>>& Engine::objects() { return world().objects; }

bool Engine::inFrame() { return world().inFrame; }

void Engine::setWatched(bool watched) { world().watched = watched; }
bool Engine::watched() { return world().watched; }

void Engine::setInputHook(Hook hook) { world().input = std::move(hook); }
void Engine::setPhysicsHook(Hook hook) { world().physics = std::move(hook); }
void Engine::setRenderHook(Hook hook) { world().render = std::move(hook); }

void Engine::registerComponent(Component* c) {
    World& w = world();
    w.all.add(c);
    w.starting.add(c);
    w.updating.add(c);
    w.lateUpdating.add(c);
}

void Engine::unregisterComponent(Component* c) {
    World& w = world();
    w.all.remove(c);
    w.starting.remove(c);
    w.updating.remove(c);
    w.lateUpdating.remove(c);
}

void Engine::compact() {
    World& w = world();
    w.all.compact();
    w.starting.compact();
    w.updating.compact();
    w.lateUpdating.compact();
}

namespace {
struct FrameScope {
    bool& flag;
    explicit FrameScope(bool& f) : flag(f) { flag = true; }
    ~FrameScope() { flag = false; }
    FrameScope(const FrameScope&) = delete;
    FrameScope& operator=(const FrameScope&) = delete;
};

double sane(double dt) { return std::isfinite(dt) && dt > 0 ? dt : 0; }
} // namespace

int Engine::frame(double realDt) {
    World& w = world();
    if (w.inFrame) {
        Log::error("Engine::frame called inside a frame; ignored");
        return 0;
    }
    w.residual += sane(realDt);
    // The slack keeps a residual built from exact 1/60 steps from landing a
    // hair short of a whole tick.
    int ticks = static_cast<int>(std::floor((w.residual + 1e-9) / kFixedStep));
    w.residual = std::max(0.0, w.residual - ticks * kFixedStep);
    ticks = std::min(ticks, kMaxTicksPerFrame);  // a stall is dropped, not caught up
    for (int i = 0; i < ticks; ++i) {
        // The backend fed this frame's events before the first tick; later
        // ticks must not see the same presses again.
        if (i > 0) Input::beginFrame();
        FrameScope scope(w.inFrame);
        runTick(kFixedStep);
    }
    callHook(w.render);
    return ticks;
}

void Engine::step(double realDt) {
    World& w = world();
    if (w.inFrame) {
        Log::error("Engine::step called inside a frame; ignored");
        return;
    }
    {
        FrameScope scope(w.inFrame);
        runTick(sane(realDt));
    }
    callHook(w.render);
}

double Engine::residual() { return world().residual; }

void Engine::runTick(double realDt) {
    World& w = world();
    Time::beginRealTick(realDt);
    callHook(w.input);
    const int gameTicks = Time::takeGameTicks(kMaxGameTicksPerTick);
    const int passes = std::max(1, gameTicks);
    for (int p = 0; p < passes; ++p) {
        if (p > 0) {
            // Paused in the middle of a double-speed tick: the rest waits.
            if (Time::timeScale() <= 0) break;
            Input::beginFrame();  // the tick's input belongs to its first game tick
        }
        const bool gameTick = p < gameTicks;
        Time::advance(gameTick, gameTick ? realDt : 0, p == 0 ? realDt : 0);
        runPass();
    }
}

void Engine::runPass() {
    World& w = world();
    callHook(w.physics);
    compact();

    // Components added during a pass wait for the next one: only the ones
    // present when each loop begins take part in it.
    std::vector<Component*>& starting = w.starting.items;
    size_t n = starting.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = starting[i];
        if (c && c->live_ && !c->started_) {
            w.starting.remove(c);  // before Start, which may destroy it
            c->started_ = true;
            c->Start();
        }
    }
    // A component found doing nothing in Update leaves the list. Whether it
    // is still there is read from the list: its Update may have destroyed it.
    std::vector<Component*>& updating = w.updating.items;
    n = updating.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = updating[i];
        if (!c || !c->live_ || !c->started_) continue;
        c->Update();
        if (updating[i] == c && c->updateUnheard_) w.updating.remove(c);
    }
    std::vector<Component*>& lateUpdating = w.lateUpdating.items;
    n = lateUpdating.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = lateUpdating[i];
        if (!c || !c->live_ || !c->started_) continue;
        c->LateUpdate();
        if (lateUpdating[i] == c && c->lateUpdateUnheard_) w.lateUpdating.remove(c);
    }
    detail::Routines::resumeDue();
    detail::Routines::resumeEndOfFrame();
    runDestruction();
    runSceneChange();
    compact();
}

void Engine::runFrames(int frames, double dt) {
    for (int i = 0; i < frames; ++i) step(dt);
}

void Engine::runFor(double realSeconds, double dt) {
    if (!(dt > 0) || !(realSeconds > 0)) return;
    runFrames(static_cast<int>(std::ceil(realSeconds / dt - 1e-6)), dt);
}

void Engine::sendApplicationFocus(bool focused) {
    World& w = world();
    const size_t n = w.all.items.size();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = w.all.items[i]; c && c->live_) c->OnApplicationFocus(focused);
}

void Engine::sendApplicationPause(bool paused) {
    World& w = world();
    const size_t n = w.all.items.size();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = w.all.items[i]; c && c->live_) c->OnApplicationPause(paused);
}

void Engine::reset() {
    World& w = world();
    if (w.inFrame) {
        Log::error("Engine::reset called inside a frame; ignored");
        return;
    }
    // OnDestroy may spawn objects (death effects); keep going until none are left.
    for (int guard = 0; !w.objects.empty() && guard < 100000; ++guard)
        destroyObjectNow(w.objects.front()->transform()->root()->gameObject());
    w.pending.clear();
    detail::Routines::clear();
    w.all.clear();
    w.starting.clear();
    w.updating.clear();
    w.lateUpdating.clear();
    w.input = w.physics = w.render = nullptr;
    w.sceneChange = nullptr;
    w.residual = 0;
    Time::reset();
}

void Engine::destroyAllSceneObjects() {
    for (const auto& o : world().objects)
        if (!o->parentObject() && !o->dontDestroyOnLoad_) Destroy(o.get());
}

void Engine::changeScene(std::function<void()> build) {
    World& w = world();
    w.sceneChange = build ? std::move(build) : [] {};
    if (!w.inFrame) runSceneChange();
}

void Engine::runSceneChange() {
    World& w = world();
    if (!w.sceneChange) return;
    // Taken out first: the new scene's builder may ask for the next change,
    // which then waits for the end of the next frame.
    std::function<void()> build = std::move(w.sceneChange);
    w.sceneChange = nullptr;
    // Objects spawned by OnDestroy of the old scene (death effects) go too.
    auto leftover = [&w] {
        for (const auto& o : w.objects)
            if (!o->parentObject() && !o->dontDestroyOnLoad_) return true;
        return false;
    };
    for (int round = 0; round < 8 && leftover(); ++round) {
        destroyAllSceneObjects();
        runDestruction();
    }
    build();
}

void Engine::runDestruction() {
    World& w = world();
    // OnDestroy may destroy more; those go in the same frame, within reason.
    for (int round = 0; round < 64; ++round) {
        const double now = Time::timeAsDouble();
        // Most frames some effect waits for its time and nothing is due.
        if (std::none_of(w.pending.begin(), w.pending.end(),
                         [now](const PendingDestroy& p) { return !p.target || p.due <= now + kClockSlack; }))
            return;
        std::vector<Handle<Object>> due;
        std::vector<PendingDestroy> later;
        for (PendingDestroy& p : w.pending) {
            if (!p.target) continue;  // already gone
            if (p.due <= now + kClockSlack)
                due.push_back(p.target);
            else
                later.push_back(std::move(p));
        }
        w.pending = std::move(later);
        if (due.empty()) return;
        for (const Handle<Object>& h : due)
            if (Object* o = h.get()) destroyNow(o);
    }
    Log::warning("Objects kept destroying more objects at the end of the frame; the rest go next frame");
}

void Engine::destroyNow(Object* object) {
    if (auto* go = dynamic_cast<GameObject*>(object))
        destroyObjectNow(go);
    else if (auto* c = dynamic_cast<Component*>(object))
        destroyComponentNow(c);
}

void Engine::destroyObjectNow(GameObject* go) {
    if (go->destroying_ || go->dead_) return;
    go->transform_->detachForDestroy();
    // Children created by OnDisable/OnDestroy code go too, hence the loop.
    for (;;) {
        std::vector<GameObject*> batch;
        for (GameObject* o : go->hierarchy(true))
            if (!o->destroying_) batch.push_back(o);
        if (batch.empty()) break;
        std::vector<Handle<Component>> comps;
        for (GameObject* o : batch) {
            o->destroying_ = true;
            for (const auto& c : o->components_) comps.emplace_back(c.get());
        }
        for (const Handle<Component>& h : comps)
            if (Component* c = h.get(); c && c->live_) {
                c->live_ = false;
                c->liveChanged();
                c->OnDisable();
            }
        for (const Handle<Component>& h : comps) {
            Component* c = h.get();
            if (!c || c->destroying_) continue;
            c->destroying_ = true;
            if (c->awoken_) c->OnDestroy();
        }
    }
    World& w = world();
    w.freed.clear();
    freeObject(go);
    // The world holds thousands of objects and the ones that go are mostly
    // the newest (effects, soldiers): each freed one is found by address from
    // the end, and only the list from the first of them on is looked at.
    auto& objects = w.objects;
    auto first = objects.end();
    for (const GameObject* dead : w.freed) {
        const auto at = std::find_if(objects.rbegin(), objects.rend(),
                                     [dead](const std::unique_ptr<GameObject>& o) { return o.get() == dead; });
        if (at != objects.rend()) first = std::min(first, std::prev(at.base()));
    }
    objects.erase(std::remove_if(first, objects.end(), [](const std::unique_ptr<GameObject>& o) { return o->dead_; }),
                  objects.end());
}

void Engine::freeObject(GameObject* o) {
    const std::vector<Transform*> kids = o->transform_->children_;
    for (Transform* k : kids) freeObject(k->gameObject_);
    for (const auto& c : o->components_) {
        if (c->routines_) detail::Routines::stopAll(c.get());
        unregisterComponent(c.get());
    }
    o->dead_ = true;
    world().freed.push_back(o);
}

void Engine::destroyComponentNow(Component* c) {
    GameObject* go = c->gameObject_;
    if (c->destroying_ || !go || go->destroying_) return;  // already going, or goes with its object
    if (c == go->transform_) return;
    Handle<Component> h(c);
    c->destroying_ = true;
    if (c->live_) {
        c->live_ = false;
        c->liveChanged();
        c->OnDisable();
    }
    if (h && c->awoken_) c->OnDestroy();
    if (!h) return;
    if (c->routines_) detail::Routines::stopAll(c);
    unregisterComponent(c);
    std::erase_if(go->components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
}

void Destroy(Object* object, float delay) {
    if (!object) return;
    if (auto* t = dynamic_cast<Transform*>(object)) {
        Log::error("Can't destroy the Transform of '" + t->name() + "'; destroy its object instead");
        return;
    }
    double due = -std::numeric_limits<double>::infinity();
    if (delay > 0)
        due = Time::timeAsDouble() + delay;
    else if (auto* go = dynamic_cast<GameObject*>(object))
        go->destroyPending_ = true;
    world().pending.push_back({Handle<Object>(object), due});
}

void DestroyImmediate(Object* object) {
    if (!object) return;
    if (auto* t = dynamic_cast<Transform*>(object)) {
        Log::error("Can't destroy the Transform of '" + t->name() + "'; destroy its object instead");
        return;
    }
    Engine::destroyNow(object);
}

} // namespace qm
