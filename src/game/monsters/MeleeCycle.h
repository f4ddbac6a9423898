#pragma once
// The close-combat cycle every melee kind runs: relax the aggro distance, think on every
// interval-th frame, sidestep arrows, walk into reach, turn, strike with the chosen attack's
// hit shape at the animation's hit moment, then recover. A kind is its record (the numbers
// that set it apart) and, for a few kinds, a hook: a form that picks another record, the
// hand an event names, a side origin, an effect at the hit moment.
#include <array>
#include <initializer_list>
#include <string>

#include "game/monsters/CommonMonsterCtrl.h"

// A hit shape against a unit's centre and radius. Line(L, W): within L + r of the origin and
// within W + r of the segment on the ground. Fan(A, R): within R + r and A degrees of the
// direction. Circle(R): closer than R, the unit's radius not added.
struct MeleeShape {
    enum class Kind { Line, Fan, Circle };
    Kind kind = Kind::Line;
    float a = 0, b = 0;  // Line: length, half-width; Fan: half-angle, radius; Circle: radius

    bool Hits(PlayerUnit* unit, engine::Vector3 origin, engine::Vector3 dir) const;
};
constexpr MeleeShape Line(float length, float halfWidth) { return {MeleeShape::Kind::Line, length, halfWidth}; }
constexpr MeleeShape Fan(float halfAngle, float radius) { return {MeleeShape::Kind::Fan, halfAngle, radius}; }
constexpr MeleeShape Circle(float radius) { return {MeleeShape::Kind::Circle, radius, 0}; }

// Where an attack's shape starts before its side offset.
enum class MeleeOrigin { HitCircle, Body, Base };

struct MeleeAttack {
    MeleeShape shape;
    float factor = 1;  // times the attack value after its critical roll
    MeleeOrigin origin = MeleeOrigin::HitCircle;
    float side = 0;          // along the monster's right (negative: left)
    bool byHand = false;     // two hands: an event naming hand 0 takes `side`, any other `otherHand`
    float otherHand = 0;
    bool quiet = false;      // no hit sound or hit effect per struck unit
};

// How StartAttack picks the attack index.
enum class MeleeChoice {
    Single,      // one attack; the index is left as it was
    First,       // always attack 0
    Uniform,     // 0..count-1, each alike
    OneIn,       // attack 1 with chance 1/n, else 0
    ByDistance,  // attack 1 when the reach test's distance is under `bound`, else 0
};

struct MeleeRecord {
    float aggroFloor = 10, aggroDecay = 10;  // units, units per second
    float evadeThreat = -1;                  // arrow threat that starts a sidestep; below 0: never
    float evadeCD = 0, evadeDis = 0;         // s, units
    float reach = 1;                         // distance less the target's radius, strict
    float turnAngle = 10;                    // degrees; turns only above it
    MeleeChoice choice = MeleeChoice::Single;
    int n = 1;                               // OneIn's n
    float bound = 0;                         // ByDistance's bound
    std::array<MeleeAttack, 3> attacks{};
    int count = 1;
    float busy = 6, recovery = 1;
    float hardRecovery = -1;  // on Hard and Very Hard when not below 0
    float hitTime = 0.45f;    // the clips' hit moment (hand 0); attack 0's clip hits again
                              // at `secondHit` with hand 1 when it is not below 0
    float secondHit = -1;

    // Built in the order the kinds read: Melee(floor, decay).Evades(..).Reach(..).<choice>(..).Recover(..).
    MeleeRecord& Evades(float threat, float cd, float dis);
    MeleeRecord& Reach(float distance, float turn);
    MeleeRecord& Single(MeleeAttack attack);
    MeleeRecord& First(std::initializer_list<MeleeAttack> list);
    MeleeRecord& Uniform(std::initializer_list<MeleeAttack> list);
    MeleeRecord& OneIn(int chanceN, std::initializer_list<MeleeAttack> list);
    MeleeRecord& ByDistance(float under, std::initializer_list<MeleeAttack> list);
    MeleeRecord& Recover(float seconds, float hardSeconds = -1);
    MeleeRecord& Hits(float first, float second = -1);

    bool Evades() const { return evadeThreat >= 0; }
    float Recovery(GameDifficulty difficulty) const;
};

inline MeleeRecord Melee(float aggroFloor, float aggroDecay) {
    MeleeRecord r;
    r.aggroFloor = aggroFloor;
    r.aggroDecay = aggroDecay;
    return r;
}

class MeleeCycle : public CommonMonsterCtrl {
public:
    void Update() override;
    // Raised by the attack clips: the hit moment (with the striking hand, 0 when the clip
    // names none) and the end.
    void ExecuteAttack(int hand = 0);
    void EndAttack();

    // The record the monster fights with now; a kind with a form picks it by its field.
    virtual const MeleeRecord& Form() const = 0;
    // One attack clip per "AnimState" 3 to 5, each raising ExecuteAttack at the record's
    // hit moment and EndAttack at its end.
    std::string AttackClips() const override;

protected:
    void Awake() override;
    // Form values a template sets ("meleeForm": type, isWarrior, isFat, jaw, base).
    struct FormData {
        int type = 0;
        bool hasType = false, isWarrior = false, isFat = false;
        engine::Transform* jaw = nullptr;
        engine::Transform* base = nullptr;
    };
    virtual void ReadForm(const FormData&) {}
    // Made before the hit tests of every hit event, struck or not.
    virtual void HitMoment(int /*attackIndex*/) {}
    virtual engine::Transform* BaseTransform() const { return nullptr; }

    void UpdateBehaviour();
    void StartAttack(float dis);
    void JudgeAttack(const MeleeAttack& attack, engine::Vector3 origin, PlayerUnit* playerUnit);
};
