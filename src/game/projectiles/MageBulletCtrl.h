#pragma once
// The magic bullet of one of the five elements, shot by the Mage, the Summoner, summons, the
// pet and magic monsters. It flies at 12 units a second through every unit it hurts; range,
// an obstacle almost straight ahead or a stronger opposing bullet end it, with the element's
// splash. Opposing bullets (a monster's against a hero's or a summon's) wear each other
// down; each of the first three magic walls it crosses multiplies its attack.
//
// A monster shooting at a point ahead:
//   MageBulletCtrl* b = MageBulletCtrl::GetOne(m_monster->m_battleAttribute, GetAttackVal(false),
//                                              poisonDamage, 2);
//   if (b) {
//       b->m_monsterShooter.Reset(this);
//       b->StartMove(muzzle, muzzle + transform().forward() * 6);
//   }
#include <array>
#include <deque>
#include <unordered_map>

#include "engine/core/Math.h"
#include "engine/net/NetBehaviour.h"
#include "engine/resources/Templates.h"
#include "game/core/Enums.h"
#include "game/projectiles/ProjectileFlight.h"

class CommonMonsterCtrl;
namespace engine::net {
class StateWriter;
class StateReader;
}  // namespace engine::net

class MageBulletCtrl : public engine::net::NetBehaviour, public ProjectileFlight {
public:
    ZARN_BEHAVIOUR(MageBulletCtrl)
    static constexpr float kSpeed = 12;
    static constexpr float kLookAhead = 3;     // units ahead an obstacle must lie on
    static constexpr float kStopWidth = 0.4f;  // how near that line it must be to stop the bullet
    static constexpr float kDuelPause = 0.2f;  // seconds a worn-down bullet ignores other bullets

    BattleAttribute m_battleAttribute = BattleAttribute::Physic;
    float m_attackVal = 0;
    float m_poisonDamage = 0;
    engine::Weak<CommonMonsterCtrl> m_monsterShooter;  // takes the thorns rebound
    bool m_isCritical = false;
    int m_wallNum = 0;  // magic walls crossed
    int m_side = 0;     // 0 the hero or the pet, 1 a summon, 2 a monster
    bool m_fromPet = false;  // the pet's shot: a kill it makes is the pet's
    float m_collideTime = -1;

    static std::unordered_map<engine::Collider*, MageBulletCtrl*> m_dicColliderToBullet;
    static std::array<std::deque<engine::Weak<MageBulletCtrl>>, 5> m_listMageBulletCtrl;
    // A room's parked bullets by element, each keeping its network object.
    static std::array<std::deque<engine::Weak<MageBulletCtrl>>, 5> m_listRoomMageBulletCtrl;

    // The object (and network) name of an element's bullet: "MageBulletFire".
    static const char* GetName(BattleAttribute battleAttribute);
    // An active bullet of the element with these values; null when the element is unknown
    // or its template is missing. The caller launches it with StartMove.
    static MageBulletCtrl* GetOne(BattleAttribute battleAttribute, float attackVal, float poisonDamage, int side);
    // The bullet owning a collider, or null.
    static MageBulletCtrl* GetOne(engine::Collider* collider);
    void StartMove(engine::Vector3 startPos, engine::Vector3 endPos);
    void StartMove(engine::Vector3 startPos, engine::Vector3 vec, float dis);
    // Ends the bullet with its splash.
    void Recycle();
    // Ends it without one: the place it flew in is going.
    void RecycleWithoutSplash();

    // Remote-call targets (every copy).
    void GenHitEffect(BattleAttribute battleAttribute, engine::Vector3 pos);
    void ReduceAttack(float val);

    void WriteState(engine::net::StateWriter& w);
    void ReadState(engine::net::StateReader& r);
    void OnNetworkCreated(engine::net::NetObject& net, bool own) override;
    void OnEnable() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider* other) override;

    static void ResetStatics();

private:
    bool m_flying = false;

    void End(bool splash);
    void HitMonster(engine::Collider* other);
    void Duel(engine::Collider* other);
    void Flying();
};
