#pragma once
// The behaviour on a monster. Only what place loading calls is here (taking a monster of
// a kind from its pool, placing it, recycling it); AI, attacks, HP and rewards come with
// the monsters subsystem.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"

class Monster;
class PlayerUnit;
class PosInfo;

class CommonMonsterCtrl : public engine::Behaviour {
public:
    std::shared_ptr<Monster> m_monster;  // the definition
    // What the hero's aim reads (set by the monsters subsystem and the monster templates).
    bool m_isDying = false;                          // death started
    float m_radius = 0.5f;                           // body radius
    float m_radiusCore = 0.5f;                       // the core archers aim at
    engine::Transform* m_transformCircle = nullptr;  // hit circle; the body itself when unset
    bool m_isAttackSide = false;
    PlayerUnit* m_attackTarget = nullptr;

    // A live monster of the kind: a parked one of its model's pool, else a new one from
    // "MonsterPrefab/" + icon id. Throws for an id the monster table lacks. The caller lists
    // and places it.
    static CommonMonsterCtrl* GetOne(const std::string& monsterID, bool attackSide, PlayerUnit* attackTarget);
    void SetPosition(engine::Vector3 pos) { transform().SetPosition(pos); }
    void SetPosition(const PosInfo& info);
    // An active monster is deactivated, parked at (0, -600, 0) and pooled; an inactive one
    // is left alone.
    virtual void Recycle();

    const char* ClassName() const override { return "CommonMonsterCtrl"; }

private:
    // Parked monsters by model (icon id).
    static std::unordered_map<std::string, std::vector<engine::Weak<CommonMonsterCtrl>>> m_dicPool;
};
