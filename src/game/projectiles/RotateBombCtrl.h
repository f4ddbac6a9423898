#pragma once
// A ring of bombs circling a monster ("RotateBombDark", "RotateBombEarth",
// "RotateBombThunder"). Each bomb bursts once, on the first hero or summon it touches; when
// the ring's time is up its monster bursts the rest and recycles it. Not a live effect: a
// place change does not end it, its monster does.
//
// A monster with a ring (on its owning copy):
//   start:      if (m_ring) m_ring->Recycle();
//               m_ring = RotateBombCtrl::GetOne("RotateBombDark");   // null: no ring
//               if (m_ring) m_ring->StartRotate(m_monster->m_battleAttribute,
//                                               2 * GetAttackVal(false), 3, 10);
//   each frame: if (m_ring && !m_ring->FollowOwner(position(), Time::deltaTime)) m_ring = nullptr;
//   recycled:   if (m_ring) { m_ring->Recycle(); m_ring = nullptr; }
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/net/NetBehaviour.h"
#include "engine/resources/Templates.h"
#include "game/core/Enums.h"

class RotateBombCtrl;
class PlayerUnit;
namespace engine::net {
class StateWriter;
class StateReader;
}  // namespace engine::net

// One bomb of a ring, with its own trigger.
class RotateBombSonCtrl : public engine::Behaviour {
public:
    ZARN_BEHAVIOUR(RotateBombSonCtrl)
    BattleAttribute m_attribute = BattleAttribute::Physic;
    float m_attackVal = 0;
    float m_radius = 1;
    RotateBombCtrl* m_baseCtrl = nullptr;  // its ring
    engine::Transform* m_transform = nullptr;

    // The burst on this copy: the bomb goes, its look plays and every unit strictly within
    // the radius takes the hit (each unit's own copy applies it). An inactive bomb has
    // already burst and does nothing.
    void ExecuteBomb();
    void JudgeAttack(PlayerUnit* playerUnit);
    void OnTriggerEnter(engine::Collider* other) override;
};

class RotateBombCtrl : public engine::net::NetBehaviour {
public:
    ZARN_BEHAVIOUR(RotateBombCtrl)
    static constexpr float kTurnSpeed = -90;  // degrees a second about its up axis

    std::vector<RotateBombSonCtrl*> m_bombSonCtrl;  // the bombs; the index names one in calls
    engine::Transform* m_transform = nullptr;
    float m_leftTime = 10;  // counted down by the ring's monster
    engine::Vector3 m_networkPos;
    engine::Quaternion m_networkRotation;
    std::string m_prefabName;

    static std::unordered_map<std::string, std::deque<engine::Weak<RotateBombCtrl>>> m_dicListBomb;

    // A ring of that model, or null (with the error tip) when there is none.
    static RotateBombCtrl* GetOne(const std::string& prefabName);
    void StartRotate(BattleAttribute attribute, float attackVal, float radius, float duration);
    // Bursts bomb `index` on this copy (a burst one, or an index out of range, does nothing).
    void BombOne(int index);
    // Bursts every bomb still armed, on every copy.
    void BombLeft();
    void Recycle();
    // The monster's per-frame part: the ring rides at `monsterPos` + 1.5 up and its time runs
    // down by `dt`; at 0 the rest burst and the ring is recycled. False once it is gone.
    bool FollowOwner(engine::Vector3 monsterPos, float dt);
    // A bomb's contact reached its ring's owner.
    void OnSonTouched(RotateBombSonCtrl& son);

    void WriteState(engine::net::StateWriter& w);
    void ReadState(engine::net::StateReader& r);
    void OnNetworkCreated(engine::net::NetObject& net, bool own) override;
    void Update() override;

    static void ResetStatics();

private:
    int IndexOf(const RotateBombSonCtrl& son) const;
};
