#pragma once
// Static state put back to what a fresh process holds. A test program runs many cases in one
// process, and each case must start as if it had the process to itself: the shared test
// main calls ResetAll before every case.
//
// A source file lists its mutable statics once, right after their definitions, so that the
// values kept are the ones the process started with:
//     const bool kFresh = engine::Statics::Keep(Foo::m_list, Foo::m_count);
// State that needs more than its first value back (a connection, a thread) registers a
// routine with OnReset instead. Registries filled while the libraries load (templates,
// behaviours, screens) are never kept: putting them back would empty them.
#include <functional>
#include <type_traits>

namespace engine::Statics {

void OnReset(std::function<void()> reset);

// Clears the world (every object gets its OnDestroy), then runs every reset in the order
// registered: the engine's before the game's, each file's in its own order.
void ResetAll();

template <class T>
void KeepOne(T& var) {
    if constexpr (std::is_array_v<T>) {
        for (auto& e : var) KeepOne(e);
    } else {
        OnReset([&var, fresh = var] { var = fresh; });
    }
}

// Keeps the current values of `vars` and puts them back at every ResetAll.
template <class... T>
bool Keep(T&... vars) {
    (KeepOne(vars), ...);
    return true;
}

}  // namespace engine::Statics
