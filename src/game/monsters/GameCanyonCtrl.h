#pragma once
// The canyon defence: on the spawn point of the canyon scene, it sends the waves of
// "GameCanyon" at the canyon target one monster every 2 s (scaled time), the next wave
// once the field has thinned to half, harder by every defence already won. Runs on the
// host (or in single-player play) only.
// Scene data: "components": {"GameCanyonCtrl": {}}.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/resources/Templates.h"

class GameCanyon;
class CommonMonsterCtrl;

class GameCanyonCtrl : public engine::Behaviour {
public:
    ZARN_BEHAVIOUR(GameCanyonCtrl)
    // Above this many live monsters the defence holds its next spawn and its timer.
    static constexpr int kLiveLimit = 20;
    static constexpr float kSpawnInterval = 2;

    // The live controller; empty once its scene is gone.
    static engine::Weak<GameCanyonCtrl> m_canyonCtrl;

    engine::Transform* m_transform = nullptr;
    int m_curGroup = 0;  // current wave
    int m_curIndex = 0;  // monsters spawned in this wave
    int m_curNum = 0;    // size of this wave
    float m_leftTime = kSpawnInterval;
    bool m_isStop = false;
    bool m_isFail = false;
    bool m_end = false;

    // The target broke: the defence is lost (the loss is told once the field is clear).
    void StopMonster();

    // A wave's size from [m_num[0], m_num[1]); a range that is empty or upside down gives
    // m_num[0].
    static int DrawWaveSize(const GameCanyon& wave);
    // Challenge monsters after `wins` defences: HP limit and attack factors.
    static float HPFactor(int wins) { return 1 + 0.1f * wins; }
    static float AttackFactor(int wins) { return 1 + 0.2f * wins; }
    // Marks a challenge monster and scales it by `hpFactor` and `attackFactor`.
    static void MakeChallengeMonster(CommonMonsterCtrl& monster, float hpFactor, float attackFactor);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SpawnOne();
    void Finish();
    void GiveUp(const char* why);
};
