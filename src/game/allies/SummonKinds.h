#pragma once
// The 26 summon kinds. Every kind fights the same way (walk up to the nearest monster, face
// it, attack, recover) with its own numbers, so one family table holds them: how close it
// comes and to what, how exactly it faces, which attack it picks, what each attack hits and
// how hard, its sounds, its recovery and whether its hits travel as room calls. The few
// kinds that do something of their own (back attacks are in the table; Death's stun, the
// spirits' cleaves, the clones' combo, Orla's burst and Saxon's aura) override one small
// step each.
#include <string>

#include "game/allies/SummonCtrl.h"
#include "game/core/SoundManager.h"

// What one attack hits: a line of `a` long and `b` half-wide, a fan of at most `a` degrees
// off the facing and `b` radius, or a magic bullet flying `a` units.
struct SummonHit {
    enum class Shape { Line, Fan, Bullet };
    Shape shape = Shape::Line;
    float a = 0;
    float b = 0;
    float factor = 1;  // times the attack value
};

struct SummonFamily {
    enum class Choice { Fixed, EvenTwo, OneInFour };  // "AnimState" 2; 2 or 3; 3 one time in four
    enum class Factor { One, BackAttack, BackAttackHeavy };

    const char* kind;
    float approach;  // units to the target
    bool toEdge;     // measured to the target's edge (melee) or centre (ranged)
    float facing;    // degrees the target may be off the facing
    Choice choice;
    int fixedIndex;  // m_attackIndex a fixed choice stores; -1 leaves it
    SummonHit hit[2];  // by "AnimState" 2 and 3
    Factor factor;
    bool byPlayer;          // the hits count as the player's (rewards)
    SoundType startSound;   // at the hit event (None: silent)
    bool hitSound;          // ArrowHit when something was hit
    float recovery;         // seconds after the end event
    bool viaCalls;          // in a room the hits go as remote calls, from the owner only

    // The row of a kind by class name, or null.
    static const SummonFamily* Find(const std::string& kind);
    static const SummonFamily* Table(size_t& count);
};

class SummonKindCtrl : public SummonCtrl {
public:
    explicit SummonKindCtrl(const char* kind);
    const SummonFamily& family() const { return *m_family; }

    void UpdateBehaviour() override;
    void StartAttack();
    // The attack animation's hit event.
    void ExecuteAttack();
    // The attack animation's end event.
    void EndAttack();

    // The factor of one hit on a monster: the attack's own, or the back-attack table.
    float HitFactor(const CommonMonsterCtrl& monster, const SummonHit& hit) const;
    // The "AnimState" of the attack under way, minus 2.
    int animChoice() const { return m_animChoice; }

protected:
    friend struct SummonTestAccess;
    // Whether the attack about to start is the kind's special (Orla, Saxon).
    virtual void ChooseSpecial() {}
    // Runs the special at the hit event; false when this attack is an ordinary one.
    virtual bool ExecuteSpecial() { return false; }
    // Before the attack's shape is tested: the roll of Death, the cleave of the spirits.
    virtual void BeginEvent() {}
    // The attack this hit event makes (the clones change it from event to event).
    virtual SummonHit CurrentHit() const { return m_family->hit[m_animChoice]; }
    virtual float ExtraFactor(const CommonMonsterCtrl& /*monster*/) const { return 0; }
    // After a monster's hit, before and after its hit effect.
    virtual void AfterHit(CommonMonsterCtrl& /*monster*/) {}
    virtual void AfterHitEffect(CommonMonsterCtrl& /*monster*/) {}
    virtual void EndEvent() {}
    // Sends a status call to every copy of the monster in a room, or runs it here.
    void OnMonster(CommonMonsterCtrl& monster, const char* method, void (CommonMonsterCtrl::*fn)(float), float arg);
    void OnMonster(CommonMonsterCtrl& monster, const char* method, void (CommonMonsterCtrl::*fn)(float, float),
                   float arg, float arg2);
    bool SendsCalls() const;

    const SummonFamily* m_family;
    int m_animChoice = 0;

private:
    void Strike(CommonMonsterCtrl& monster, float damage);
    void Shoot(float length);
};

#define ZARN_SUMMON_KIND(Name)                                           \
    class Name : public SummonKindCtrl {                                 \
    public:                                                              \
        Name() : SummonKindCtrl(#Name) {}                                \
        const char* ClassName() const override { return #Name; }        \
    }

// Fellows and the kinds with nothing of their own.
ZARN_SUMMON_KIND(SM_CruseCtrl);
ZARN_SUMMON_KIND(SM_EarthSpiritCtrl);
ZARN_SUMMON_KIND(SM_ElizabethCtrl);
ZARN_SUMMON_KIND(SM_FedericoCtrl);
ZARN_SUMMON_KIND(SM_GimliCtrl);
ZARN_SUMMON_KIND(SM_JoyceCtrl);
ZARN_SUMMON_KIND(SM_JsonCtrl);
ZARN_SUMMON_KIND(SM_KabutoCtrl);
ZARN_SUMMON_KIND(SM_KerrCtrl);
ZARN_SUMMON_KIND(SM_LambertCtrl);
ZARN_SUMMON_KIND(SM_LanceCtrl);
ZARN_SUMMON_KIND(SM_MargoCtrl);
ZARN_SUMMON_KIND(SM_MonkeyKingCtrl);
ZARN_SUMMON_KIND(SM_OswaldCtrl);
ZARN_SUMMON_KIND(SM_PollyCtrl);
ZARN_SUMMON_KIND(SM_RoseMarieCtrl);
ZARN_SUMMON_KIND(SM_SalmanCtrl);
ZARN_SUMMON_KIND(SM_SasukeCtrl);
ZARN_SUMMON_KIND(SM_UlyssesCtrl);
ZARN_SUMMON_KIND(SM_YorkCtrl);

// Death: a low-HP monster takes its red factor; one stun roll for the whole swing.
class SM_DeathCtrl : public SummonKindCtrl {
public:
    SM_DeathCtrl() : SummonKindCtrl("SM_DeathCtrl") {}
    float m_deathRedFactor = 1;
    float m_dizzyRate = 0;  // percent
    float m_dizzyTime = 0;  // seconds
    const char* ClassName() const override { return "SM_DeathCtrl"; }
    int roll() const { return m_roll; }

protected:
    void BeginEvent() override;
    SummonHit CurrentHit() const override;
    float ExtraFactor(const CommonMonsterCtrl& monster) const override;
    void AfterHit(CommonMonsterCtrl& monster) override;

private:
    int m_roll = 100;
};

// The spirits' cleave shows on every copy; each monster hit takes the spirit's status.
class SM_FireSpiritCtrl : public SummonKindCtrl {
public:
    SM_FireSpiritCtrl() : SummonKindCtrl("SM_FireSpiritCtrl") {}
    float m_defenceRot = 0;
    const char* ClassName() const override { return "SM_FireSpiritCtrl"; }
    void AttackEffect(engine::Vector3 pos, engine::Vector3 forward);

protected:
    void BeginEvent() override;
    void AfterHitEffect(CommonMonsterCtrl& monster) override;
    void BindKindCalls(engine::net::NetObject& net) override;
};

class SM_IceSpiritCtrl : public SummonKindCtrl {
public:
    SM_IceSpiritCtrl() : SummonKindCtrl("SM_IceSpiritCtrl") {}
    float m_speedReduceTime = 0;
    const char* ClassName() const override { return "SM_IceSpiritCtrl"; }
    void AttackEffect(engine::Vector3 pos, engine::Vector3 forward);

protected:
    void BeginEvent() override;
    void AfterHitEffect(CommonMonsterCtrl& monster) override;
    void BindKindCalls(engine::net::NetObject& net) override;
};

// The Warrior's clones: swings with the hero's reach, a thrust at twice the attack on the
// event that finds the combo at 3.
class SM_PlayerWarriorCtrl : public SummonKindCtrl {
public:
    SM_PlayerWarriorCtrl() : SummonKindCtrl("SM_PlayerWarriorCtrl") {}
    const char* ClassName() const override { return "SM_PlayerWarriorCtrl"; }

protected:
    SummonHit CurrentHit() const override;
    void EndEvent() override { ++m_attackIndex; }
};

// Orla: every 30 s an element burst ahead of her instead of a bullet.
class SM_OrlaCtrl : public SummonKindCtrl {
public:
    SM_OrlaCtrl() : SummonKindCtrl("SM_OrlaCtrl") {}
    bool m_isSkill = false;
    const char* ClassName() const override { return "SM_OrlaCtrl"; }

protected:
    void ChooseSpecial() override;
    bool ExecuteSpecial() override;
};

// Saxon: when hurt by more than 1000, every 40 s a holy aura that strikes the undead and
// heals everyone near.
class SM_SaxonCtrl : public SummonKindCtrl {
public:
    SM_SaxonCtrl() : SummonKindCtrl("SM_SaxonCtrl") {}
    bool m_isSkill = false;
    const char* ClassName() const override { return "SM_SaxonCtrl"; }

protected:
    void ChooseSpecial() override;
    bool ExecuteSpecial() override;
};
