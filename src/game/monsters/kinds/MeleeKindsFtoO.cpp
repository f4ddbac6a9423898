// Close-combat kinds from the fish warrior to the one-eyed bat: their numbers, forms and effects.
#include "engine/core/Object.h"
#include "game/hero/InstantEffectCtrl.h"
#include "game/monsters/kinds/MeleeKinds.h"

ZARN_REGISTER_BEHAVIOUR(M_FishWarriorCtrl);
ZARN_REGISTER_BEHAVIOUR(M_ForestBullyCtrl);
ZARN_REGISTER_BEHAVIOUR(M_ForestKillerCtrl);
ZARN_REGISTER_BEHAVIOUR(M_ForestWolfCtrl);
ZARN_REGISTER_BEHAVIOUR(M_FrogshCtrl);
ZARN_REGISTER_BEHAVIOUR(M_FrogWarriorCtrl);
ZARN_REGISTER_BEHAVIOUR(M_GengarCtrl);
ZARN_REGISTER_BEHAVIOUR(M_GhostClawCtrl);
ZARN_REGISTER_BEHAVIOUR(M_GoldTortoiseCtrl);
ZARN_REGISTER_BEHAVIOUR(M_GolemCtrl);
ZARN_REGISTER_BEHAVIOUR(M_GorillaCtrl);
ZARN_REGISTER_BEHAVIOUR(M_GreenmonCtrl);
ZARN_REGISTER_BEHAVIOUR(M_IceScorpionCtrl);
ZARN_REGISTER_BEHAVIOUR(M_IceWolfCtrl);
ZARN_REGISTER_BEHAVIOUR(M_IronEagleCtrl);
ZARN_REGISTER_BEHAVIOUR(M_IronPigCtrl);
ZARN_REGISTER_BEHAVIOUR(M_LittlemonCtrl);
ZARN_REGISTER_BEHAVIOUR(M_LizardManCtrl);
ZARN_REGISTER_BEHAVIOUR(M_MinotaurCtrl);
ZARN_REGISTER_BEHAVIOUR(M_MomordicaCtrl);
ZARN_REGISTER_BEHAVIOUR(M_OctopusCtrl);
ZARN_REGISTER_BEHAVIOUR(M_OgreCtrl);
ZARN_REGISTER_BEHAVIOUR(M_OneEyeBatCtrl);

const MeleeRecord& M_FishWarriorCtrl::Form() const {
    // These numbers equal those of M_FrogWarriorCtrl, yet each kind holds its own record, so
    // tuning one leaves the other alone.
    static const MeleeRecord k = Melee(10, 10).Evades(4, 3, 4).Reach(1.5f, 10).Single({Line(1.7f, 0.3f)}).Recover(1);
    return k;
}

const MeleeRecord& M_ForestBullyCtrl::Form() const {
    static const MeleeRecord k = Melee(12, 2).Evades(8, 2, 4).Reach(1.2f, 10).Single({Line(1.4f, 0.4f)}).Recover(1);
    return k;
}

const MeleeRecord& M_ForestKillerCtrl::Form() const {
    // Both attacks reach 1.4. The second gives up the fan's breadth for a line of 0.2 and gains a
    // damage factor of 1.5 in return.
    static const MeleeRecord k = Melee(12, 2).Evades(3, 2, 5).Reach(1.1f, 10).Uniform({{Fan(80, 1.4f)}, {Line(1.4f, 0.2f), 1.5f}}).Recover(1.5f);
    return k;
}

const MeleeRecord& M_ForestWolfCtrl::Form() const {
    // The two equal entries are not a needless repeat: each has its own attack index, so the wolf
    // has two attacks that land alike. Dropping one would leave it a single attack.
    static const MeleeRecord k = Melee(10, 10).Evades(6, 2, 4).Reach(1.5f, 10).Uniform({{Line(1.8f, 0.3f)}, {Line(1.8f, 0.3f)}}).Recover(1).Hits(0.35f);
    return k;
}

const MeleeRecord& M_FrogshCtrl::Form() const {
    static const MeleeRecord k = Melee(10, 10).Reach(1, 10).Single({Line(1.2f, 0.3f)}).Recover(2);
    return k;
}

const MeleeRecord& M_FrogWarriorCtrl::Form() const {
    static const MeleeRecord k = Melee(10, 10).Evades(4, 3, 4).Reach(1.5f, 10).Single({Line(1.7f, 0.3f)}).Recover(1);
    return k;
}

// The first attack's hit moments name the hand: 0 strikes from the right, any other the left.
const MeleeRecord& M_GengarCtrl::Form() const {
    // In the first entry 0.2 is the sideways offset for hit moment 0, true lets the moment choose
    // the hand, and -0.2 is the offset for the other moments. A moment of 0 thus strikes 0.2 to
    // one side, a moment of 1 as far to the other. The second entry names no offsets and keeps the
    // defaults.
    static const MeleeRecord k =
        Melee(10, 10).Reach(1.6f, 10)
            .Uniform({{Line(1.8f, 0.4f), 1, MeleeOrigin::HitCircle, 0.2f, true, -0.2f}, {Line(1.8f, 0.4f)}})
            .Recover(2).Hits(0.35f, 0.6f);
    return k;
}

const MeleeRecord& M_GhostClawCtrl::Form() const {
    static const MeleeRecord k = Melee(12, 1).Evades(8, 2, 5).Reach(2.2f, 10).Uniform({{Line(2.5f, 0.4f)}, {Line(2.5f, 0.4f)}}).Recover(1);
    return k;
}

const MeleeRecord& M_GoldTortoiseCtrl::Form() const {
    static const MeleeRecord k = Melee(10, 10).Evades(12, 3, 4).Reach(1.8f, 10).Single({Line(2, 0.4f)}).Recover(1).Hits(0.55f);
    return k;
}

const MeleeRecord& M_GolemCtrl::Form() const {
    // All three swings share one line; the third alone carries a factor of 2, so the blow to watch
    // for differs in strength and not in where it lands.
    static const MeleeRecord k = Melee(12, 2).Evades(8, 2, 5).Reach(1.8f, 10)
                                     .Uniform({{Line(2.2f, 0.4f)}, {Line(2.2f, 0.4f)}, {Line(2.2f, 0.4f), 2}})
                                     .Recover(1).Hits(0.6f);
    return k;
}

const MeleeRecord& M_GorillaCtrl::Form() const {
    static const MeleeRecord k = Melee(15, 2).Evades(4, 2, 4).Reach(1.8f, 10).Single({Line(2, 0.4f)}).Recover(1);
    return k;
}

const MeleeRecord& M_GreenmonCtrl::Form() const {
    // Here the stronger swing is the first entry, so its attack index is 0 and not 1 as in most
    // pairs of this file that differ in strength. Swapping the entries would swap the strength
    // between the two attacks.
    static const MeleeRecord k = Melee(12, 2).Evades(8, 2, 5).Reach(1.5f, 10).Uniform({{Line(1.7f, 0.4f), 1.5f}, {Line(1.7f, 0.4f)}}).Recover(1);
    return k;
}

const MeleeRecord& M_IceScorpionCtrl::Form() const {
    static const MeleeRecord k = Melee(10, 10).Reach(1.6f, 10).Single({Line(1.8f, 0.3f)}).Recover(1);
    return k;
}

const MeleeRecord& M_IceWolfCtrl::Form() const {
    static const MeleeRecord k = Melee(18, 5).Evades(5, 2, 5).Reach(1.7f, 10).Single({Line(2.1f, 0.5f)}).Recover(1).Hits(0.35f);
    return k;
}

const MeleeRecord& M_IronEagleCtrl::Form() const {
    static const MeleeRecord k = Melee(12, 2).Evades(5, 2, 5).Reach(1.3f, 10).Single({Line(1.5f, 0.3f)}).Recover(1);
    return k;
}

const MeleeRecord& M_IronPigCtrl::Form() const {
    static const MeleeRecord k = Melee(10, 10).Reach(1.4f, 20).Single({Line(1.6f, 0.5f)}).Recover(1.5f);
    return k;
}

const MeleeRecord& M_LittlemonCtrl::Form() const {
    static const MeleeRecord k = Melee(10, 10).Evades(3, 2, 4).Reach(1, 10).Single({Line(1.2f, 0.3f)}).Recover(1);
    return k;
}

const MeleeRecord& M_LizardManCtrl::Form() const {
    // The bound of 1.5 splits the reach of 2.4. A target at 1.2 gets the second entry, the line of
    // 1.7; one at 2 gets the first, the fan of 2.8. The line has to stay longer than the bound and
    // the fan longer than the reach, or an attack could be chosen that cannot touch its target.
    static const MeleeRecord k = Melee(18, 1).Evades(5, 2, 5).Reach(2.4f, 20).ByDistance(1.5f, {{Fan(80, 2.8f)}, {Line(1.7f, 0.4f)}}).Recover(1);
    return k;
}

const MeleeRecord& M_MinotaurCtrl::Form() const {
    // The two lines are equally long; the second is broader, 0.5 against 0.3, and so harder to
    // sidestep.
    static const MeleeRecord k = Melee(15, 2).Evades(10, 3, 5).Reach(1.6f, 10).Uniform({{Line(1.8f, 0.3f)}, {Line(1.8f, 0.5f)}}).Recover(1, 0.7f);
    return k;
}

const MeleeRecord& M_MomordicaCtrl::Form() const {
    static const MeleeRecord k = Melee(10, 10).Evades(3, 2, 4).Reach(1.2f, 10).Single({Line(1.4f, 0.3f)}).Recover(1);
    return k;
}

const MeleeRecord& M_OctopusCtrl::Form() const {
    static const MeleeRecord k = Melee(10, 10).Evades(10, 3, 5).Reach(2.4f, 10).Uniform({{Line(2.6f, 0.6f)}, {Line(2.6f, 0.6f)}}).Recover(1.5f);
    return k;
}

const MeleeRecord& M_OgreCtrl::Form() const {
    // The place in the list is the attack index: the heavy blow, taken one time in four, is index
    // 1 in both records. HitMoment counts on that, so reordering the entries would put the
    // warrior's effect on its ordinary blow.
    static const MeleeRecord ordinary = Melee(15, 5).Evades(8, 3, 5).Reach(2, 15).OneIn(4, {{Line(2.5f, 0.6f)}, {Line(2.5f, 0.6f), 2}}).Recover(2).Hits(0.6f);
    static const MeleeRecord warrior = Melee(15, 5).Evades(8, 3, 5).Reach(2.4f, 15).OneIn(4, {{Line(2.8f, 0.6f)}, {Line(4, 1.5f), 2.5f}}).Recover(2).Hits(0.6f);
    // The form is looked up on each call, so a change of m_isWarrior takes effect the next time
    // Form is asked.
    return m_isWarrior ? warrior : ordinary;
}

void M_OgreCtrl::HitMoment(int attackIndex) {
    // The ordinary ogre and the warrior's common blow add no effect here; what passes is index 1
    // of the warrior record, the line of 4.
    if (!m_isWarrior || attackIndex != 1) return;
    // The effect is set 2.6 ahead of the hit circle, inside the line of 4 that the blow covers, so
    // what is seen and what is struck overlap. If that line is shortened, this offset should
    // follow it.
    InstantEffectCtrl::GenOne("NovaEarth", m_transformCircle->position() + m_transform->forward() * 2.6f,
                              m_transform->forward(), -1);
}

const MeleeRecord& M_OneEyeBatCtrl::Form() const {
    // The shortest reach in this file: the bat has to come within 0.8, and its line of 1 leaves
    // 0.2 to spare.
    static const MeleeRecord k = Melee(10, 1).Evades(6, 3, 5).Reach(0.8f, 15).Single({Line(1, 0.3f)}).Recover(1.2f).Hits(0.35f);
    return k;
}
