#pragma once
// The Assassin: twin-dagger thrusts that hit hardest from behind, the blink behind the
// nearest monster, thrown knives and poison darts, the time marker, the shadow strike that
// finishes weakened monsters and the big heart.
#include "game/hero/PlayerCtrl.h"

class PlayerAssassinCtrl : public PlayerCtrl {
public:
    ZARN_BEHAVIOUR(PlayerAssassinCtrl)

    void StartAttack() override;
    void ExecuteAttack();
    void EndAttack();
    void ExecuteSkill(std::shared_ptr<Skill> skill) override;
    void ExecuteSkill() override;

    // The blow's factor for a monster facing `monsterForward`, struck along `toMonster` (from
    // the hero to it): behind (below 45 degrees, or a vector of no length) 4 auto / 6 manual,
    // the side (below 130) 2 / 3, the front 1.
    static float BackFactor(engine::Vector3 monsterForward, engine::Vector3 toMonster, bool autoAim);
    // Where a knife starts and which way it flies: level towards the nearest monster within
    // 11 units and 40 degrees (climbing or dropping to its middle), else straight ahead.
    void KnifeAim(engine::Vector3& start, engine::Vector3& direction);
    static constexpr float kKnifeDistance = 10;
};
