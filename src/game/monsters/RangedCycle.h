#pragma once
// The cycle of the kinds that shoot: walk until the target's centre is within range, keep a
// clear line of fire (archers), face it, fix an aim every copy learns, and at the release
// moment launch an arrow or a magic ball from the copy that runs the monster. Each kind
// gives its numbers in a RangedCycleRecord; the few that choose or shoot differently
// override the hooks.
#include "game/monsters/CommonMonsterCtrl.h"

struct RangedCycleRecord {
    float aggroFloor = 12, aggroDecay = 5;  // units, units per second
    float evadeThreat = 8, evadeCD = 3, evadeDis = 5;
    float range = 4;            // shoots while the distance between centres is below it
    bool lineOfFire = false;    // beyond 3 units a blocked line makes it step aside
    float turnAngle = 10;       // degrees
    bool arrow = false;         // an arrow (flies 20 with a sideways spread), else a magic ball
    bool archerSound = false;   // AttackArcher, else AttackMage
    float muzzle = 1.5f, flight = 4;
    float recovery = 2, recoveryHard = 2;
};

// A monster's magic ball of its element with `factor` times its attack (its own critical
// roll), from 1 up and `muzzle` along `dir`, flying `flight`; side 2.
void FireMageBullet(CommonMonsterCtrl& shooter, engine::Vector3 dir, float muzzle, float flight, float factor);

class RangedCycleCtrl : public CommonMonsterCtrl {
public:
    void Update() override;
    // Raised by the attack animations at the release and at the end; the release's integer
    // picks a shot for the kinds that have two.
    void ExecuteAttack(int type);
    void EndAttack();

    const RangedCycleRecord& record() const { return m_record; }

protected:
    explicit RangedCycleCtrl(const RangedCycleRecord& record) : m_record(record) {}

    void UpdateBehaviour();
    void StartAttack(float d);
    // Picks the attack from the distance between centres; returns its "AnimState".
    virtual int ChooseAttack(float d) {
        (void)d;
        return 3;
    }
    // The projectiles of one release, after the sound.
    virtual void Shoot(int type);
    void FireArrow();

    const RangedCycleRecord& m_record;
};
