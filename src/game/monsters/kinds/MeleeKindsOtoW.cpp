// Close-combat kinds from the orc warrior to the Watermon: their numbers, forms and effects.
#include "engine/core/Object.h"
#include "game/core/SoundManager.h"
#include "game/hero/InstantEffectCtrl.h"
#include "game/monsters/kinds/MeleeKinds.h"

ZARN_REGISTER_BEHAVIOUR(M_OrcWarriorCtrl);
ZARN_REGISTER_BEHAVIOUR(M_PoisonDragonCtrl);
ZARN_REGISTER_BEHAVIOUR(M_RedDemonCtrl);
ZARN_REGISTER_BEHAVIOUR(M_RhinoDragonCtrl);
ZARN_REGISTER_BEHAVIOUR(M_RipperCtrl);
ZARN_REGISTER_BEHAVIOUR(M_SandmonCtrl);
ZARN_REGISTER_BEHAVIOUR(M_ScaphiumCtrl);
ZARN_REGISTER_BEHAVIOUR(M_ScavengerCtrl);
ZARN_REGISTER_BEHAVIOUR(M_SharppawCtrl);
ZARN_REGISTER_BEHAVIOUR(M_SkeletonCaptainCtrl);
ZARN_REGISTER_BEHAVIOUR(M_SkeletonColonelCtrl);
ZARN_REGISTER_BEHAVIOUR(M_SkeletonWarriorCtrl);
ZARN_REGISTER_BEHAVIOUR(M_SnowDemonCtrl);
ZARN_REGISTER_BEHAVIOUR(M_SpiderDemonCtrl);
ZARN_REGISTER_BEHAVIOUR(M_StoneCtrl);
ZARN_REGISTER_BEHAVIOUR(M_StoneDemonCtrl);
ZARN_REGISTER_BEHAVIOUR(M_SuccubusWarriorCtrl);
ZARN_REGISTER_BEHAVIOUR(M_ToadCtrl);
ZARN_REGISTER_BEHAVIOUR(M_TreeantCtrl);
ZARN_REGISTER_BEHAVIOUR(M_TreeManCtrl);
ZARN_REGISTER_BEHAVIOUR(M_VoidMaskCtrl);
ZARN_REGISTER_BEHAVIOUR(M_WatermonCtrl);

const MeleeRecord& M_OrcWarriorCtrl::Form() const {
    // Both forms list the same two attacks and differ in how one is picked: OneIn(3) gives the
    // lean orc the stronger thrust one time in three, while First keeps the fat one to entry 0,
    // the fan.
    static const MeleeRecord lean = Melee(12, 5).Evades(8, 3, 5).Reach(1.6f, 10).OneIn(3, {{Fan(70, 1.8f)}, {Line(1.8f, 0.2f), 1.5f}}).Recover(2);
    static const MeleeRecord fat = Melee(12, 5).Evades(8, 3, 5).Reach(1.6f, 10).First({{Fan(70, 1.8f)}, {Line(1.8f, 0.2f), 1.5f}}).Recover(2);
    return m_isFat ? fat : lean;
}

const MeleeRecord& M_PoisonDragonCtrl::Form() const {
    static const MeleeRecord k = Melee(12, 2).Evades(5, 2, 5).Reach(1.2f, 10).Single({Line(1.4f, 0.4f)}).Recover(1);
    return k;
}

const MeleeRecord& M_RedDemonCtrl::Form() const {
    // The thrust reaches 2 against the fan's 1.6 but is only 0.3 broad, so a target that backs
    // away is caught by the one and a target that steps aside by the other.
    static const MeleeRecord k = Melee(15, 1).Evades(8, 2, 5).Reach(1.4f, 20).Uniform({{Fan(60, 1.6f)}, {Line(2, 0.3f)}}).Recover(1);
    return k;
}

const MeleeRecord& M_RhinoDragonCtrl::Form() const {
    static const MeleeRecord k = Melee(12, 2).Evades(6, 2, 4).Reach(1.2f, 10).Single({Line(1.4f, 0.4f)}).Recover(1);
    return k;
}

const MeleeRecord& M_RipperCtrl::Form() const {
    // Both swings sweep the same fan; one time in three it hits with a factor of 1.5.
    static const MeleeRecord k = Melee(15, 1).Evades(8, 2, 5).Reach(2, 20).OneIn(3, {{Fan(80, 2.4f)}, {Fan(80, 2.4f), 1.5f}}).Recover(1);
    return k;
}

const MeleeRecord& M_SandmonCtrl::Form() const {
    // The longest reach in this file, 2.6, with a fan of 3 that still passes it by 0.4.
    static const MeleeRecord k = Melee(12, 1).Evades(8, 2, 5).Reach(2.6f, 20).Single({Fan(80, 3)}).Recover(1);
    return k;
}

const MeleeRecord& M_ScaphiumCtrl::Form() const {
    static const MeleeRecord k = Melee(10, 10).Evades(3, 2, 4).Reach(1.2f, 10).Single({Line(1.4f, 0.3f)}).Recover(1);
    return k;
}

const MeleeRecord& M_ScavengerCtrl::Form() const {
    // The 5 in Reach is the smallest turn angle in this file, where the others have 10 or 20. It
    // goes with lines of only 0.2, which a loosely aimed demon-sized swing would easily put beside
    // the target.
    static const MeleeRecord k = Melee(15, 10).Reach(1.8f, 5).Uniform({{Line(2, 0.2f)}, {Line(2.5f, 0.2f)}}).Recover(2);
    return k;
}

const MeleeRecord& M_SharppawCtrl::Form() const {
    static const MeleeRecord k = Melee(12, 2).Evades(5, 2, 5).Reach(1.3f, 10).Single({Line(1.5f, 0.4f)}).Recover(1);
    return k;
}

const MeleeRecord& M_SkeletonCaptainCtrl::Form() const {
    static const MeleeRecord k = Melee(12, 2).Evades(8, 3, 5).Reach(1.2f, 10).Single({Line(1.4f, 0.2f)}).Recover(1.5f);
    return k;
}

const MeleeRecord& M_SkeletonColonelCtrl::Form() const {
    // The fan is listed twice, so with an even draw among three entries it comes two times in
    // three and the stronger thrust once.
    static const MeleeRecord k = Melee(12, 2).Evades(8, 3, 5).Reach(1.3f, 10)
                                     .Uniform({{Line(1.7f, 0.2f), 1.5f}, {Fan(80, 1.6f)}, {Fan(80, 1.6f)}})
                                     .Recover(1.5f, 1);
    return k;
}

const MeleeRecord& M_SkeletonWarriorCtrl::Form() const {
    // Thrust, sweep and a thrust of factor 1.5 are drawn evenly, so a line comes two times in
    // three, half of those with the higher factor.
    static const MeleeRecord k = Melee(12, 2).Evades(6, 3, 5).Reach(1.1f, 10)
                                     .Uniform({{Line(1.4f, 0.2f)}, {Fan(70, 1.4f)}, {Line(1.4f, 0.2f), 1.5f}})
                                     .Recover(2);
    return k;
}

const MeleeRecord& M_SnowDemonCtrl::Form() const {
    static const MeleeRecord small = Melee(12, 2).Evades(6, 3, 5).Reach(1.8f, 10).Uniform({{Fan(50, 2)}, {Line(2, 0.4f)}}).Recover(2);
    // The large form adds 0.2 to the reach and to both shapes and keeps the fan's angle and the
    // line's breadth. Raising the reach without the shapes would use up the 0.2 by which the blows
    // pass it.
    static const MeleeRecord large = Melee(12, 2).Evades(6, 3, 5).Reach(2, 10).Uniform({{Fan(50, 2.2f)}, {Line(2.2f, 0.4f)}}).Recover(2);
    // A template that gives no type leaves m_type at 0 and so gets the small form; any other
    // number, negative ones too, gets the large.
    return m_type == 0 ? small : large;
}

const MeleeRecord& M_SpiderDemonCtrl::Form() const {
    static const MeleeRecord k = Melee(12, 1).Evades(8, 2, 5).Reach(1.5f, 20).Single({Line(1.7f, 0.5f)}).Recover(1);
    return k;
}

const MeleeRecord& M_StoneCtrl::Form() const {
    // The second attack is narrower than the fan but goes 0.3 farther and hits with a factor of
    // 1.5.
    static const MeleeRecord k = Melee(12, 3).Evades(8, 2, 5).Reach(2, 10).Uniform({{Fan(80, 2.2f)}, {Line(2.5f, 0.5f), 1.5f}}).Recover(1).Hits(0.55f);
    return k;
}

// The nova strikes about the base whichever way the demon faces, with no sound or spark per unit.
const MeleeRecord& M_StoneDemonCtrl::Form() const {
    // In the nova's entry the closing true is what turns off sound and spark per unit; the 0,
    // false and 0 before it are written out because it comes last. Base makes the circle of 2
    // start from BaseTransform, so the record and that override belong together.
    static const MeleeRecord k = Melee(15, 1).Evades(12, 3, 5).Reach(1.8f, 20)
                                     .OneIn(3, {{Line(2, 0.3f)}, {Circle(2), 1.5f, MeleeOrigin::Base, 0, false, 0, true}})
                                     .Recover(2, 1.5f).Hits(0.55f);
    return k;
}

void M_StoneDemonCtrl::HitMoment(int attackIndex) {
    // Index 1 is the nova's place in the record above; if the entries change order, this test has
    // to change with them.
    if (attackIndex != 1) return;
    // The effect is placed at the same base transform the circle strikes from. It is used without
    // a check here and relies on MissingTemplatePart to name a template that lacks it.
    InstantEffectCtrl::GenOne("NovaEarth", nullptr, m_transformBase->position(), -1);
    // Played once for the whole nova, in place of the sounds per unit that its entry turns off, so
    // its loudness does not grow with the number of units hit.
    SoundManager::Play3D(SoundType::FireExplosion, m_transform->position(), 1);
}

const MeleeRecord& M_SuccubusWarriorCtrl::Form() const {
    // The flag true lets the hit moment choose the offset, as for M_GengarCtrl, but here the
    // second offset is 0: moment 0 strikes 0.2 to the side, any other from the middle. The second
    // attack is a single broader line with a factor of 2.
    static const MeleeRecord k =
        Melee(10, 5).Evades(8, 3, 5).Reach(1.2f, 10)
            .Uniform({{Line(1.4f, 0.4f), 1, MeleeOrigin::HitCircle, 0.2f, true, 0}, {Line(1.6f, 0.5f), 2}})
            .Recover(2, 1.5f).Hits(0.35f, 0.6f);
    return k;
}

const MeleeRecord& M_ToadCtrl::Form() const {
    // Both entries strike the same line, so the choice between them changes the attack index but
    // not the area hit.
    static const MeleeRecord k = Melee(10, 5).Evades(8, 2, 5).Reach(1.7f, 10).Uniform({{Line(2, 0.4f)}, {Line(2, 0.4f)}}).Recover(1);
    return k;
}

const MeleeRecord& M_TreeantCtrl::Form() const {
    static const MeleeRecord k = Melee(10, 10).Evades(6, 3, 4).Reach(1.5f, 10).Single({Line(1.8f, 0.4f)}).Recover(1);
    return k;
}

// A branch from each side in turn.
const MeleeRecord& M_TreeManCtrl::Form() const {
    // The side belongs to the attack and not to the hit moment: index 0 is shifted by 0.3 and
    // index 1 by -0.3, with no flag set to switch sides within a swing. The offsets should stay
    // mirrored, or one side would be covered better than the other.
    static const MeleeRecord k = Melee(12, 5).Reach(2.1f, 10)
                                     .Uniform({{Line(2.5f, 0.6f), 1, MeleeOrigin::HitCircle, 0.3f},
                                               {Line(2.5f, 0.6f), 1, MeleeOrigin::HitCircle, -0.3f}})
                                     .Recover(2).Hits(0.6f);
    return k;
}

const MeleeRecord& M_VoidMaskCtrl::Form() const {
    static const MeleeRecord k = Melee(10, 5).Evades(10, 3, 5).Reach(1.8f, 10).Single({Line(2, 0.3f)}).Recover(1.5f);
    return k;
}

const MeleeRecord& M_WatermonCtrl::Form() const {
    // The widest fan in this file, 90, though it goes only 0.2 past the reach.
    static const MeleeRecord k = Melee(10, 5).Evades(8, 2, 5).Reach(1.5f, 20).Single({Fan(90, 1.7f)}).Recover(1.5f);
    return k;
}
