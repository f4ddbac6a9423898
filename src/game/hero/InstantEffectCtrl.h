#pragma once
// Pooled one-shot particle effects ("Effect/" + name), a pool per name. An effect plays for
// a time on scaled time, then returns to its pool; the live-effect list rule is in
// CommonEffect.h.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fifo.h"
#include "engine/core/Math.h"
#include "engine/resources/Templates.h"
#include "game/hero/CommonEffect.h"

namespace engine {
class ParticleEmitter;
}

class InstantEffectCtrl : public engine::Behaviour, public CommonEffect {
public:
    ZARN_BEHAVIOUR(InstantEffectCtrl)

    engine::ParticleEmitter* m_particle = nullptr;      // the main system
    std::vector<engine::ParticleEmitter*> m_particleSon;  // follow the main one's duration
    float m_duration = 1;  // play time when a caller gives none (not above 0)
    engine::Transform* m_transform = nullptr;
    std::string m_prefabName;  // the key of its pool
    float m_leftTime = 0;
    uint32_t m_generation = 0;  // one more on every return to the pool

    // Parked effects by name. Handles, because an effect attached to a scene object goes
    // with it when the scene unloads.
    static std::unordered_map<std::string, engine::Fifo<engine::Weak<InstantEffectCtrl>>> m_dicListEffect;

    // The effect under `parent` (the scene root when null) at local position `pos`, playing
    // for `duration` s (its own m_duration when not above 0). Null, with the tip
    // "错误：特效<name>不存在", when there is no such effect.
    static InstantEffectCtrl* GenOne(const std::string& prefabName, engine::Transform* parent, engine::Vector3 pos,
                                     float duration);
    // At a world position facing `forward` (a zero forward keeps the template's facing).
    static InstantEffectCtrl* GenOne(const std::string& prefabName, engine::Vector3 pos, engine::Vector3 forward,
                                     float duration);
    // As the previous, with every particle system emitting for `duration`; plays a second
    // longer so the last particles fade.
    static InstantEffectCtrl* GenBreath(const std::string& prefabName, engine::Vector3 pos, engine::Vector3 forward,
                                        float duration);
    // Whether an effect of that name exists (names from peers and data are checked here).
    static bool IsKnownEffect(const std::string& prefabName);
    // Parked effects of a name (tests, benchmarks).
    static size_t PooledCount(const std::string& prefabName);

    // Back to its pool; nothing for an inactive effect.
    void Recycle() override;
    void Update() override;

private:
    static InstantEffectCtrl* Take(const std::string& prefabName);
    void PlaceInWorld(engine::Vector3 pos, engine::Vector3 forward);
    void StartPlay(float duration);
    void SetDuration(float duration);
};

// A hold on one use of a pooled effect. An effect goes back to its pool by itself when its
// time runs out and may then be handed to someone else; a hold taken before that reads as
// empty, so releasing it leaves the new user's effect alone.
class EffectHandle {
public:
    EffectHandle() = default;
    EffectHandle(InstantEffectCtrl* effect)
        : m_effect(effect), m_generation(effect ? effect->m_generation : 0) {}
    // The effect while this use of it lasts, else null.
    InstantEffectCtrl* Get() const {
        InstantEffectCtrl* e = m_effect.Get();
        return e && e->m_generation == m_generation && e->object()->activeSelf() ? e : nullptr;
    }
    explicit operator bool() const { return Get() != nullptr; }
    // Returns the effect to its pool if this use of it still lasts; the hold is empty after.
    void Release() {
        if (InstantEffectCtrl* e = Get()) e->Recycle();
        m_effect.Reset(nullptr);
    }

private:
    engine::Weak<InstantEffectCtrl> m_effect;
    uint32_t m_generation = 0;
};
