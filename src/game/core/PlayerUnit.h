#pragma once
// What monsters can hit: the heroes, the summons and fellows, and the canyon target.
#include "engine/core/Object.h"
#include "game/core/Enums.h"

class PlayerUnit {
public:
    virtual ~PlayerUnit() = default;
    // The body radius the hit shapes add to their reach.
    virtual float GetRadius() = 0;
    virtual engine::Transform* GetTransform() = 0;
    // Resolves one hit by the unit's own rules; returns the damage rebounded to the
    // attacker (0 for none).
    virtual float BeAttack(BattleAttribute battleAttribute, float attackVal, float poisonDamage) = 0;
    // Takes HP directly: no dodge, armour or resistance.
    virtual void ReduceHP(double damage, bool showHUD) = 0;
};
