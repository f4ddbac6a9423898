#pragma once
// The Assassin's thrown knife (type 0) and poison dart (type 1): direct damage to the first
// live monster they meet, ignoring its defence and dodge; the dart also poisons. Alone there
// is one object per type, so a second throw relaunches the knife still in flight.
#include <array>
#include <deque>

#include "engine/core/Math.h"
#include "engine/net/NetBehaviour.h"
#include "engine/resources/Templates.h"
#include "game/core/Enums.h"
#include "game/projectiles/ProjectileFlight.h"

namespace engine::net {
class StateWriter;
class StateReader;
}  // namespace engine::net

class ThrowKnifeCtrl : public engine::net::NetBehaviour, public ProjectileFlight {
public:
    ZARN_BEHAVIOUR(ThrowKnifeCtrl)
    static constexpr float kSpeed = 25;

    float m_damage = 0;
    float m_poisonDamage = 0;
    float m_poisonDuration = 0;
    bool m_isCritical = false;
    int m_type = 0;  // 0 thrown knife, 1 poison dart

    // One per type outside a room, made on first use.
    static std::array<engine::Weak<ThrowKnifeCtrl>, 2> m_knifeCtrl;
    // A room's parked knives by type, each keeping its network object.
    static std::array<std::deque<engine::Weak<ThrowKnifeCtrl>>, 2> m_roomKnives;

    // The knife (0) or dart (1) with these values; null when its template is missing.
    static ThrowKnifeCtrl* GetOne(int type, float damage, float poisonDamage, float poisonDuration, bool isCritical);
    void StartMove(engine::Vector3 startPos, engine::Vector3 vec, float dis);
    void Recycle();
    void GenHitEffect(BattleAttribute battleAttribute, engine::Vector3 pos);

    void WriteState(engine::net::StateWriter& w);
    void ReadState(engine::net::StateReader& r);
    void OnNetworkCreated(engine::net::NetObject& net, bool own) override;
    void OnEnable() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider* other) override;

    static const char* TemplateName(int type) { return type == 1 ? "PoisonDart" : "ThrowKnife"; }
    static void ResetStatics();

private:
    bool m_flying = false;
};
