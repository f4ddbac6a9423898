#pragma once
// Kinds with a second phase: once their HP falls below a share of its limit they stop,
// play the phase animation and, at its event, light their aura and stay enraged (more
// defence or more damage, by kind) until they die and are recycled.
#include "game/monsters/kinds/UniqueKindCtrl.h"

class EnragedKindCtrl : public UniqueKindCtrl {
public:
    bool isEnraged() const { return m_startSkill; }
    engine::Object* aura() const { return m_skillEffect; }

protected:
    // The phase share: HP strictly below limit x share starts it. Most kinds use the
    // single-precision 0.35, taken into double arithmetic.
    static constexpr double kShare35 = (double)0.35f;

    engine::Object* m_skillEffect = nullptr;  // the aura, shown from the phase event on
    bool m_startSkill = false;

    void InitSpecial() override;
    // The phase test of every think step, made before the target is looked up; starts the
    // phase animation and returns true when it holds.
    bool StartPhaseIfDue(double share, int state, int phaseIndex);
    // At the phase animation's hit moment: enraged from now on, the aura shows.
    void EnterPhase();
    // Damage factor: `enraged` once in the phase, else `calm`.
    float Factor(float calm, float enraged) const { return m_startSkill ? enraged : calm; }
    // Base defence, plus `bonus` in the phase.
    float PhaseDefence(bool weaponRot, float bonus);

private:
    void MakeAura();
};
