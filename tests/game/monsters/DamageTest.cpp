// Damage taken and status effects.
#include "MonsterFixture.h"

#include "engine/ui/Graphic.h"
#include "game/hero/HUD_Damage.h"
#include "game/hero/InstantEffectCtrl.h"

namespace monsters {
namespace {

// Calls the damage and status methods of one spawned monster directly and compares its HP, its
// stats or the hero's counters before and after. One() writes the table row, spawns the monster
// and switches its own update off, so a difference comes from the call under test, and an effect
// that needs time has to be stepped by hand. The hero's buff, auto-aim and modified-data flags are
// static, so a test that sets one puts it back.
const engine::Vector3 kField{-12, 0, -60};

class DamageTest : public MonsterTest {
protected:
    CommonMonsterCtrl* One(testutil::Cells more = {}) {
        Define({MonsterRow("MON1", std::move(more))});
        CommonMonsterCtrl* m = Spawn("MON1", kField);
        m->SetEnabled(false);  // no regeneration or thinking in between
        // The large value lets the 200 hits of the dodge test land without a kill, and makes
        // damage taken as a share of the limit a round number: 0.001 of 100000 is 100.
        m->m_hpLimit = m->m_hp = 100000;
        return m;
    }
};

TEST_F(DamageTest, DodgeZeroNeverMissesAndHundredAlwaysDoes) {
    for (const char* dodge : {"0", "100"}) {
        CommonMonsterCtrl* m = One({{"dodge", dodge}, {"defenceVal", "0"}});
        int hits = 0;
        for (int i = 0; i < 200; ++i) {
            double before = m->m_hp;
            m->BeAttack(BattleAttribute::Physic, 50, 0, true, false, false, false, false, 0);
            hits += m->m_hp < before;
        }
        EXPECT_EQ(hits, dodge[0] == '0' ? 200 : 0) << "dodge " << dodge;
        m->Recycle();
    }
}

TEST_F(DamageTest, BeAttackFormulaAndBonuses) {
    CommonMonsterCtrl* m = One({{"defenceVal", "10"}, {"immune3", "40"}, {"type", "2"}});
    // The base comes from the game's own formula with the row's defence 10 and immunity 40, so the
    // cases check only what BeAttack adds to it.
    float base = GlobalCtrl::CalculateDamage(50, 0, 10, 40, 0);
    struct Case {
        bool byPlayer, dragonSlayer, weaponDamage;
        float direct;
        double expected;
    };
    for (const Case& k : std::vector<Case>{{false, false, false, 5, base},           // direct only for the player
                                           {true, false, false, 5, base + 5},
                                           {true, false, true, 0, base + 100},       // 0.001 of the HP limit
                                           {true, true, false, 0, base * 1.5},       // against a dragon
                                           {false, true, false, 0, base}}) {
        double before = m->m_hp;
        m->BeAttack(BattleAttribute::Fire, 50, 0, k.byPlayer, false, k.dragonSlayer, false, k.weaponDamage, k.direct);
        // HP is not restored between cases. The weapon bonus must still be 100 in the third one,
        // which holds only if it is taken from the limit and not from the HP left.
        EXPECT_NEAR(before - m->m_hp, k.expected, 1e-3);
    }
}

// Damage numbers over the monster that are on show.
int Numbers(CommonMonsterCtrl* m, std::string* last = nullptr) {
    int n = 0;
    for (engine::Object* root : engine::Object::Roots()) {
        std::vector<HUD_Damage*> huds;
        root->GetComponentsInChildren(huds, false);
        // A number belongs to a monster by the transform it follows, not by its place in the tree,
        // so the search goes through the root objects.
        for (HUD_Damage* h : huds)
            if (h->m_followTransform == &m->transform()) {
                ++n;
                if (last) *last = h->m_text[0].text;
            }
    }
    return n;
}

TEST_F(DamageTest, SmallDamageCountsAndBuffInsideABlackHoleIsTwoPointSix) {
    CommonMonsterCtrl* m = One();
    m->ReduceHP(0.5, true, true, false);
    EXPECT_DOUBLE_EQ(m->m_hp, 100000 - 0.5);
    EXPECT_EQ(Numbers(m), 0);  // counted, not shown
    m->ReduceHP(7.9, true, true, false);
    std::string text;
    EXPECT_EQ(Numbers(m, &text), 1);
    // Cut, not rounded: 7.9 shows as 7.
    EXPECT_EQ(text, "7");
    Player::m_adsBuff = 3;
    m->SufferBlackHole(2.0f);
    double before = m->m_hp;
    m->ReduceHP(100, true, true, false);
    EXPECT_NEAR(before - m->m_hp, 260, 1e-6);
    EXPECT_EQ(Numbers(m, &text), 2);
    EXPECT_EQ(text, "260");  // the number shows the damage after both factors
    Player::m_adsBuff = 0;
    EXPECT_FLOAT_EQ(m->m_battleJugeDis, 100);  // damage raises the aggro distance
}

TEST_F(DamageTest, ImmunityAboveHundredNeverHeals) {
    CommonMonsterCtrl* m = One({{"immune2", "150"}, {"poisonResist", "100"}});
    // Read as a plain percentage, immunity 150 would turn 500 damage into 500 × (1 - 1.5) = -250
    // and add HP. This value is the mark the HP must not pass.
    double before = m->m_hp;
    m->SufferAttributeDamage(BattleAttribute::Water, 500, false);
    m->SufferPoisonDamage(500);
    m->BeAttack(BattleAttribute::Water, 500, 500, true, false, false, false, false, 0);
    EXPECT_LE(m->m_hp, before);
    EXPECT_GE(before - m->m_hp, 1);  // the hit still does its least damage
    m->SufferAttributeDamage(BattleAttribute::Physic, 100, false);  // 110 - 0 over 100
    // The mark is still the HP before the first hit, so the loss holds that hit's least damage as
    // well as these 100 × 1.1 = 110.
    EXPECT_GE(before - m->m_hp, 110);
}

TEST_F(DamageTest, DefenceAtLeastOneAndPoisonResistAtLeastZero) {
    CommonMonsterCtrl* m = One({{"defenceVal", "5"}, {"poisonResist", "10"}});
    m->SufferRot(5, 50);
    EXPECT_FLOAT_EQ(m->GetDefenceVal(false), 1);
    // Ends the rot, so the trap is measured from the full defence: 5 × 0.5 × 0.7 = 1.75, above the
    // floor of 1.
    m->SufferRot(0, 0);
    m->SufferTrap(5, 0.5f);
    EXPECT_FLOAT_EQ(m->GetDefenceVal(true), 5 * 0.5f * 0.7f);
    m->SufferPoisonWeaken(5, 40);
    EXPECT_FLOAT_EQ(m->GetPoisonResist(), 0);
}

TEST_F(DamageTest, ArrowAccuracyThroughTheCore) {
    CommonMonsterCtrl* m = One();
    engine::Vector3 core = m->m_transformCircle->position();  // core radius 0.4 in the template
    struct Case {
        float offset;
        bool autoAim, super;
        float factor;
    };
    for (const Case& k : std::vector<Case>{{0, false, false, 4},   {0, true, false, 2},  {0, false, true, 8},
                                           {0.3f, false, false, 2}, {0.3f, true, false, 1.5f},
                                           {0.5f, false, false, 1}}) {
        PlayerCtrl::m_isAutoAim = k.autoAim;
        // The shot flies along +z, so the sideways offset is its distance from the core's centre:
        // 0.3 lies inside the radius of 0.4, 0.5 outside.
        engine::Vector3 from = core + engine::Vector3{k.offset, 0, -5};
        EXPECT_FLOAT_EQ(m->HitFactor(from, {0, 0, 1}, false, 5, k.super), k.factor) << k.offset;
    }
    PlayerCtrl::m_isAutoAim = false;
}

TEST_F(DamageTest, HandAimedRecordsAndThreat) {
    CommonMonsterCtrl* m = One();
    engine::Vector3 core = m->m_transformCircle->position();
    Player::m_manualShootNum = 10;
    m->HitFactor(core - engine::Vector3{0, 0, 2}, {0, 0, 1}, true, 2, false);  // closer than 3
    // A shot from under 3 is taken back out of the shot count, 10 to 9, and records no hit.
    EXPECT_EQ(Player::m_manualShootNum, 9);
    EXPECT_EQ(Player::m_manualHitNum[0], 0);
    m->HitFactor(core - engine::Vector3{0, 0, 5}, {0, 0, 1}, true, 5, false);
    EXPECT_EQ(Player::m_manualHitNum[0], 1);
    EXPECT_EQ(Player::m_manualHitNum[1], 1);
    EXPECT_EQ(Player::m_manualHitNum[2], 1);
    // That makes 4 for each, the close shot included although it left no record.
    EXPECT_FLOAT_EQ(A::ArrowEvade(m), 8);  // two inner-core hits while the cool-down is over
    A::EvadeCD(m) = 1;
    m->HitFactor(core - engine::Vector3{0, 0, 5}, {0, 0, 1}, false, 5, false);
    EXPECT_FLOAT_EQ(A::ArrowEvade(m), 8);
}

TEST_F(DamageTest, ShorterSecondDizzinessChangesNothing) {
    CommonMonsterCtrl* m = One();
    m->m_attackTime = 3;
    GlobalCtrl::m_listCommonEffect.clear();
    m->SufferDizzy(2);
    EXPECT_FLOAT_EQ(m->m_attackTime, 0);  // a stun ends an attack
    EXPECT_FLOAT_EQ(m->skillState().m_dizzyTime, 2);
    ASSERT_EQ(GlobalCtrl::m_listCommonEffect.size(), 1u) << "the stars over its head";
    auto* stars = dynamic_cast<InstantEffectCtrl*>(GlobalCtrl::m_listCommonEffect[0]);
    ASSERT_NE(stars, nullptr);
    EXPECT_EQ(stars->m_prefabName, "Dizzy");
    m->SufferDizzy(1);
    // The longer stun wins and times are not added: 1 against 2 leaves 2, and 3 later gives 3, not
    // 5.
    EXPECT_FLOAT_EQ(m->skillState().m_dizzyTime, 2);
    EXPECT_EQ(GlobalCtrl::m_listCommonEffect.size(), 1u);
    m->SufferDizzy(3);
    EXPECT_FLOAT_EQ(m->skillState().m_dizzyTime, 3);
}

TEST_F(DamageTest, NoDamageWhileDyingOrWithModifiedData) {
    CommonMonsterCtrl* m = One();
    Player::m_isCheat = true;
    m->ReduceHP(50, true, true, false);
    EXPECT_DOUBLE_EQ(m->m_hp, 100000);
    Player::m_isCheat = false;
    m->ReduceHP(200000, true, true, false);
    EXPECT_TRUE(m->m_isDying);
    double hp = m->m_hp;
    m->ReduceHP(50, true, true, false);
    m->SufferPoisonDamage(50);
    EXPECT_DOUBLE_EQ(m->m_hp, hp);
}

TEST_F(DamageTest, PushSlidesOverOneSecond) {
    CommonMonsterCtrl* m = One();
    engine::Vector3 start = m->transform().position();
    m->SufferPush(2, {1, 0, 0});
    for (int i = 0; i < 70; ++i) {
        // The monster's update is off, so the slide moves only through these calls. 70 frames at
        // 60 a second last a little over the one second of the push, so it has ended when the
        // position is read.
        Frames(1);
        m->CommonUpdate();
    }
    EXPECT_NEAR(m->transform().position().x - start.x, 2, 0.2f);
}

}  // namespace
}  // namespace monsters
