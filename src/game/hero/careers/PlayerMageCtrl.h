#pragma once
// The Mage: shoots magic bullets of its element, and its skills raise a poison swamp, burst a
// random element or all its MP, heal with light, raise a magic wall, fire a strong missile,
// focus its magic or wind the other skills' cool-downs back.
#include "game/hero/PlayerCtrl.h"

class PlayerMageCtrl : public PlayerCtrl {
public:
    ZARN_BEHAVIOUR(PlayerMageCtrl)

    void StartAttack() override;
    void ExecuteSkill() override;
    void ExecuteSkill(std::shared_ptr<Skill> skill) override;
    void ExecuteAttack();
    void EndAttack();
    // Every copy of the hero: the all-MP burst (shaking harder the more it deals) and the
    // random element's burst at a point.
    void MagicExplosionEffect(float damage);
    void RandomExplosionEffect(BattleAttribute randomAttribute, engine::Vector3 pos);

    void OnNetworkCreated(engine::net::NetObject& net, bool own) override;
    // The Mage's attack range: one unit short of the attack distance.
    static float AttackRange();
};
