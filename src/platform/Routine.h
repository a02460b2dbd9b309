#pragma once
// Timed sequences written as coroutines, owned by a component:
//
//     Routine Tower::IE_Reload() {
//         reloading = true;
//         co_await seconds(reloadTime);   // game clock: frozen while paused
//         reloading = false;
//     }
//     ...
//     StartCoroutine(IE_Reload());
//
// A routine's code up to its first wait runs inside StartCoroutine; after
// that the engine resumes it in the routines step of a later frame. A routine
// ends (its frame is freed, no more resumes) when it returns, when it is
// stopped, or when its object is deactivated or destroyed.
//
// The web build's libc++ still ships coroutines as <experimental/coroutine>
// in std::experimental; its fill-in <coroutine> (tools/web/include) brings
// the names into std. g++ and current libc++ use <coroutine> directly.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>

namespace qm {

// A nested routine starts, and its caller carries on after it, by handing
// the thread straight to the other coroutine. Where that is a tail call the
// compiler does it; in the browser without tail calls the scheduler's resume
// loop does it instead, so phones without them can play.
#if defined(__EMSCRIPTEN__) && !defined(__wasm_tail_call__)
#define QM_ROUTINE_HANDOVER 1
using RoutineTransfer = void;
#else
using RoutineTransfer = std::coroutine_handle<>;
#endif

class Component;
class Coroutine;

namespace detail {
struct RoutineEntry;
class Routines;
} // namespace detail

class Routine {
public:
    struct promise_type;
    using handle_type = std::coroutine_handle<promise_type>;

    struct promise_type {
        detail::RoutineEntry* entry = nullptr;
        handle_type parent;  // the routine awaiting this one, when nested
        std::exception_ptr error;

        Routine get_return_object() noexcept { return Routine(handle_type::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            RoutineTransfer await_suspend(handle_type self) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : h_(other.h_) { other.h_ = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(h_); }

    // `co_await IE_other()` runs the other routine as part of this one; this
    // one carries on when it finishes. An exception in it surfaces here.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    RoutineTransfer await_suspend(handle_type awaiting) noexcept;
    void await_resume();

private:
    friend class detail::Routines;
    explicit Routine(handle_type h) : h_(h) {}
    handle_type release() {
        handle_type h = h_;
        h_ = {};
        return h;
    }
    handle_type h_;
};

// A running routine, as returned by StartCoroutine. Weak: reads as not
// running once the routine has ended for any reason.
class Coroutine {
public:
    Coroutine() = default;
    bool running() const;
    explicit operator bool() const { return running(); }
    void stop();

private:
    friend class detail::Routines;
    explicit Coroutine(std::weak_ptr<detail::RoutineEntry> entry) : entry_(std::move(entry)) {}
    std::weak_ptr<detail::RoutineEntry> entry_;
};

namespace detail {

enum class WaitKind { NextFrame, GameTime, RealTime, EndOfFrame, Until };

struct WaitAwaiter {
    WaitKind kind;
    double amount = 0;
    std::function<bool()> condition;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::handle_type routine);
    void await_resume() const noexcept {}
};

// The scheduler behind StartCoroutine; the engine drives it each frame.
class Routines {
public:
    static Coroutine start(Component* owner, Routine routine);
    static void stop(const Coroutine& c);
    static void stopAll(const Component* owner);
    // Resumes routines whose wait is over (the routines step of a frame).
    static void resumeDue();
    // Resumes routines waiting for the end of this frame.
    static void resumeEndOfFrame();
    // Ends every routine (engine reset).
    static void clear();
    // Routines that have not ended yet.
    static int count();
};

} // namespace detail

// Waits on the game clock: longer while slowed, frozen while paused, half as
// long at double speed. Always at least until the next frame.
detail::WaitAwaiter seconds(double s);
// Waits on real time, whatever the time scale (menus while paused).
detail::WaitAwaiter realSeconds(double s);
// Resumes in the next frame's routines step.
detail::WaitAwaiter nextFrame();
// Resumes at the end of this frame, after the other routines and before
// destroyed objects are removed.
detail::WaitAwaiter endOfFrame();
// Resumes in the first later frame where the condition holds (checked once per frame).
detail::WaitAwaiter waitUntil(std::function<bool()> condition);
detail::WaitAwaiter waitWhile(std::function<bool()> condition);

} // namespace qm
