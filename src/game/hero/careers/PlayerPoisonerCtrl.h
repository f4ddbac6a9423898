#pragma once
// The Poisoner: poisoned dagger swings (the poison grows with the attack, more in manual aim
// and under the poison master), the poison storm around her, and her career skills: the
// weakening cloud, the death and dizzy slashes, the storm, the poison master and the
// desperate venom that burns HP into attack.
#include "game/hero/PlayerCtrl.h"

class PlayerPoisonerCtrl : public PlayerCtrl {
public:
    ZARN_BEHAVIOUR(PlayerPoisonerCtrl)

    void Update() override;
    void StartAttack() override;
    void ExecuteAttack();
    void EndAttack();
    void ExecuteSkill(std::shared_ptr<Skill> skill) override;
    void ExecuteSkill() override;

    // Effect calls, played on every copy of the hero.
    void DeathSlashEffect();
    void DizzySlashEffect();
    void PoisonStormEffect(float duration);

    void OnNetworkCreated(engine::net::NetObject& net, bool own) override;
};
