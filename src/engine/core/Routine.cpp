/*
 * Runs coroutines as tasks. Start takes over a routine's frame and runs it to its first
 * suspension; each co_await records in the task what to wait for, and Step later tests that
 * condition and resumes the innermost coroutine. Stopping only marks a task that is running, and
 * its frames go once control has left them. Finished tasks stay in both the main list and the
 * owner's list until Cleanup removes them from the two together.
 */
#include "engine/core/Routine.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

struct RoutineTask {
    unsigned long id = 0;
    Behaviour* owner = nullptr;
    Routine::Handle root;
    // The innermost suspended coroutine, the one to resume; it differs from root while a
    // sub-routine runs.
    std::coroutine_handle<> current;
    enum class Wait { None, Frame, Scaled, Real, Until } wait = Wait::None;
    long frame = 0;
    double until = 0;
    std::function<bool()> predicate;
    // True while the coroutine or its predicate is on the call stack, when its frames must not be
    // destroyed.
    bool running = false;
    bool finished = false;
    std::exception_ptr error;
};

namespace {
// Never destroyed, like the world's lists (see World.cpp).
std::vector<std::unique_ptr<RoutineTask>>& g_tasks = *new std::vector<std::unique_ptr<RoutineTask>>;
// Each owner's tasks, so that stopping one behaviour's routines (every deactivation does)
// costs what that behaviour owns, not every routine of the world.
std::unordered_map<const Behaviour*, std::vector<RoutineTask*>>& g_byOwner =
    *new std::unordered_map<const Behaviour*, std::vector<RoutineTask*>>;
// Starts at 1 because id 0 marks an empty RoutineHandle.
unsigned long g_nextId = 1;

std::string OwnerName(const RoutineTask& t) {
    return t.owner && t.owner->object() ? t.owner->object()->Path() : std::string("?");
}

void DestroyFrames(RoutineTask& t) {
    if (t.root) {
        Routine::Handle h = t.root;
        // Cleared before destroy, since destructors of the frame's locals may call Stop or StopAll
        // and must not reach this frame again. Destroying the root also ends sub-routines whose
        // Routine objects live in it.
        t.root = {};
        t.current = {};
        h.destroy();
    }
}

void Finish(RoutineTask& t) {
    t.finished = true;
    // A routine that stops itself is still executing in its frame; Resume or Step destroys it when
    // control comes back.
    if (!t.running) DestroyFrames(t);
}

void ReportError(RoutineTask& t) {
    try {
        std::rethrow_exception(t.error);
    } catch (const std::exception& e) {
        LogError("routine of " + OwnerName(t) + " failed: " + e.what());
    } catch (...) {
        LogError("routine of " + OwnerName(t) + " failed with an unknown exception");
    }
    t.error = nullptr;
    t.finished = true;
}

void Resume(RoutineTask& t) {
    // Reset first, because the coroutine sets its next wait during resume; clearing afterwards
    // would erase it.
    t.wait = RoutineTask::Wait::None;
    t.predicate = nullptr;
    t.running = true;
    t.current.resume();
    t.running = false;
    if (t.error) ReportError(t);
    if (t.root && t.root.done()) t.finished = true;
    if (t.finished) DestroyFrames(t);
}

bool Ready(RoutineTask& t) {
    switch (t.wait) {
        case RoutineTask::Wait::None: return true;
        // Strictly greater, so a wait begun in frame 10 is ready in frame 11 even if Step runs
        // again within frame 10.
        case RoutineTask::Wait::Frame: return Time::frameCount > t.frame;
        case RoutineTask::Wait::Scaled: return Time::time >= t.until;
        case RoutineTask::Wait::Real: return Time::unscaledTime >= t.until;
        case RoutineTask::Wait::Until:
            try {
                return !t.predicate || t.predicate();
            } catch (...) {
                // Kept in the task rather than thrown, so Step can log it and go on to the other
                // routines.
                t.error = std::current_exception();
                return false;
            }
    }
    return true;
}

void Forget(const RoutineTask* t) {
    auto it = g_byOwner.find(t->owner);
    if (it == g_byOwner.end()) return;
    std::erase(it->second, t);
    if (it->second.empty()) g_byOwner.erase(it);
}

void Cleanup() {
    std::erase_if(g_tasks, [](const std::unique_ptr<RoutineTask>& t) {
        // A running task is kept even when finished, because Resume or Step still holds a
        // reference to it.
        if (!t->finished || t->running) return false;
        Forget(t.get());
        return true;
    });
}
}  // namespace

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
    RoutineTask* task = h.promise().task;
    std::coroutine_handle<> parent = h.promise().parent;
    // A finished sub-routine hands control straight to its parent. After an error the parent is
    // not resumed: control returns to Resume, which reports the error and destroys the whole
    // chain.
    if (parent && task && !task->error) {
        task->current = parent;
        return parent;
    }
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    if (task) task->error = std::current_exception();
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(NextFrame) {
    task->wait = RoutineTask::Wait::Frame;
    task->frame = Time::frameCount;
    return {task};
}
Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitSeconds w) {
    task->wait = RoutineTask::Wait::Scaled;
    // WaitSeconds{0.5} awaited at time 2.0 is ready at the first Step where time has reached 2.5.
    task->until = Time::time + w.seconds;
    return {task};
}
Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitRealSeconds w) {
    task->wait = RoutineTask::Wait::Real;
    task->until = Time::unscaledTime + w.seconds;
    return {task};
}
Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitUntil& w) {
    task->wait = RoutineTask::Wait::Until;
    std::function<bool()>* p = w.predicate;
    w.predicate = nullptr;  // taken: awaiting the same waiter again waits for nothing
    task->predicate = p ? std::move(*p) : std::function<bool()>();
    // The wrapper was allocated by WaitUntil's constructor, and WaitUntil has no destructor to
    // free it.
    delete p;
    return {task};
}

std::coroutine_handle<> Routine::promise_type::SubAwaiter::await_suspend(std::coroutine_handle<> parent) noexcept {
    // The parent is always one of ours: hand the child the same task and run it now.
    auto p = Handle::from_address(parent.address());
    // Sharing the task makes the child's waits and errors land where Step and Resume look for
    // them. Returning the child starts it at once, without waiting for a frame.
    child.promise().task = p.promise().task;
    child.promise().parent = parent;
    p.promise().task->current = child;
    return child;
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (m_h) m_h.destroy();
        m_h = o.m_h;
        o.m_h = {};
    }
    return *this;
}

Routine::~Routine() {
    if (m_h) m_h.destroy();
}

RoutineHandle Routines::Start(Behaviour* owner, Routine r) {
    Routine::Handle h = r.Release();
    if (!h) return {};
    auto task = std::make_unique<RoutineTask>();
    RoutineTask* t = task.get();
    t->id = g_nextId++;
    t->owner = owner;
    t->root = h;
    t->current = h;
    h.promise().task = t;
    g_tasks.push_back(std::move(task));
    // Both lists must hold the task before Resume, as the routine's first step may already stop
    // its owner's routines.
    g_byOwner[owner].push_back(t);
    RoutineHandle handle{t->id};
    Resume(*t);
    return handle;
}

void Routines::Stop(RoutineHandle h) {
    for (auto& t : g_tasks)
        if (t->id == h.id && !t->finished) Finish(*t);
}

void Routines::StopAll(Behaviour* owner) {
    // Looked up again each step: ending a routine may start another.
    for (size_t i = 0;; ++i) {
        auto it = g_byOwner.find(owner);
        if (it == g_byOwner.end() || i >= it->second.size()) return;
        RoutineTask* t = it->second[i];
        // Finish leaves the task in the owner's list, so the index can simply move on.
        if (!t->finished) Finish(*t);
    }
}

bool Routines::IsRunning(RoutineHandle h) {
    for (auto& t : g_tasks)
        if (t->id == h.id) return !t->finished;
    return false;
}

void Routines::Step() {
    // Tasks added during this pass wait for the next one, since Start has already run their first
    // step. The second bound in the loop covers a list shortened by Clear on the way.
    size_t n = g_tasks.size();
    for (size_t i = 0; i < n && i < g_tasks.size(); ++i) {
        // The reference survives growth of the vector, which moves the owning pointers but not the
        // tasks.
        RoutineTask& t = *g_tasks[i];
        if (t.finished || t.running || !t.root) continue;
        // The predicate may stop this very routine; keep its frame alive until it returns.
        t.running = true;
        bool ready = Ready(t);
        t.running = false;
        if (t.finished) {
            DestroyFrames(t);
        } else if (t.error) {
            ReportError(t);
            DestroyFrames(t);
        } else if (ready) {
            Resume(t);
        }
    }
    Cleanup();
}

size_t Routines::Count() {
    size_t n = 0;
    for (auto& t : g_tasks) n += t->finished ? 0 : 1;
    return n;
}

void Routines::Clear() {
    // When called from inside a routine, that routine is only marked here; a later Cleanup removes
    // it.
    for (auto& t : g_tasks) Finish(*t);
    Cleanup();
}

}  // namespace engine
