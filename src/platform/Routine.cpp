#include "platform/Routine.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/Log.h"
#include "platform/Time.h"

namespace qm {
namespace detail {

struct RoutineEntry {
    const Component* owner = nullptr;
    Routine::handle_type root;   // owned; nested routines live inside its frame
    std::coroutine_handle<> leaf;  // the innermost routine, the one to resume
    WaitKind wait = WaitKind::NextFrame;
    double until = 0;
    int frame = 0;  // pass of Update in which the wait began (Time::updateCount)
    std::function<bool()> condition;
    bool running = false;
    bool finished = false;
    bool stopRequested = false;

    ~RoutineEntry() {
        if (root) root.destroy();
    }
};

namespace {

std::vector<std::shared_ptr<RoutineEntry>>& entries() {
    static std::vector<std::shared_ptr<RoutineEntry>> list;
    return list;
}

// Frees the coroutine frames; the entry stays in the list until swept.
void finish(RoutineEntry& e) {
    e.finished = true;
    e.condition = nullptr;
    Routine::handle_type h = e.root;
    e.root = {};
    e.leaf = {};
    if (h) h.destroy();
}

#ifdef QM_ROUTINE_HANDOVER
// The coroutine a suspending routine hands the thread to; the resume loop
// below runs it once the suspending one has returned.
std::coroutine_handle<> pendingHandover;
#endif

void resume(const std::shared_ptr<RoutineEntry>& e) {
    e->running = true;
    e->leaf.resume();
#ifdef QM_ROUTINE_HANDOVER
    while (std::coroutine_handle<> next = std::exchange(pendingHandover, {})) next.resume();
#endif
    e->running = false;
    if (e->finished || e->stopRequested) finish(*e);
}

void sweep() {
    std::erase_if(entries(), [](const std::shared_ptr<RoutineEntry>& e) { return e->finished; });
}

constexpr double kClockSlack = 1e-9;  // summed 1/60 steps land a hair short of whole seconds

bool due(const RoutineEntry& e) {
    if (e.finished || e.running || e.wait == WaitKind::EndOfFrame) return false;
    if (Time::updateCount() <= e.frame) return false;
    switch (e.wait) {
    case WaitKind::NextFrame: return true;
    case WaitKind::GameTime: return Time::timeAsDouble() + kClockSlack >= e.until;
    case WaitKind::RealTime: return Time::realtimeSinceStartupAsDouble() + kClockSlack >= e.until;
    case WaitKind::Until: return !e.condition || e.condition();
    case WaitKind::EndOfFrame: return false;
    }
    return false;
}

} // namespace

Coroutine Routines::start(Component* owner, Routine routine) {
    if (!routine.valid() || routine.h_.done()) return {};
    auto e = std::make_shared<RoutineEntry>();
    e->owner = owner;
    e->root = routine.release();
    e->root.promise().entry = e.get();
    e->leaf = e->root;
    entries().push_back(e);
    resume(e);  // the first segment runs now
    return Coroutine(e);
}

void Routines::stop(const Coroutine& c) {
    std::shared_ptr<RoutineEntry> e = c.entry_.lock();
    if (!e || e->finished) return;
    if (e->running)
        e->stopRequested = true;  // it is on the stack; freed as soon as it suspends
    else
        finish(*e);
}

void Routines::stopAll(const Component* owner) {
    // By index: ending a routine runs its destructors, which may start others.
    auto& list = entries();
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i]->owner != owner || list[i]->finished) continue;
        std::shared_ptr<RoutineEntry> e = list[i];
        if (e->running)
            e->stopRequested = true;
        else
            finish(*e);
    }
}

void Routines::resumeDue() {
    // The routines there when the pass began; ones started meanwhile are
    // appended (only a sweep removes any) and wait for the next pass.
    const size_t n = entries().size();
    for (size_t i = 0; i < n; ++i)
        if (due(*entries()[i])) {
            const std::shared_ptr<RoutineEntry> e = entries()[i];
            resume(e);
        }
    sweep();
}

void Routines::resumeEndOfFrame() {
    std::vector<std::shared_ptr<RoutineEntry>> waiting;
    for (auto& e : entries())
        if (!e->finished && e->wait == WaitKind::EndOfFrame) waiting.push_back(e);
    for (auto& e : waiting)
        if (!e->finished && !e->running && e->wait == WaitKind::EndOfFrame) {
            resume(e);  // a fresh endOfFrame() from here waits for the next frame
        }
    sweep();
}

void Routines::clear() {
    std::vector<std::shared_ptr<RoutineEntry>> snapshot = entries();
    for (auto& e : snapshot) {
        if (e->running)
            e->stopRequested = true;
        else if (!e->finished)
            finish(*e);
    }
    sweep();
}

int Routines::count() {
    return static_cast<int>(std::count_if(entries().begin(), entries().end(),
                                          [](const auto& e) { return !e->finished; }));
}

void WaitAwaiter::await_suspend(Routine::handle_type routine) {
    RoutineEntry* e = routine.promise().entry;
    e->wait = kind;
    e->frame = Time::updateCount();
    e->condition = nullptr;
    switch (kind) {
    case WaitKind::GameTime: e->until = Time::timeAsDouble() + amount; break;
    case WaitKind::RealTime: e->until = Time::realtimeSinceStartupAsDouble() + amount; break;
    case WaitKind::Until: e->condition = std::move(condition); break;
    default: break;
    }
}

} // namespace detail

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (h_) h_.destroy();
        h_ = other.h_;
        other.h_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

RoutineTransfer Routine::await_suspend(handle_type awaiting) noexcept {
    promise_type& p = h_.promise();
    p.parent = awaiting;
    p.entry = awaiting.promise().entry;
    if (p.entry) p.entry->leaf = h_;
    // Run the nested routine's first segment right away.
#ifdef QM_ROUTINE_HANDOVER
    detail::pendingHandover = h_;
#else
    return h_;
#endif
}

void Routine::await_resume() {
    if (h_ && h_.promise().error) std::rethrow_exception(h_.promise().error);
}

RoutineTransfer Routine::promise_type::FinalAwaiter::await_suspend(handle_type self) noexcept {
    promise_type& p = self.promise();
    if (p.parent) {
        if (p.entry) p.entry->leaf = p.parent;
#ifdef QM_ROUTINE_HANDOVER
        detail::pendingHandover = p.parent;
        return;
#else
        return p.parent;
#endif
    }
    if (p.entry) p.entry->finished = true;
    if (p.error) {
        try {
            std::rethrow_exception(p.error);
        } catch (const std::exception& ex) {
            Log::error(std::string("Routine stopped by an exception: ") + ex.what());
        } catch (...) {
            Log::error("Routine stopped by an exception");
        }
    }
#ifndef QM_ROUTINE_HANDOVER
    return std::noop_coroutine();
#endif
}

bool Coroutine::running() const {
    std::shared_ptr<detail::RoutineEntry> e = entry_.lock();
    return e && !e->finished && !e->stopRequested;
}

void Coroutine::stop() { detail::Routines::stop(*this); }

namespace {
detail::WaitAwaiter wait(detail::WaitKind kind, double amount = 0) {
    return detail::WaitAwaiter{kind, amount, nullptr};
}
} // namespace

detail::WaitAwaiter seconds(double s) { return wait(detail::WaitKind::GameTime, s); }
detail::WaitAwaiter realSeconds(double s) { return wait(detail::WaitKind::RealTime, s); }
detail::WaitAwaiter nextFrame() { return wait(detail::WaitKind::NextFrame); }
detail::WaitAwaiter endOfFrame() { return wait(detail::WaitKind::EndOfFrame); }
detail::WaitAwaiter waitUntil(std::function<bool()> condition) {
    return detail::WaitAwaiter{detail::WaitKind::Until, 0, std::move(condition)};
}
detail::WaitAwaiter waitWhile(std::function<bool()> condition) {
    return waitUntil([c = std::move(condition)] { return !c(); });
}

} // namespace qm

