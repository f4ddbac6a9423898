#pragma once
// The object the canyon defence protects: 30000 HP, taken straight from monster hits on
// the host (or in single-player play), with a large HP bar over it while it stands in
// front of the camera. When it breaks the defence is lost.
// Scene data: "components": {"GameCanyonTargetCtrl": {}} on an object tagged "Building".
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/resources/Templates.h"
#include "game/core/PlayerUnit.h"

class HUD_Blood;

class GameCanyonTargetCtrl : public engine::Behaviour, public PlayerUnit {
public:
    ZARN_BEHAVIOUR(GameCanyonTargetCtrl)
    static constexpr double kHPLimit = 30000;

    // The live target, or null (place loading clears it, and so does the target's end).
    static inline GameCanyonTargetCtrl* m_targetCtrl = nullptr;

    engine::Transform* m_transform = nullptr;
    double m_hp = kHPLimit;
    bool m_isBroken = false;
    HUD_Blood* m_hud = nullptr;

    float GetRadius() override { return 2; }
    engine::Transform* GetTransform() override { return &transform(); }
    // No defence and no dodge; nothing rebounds.
    float BeAttack(BattleAttribute battleAttribute, float attackVal, float poisonDamage) override;
    // Ignored on a room member that is not the host and once broken.
    void ReduceHP(double damage, bool showHUD) override;

    // The bar's colour for a share of HP left.
    static engine::Color BarColor(float share);

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void FreeBar();
};
