#pragma once
// A monster's moving bomb: it flies in a straight line and bursts once, on the first hero or
// summon it touches or when its time is up, hurting every hero and summon strictly within
// its radius (never monsters). Pools per model ("MoveBombEarth", "MoveBombThunder",
// "MoveBombFire"); a place change ends it with the live effects.
//
// A monster throwing one (on its owning copy):
//   if (MoveBombCtrl* b = MoveBombCtrl::GetOne("MoveBombEarth"))
//       b->StartMove(pos + Vector3{0, 1.5f, 0} + dir * 2, dir * 5, 1.6f,
//                    m_monster->m_battleAttribute, 2 * GetAttackVal(false), 3);
// A missing model gives the error tip and null: skip that bomb.
#include <deque>
#include <string>
#include <unordered_map>

#include "engine/core/Math.h"
#include "engine/net/NetBehaviour.h"
#include "engine/resources/Templates.h"
#include "game/core/Enums.h"
#include "game/hero/CommonEffect.h"

class PlayerCtrl;
class SummonCtrl;
class PlayerUnit;
namespace engine::net {
class StateWriter;
class StateReader;
}  // namespace engine::net

class MoveBombCtrl : public engine::net::NetBehaviour, public CommonEffect {
public:
    ZARN_BEHAVIOUR(MoveBombCtrl)

    BattleAttribute m_attribute = BattleAttribute::Physic;
    float m_attackVal = 0;
    float m_radius = 1;
    float m_leftTime = 0;  // seconds until it bursts by itself
    engine::Vector3 m_vec;  // units a second
    engine::Transform* m_transform = nullptr;
    engine::Vector3 m_networkPos;
    std::string m_prefabName;  // the pool it returns to

    static std::unordered_map<std::string, std::deque<engine::Weak<MoveBombCtrl>>> m_dicListBomb;

    static MoveBombCtrl* GetOne(const std::string& prefabName);
    void StartMove(engine::Vector3 startPos, engine::Vector3 vec, float duration, BattleAttribute attribute,
                   float attackVal, float radius);
    // The burst: its look on every copy, the hits, then back to the pool. Once per throw,
    // however many contacts or calls arrive.
    void ExecuteBomb();
    void ExecuteBombEffect();
    void JudgeAttackSummon(SummonCtrl* summonCtrl);
    void JudgeAttackPlayer(PlayerCtrl* playerCtrl);
    void Recycle() override;
    bool hasBurst() const { return m_hasBurst; }

    void WriteState(engine::net::StateWriter& w);
    void ReadState(engine::net::StateReader& r);
    void OnNetworkCreated(engine::net::NetObject& net, bool own) override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnDestroy() override;

    static void ResetStatics();

private:
    bool m_hasBurst = true;  // until a throw arms it
    bool InReach(PlayerUnit& unit) const;
};

// The burst look of an element, shared by moving and ring bombs; empty where the element
// bursts with sound only.
const char* MoveBombEffectName(BattleAttribute attribute);
const char* RingBombEffectName(BattleAttribute attribute);
