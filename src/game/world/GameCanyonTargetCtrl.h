#pragma once
// The object the canyon defence protects. Only what the monsters' target list reads is
// here; its HP, HP bar and breaking come with the canyon defence.
#include "engine/core/Behaviour.h"
#include "game/core/PlayerUnit.h"

class GameCanyonTargetCtrl : public engine::Behaviour, public PlayerUnit {
public:
    // The live target, or null (place loading clears it).
    static inline GameCanyonTargetCtrl* m_targetCtrl = nullptr;

    float GetRadius() override { return 2; }
    engine::Transform* GetTransform() override { return &transform(); }
    float BeAttack(BattleAttribute /*battleAttribute*/, float attackVal, float /*poisonDamage*/) override {
        ReduceHP(attackVal, false);
        return 0;
    }
    void ReduceHP(double /*damage*/, bool /*showHUD*/) override {}

    const char* ClassName() const override { return "GameCanyonTargetCtrl"; }
};
