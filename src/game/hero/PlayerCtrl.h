#pragma once
// The behaviour on the hero's body. This holds what the player model calls; movement,
// attacks, skills, death and the body's pool come with the hero controller.
#include "engine/core/Behaviour.h"
#include "game/core/Enums.h"
#include "game/core/NetworkPlayer.h"
#include "game/core/PlayerUnit.h"

class PosInfo;

class PlayerCtrl : public engine::Behaviour, public PlayerUnit {
public:
    static bool m_isAutoAim;  // auto-aim mode
    static bool m_isAttackPressing;  // the attack area is held (closing a screen clears it)

    NetworkPlayer m_network;  // the values the hero's co-op copies need

    PlayerCareer m_career = PlayerCareer::Warrior;
    engine::Object* m_weapon = nullptr;   // weapon objects of the body, where it has them
    engine::Object* m_weapon2 = nullptr;
    engine::Object* m_circleRender = nullptr;  // the ground circle under the hero, where the body has one

    // Called once when the hero's HP reaches 0. The revive stone, the dying countdown and
    // the goddess screen come with the hero controller; until then nothing happens here.
    virtual void StartDeath() {}
    // Deactivates the hero and parks it at (0, -600, 0).
    void Recycle();
    // A hero body of the career from the pool; null until the hero controller's pool exists.
    static PlayerCtrl* GetOne(PlayerCareer career);
    // Returns every hero body to the pool.
    static void RecycleAll() {}
    virtual void PlayIdleAnimation() {}
    virtual void PlayBattleIdleAnimation() {}

    // Placement: the point's position and rotation; a position (the camera follows with the
    // hero controller); the body's forward on the ground.
    void SetPosition(const PosInfo& info);
    void SetPosition(engine::Vector3 pos, bool updateCamera);
    void SetForward(engine::Vector3 vec);

    float GetRadius() override { return 0.38f; }
    engine::Transform* GetTransform() override { return &transform(); }
    // Hits on the hero come with the hero controller; nothing rebounds until then.
    float BeAttack(BattleAttribute /*battleAttribute*/, float /*attackVal*/, float /*poisonDamage*/) override {
        return 0;
    }
    void ReduceHP(double /*damage*/, bool /*showHUD*/) override {}

    const char* ClassName() const override { return "PlayerCtrl"; }
};
