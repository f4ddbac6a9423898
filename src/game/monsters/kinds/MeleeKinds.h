#pragma once
// The close-combat kinds. Most differ from one another only in their record of numbers
// (MeleeKinds*.cpp); the few with a form field set per template or a transform of their
// own say so here.
#include "game/monsters/MeleeCycle.h"
#include "game/monsters/kinds/M_BanditCtrl.h"

// A kind that is nothing but its record.
#define ZARN_MELEE_KIND(Class)                          \
    class Class : public MeleeCycle {                   \
    public:                                             \
        ZARN_BEHAVIOUR(Class)                           \
        const MeleeRecord& Form() const override;       \
    }

// Type 3 and up reaches farther with a wider fan; 4 and 6 add a third swing.
class M_AgumonCtrl : public MeleeCycle {
public:
    ZARN_BEHAVIOUR(M_AgumonCtrl)
    int m_type = 1;
    const MeleeRecord& Form() const override;

protected:
    void ReadForm(const FormData& f) override {
        if (f.hasType) m_type = f.type;
    }
};
ZARN_MELEE_KIND(M_AngryCactusCtrl);
// Type 0: a blow and, one time in three, a heavy blow; any other type a longer lance thrust.
class M_BanditGoblinCtrl : public MeleeCycle {
public:
    ZARN_BEHAVIOUR(M_BanditGoblinCtrl)
    int m_type = 0;
    const MeleeRecord& Form() const override;

protected:
    void ReadForm(const FormData& f) override {
        if (f.hasType) m_type = f.type;
    }
};
ZARN_MELEE_KIND(M_BattleBearCtrl);
ZARN_MELEE_KIND(M_BlackWidowCtrl);
ZARN_MELEE_KIND(M_BoxingBullfrogCtrl);
ZARN_MELEE_KIND(M_BudCtrl);
ZARN_MELEE_KIND(M_ButcherCtrl);
ZARN_MELEE_KIND(M_CactusCtrl);
ZARN_MELEE_KIND(M_CannibalSnailCtrl);
ZARN_MELEE_KIND(M_ClumsyFishCtrl);
ZARN_MELEE_KIND(M_CrazyTrunkCtrl);
ZARN_MELEE_KIND(M_DarkSpiritCtrl);
// Bites from its own body and breathes its element's burst at the jaw on every hit moment.
class M_DeathDragonCtrl : public MeleeCycle {
public:
    ZARN_BEHAVIOUR(M_DeathDragonCtrl)
    engine::Transform* m_transformJaw = nullptr;
    const MeleeRecord& Form() const override;
    std::string MissingTemplatePart() const override { return m_transformJaw ? "" : "m_transformJaw"; }

protected:
    void ReadForm(const FormData& f) override { m_transformJaw = f.jaw; }
    void HitMoment(int attackIndex) override;
};
ZARN_MELEE_KIND(M_DeathWarriorCtrl);
ZARN_MELEE_KIND(M_DemonDefenderCtrl);
ZARN_MELEE_KIND(M_DestroyerCtrl);
ZARN_MELEE_KIND(M_FireScorpionCtrl);

ZARN_MELEE_KIND(M_FishWarriorCtrl);
ZARN_MELEE_KIND(M_ForestBullyCtrl);
ZARN_MELEE_KIND(M_ForestKillerCtrl);
ZARN_MELEE_KIND(M_ForestWolfCtrl);
ZARN_MELEE_KIND(M_FrogshCtrl);
ZARN_MELEE_KIND(M_FrogWarriorCtrl);
ZARN_MELEE_KIND(M_GengarCtrl);  // its first attack strikes with each hand the clip names
ZARN_MELEE_KIND(M_GhostClawCtrl);
ZARN_MELEE_KIND(M_GoldTortoiseCtrl);
ZARN_MELEE_KIND(M_GolemCtrl);
ZARN_MELEE_KIND(M_GorillaCtrl);
ZARN_MELEE_KIND(M_GreenmonCtrl);
ZARN_MELEE_KIND(M_IceScorpionCtrl);
ZARN_MELEE_KIND(M_IceWolfCtrl);
ZARN_MELEE_KIND(M_IronEagleCtrl);
ZARN_MELEE_KIND(M_IronPigCtrl);
ZARN_MELEE_KIND(M_LittlemonCtrl);
ZARN_MELEE_KIND(M_LizardManCtrl);  // close in it stabs, farther out it sweeps
ZARN_MELEE_KIND(M_MinotaurCtrl);
ZARN_MELEE_KIND(M_MomordicaCtrl);
ZARN_MELEE_KIND(M_OctopusCtrl);
// The warrior form reaches farther and its rare heavy blow shakes the earth ahead.
class M_OgreCtrl : public MeleeCycle {
public:
    ZARN_BEHAVIOUR(M_OgreCtrl)
    bool m_isWarrior = false;
    const MeleeRecord& Form() const override;

protected:
    void ReadForm(const FormData& f) override { m_isWarrior = f.isWarrior; }
    void HitMoment(int attackIndex) override;
};
ZARN_MELEE_KIND(M_OneEyeBatCtrl);

// The fat form only ever sweeps.
class M_OrcWarriorCtrl : public MeleeCycle {
public:
    ZARN_BEHAVIOUR(M_OrcWarriorCtrl)
    bool m_isFat = false;
    const MeleeRecord& Form() const override;

protected:
    void ReadForm(const FormData& f) override { m_isFat = f.isFat; }
};
ZARN_MELEE_KIND(M_PoisonDragonCtrl);
ZARN_MELEE_KIND(M_RedDemonCtrl);
ZARN_MELEE_KIND(M_RhinoDragonCtrl);
ZARN_MELEE_KIND(M_RipperCtrl);
ZARN_MELEE_KIND(M_SandmonCtrl);
ZARN_MELEE_KIND(M_ScaphiumCtrl);
ZARN_MELEE_KIND(M_ScavengerCtrl);
ZARN_MELEE_KIND(M_SharppawCtrl);
ZARN_MELEE_KIND(M_SkeletonCaptainCtrl);
ZARN_MELEE_KIND(M_SkeletonColonelCtrl);
ZARN_MELEE_KIND(M_SkeletonWarriorCtrl);
// Type 0 is the small form; any other the large, with a longer reach and shapes.
class M_SnowDemonCtrl : public MeleeCycle {
public:
    ZARN_BEHAVIOUR(M_SnowDemonCtrl)
    int m_type = 0;
    const MeleeRecord& Form() const override;

protected:
    void ReadForm(const FormData& f) override {
        if (f.hasType) m_type = f.type;
    }
};
ZARN_MELEE_KIND(M_SpiderDemonCtrl);
ZARN_MELEE_KIND(M_StoneCtrl);
// Its rarer attack is an earth nova about its base, behind it as much as in front.
class M_StoneDemonCtrl : public MeleeCycle {
public:
    ZARN_BEHAVIOUR(M_StoneDemonCtrl)
    engine::Transform* m_transformBase = nullptr;
    const MeleeRecord& Form() const override;
    std::string MissingTemplatePart() const override { return m_transformBase ? "" : "m_transformBase"; }

protected:
    void ReadForm(const FormData& f) override { m_transformBase = f.base; }
    void HitMoment(int attackIndex) override;
    engine::Transform* BaseTransform() const override { return m_transformBase; }
};
ZARN_MELEE_KIND(M_SuccubusWarriorCtrl);  // its first attack strikes with each hand the clip names
ZARN_MELEE_KIND(M_ToadCtrl);
ZARN_MELEE_KIND(M_TreeantCtrl);
ZARN_MELEE_KIND(M_TreeManCtrl);
ZARN_MELEE_KIND(M_VoidMaskCtrl);
ZARN_MELEE_KIND(M_WatermonCtrl);
