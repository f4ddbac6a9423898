/*
 * Checks the arithmetic behind the hero's attributes: sums of base values, gear, titles and buffs,
 * their caps and floors, the per-tick changes of HP and MP, and the rolls for critical hits.
 * Player keeps all of this in static members, so the fixture rebuilds a bare hero before each
 * test, and a test that needs a clean start midway calls FreshHero again. Tests write the inputs
 * straight into Player and the worn pieces, then read the result through the getters, Update or
 * GetAttackVal. Expected values are worked out by hand from round numbers, so a change in the
 * order of adding and multiplying shows up as a different total.
 */
#include <functional>

#include "PlayerFixture.h"

namespace {
// Puts a piece into a slot and returns it, so a test can overwrite its values on the same line.
// The piece worn before is recycled first, because the slot holds the pointer to it and assigning
// over it would lose the piece.
EquipmentObject* Wear(int slot, const std::string& id) {
    if (Player::m_wearingEquip[slot]) Player::m_wearingEquip[slot]->Recycle();
    Player::m_wearingEquip[slot] = EquipmentObject::GetOneID(id);
    return Player::m_wearingEquip[slot];
}

// Drops the critical flag for tests that only compare the damage. With addAll true and isShow
// false the call still counts as a real attack and may roll a critical, so such tests need a
// critical rate that cannot disturb the total.
float Attack(bool addAll, bool isShow = false, bool ignoreSkillDrug = false, bool summoner = false) {
    bool critical;
    return Player::GetAttackVal(addAll, critical, isShow, ignoreSkillDrug, summoner);
}
}  // namespace

class Attributes : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        FreshHero();
    }
    // A new Warrior with no gear, stats, masteries or trial bonuses: each case starts here.
    static void FreshHero() {
        // The order matters: the clearing below has to follow StartNewGame, or the gear and stats
        // a new Warrior begins with would stay in the sums.
        FreshRun();
        StartNewGame(PlayerCareer::Warrior, GameDifficulty::Normal);
        // Recycle is called on each slot without a null check, so this relies on StartNewGame
        // having filled them all. The slots are nulled afterwards, which is why Wear has to test
        // for an empty one.
        for (auto& eo : Player::m_wearingEquip) {
            eo->Recycle();
            eo = nullptr;
        }
        Player::m_info = NPCInfo{};
        Player::m_will = Player::m_agility = Player::m_intellect = 0;
        for (float& m : Player::m_master) m = 0;
        Player::m_godTrailHP = Player::m_godTrailMP = Player::m_spouseTrailHP = Player::m_spouseTrailMP = 0;
        Player::m_godTrailAttack = Player::m_spouseTrailAttack = 0;
    }
};

// Each row sets inputs just beyond a limit and names the value that must come out. The getter's
// flag decides whether gear and titles count: will 295 with a title gives 300 at the cap, but 295
// when only the base is asked for.
TEST_F(Attributes, CapsAndFloors) {
    struct Case {
        const char* what;
        std::function<void()> set;
        std::function<float()> get;
        float expected;
    };
    // Wears a fresh ring in slot 3 and hands it back. It captures nothing, so rows can copy it
    // into their own set functions, which run later in the loop.
    auto ring = [] { return Wear(3, "EQ1082"); };
    // Some sums behind the rows: intellect 200 + 150 = 350 is cut to 300; dodge is 30 plus a tenth
    // of agility 150, so 45, and 10 from the ring makes 55, cut to 50; move speed 4 + 9 = 13 is
    // cut to 10. Defence is held between 1 and 2000 only when everything including buffs is
    // counted, so 1500 + 1000 stays 2500 with the second flag true, and the bare base may be
    // negative.
    const Case cases[] = {
        {"will", [] { Player::m_will = 295; Player::m_listTitle = {"GT1002"}; }, [] { return Player::GetWill(true); }, 300},
        {"will base", [] { Player::m_will = 295; Player::m_listTitle = {"GT1002"}; }, [] { return Player::GetWill(false); }, 295},
        {"agility titles", [] { Player::m_agility = 5; Player::m_listTitle = {"GT1001", "GT1013"}; }, [] { return Player::GetAgility(true); }, 25},
        {"intellect", [ring] { Player::m_intellect = 200; ring()->m_intellect = 150; }, [] { return Player::GetIntellect(true); }, 300},
        {"adaptation", [ring] { Player::m_master[2] = 250; ring()->m_master[2] = 60; }, [] { return Player::GetMaster(2, true); }, 300},
        {"adaptation out of range", [] {}, [] { return Player::GetMaster(7, true); }, 0},
        {"resistance has no cap", [ring] { Player::m_info.m_immune[1] = 250; ring()->m_immune[1] = 90; }, [] { return Player::GetImmune(1, true); }, 340},
        {"critical rate", [ring] { Player::m_info.m_criticalRate = 45; ring()->m_criticalRate = 1; Player::m_listTitle = {"GT1012"}; }, [] { return Player::GetCriticalRate(true); }, 50},
        {"critical multiple floor", [] { Player::m_info.m_criticalVal = 0.2f; }, [] { return Player::GetCriticalVal(false); }, 1},
        {"critical multiple cap", [ring] { Player::m_info.m_criticalVal = 4; ring()->m_criticalVal = 7; }, [] { return Player::GetCriticalVal(true); }, 10},
        {"dodge", [ring] { Player::m_info.m_dodge = 30; Player::m_agility = 150; ring()->m_dodge = 10; }, [] { return Player::GetDodge(true); }, 50},
        {"dodge base", [] { Player::m_info.m_dodge = 30; Player::m_agility = 150; }, [] { return Player::GetDodge(false); }, 45},
        {"poison resist has no cap", [ring] { Player::m_info.m_poisonResist = 95; ring()->m_poisonResist = 10; Player::m_listTitle = {"GT1006"}; }, [] { return Player::GetPoisonResist(true); }, 115},
        {"move speed", [ring] { ring()->m_moveSpeed = 9; }, [] { return Player::GetMoveSpeed(true); }, 10},
        {"move speed base", [ring] { ring()->m_moveSpeed = 9; }, [] { return Player::GetMoveSpeed(false); }, 4},
        {"swamp speed", [] { Player::m_skillState.m_swampLeftTime = 1; Player::m_skillState.m_swampMoveFactor = 0.5f; }, [] { return Player::GetMoveSpeed(true) + Player::GetWalkSpeed(); }, 3},
        {"defence floor", [] { Player::m_info.m_defenceVal = -50; }, [] { return Player::GetDefenceVal(true, false, true); }, 1},
        {"defence cap", [ring] { Player::m_info.m_defenceVal = 1500; ring()->m_defenceVal = 1000; }, [] { return Player::GetDefenceVal(true, false, true); }, 2000},
        {"defence unclamped without buffs", [ring] { Player::m_info.m_defenceVal = 1500; ring()->m_defenceVal = 1000; }, [] { return Player::GetDefenceVal(true, true, true); }, 2500},
        {"defence base", [] { Player::m_info.m_defenceVal = -50; }, [] { return Player::GetDefenceVal(false, false, true); }, -50},
        {"MP limit floor", [] { Player::m_info.m_mpLimit = 0; }, [] { return Player::GetMPLimit(true); }, 50},
        {"MP limit title", [] { Player::m_info.m_mpLimit = 10; Player::m_intellect = 1; Player::m_listTitle = {"GT1008"}; }, [] { return Player::GetMPLimit(true); }, 1040},
        {"summon HP", [ring] { ring()->m_summonHP = 30; Player::m_listTitle = {"GT1018"}; }, [] { return Player::GetSummonHP(); }, 5030},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The reset has to come before set in every round, or titles and ring values from the row
        // before would leak into this one.
        FreshHero();
        c.set();
        EXPECT_FLOAT_EQ(c.get(), c.expected);
    }
}

// The second flag of GetDefenceVal leaves out skill and drug buffs; the third adds the fellow
// enchantment of the armor.
TEST_F(Attributes, DefenceFollowsWearBuffsAndFellowEnchantment) {
    EquipmentObject* armor = Wear(1, "EQ1028");  // defence 5
    armor->m_defenceVal = 20;
    armor->m_magic = EquipMagic::ArmorFellow;
    Player::m_info.m_defenceVal = 10;
    // 10 from the hero and 20 from the armor make 30. The enchantment then adds 15, giving 45.
    EXPECT_EQ(Player::GetDefenceVal(true, true, false), 30);
    EXPECT_EQ(Player::GetDefenceVal(true, true, true), 45);
    // Wear halves the armor's own 20 to 10 but leaves the enchantment's 15 whole: 10 + 10 + 15 =
    // 35.
    armor->m_useNum = 650;  // half effect
    EXPECT_EQ(Player::GetDefenceVal(true, true, true), 35);
    Player::m_skillState.m_defenceEnhanceTime = 1;
    Player::m_skillState.m_defenceEnhanceVal = 5;
    Player::m_drugState.m_defenceLeftTime = 1;
    Player::m_drugState.m_defenceVal = 1;
    // The skill buff is added before the drug multiplies: (35 + 5) x (1 + 1) = 80. Multiplying
    // first would give 75.
    EXPECT_EQ(Player::GetDefenceVal(true, false, true), 80);
    EXPECT_EQ(Player::GetDefenceVal(true, true, true), 35);
}

// With deltaTime at 1, each Update applies exactly one second of regeneration. The steps build on
// each other, so the HP left by one is the start of the next.
TEST_F(Attributes, UpdateRegeneratesAndKills) {
    CountingHero* hero = MakeHero();
    engine::Time::deltaTime = 1;
    Player::m_info.m_hpLimit = 500;
    Player::m_info.m_hpRecovery = 2;
    Player::m_info.m_mpLimit = 100;
    Player::m_info.m_mpRecovery = 3;
    Player::SetHP(400);
    Player::SetMP(99);
    Player::Update();
    EXPECT_EQ(Player::GetHP(), 402);
    EXPECT_EQ(Player::GetMP(), 100);  // cut to the limit

    // Taking off a piece that raised the limit: the next tick cuts HP.
    Player::SetHP(800);
    Player::Update();
    EXPECT_EQ(Player::GetHP(), 500);

    // A negative regeneration drains even at full HP, and can kill.
    Player::m_info.m_hpRecovery = -300;
    Player::Update();
    // 500 - 300 leaves 200, so the hero survives this tick; the next one would take HP to -100 and
    // reports the death once.
    EXPECT_EQ(Player::GetHP(), 200);
    EXPECT_EQ(hero->deaths, 0);
    Player::Update();
    EXPECT_EQ(hero->deaths, 1);

    // MP below 0 is set to 0 and kills nobody.
    Player::m_info.m_hpRecovery = 0;
    Player::SetHP(100);
    Player::m_info.m_mpRecovery = -500;
    Player::Update();
    EXPECT_EQ(Player::GetMP(), 0);
    EXPECT_EQ(hero->deaths, 1);

    // Nothing while dying, and nothing without a hero.
    Player::m_info.m_hpRecovery = 5;
    // HP must stay at 100 although regeneration is 5 now, which shows that Update skips a dying
    // hero. The flag is cleared again before the hero is taken away, so the last check depends on
    // the missing hero alone.
    Player::m_isDying = true;
    Player::Update();
    EXPECT_EQ(Player::GetHP(), 100);
    Player::m_isDying = false;
    Player::m_playerCtrl.Reset(nullptr);
    Player::Update();
    EXPECT_EQ(Player::GetHP(), 100);
}

// Regeneration is zero and a tick lasts one second, so the only thing that moves HP from 500 is
// poison.
TEST_F(Attributes, PoisonResistance) {
    MakeHero();
    engine::Time::deltaTime = 1;
    Player::m_info.m_hpLimit = 1000;
    Player::m_info.m_hpRecovery = 0;
    struct Case {
        float resist;
        float placePoison;
        float swamp;  // swamp poison per second
        float hpAfter;
    };
    // Resistance is a percentage: 99 lets 1 % of 10 through, so HP drops by 0.1, and 120 must not
    // turn poison into healing. A place's poison of 0.1 does nothing while 0.2 does, yet 10 cut to
    // 0.1 by resistance still hurts, so the small-value limit applies to the place's own figure
    // before resistance.
    const Case cases[] = {
        {99, 10, 0, 499.9f}, {100, 10, 0, 500}, {120, 10, 0, 500}, {0, 0.1f, 0, 500},
        {0, 0.2f, 0, 499.8f}, {99, 0, 10, 499.9f}, {100, 0, 10, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.resist) + " " + std::to_string(c.placePoison) + " " + std::to_string(c.swamp));
        Player::m_info.m_poisonResist = c.resist;
        auto place = std::make_shared<GamePlace>();
        place->m_poisonDamage = c.placePoison;
        Player::m_curPlace = place;
        // Swamp poison counts only while its timer runs, so rows without it set the timer to 0 to
        // clear what an earlier row left.
        Player::m_skillState.m_swampLeftTime = c.swamp > 0 ? 5 : 0;
        Player::m_skillState.m_swampPoisonDamage = c.swamp;
        Player::SetHP(500);
        Player::Update();
        EXPECT_NEAR(Player::GetHP(), c.hpAfter, 1e-3);
    }
}

TEST_F(Attributes, PoisonDeathOnce) {
    CountingHero* hero = MakeHero();
    Player::m_info.m_hpLimit = 1000;
    Player::SetHP(5);
    Player::SufferPoisonDamage(10);
    EXPECT_EQ(hero->deaths, 1);
    Player::SufferPoisonDamage(10);  // already at 0: nothing more
    EXPECT_EQ(hero->deaths, 1);
    // HP is not clamped at 0 by the fatal hit: 5 - 10 stays -5, and the second call changes
    // nothing.
    EXPECT_EQ(Player::GetHP(), -5);
}

// A timer above 0 loses deltaTime on each Update and may end below 0; one at or below 0 is left
// alone. Tests of a running effect must therefore ask for a value greater than 0, not different
// from 0.
TEST_F(Attributes, TimersCountDown) {
    MakeHero();
    engine::Time::deltaTime = 0.5f;
    Player::m_info.m_hpLimit = 1000;
    Player::SetHP(100);
    DrugState& d = Player::m_drugState;
    SkillState& s = Player::m_skillState;
    d.m_hpRecoveryLeftTime = 0.75f;
    d.m_hpRecovery = 10;
    d.m_defenceLeftTime = 0;
    s.m_sacrificeTime = 2;
    s.m_invisibleTime = 0.25f;
    Player::Update();
    // The 1 is the hero's own regeneration per second and the 10 is the drug's, over half a
    // second.
    EXPECT_EQ(Player::GetHP(), 100 + (1 + 10) * 0.5f);
    EXPECT_EQ(d.m_hpRecoveryLeftTime, 0.25f);
    EXPECT_EQ(d.m_defenceLeftTime, 0);
    EXPECT_EQ(s.m_sacrificeTime, 1.5f);
    EXPECT_EQ(s.m_invisibleTime, -0.25f);
    Player::Update();
    Player::Update();
    EXPECT_EQ(d.m_hpRecoveryLeftTime, -0.25f);  // stops once at or below 0
    // The drug pays for the whole second tick although only 0.25 s were left, and nothing in the
    // third. That makes 5.5 + 5.5 + 0.5 on top of 100.
    EXPECT_EQ(Player::GetHP(), 100 + 11 * 0.5f + 11 * 0.5f + 1 * 0.5f);
    EXPECT_EQ(s.m_invisibleTime, -0.25f);
}

TEST_F(Attributes, AttackPaths) {
    Player::m_info.m_attackVal = 100;
    Player::m_master[0] = 50;  // x2
    Player::m_will = 10;
    Player::m_godTrailAttack = 1;
    Player::m_spouseTrailAttack = 1;
    // Mastery doubles only the base 100. The remaining 52 comes from will and the two trail
    // bonuses and is added after that.
    EXPECT_EQ(Attack(false), 100 * 2 + 2 + 50);
    Wear(0, "EQ1001")->m_attackVal = 40;
    Player::m_listTitle = {"GT1009", "GT1014"};
    Player::m_drugState.m_attackLeftTime = 1;
    Player::m_drugState.m_attackVal = 1;
    // addAll false skips equipment, titles and buffs.
    EXPECT_EQ(Attack(false), 252);
    // The drug multiplies the finished sum of 252, the weapon's 40 and the titles' 300: 592 x 2 =
    // 1184. With ignoreSkillDrug set, the next check stays at 592.
    EXPECT_EQ(Attack(true), (252 + 40 + 300) * 2);
    EXPECT_EQ(Attack(true, false, true), 252 + 40 + 300);
    Player::m_wearingEquip[0]->m_useNum = 900;  // a worn-out weapon adds nothing
    EXPECT_EQ(Attack(true, false, true), 252 + 300);

    // Without addAll there is no floor; with it the result is at least 1.
    FreshHero();
    Player::m_info.m_attackVal = -10;
    EXPECT_EQ(Attack(false), -10);
    EXPECT_EQ(Attack(true), 1);
}

// Factors apply first and flat bonuses last: 100 x 1.5 x 2 = 300, then 7 and 2 x 3 from the
// berserker count, so 313. At 100 HP the limit-to-HP ratio is 10, but the big heart factor stops
// at 3, giving 463.
TEST_F(Attributes, SkillBuffsOnAttack) {
    MakeHero();
    Player::m_info.m_attackVal = 100;
    Player::m_info.m_hpLimit = 1000;
    SkillState& s = Player::m_skillState;
    s.m_attackEnhanceTime = 1;
    s.m_attackEnhanceFactor = 0.5f;
    s.m_bigHeartTime = 1;
    s.m_bigHeartMaxFactor = 3;
    s.m_desperateTime = 1;
    s.m_desperateAttack = 7;
    s.m_berserkerTime = 1;
    s.m_berserkerAtkAdd = 2;
    s.m_berserkerAtkNum = 3;
    Player::SetHP(500);  // limit / HP = 2
    EXPECT_EQ(Attack(true), 100 * 1.5f * 2 + 7 + 6);
    Player::SetHP(100);  // 10, at most 3
    EXPECT_EQ(Attack(true), 100 * 1.5f * 3 + 7 + 6);
}

// The Mage adds a share of the MP limit to the attack: 0.3 with auto aim, 0.4 without, and the
// magic master buff raises the share itself, so 0.4 + 0.1 gives 510. The share applies even with
// addAll false, but a shown value leaves it out.
TEST_F(Attributes, MageConvertsMPUnlessShown) {
    Player::m_career = PlayerCareer::Mage;
    Player::m_info.m_mpLimit = 1000;
    Player::m_info.m_attackVal = 10;
    PlayerCtrl::m_isAutoAim = true;
    EXPECT_EQ(Attack(false), 10 + 0.3f * 1000);
    PlayerCtrl::m_isAutoAim = false;
    EXPECT_EQ(Attack(false), 10 + 0.4f * 1000);
    EXPECT_EQ(Attack(false, true), 10);
    Player::m_skillState.m_magicMasterTime = 1;
    Player::m_skillState.m_magicMasterConvertFactor = 0.1f;
    EXPECT_FLOAT_EQ(Attack(false), 10 + 0.5f * 1000);
}

TEST_F(Attributes, SummonerFactorOnlyWhenAsked) {
    Player::m_career = PlayerCareer::Summoner;
    Player::m_info.m_attackVal = 100;
    auto def = fx::AddEquipment("EQ3001", EquipType::Rings);
    def->m_specialEffect = EquipEffect::SummonerAdd;
    def->m_specialEffectVal = 1.5f;
    Wear(3, "EQ3001");
    Wear(4, "EQ3001");
    // Several such rings multiply: 1.5 x 1.5 = 2.25. The factor enters the attack only through the
    // last argument, and another career gets 1 even with both rings still on.
    EXPECT_EQ(Player::GetSummonerFactor(), 2.25f);
    EXPECT_EQ(Attack(true, false, false, false), 100);
    EXPECT_EQ(Attack(true, false, false, true), 225);
    Player::m_career = PlayerCareer::Archer;
    EXPECT_EQ(Player::GetSummonerFactor(), 1);
}

// The enchantment works in cycles of six attacks, tracked by m_enchantAttackNum and m_hasCritical.
// If no critical has come by the fourth attack, one is forced on the fourth, fifth or sixth, and
// both fields are reset after the sixth.
TEST_F(Attributes, ForcedCriticalCycle) {
    Player::m_info.m_attackVal = 100;
    Player::m_info.m_criticalVal = 3;
    Player::m_info.m_criticalRate = 0;  // no ordinary criticals
    Wear(0, "EQ1001")->m_attackVal = 0;
    Player::m_wearingEquip[0]->m_magic = EquipMagic::WeaponCritical;
    int at[7] = {};
    // 200 cycles give expected counts of 80 on the fourth attack and 200 x 0.6 x 0.4 = 48 on the
    // fifth. The tolerances are over four standard deviations wide, so chance alone should very
    // rarely fail the test.
    for (int cycle = 0; cycle < 200; ++cycle) {
        int criticals = 0;
        for (int n = 1; n <= 6; ++n) {
            bool critical;
            float a = Player::GetAttackVal(true, critical, false, false, true);
            EXPECT_EQ(a, critical ? 300 : 100);
            if (critical) ++criticals, ++at[n];
        }
        ASSERT_EQ(criticals, 1) << "cycle " << cycle;
        EXPECT_EQ(Player::m_enchantAttackNum, 0);
        EXPECT_FALSE(Player::m_hasCritical);
    }
    EXPECT_EQ(at[1] + at[2] + at[3], 0);
    // 40 % on the fourth, 40 % of the rest on the fifth, the remainder on the sixth.
    EXPECT_NEAR(at[4], 80, 30);
    EXPECT_NEAR(at[5], 48, 25);
    EXPECT_EQ(at[4] + at[5] + at[6], 200);

    // A critical earlier in the cycle leaves no forced one for its end.
    Player::m_enchantAttackNum = 3;
    Player::m_hasCritical = true;
    for (int n = 4; n <= 6; ++n) {
        bool critical;
        Player::GetAttackVal(true, critical, false, false, true);
        EXPECT_FALSE(critical);
    }
    EXPECT_FALSE(Player::m_hasCritical);
    // Shown values roll nothing and leave the cycle alone.
    bool critical;
    Player::GetAttackVal(true, critical, true, false, true);
    EXPECT_EQ(Player::m_enchantAttackNum, 0);
}

TEST_F(Attributes, OrdinaryCriticalUsesTheRate) {
    Player::m_info.m_attackVal = 100;
    Player::m_info.m_criticalVal = 2;
    Player::m_info.m_criticalRate = 50;
    int criticals = 0;
    for (int i = 0; i < 1000; ++i) {
        bool critical;
        float a = Player::GetAttackVal(true, critical, false, false, true);
        EXPECT_EQ(a, critical ? 200 : 100);
        criticals += critical;
    }
    // At 50 % over 1000 attacks the standard deviation is about 16, so 60 leaves nearly four of
    // them on either side.
    EXPECT_NEAR(criticals, 500, 60);
    // Set to true beforehand to prove that GetAttackVal writes false itself when addAll is off,
    // instead of leaving the caller's variable untouched.
    bool critical = true;
    EXPECT_EQ(Player::GetAttackVal(false, critical, false, false, true), 100);
    EXPECT_FALSE(critical);
}

TEST_F(Attributes, WeaponlessHeroAndReach) {
    struct Case {
        PlayerCareer career;
        float distance;
    };
    const Case cases[] = {{PlayerCareer::Warrior, 1.6f}, {PlayerCareer::Archer, 25},  {PlayerCareer::Mage, 5},
                          {PlayerCareer::Summoner, 3},   {PlayerCareer::Assassin, 1.2f}, {PlayerCareer::Poisoner, 1.5f},
                          {(PlayerCareer)0, 1}};
    for (const Case& c : cases) {
        Player::m_career = c.career;
        EXPECT_EQ(Player::GetAttackDis(), c.distance);
        EXPECT_EQ(Player::GetBattleAttribute(), BattleAttribute::Physic);
    }
    // The last row left the career at 0, whose bare reach is 1. A reach of 25 can therefore only
    // come from the weapon, which overrides the career.
    Wear(0, "EQ1010")->m_battleAttribute = BattleAttribute::Fire;
    EXPECT_EQ(Player::GetAttackDis(), 25);
    EXPECT_EQ(Player::GetBattleAttribute(), BattleAttribute::Fire);
}

// Covers how the same effect on several pieces combines: money shares add up (0.5 + 0.25), factors
// on a bound skill multiply (1.2 x 1.5 = 1.8), and its cooldown values add up (1.5 + 1.5 = 3).
TEST_F(Attributes, EquipmentEffects) {
    MakeHero();
    Player::m_info.m_level = 3;
    Player::m_intellect = 10;
    struct Piece {
        const char* id;
        EquipEffect effect;
        float val;
    };
    const Piece pieces[] = {{"EQ3101", EquipEffect::AddMoney, 0.5f}, {"EQ3102", EquipEffect::AddDrop, 1.0f},
                            {"EQ3103", EquipEffect::IntellectDamage, 2}, {"EQ3104", EquipEffect::AddExp, 0.25f},
                            {"EQ3105", EquipEffect::AddMoney, 0.25f}};
    for (int i = 0; i < 5; ++i) {
        auto def = fx::AddEquipment(pieces[i].id, EquipType::Rings);
        def->m_specialEffect = pieces[i].effect;
        def->m_specialEffectVal = pieces[i].val;
        // Only the first two pieces are bound to the skill, so the larger values on the other
        // three must not show up in its factor or cooldown.
        def->m_skillID = i < 2 ? "SK1001" : "";
        def->m_skillCD = 1.5f;
        def->m_skillValueA = 1.2f + i * 0.3f;  // 1.2 and 1.5 on the bound pieces
        Wear(i, pieces[i].id);
    }
    EXPECT_EQ(Player::GetAdditionalMoneyFactor(), 0.75f);
    EXPECT_EQ(Player::GetAdditionalExpFactor(), 0.25f);
    EXPECT_EQ(Player::GetAdditionalMPConvertRate(), 0);
    // The drop factor includes the base 1, so an effect of 1.0 gives 2, whereas the money and
    // experience getters return only the added share.
    EXPECT_EQ(Player::GetDropFactor(), 2);
    // Intellect 10 times level 3 times the effect's 2 makes 60.
    EXPECT_EQ(Player::GetDirectDamage(), 10 * 3 * 2);
    float a, b, c;
    Player::GetEquipSkillFactor("SK1001", a, b, c);
    EXPECT_FLOAT_EQ(a, 1.8f);
    EXPECT_EQ(b, 1);
    Player::GetEquipSkillFactor("SK1010", a, b, c);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(Player::GetEquipSkillCD("SK1001"), 3);
    // Life steal heals up to the limit.
    Player::m_wearingEquip[0]->m_lifeSteal = 30;
    Player::m_info.m_hpLimit = 100;
    Player::SetHP(90);
    // The return value is the full life steal of the piece, even where HP stops at the limit. A
    // tiny value such as 0.005 counts as none and returns 0.
    EXPECT_EQ(Player::StealLife(), 30);
    EXPECT_EQ(Player::GetHP(), Player::GetHPLimit(true));
    Player::m_wearingEquip[0]->m_lifeSteal = 0.005f;
    EXPECT_EQ(Player::StealLife(), 0);
}

// The hero is still a Warrior here, so the title flags depend on the titles alone, and
// IsSuperArcher additionally on auto aim being off.
TEST_F(Attributes, FlagsFromTitlesAndEnchantments) {
    EXPECT_FALSE(Player::IsWeaponRot());
    Wear(0, "EQ1001")->m_magic = EquipMagic::WeaponRot;
    EXPECT_TRUE(Player::IsWeaponRot());
    EXPECT_FALSE(Player::IsWeaponDamage());
    Player::m_listTitle = {"GT1003", "GT1015"};
    EXPECT_TRUE(Player::IsDragonSlayer());
    PlayerCtrl::m_isAutoAim = true;
    EXPECT_FALSE(Player::IsSuperArcher());
    PlayerCtrl::m_isAutoAim = false;
    EXPECT_TRUE(Player::IsSuperArcher());
}

TEST_F(Attributes, SkillLevels) {
    // Thresholds 100, 200, ..., 900.
    struct Case {
        int exp;
        int level;
    };
    // The level is 1 plus the number of thresholds reached, and reaching one exactly counts: 99
    // gives 1, 100 gives 2, and 250 passes two for level 3. Nine thresholds make 10 the highest
    // level, however large the experience.
    const Case cases[] = {{0, 1}, {99, 1}, {100, 2}, {250, 3}, {900, 10}, {100000, 10}};
    for (const Case& c : cases) {
        Player::m_dicSkillExp["SK1001"] = c.exp;
        EXPECT_EQ(Player::GetSkillLevel("SK1001"), c.level) << c.exp;
    }
    // A known id gets its 0 entry; an unknown one enters nothing and is level 1.
    Player::m_dicSkillExp.clear();
    // Reading a level can write: a known skill without an entry is inserted with 0 experience, so
    // code that loops over m_dicSkillExp must not call this for a skill that may be absent.
    EXPECT_EQ(Player::GetSkillLevel("SK1010"), 1);
    EXPECT_EQ(Player::m_dicSkillExp.at("SK1010"), 0);
    EXPECT_EQ(Player::GetSkillLevel("SK9999"), 1);
    EXPECT_EQ(Player::m_dicSkillExp.count("SK9999"), 0u);
}
