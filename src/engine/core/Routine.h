#pragma once
// Step routines: C++20 coroutines owned by a behaviour and resumed once per frame after
// Update. Inside one, co_await:
//   NextFrame{}             resume next frame
//   WaitSeconds{s}          scaled seconds (stops while timeScale is 0)
//   WaitRealSeconds{s}      unscaled seconds
//   WaitUntil{predicate}    checked every frame
//   another Routine         runs it to its end as a sub-step of this one
// When the owner is deactivated or destroyed, the current step runs on to its next
// suspension and the routine ends there. An exception ends that routine only.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>

namespace engine {

class Behaviour;
struct RoutineTask;

struct NextFrame {};
struct WaitSeconds {
    float seconds;
};
struct WaitRealSeconds {
    float seconds;
};
// g++ 12 destroys the temporaries of a co_await operand twice. WaitUntil itself is
// trivially destructible (the routine takes its predicate when it awaits it), and a
// predicate written in place must be too: capture by reference or pointer (the routine's
// locals live while it waits), or name the lambda first and pass the name.
struct WaitUntil {
    template <typename F>
    WaitUntil(F&& f) : predicate(new std::function<bool()>(std::forward<F>(f))) {
        static_assert(std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>>,
                      "a predicate written in place must capture by reference; or name it first");
    }
    std::function<bool()>* predicate;
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        RoutineTask* task = nullptr;
        std::coroutine_handle<> parent;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        struct WaitAwaiter {
            RoutineTask* task;
            bool await_ready() noexcept { return false; }
            void await_suspend(std::coroutine_handle<>) noexcept {}
            void await_resume() noexcept {}
        };
        WaitAwaiter await_transform(NextFrame);
        WaitAwaiter await_transform(WaitSeconds w);
        WaitAwaiter await_transform(WaitRealSeconds w);
        // By reference: g++ 12 destroys a by-value argument of a co_await operand twice.
        WaitAwaiter await_transform(WaitUntil& w);
        WaitAwaiter await_transform(WaitUntil&& w) { return await_transform(w); }
        struct SubAwaiter {
            Handle child;
            bool await_ready() noexcept { return !child || child.done(); }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept;
            void await_resume() noexcept {}
        };
        SubAwaiter await_transform(Routine& sub) { return {sub.m_h}; }
        SubAwaiter await_transform(Routine&& sub) { return {sub.m_h}; }
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : m_h(o.m_h) { o.m_h = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();
    Handle Release() {
        Handle h = m_h;
        m_h = {};
        return h;
    }

private:
    explicit Routine(Handle h) : m_h(h) {}
    Handle m_h;
};

// Identifies a started routine; stays safe to use after it ended.
struct RoutineHandle {
    unsigned long id = 0;
    explicit operator bool() const { return id != 0; }
};

// Runs the routines of every behaviour. The app calls Step once per frame.
class Routines {
public:
    static RoutineHandle Start(Behaviour* owner, Routine r);
    static void Stop(RoutineHandle h);
    static void StopAll(Behaviour* owner);
    static bool IsRunning(RoutineHandle h);
    static void Step();
    static size_t Count();
    static void Clear();  // ends every routine (tests, shutdown)
};

}  // namespace engine
