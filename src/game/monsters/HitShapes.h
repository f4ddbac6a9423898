#pragma once
// The shapes monster hits test units against, written once: a line and a fan (the unit's
// radius counted), a circle (the unit's centre only), and the walk over the units monsters
// may hit.
#include <cstddef>
#include <vector>

#include "engine/core/Math.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/PlayerUnit.h"

namespace hitshape {

inline engine::Vector3 At(PlayerUnit* unit) { return unit->GetTransform()->position(); }

inline bool Line(PlayerUnit* unit, engine::Vector3 origin, engine::Vector3 dir, float length, float halfWidth) {
    return GlobalCtrl::JudgeInLineRange(At(unit), unit->GetRadius(), origin, dir, length, halfWidth);
}

inline bool Fan(PlayerUnit* unit, engine::Vector3 origin, engine::Vector3 dir, float halfAngle, float radius) {
    return GlobalCtrl::JudgeInFanRange(At(unit), unit->GetRadius(), origin, dir, halfAngle, radius);
}

// Closer than `radius` to `centre`; the unit's own radius is not added.
inline bool Circle(PlayerUnit* unit, engine::Vector3 centre, float radius) {
    return (At(unit) - centre).SqrMagnitude() < radius * radius;
}

// Each unit monsters may hit, in list order. By index: a unit's hit handling may refill
// the shared list.
template <class F>
void ForEachUnit(F&& f) {
    const std::vector<PlayerUnit*>& units = GlobalCtrl::GetListPlayerUnit();
    for (size_t i = 0; i < units.size(); ++i)
        if (units[i]) f(units[i]);
}

// The flat direction, unit length, or zero when it has no horizontal part.
inline engine::Vector3 Flat(engine::Vector3 v) {
    v.y = 0;
    float len = v.Magnitude();
    return len > 0.00001f ? v / len : engine::Vector3{};
}

inline engine::Vector3 Normalized(engine::Vector3 v) {
    float len = v.Magnitude();
    return len > 0.00001f ? v / len : engine::Vector3{};
}

}  // namespace hitshape
