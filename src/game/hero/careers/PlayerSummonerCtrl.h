#pragma once
// The Summoner: shoots magic bullets (harder when aimed by hand), calls its summons (the two
// earth spirits, Death, the fire and ice spirits) with stats from its own, sacrifices or
// devours them for power or life, and drops a meteor.
#include <string>

#include "game/hero/PlayerCtrl.h"

class SummonCtrl;

class PlayerSummonerCtrl : public PlayerCtrl {
public:
    ZARN_BEHAVIOUR(PlayerSummonerCtrl)

    void StartAttack() override;
    void ExecuteSkill() override;
    void ExecuteSkill(std::shared_ptr<Skill> skill) override;
    void ExecuteAttack();
    void EndAttack();
    // Every copy of the hero: the meteor's fall at a point.
    void MeteoriteEffect(engine::Vector3 pos);

    void OnNetworkCreated(engine::net::NetObject& net, bool own) override;
    // The attack's factor on the roll: 1 with auto-aim, 1.2 aimed by hand.
    static float AttackFactor();

private:
    SummonCtrl* Call(const char* prefabName, const std::string& summonID, double hpLimit, float attack,
                     float defence, BattleAttribute element, engine::Vector3 pos);
    void Summon(const std::string& id, float a, float b, float c);
    void Sacrifice(float a, float b);
    void Devour(float a);
    void Meteor(float a, float b, float c);
};
