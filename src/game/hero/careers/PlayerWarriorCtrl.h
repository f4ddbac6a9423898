#pragma once
// The Warrior: sword blows (a wide swing, and a thrust along a line for blow 3), berserk
// against weakened monsters, the sword storm around him, and his career skills: the heaven
// sword, the two clones, the black hole, the charge, berserk and the storm.
#include "game/hero/PlayerCtrl.h"

class PlayerWarriorCtrl : public PlayerCtrl {
public:
    ZARN_BEHAVIOUR(PlayerWarriorCtrl)

    void Update() override;
    void StartAttack() override;
    // The attack clip's blow; index 3 is the thrust along a line.
    void ExecuteAttack(int index);
    void EndAttack();
    void ExecuteSkill(std::shared_ptr<Skill> skill) override;
    void ExecuteSkill() override;

    // Effect calls, played on every copy of the hero.
    void HeavenSwordEffect(engine::Vector3 pos, engine::Vector3 forward);
    void SwordStormEffect(float duration);

    void OnNetworkCreated(engine::net::NetObject& net, bool own) override;
};
