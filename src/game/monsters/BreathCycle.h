#pragma once
// The cycle of the kinds that breathe: the melee approach, a bite, and a breath whose spray
// the monster holds at its jaw while the breath lasts, striking along the flat line from its
// head to its jaw. Each kind gives its numbers in a BreathCycleRecord; the few that choose or
// spray differently override the hooks.
#include "game/monsters/CommonMonsterCtrl.h"

enum class SprayFrom { Jaw, Head, Body };  // the body: 1 up, along the monster's facing

struct BreathCycleRecord {
    float aggroFloor = 12, aggroDecay = 5;
    float evadeThreat = 10, evadeCD = 2, evadeDis = 5;
    float reach = 2;                // distance less the target's radius
    bool centreReach = false;       // distance between centres instead
    float turnAngle = 15;
    int breathFrom = 1;             // attack indexes from this one up breathe
    float biteLength[2] = {2.2f, 2.2f}, biteWidth[2] = {0.5f, 0.5f};  // per bite index
    float breathLength = 2.8f, breathWidth = 1, breathFactor = 1.5f;
    bool breathAlongForward = false;  // else along the flat head-to-jaw line
    bool breathHitSound = true;       // AttackMage once at the jaw on each breath hit
    const char* spray = "SprayDarkSmall";
    float sprayTime = 1;
    SprayFrom sprayFrom = SprayFrom::Jaw;
    bool followsJaw = true;         // the held spray follows the jaw each frame
    bool releasesAtEnd = true;      // the end event returns the spray to its pool
    float recovery = 1.5f, recoveryHard = 1;
};

class BreathCycleCtrl : public CommonMonsterCtrl {
public:
    void Update() override;
    // Raised by the attack animations: the spray starts, the hit moment, the end. The
    // spray's integer picks a long breath for the kinds that have one.
    void GenEffect(int type);
    void ExecuteAttack();
    void EndAttack();

    const BreathCycleRecord& record() const { return m_record; }
    engine::Transform* m_transformHead = nullptr;
    engine::Transform* m_transformJaw = nullptr;
    InstantEffectCtrl* durativeEffect() const { return m_durativeEffect.Get(); }

protected:
    explicit BreathCycleCtrl(const BreathCycleRecord& record) : m_record(record) {}

    // The head and jaw points of the template, or made from the body's size for a body
    // made from a figure look.
    void FindPoints() override;
    void UpdateEffectPosition();
    void UpdateBehaviour();
    void StartAttack(float d);
    // Picks the attack (sets m_attackIndex) from the reach distance; returns its "AnimState".
    virtual int ChooseAttack(float d) {
        (void)d;
        m_attackIndex = Draw(2);
        return 3 + m_attackIndex;
    }
    virtual float TurnAngle(float d) const {
        (void)d;
        return m_record.turnAngle;
    }
    // The spray of a breath; null for none (the hit still strikes).
    virtual const char* SprayName(int type) const {
        (void)type;
        return m_record.spray;
    }
    virtual float SprayTime(int type) const {
        (void)type;
        return m_record.sprayTime;
    }
    virtual void AfterEnd() {}

    bool IsBreath() const { return m_attackIndex >= m_record.breathFrom; }
    engine::Vector3 SprayPos() const;
    engine::Vector3 SprayDir() const;
    static int Draw(int n);  // uniform, 0 .. n - 1

    const BreathCycleRecord& m_record;
};
