#pragma once
// The god trial: on the spawn point of the trial scene, five stages of bosses from the
// tuning values, one stage at a time (the next 2 s after the field is clear), stronger by
// every trial already cleared; two bosses a stage in Plus. A hero death ends it without a
// count. Runs on the host (or in single-player play) only.
// Scene data: "components": {"GodTrailCtrl": {}}.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/resources/Templates.h"

class CommonMonsterCtrl;

class GodTrailCtrl : public engine::Behaviour {
public:
    ZARN_BEHAVIOUR(GodTrailCtrl)
    static constexpr int kStages = 5;
    static constexpr float kStagePause = 2;

    // The trial is over, or none runs (place loading and the trial's end set it).
    static bool m_end;
    // The bosses of the current stage.
    static std::vector<engine::Weak<CommonMonsterCtrl>> m_tmpListBoss;

    engine::Transform* m_transform = nullptr;
    int m_curIndex = 0;  // stages started
    float m_leftTime = kStagePause;

    // Attack (a) and HP (b) growth per trial cleared before this one.
    static void GrowthFactors(int trialsDone, float& a, float& b);
    // Places one boss of the stage at `pos`, scaled by the trials done.
    void AddMonster(CommonMonsterCtrl& boss, engine::Vector3 pos);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void StartStage();
};
