#pragma once
// The arrow: shot by the Archer (seven types) and by bow and gun monsters. It flies straight
// at 25 units a second, and what it touches decides the rest (see OnTriggerEnter).
//
// A monster shooting at a target:
//   BulletCtrl* arrow = BulletCtrl::GetOne(object(), m_monster->m_battleAttribute,
//                                          GetAttackVal(false), poisonDamage, 2, 0);
//   if (arrow) {
//       arrow->m_monsterShooter.Reset(this);      // thorns rebound comes back to it
//       arrow->StartMove(muzzle, target - muzzle, 20);
//   }
// Side 2 arrows hurt heroes, summons and the canyon target and never monsters.
#include <string>

#include "engine/core/Fifo.h"
#include "engine/core/Math.h"
#include "engine/net/NetBehaviour.h"
#include "engine/resources/Templates.h"
#include "game/core/Enums.h"
#include "game/projectiles/ProjectileFlight.h"

class CommonMonsterCtrl;
namespace engine {
class Trail;
namespace net {
class StateWriter;
class StateReader;
}  // namespace net
}  // namespace engine

class BulletCtrl : public engine::net::NetBehaviour, public ProjectileFlight {
public:
    ZARN_BEHAVIOUR(BulletCtrl)
    static constexpr float kSpeed = 25;

    engine::Trail* m_trailRenderer = nullptr;  // its start colour shows the element
    BattleAttribute m_battleAttribute = BattleAttribute::Physic;
    float m_attackVal = 0;  // the hit multiplies it by the hit factor and keeps the product
    float m_poisonDamage = 0;
    float m_valueA = 0, m_valueB = 0, m_valueC = 0;  // the firing skill's values
    engine::Weak<engine::Object> m_shooter;          // contacts with it are ignored
    engine::Weak<CommonMonsterCtrl> m_monsterShooter;  // set by a monster after GetOne
    bool m_isCritical = false;
    int m_side = 0;  // 0 the hero, 1 a summon, 2 a monster
    int m_type = 0;  // 0-6: plain, volley, freeze, rot, piercing, fire burst, soul

    // Parked arrows, taken from the front and returned to the back; in a room's pool each
    // keeps its network object.
    static engine::Fifo<engine::Weak<BulletCtrl>> m_listBulletCtrl;
    static engine::Fifo<engine::Weak<BulletCtrl>> m_listRoomBulletCtrl;

    // An inactive arrow ready for StartMove: a parked one when at least two are parked, else
    // a new one (in a room a new network object). A reused arrow starts clean: no monster
    // shooter, values A-C at 0. Null when the template is missing.
    static BulletCtrl* GetOne(engine::Object* shooter, BattleAttribute battleAttribute, float attackVal,
                              float poisonDamage, int side, int type);
    // Launches from `startPos` along `vec` for at most `dis` units and activates it.
    void StartMove(engine::Vector3 startPos, engine::Vector3 vec, float dis);
    void Recycle();

    // Remote-call targets (every copy).
    void GenHitEffect(BattleAttribute battleAttribute, engine::Vector3 pos);
    void GenEffect(const std::string& prefabName, engine::Vector3 pos);

    void WriteState(engine::net::StateWriter& w);
    void ReadState(engine::net::StateReader& r);
    void OnNetworkCreated(engine::net::NetObject& net, bool own) override;

    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider* other) override;

    // Forgets the pool (a test starting on an empty world).
    static void ResetStatics();

private:
    bool m_flying = false;  // launched and not yet ended; later contacts of a step do nothing
    bool m_trailShown = true;

    void HitMonster(CommonMonsterCtrl& monster);
    void TypeExtra(CommonMonsterCtrl& monster, engine::Vector3 pos);
    void EndUnlessPiercing();
    void SendHitEffect(engine::Vector3 pos);
    void SetTrailColor();
};
