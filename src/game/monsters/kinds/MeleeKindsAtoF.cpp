// Close-combat kinds from the Agumon to the fire scorpion: their numbers, forms and effects.
#include "engine/core/Object.h"
#include "game/content/Monster.h"
#include "game/core/GlobalCtrl.h"
#include "game/monsters/kinds/MeleeKinds.h"

// A kind takes three steps: a class in MeleeKinds.h, a registration line and a Form body. The
// class declares Form as an override, so without the body the program does not link.
ZARN_REGISTER_BEHAVIOUR(M_AgumonCtrl);
ZARN_REGISTER_BEHAVIOUR(M_AngryCactusCtrl);
ZARN_REGISTER_BEHAVIOUR(M_BanditGoblinCtrl);
ZARN_REGISTER_BEHAVIOUR(M_BattleBearCtrl);
ZARN_REGISTER_BEHAVIOUR(M_BlackWidowCtrl);
ZARN_REGISTER_BEHAVIOUR(M_BoxingBullfrogCtrl);
ZARN_REGISTER_BEHAVIOUR(M_BudCtrl);
ZARN_REGISTER_BEHAVIOUR(M_ButcherCtrl);
ZARN_REGISTER_BEHAVIOUR(M_CactusCtrl);
ZARN_REGISTER_BEHAVIOUR(M_CannibalSnailCtrl);
ZARN_REGISTER_BEHAVIOUR(M_ClumsyFishCtrl);
ZARN_REGISTER_BEHAVIOUR(M_CrazyTrunkCtrl);
ZARN_REGISTER_BEHAVIOUR(M_DarkSpiritCtrl);
ZARN_REGISTER_BEHAVIOUR(M_DeathDragonCtrl);
ZARN_REGISTER_BEHAVIOUR(M_DeathWarriorCtrl);
ZARN_REGISTER_BEHAVIOUR(M_DemonDefenderCtrl);
ZARN_REGISTER_BEHAVIOUR(M_DestroyerCtrl);
ZARN_REGISTER_BEHAVIOUR(M_FireScorpionCtrl);

// Its swings differ only in their animation: the same fan for each.
const MeleeRecord& M_AgumonCtrl::Form() const {
    // Each record is built on the first call and kept until the program ends, so the returned
    // reference stays valid. It is shared by all instances of the kind, which is why m_type is
    // read below to choose a record and not inside one.
    static const MeleeRecord small = Melee(15, 5).Evades(10, 3, 5).Reach(2.1f, 20).Uniform({{Fan(80, 2.6f)}, {Fan(80, 2.6f)}}).Recover(2, 1.5f);
    static const MeleeRecord large = Melee(15, 5).Evades(10, 3, 5).Reach(2.4f, 20).Uniform({{Fan(80, 3)}, {Fan(80, 3)}}).Recover(2, 1.5f);
    static const MeleeRecord large3 = Melee(15, 5).Evades(10, 3, 5).Reach(2.4f, 20).Uniform({{Fan(80, 3)}, {Fan(80, 3)}, {Fan(80, 3)}}).Recover(2, 1.5f);
    // Tested before the range check, which would otherwise hand types 4 and 6 the two-swing
    // record: 4 gives large3, 5 gives large, 2 gives small.
    if (m_type == 4 || m_type == 6) return large3;
    return m_type >= 3 ? large : small;
}

const MeleeRecord& M_AngryCactusCtrl::Form() const {
    // There is no Evades call, so the evade numbers stay as Melee leaves them. The line runs 0.2
    // past the reach; each shape in this file is longer than its kind's reach, so that a blow
    // begun at the edge does not fall short.
    static const MeleeRecord k = Melee(10, 10).Reach(1.1f, 10).Single({Line(1.3f, 0.3f)}).Recover(2);
    return k;
}

const MeleeRecord& M_BanditGoblinCtrl::Form() const {
    // The second entry is the one OneIn(3) takes one time in three; its trailing 2 is the damage
    // factor that makes the same line the heavy blow.
    static const MeleeRecord blade = Melee(12, 2).Evades(8, 3, 5).Reach(1.4f, 10).OneIn(3, {{Line(2, 0.2f)}, {Line(2, 0.2f), 2}}).Recover(2);
    static const MeleeRecord lance = Melee(12, 2).Evades(8, 3, 5).Reach(2.2f, 10).First({{Line(3, 0.2f)}}).Recover(2);
    return m_type == 0 ? blade : lance;
}

const MeleeRecord& M_BattleBearCtrl::Form() const {
    // The heavier second swing is also longer and wider, 2.8 and 1 against 2.5 and 0.4, so it can
    // catch units the first would miss.
    static const MeleeRecord k = Melee(12, 5).Evades(10, 3, 5).Reach(2.2f, 10).Uniform({{Line(2.5f, 0.4f)}, {Line(2.8f, 1), 2}}).Recover(1.5f);
    return k;
}

const MeleeRecord& M_BlackWidowCtrl::Form() const {
    static const MeleeRecord k = Melee(10, 10).Reach(1.6f, 10).Single({Line(1.8f, 0.3f)}).Recover(2);
    return k;
}

const MeleeRecord& M_BoxingBullfrogCtrl::Form() const {
    static const MeleeRecord k = Melee(10, 5).Evades(15, 3, 5).Reach(1.5f, 15).Single({Line(1.7f, 0.5f)}).Recover(1.5f, 1);
    return k;
}

const MeleeRecord& M_BudCtrl::Form() const {
    static const MeleeRecord k = Melee(10, 10).Reach(1.1f, 10).Single({Line(1.3f, 0.3f)}).Recover(2);
    return k;
}

const MeleeRecord& M_ButcherCtrl::Form() const {
    static const MeleeRecord k = Melee(15, 1).Evades(8, 2, 5).Reach(1.8f, 20).Single({Fan(80, 2)}).Recover(1).Hits(0.55f);
    return k;
}

const MeleeRecord& M_CactusCtrl::Form() const {
    static const MeleeRecord k = Melee(10, 10).Evades(6, 3, 4).Reach(1.3f, 10).Single({Line(1.5f, 0.4f)}).Recover(1);
    return k;
}

const MeleeRecord& M_CannibalSnailCtrl::Form() const {
    static const MeleeRecord k = Melee(10, 10).Reach(1.1f, 10).Single({Line(1.3f, 0.4f)}).Recover(1);
    return k;
}

const MeleeRecord& M_ClumsyFishCtrl::Form() const {
    static const MeleeRecord k = Melee(10, 10).Reach(1.6f, 10).Single({Line(1.8f, 0.3f)}).Recover(2);
    return k;
}

const MeleeRecord& M_CrazyTrunkCtrl::Form() const {
    static const MeleeRecord k = Melee(10, 10).Reach(1.1f, 10).Single({Line(1.3f, 0.3f)}).Recover(2);
    return k;
}

const MeleeRecord& M_DarkSpiritCtrl::Form() const {
    static const MeleeRecord k = Melee(10, 5).Evades(10, 3, 5).Reach(2.5f, 10).Single({Line(2.7f, 0.4f)}).Recover(1.5f);
    return k;
}

const MeleeRecord& M_DeathDragonCtrl::Form() const {
    // The 1 is the plain damage factor, written out because the origin comes after it in the
    // entry.
    static const MeleeRecord k = Melee(12, 10).Evades(8, 2, 5).Reach(2, 15).Single({Line(2.2f, 0.3f), 1, MeleeOrigin::Body}).Recover(1.5f, 1).Hits(0.55f);
    return k;
}

void M_DeathDragonCtrl::HitMoment(int) {
    // The jaw is used without a check of its own and relies on MissingTemplatePart to name a
    // template that lacks it. The attack index is ignored because the burst does not depend on the
    // attack.
    GlobalCtrl::GenRainEffect(m_monster->m_battleAttribute, m_transformJaw->position());
}

const MeleeRecord& M_DeathWarriorCtrl::Form() const {
    // The fan runs 0.9 past the reach, the largest margin in this file, so a small step back does
    // not escape it.
    static const MeleeRecord k = Melee(10, 10).Evades(8, 3, 5).Reach(1.6f, 15).Single({Fan(80, 2.5f)}).Recover(2).Hits(0.55f);
    return k;
}

const MeleeRecord& M_DemonDefenderCtrl::Form() const {
    static const MeleeRecord k = Melee(12, 1).Evades(8, 2, 5).Reach(2, 10).Single({Line(2.2f, 0.4f)}).Recover(1);
    return k;
}

const MeleeRecord& M_DestroyerCtrl::Form() const {
    // The widest fan in this file, but a short one: 1.8 against a reach of 1.6.
    static const MeleeRecord k = Melee(12, 1).Evades(8, 2, 5).Reach(1.6f, 20).Single({Fan(120, 1.8f)}).Recover(1);
    return k;
}

const MeleeRecord& M_FireScorpionCtrl::Form() const {
    static const MeleeRecord k = Melee(10, 10).Reach(1.8f, 10).Single({Line(2, 0.3f)}).Recover(1);
    return k;
}
