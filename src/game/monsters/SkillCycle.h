#pragma once
// The cycle of the skill-casting kinds: a skill that waits for its cool-down, announced on
// every copy by a telegraph (an effect and, for some kinds, a red warning decal) and struck
// at the animation's hit moment, before an ordinary attack otherwise. Each kind gives its
// numbers in a SkillCycleRecord and its hits through the hooks below.
#include <array>

#include "game/monsters/CommonMonsterCtrl.h"
#include "game/monsters/HitShapes.h"

enum class SkillDecal { None, CircleAtHitCircle, CircleAtBody, CircleAhead, FanAtHitCircle };

struct SkillCycleRecord {
    float aggroFloor = 12, aggroDecay = 1;  // units, units per second
    bool relaxes = true;                    // false: a raised aggro distance stays for life
    float evadeThreat = 8, evadeCD = 3, evadeDis = 5;
    float skillReach = 8, skillAngle = 15;  // skill when distance - target radius < S, turns past As degrees
    std::array<int, 3> cdBase{15, 10, 7};   // below Normal, Normal, Hard and above: draws m..m+4 s
    float reach = 2, turnAngle = 10;        // the ordinary attack's reach and turn tolerance
    int skillState = 4;                     // "AnimState" of the skill
    float skillRecovery = 1, skillRecoveryHard = 1;
    float recovery = 1, recoveryHard = 1;  // after an ordinary attack
    const char* prepareEffect = "FirePrepare";
    float prepareHeight = 0.2f;
    SkillDecal decal = SkillDecal::None;
    float decalRadius = 0;
};

class SkillCycleCtrl : public CommonMonsterCtrl {
public:
    void Update() override;
    // Raised by the attack animations at the hit moment and at the end.
    void ExecuteAttack();
    void EndAttack();
    // The telegraph, on every copy: the remote call "PrepareSkill" from the member running
    // the monster, or a direct call.
    void PrepareSkill();

    const SkillCycleRecord& record() const { return m_record; }

protected:
    explicit SkillCycleCtrl(const SkillCycleRecord& record) : m_record(record) {}

    void UpdateBehaviour();
    void StartAttack(bool isRange);
    // The skill's cool-down for the current difficulty and Plus mode.
    virtual float DrawSkillCD() const;
    // Picks the ordinary attack (sets m_attackIndex) and returns its "AnimState".
    virtual int ChooseOrdinary() {
        m_attackIndex = 0;
        return 3;
    }
    // The ordinary attack within reach, once facing: starts it (kinds that shoot aim first).
    virtual void StartOrdinary(float d, engine::Vector3 targetPos) {
        (void)d, (void)targetPos;
        StartAttack(false);
    }
    virtual float OrdinaryTurnAngle(float d) const {
        (void)d;
        return m_record.turnAngle;
    }
    // The skill's strike after the camera shake: its effects, sound and shapes.
    virtual void SkillHit() = 0;
    virtual void OrdinaryHit() = 0;
    virtual bool ShakesOnSkill() const { return true; }
    // The telegraph's effect and decal; the record says which.
    virtual void Telegraph();
    virtual float Recovery() const;

    void BindKindCalls(engine::net::NetObject& net) override;

    // Helpers for the hooks.
    engine::Vector3 Pos() const { return m_transform->position(); }
    engine::Vector3 Forward() const { return m_transform->forward(); }
    engine::Vector3 CirclePos() const { return m_transformCircle->position(); }
    engine::Vector3 Ahead5() const { return Pos() + Forward() * 5; }
    void Effect(const char* name, float height) const;
    void EffectFacing(const char* name, float height, engine::Vector3 dir) const;
    void SkillSound(engine::Vector3 at) const;
    // Strikes every unit `inside` accepts.
    template <class F>
    void StrikeUnits(F&& inside, float factor, bool arrowHitSound);
    // The three cleaves: forward, then 26.57 degrees to either side.
    void ThreeCleaves(const char* effect, float length, float halfWidth, float factor);
    // A mage bullet along the aim, fired by the running copy only.
    void Bolt(float muzzle, float flight);
    // A pillar on the ground 5 ahead (the nearest navmesh point, 0.5 up): the effect, the
    // sound and a circle of 10 there.
    void PillarBlast(const char* effect, float factor);
    // A beam 8 long from the hit circle along the facing, with its effect and no hit sound.
    void Beam(const char* effect, float height);
    bool IsHard() const;
    static int DifficultyTier();  // 0 below Normal, 1 Normal, 2 Hard and above

    const SkillCycleRecord& m_record;
};

template <class F>
void SkillCycleCtrl::StrikeUnits(F&& inside, float factor, bool arrowHitSound) {
    hitshape::ForEachUnit([&](PlayerUnit* unit) {
        if (inside(unit)) Strike(unit, factor, arrowHitSound);
    });
}
