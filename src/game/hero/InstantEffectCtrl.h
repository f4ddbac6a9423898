#pragma once
// Pooled one-shot particle effects.
#include <string>

#include "engine/core/Behaviour.h"
#include "game/hero/CommonEffect.h"

class InstantEffectCtrl : public engine::Behaviour, public CommonEffect {
public:
    // The effect `prefabName` under `parent` (the scene root when null) at local position
    // `pos`, playing for `duration` s (its own time when not above 0). Effects come with the
    // effects subsystem: until then no effect is shown and the result is null.
    static InstantEffectCtrl* GenOne(const std::string& prefabName, engine::Transform* parent, engine::Vector3 pos,
                                     float duration);
    void Recycle() override;

    const char* ClassName() const override { return "InstantEffectCtrl"; }
};
