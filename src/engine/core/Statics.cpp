#include "engine/core/Statics.h"

#include <vector>

#include "engine/core/World.h"

namespace engine::Statics {
namespace {
// Made on first use: the files that register load in any order.
std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> r;
    return r;
}
}  // namespace

void OnReset(std::function<void()> reset) { Resets().push_back(std::move(reset)); }

void ResetAll() {
    World::Clear();
    // By index: a reset may reach a function whose statics register on first use.
    for (size_t i = 0; i < Resets().size(); ++i) Resets()[i]();
}

}  // namespace engine::Statics
