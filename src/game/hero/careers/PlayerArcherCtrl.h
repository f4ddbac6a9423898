#pragma once
// The Archer: shoots arrows with its attack, and its skills shoot special arrows (volley,
// freeze, rot, piercing, fire burst, soul, deadeye), turn it to a far target or blow a gale
// down a line.
#include "game/hero/PlayerCtrl.h"

class PlayerArcherCtrl : public PlayerCtrl {
public:
    ZARN_BEHAVIOUR(PlayerArcherCtrl)

    void StartAttack() override;
    void ExecuteSkill() override;
    void ExecuteSkill(std::shared_ptr<Skill> skill) override;
    // Animation events of the attack clip.
    void ExecuteAttack();
    void EndAttack();
    // Every copy of the hero: the gale's spray.
    void StormSkillEffect();

    void OnNetworkCreated(engine::net::NetObject& net, bool own) override;

private:
    void ShootSkillArrow(const Skill& skill, float a, float b, float c);
    void Volley(float a, float b, float c);
    void Gale(float a, float b, float c);
};
