/*
 * Tests how a piece of equipment wears, is enhanced, cleared, copied and described. A piece
 * (EquipmentObject) has its own stats and counters and points to a shared definition (Equipment)
 * with the base values, enhancement ranges and limit. Chance is taken out in two ways: FixedWeapon
 * makes the ranges it sets single values, and the success roll is fed through
 * Player::m_listRandomVal. Day, difficulty and language also change results, so tests set them
 * where they matter.
 */
#include "PlayerFixture.h"

namespace {
// A weapon whose enhancement ranges are single values, so every gain is known.
std::shared_ptr<Equipment> FixedWeapon(const std::string& id, EquipType type = EquipType::Weapon) {
    // Pieces share this definition, so a test can change it through the returned pointer even
    // after the piece was made, as ExchangeOnlyInCitiesForBoundPieces does with m_skillID.
    auto e = fx::AddEquipment(id, type);
    e->m_attackVal = 10;
    e->m_defenceVal = 4;
    e->m_criticalRate = 1;
    e->m_enhanceLimit = 10;
    for (float* r : {e->m_enhanceAttackVal, e->m_enhanceDefenceVal, e->m_enhanceHPLimit, e->m_enhanceCriticalRate,
                     e->m_enhanceCriticalVal, e->m_enhanceDodge, e->m_enhancePoisonDamage})
        r[0] = r[1] = 2;
    e->m_enhanceMasterMin[1] = e->m_enhanceMasterMax[1] = 3;
    return e;
}

// The rate is in percent. The factor multiplies each gain, so 1.5 turns a gain of 2 into 3.
EnhanceMaterial Material(int rate, float factor = 1) {
    EnhanceMaterial m;
    m.m_successRate = rate;
    m.m_effectFactor = factor;
    return m;
}
}  // namespace

class Equip : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        StartNewGame(PlayerCareer::Warrior, GameDifficulty::Normal);
        // A new game leaves the day at -1. Day 0 is an ordinary day, while a lucky one would raise
        // the success chance.
        Player::m_day = 0;
    }
};

// Ten uses cost one point: 599 uses leave 100 - 59 = 41 and 600 leave 40. The piece works fully
// above 40, by half from 40 down to 11 and not at all at 10. Each of the two lower bands is
// announced once.
TEST_F(Equip, WearBandsAndWarnings) {
    EquipmentObject* eo = EquipmentObject::GetOneID("EQ1028");
    struct Step {
        int usesTo;  // total uses after this step
        int durability;
        float useFactor;
        size_t tips;
    };
    const Step steps[] = {{0, 100, 1, 0}, {599, 41, 1, 0}, {600, 40, 0.5f, 1}, {899, 11, 0.5f, 1},
                          {900, 10, 0, 2}, {903, 10, 0, 2},   {1200, 10, 0, 2}};
    int done = 0;
    for (const Step& s : steps) {
        // done counts calls and runs on from step to step, so it goes past m_useNum once that
        // counter has stopped.
        for (; done < s.usesTo; ++done) eo->AddUseNum();
        EXPECT_EQ(eo->GetDurability(), s.durability) << s.usesTo;
        EXPECT_EQ(eo->GetUseFactor(), s.useFactor) << s.usesTo;
        EXPECT_EQ(GlobalCtrl::m_listCenterTipsWaiting.size(), s.tips) << s.usesTo;
    }
    EXPECT_EQ(eo->m_useNum, 903);  // stops once past 902
    EXPECT_EQ(GlobalCtrl::m_listCenterTipsWaiting[0], "<装备EQ1028>的耐久度已降低到40%，装备效果减半。");
    EXPECT_EQ(GlobalCtrl::m_listCenterTipsWaiting[1], "<装备EQ1028>的耐久度已降低到10%，装备已失去效果。");

    // A repair re-arms both warnings.
    eo->m_useNum = 0;
    eo->RefreshDurabilityNotify();
    GlobalCtrl::m_language = Language::English;
    for (int i = 0; i < 600; ++i) eo->AddUseNum();
    EXPECT_EQ(LastTip(), "The durability of <Piece EQ1028> is lower than 40%, the effect will reduce 50%.");
    EXPECT_EQ(GlobalCtrl::m_listCenterTipsWaiting.size(), 3u);
}

// The first warning comes at use 858 instead of 600. A wear of 0.7 per use fits this: 857 uses
// make 599.9 and 858 make 600.6.
TEST_F(Equip, WarriorWeaponsWearSlowerAndDurabilityNeverWears) {
    EquipmentObject* sword = EquipmentObject::GetOneID("EQ1001");  // Warrior only
    for (int i = 0; i < 857; ++i) sword->AddUseNum();
    EXPECT_TRUE(GlobalCtrl::m_listCenterTipsWaiting.empty());
    sword->AddUseNum();
    EXPECT_EQ(GlobalCtrl::m_listCenterTipsWaiting.size(), 1u);

    EquipmentObject* bow = EquipmentObject::GetOneID("EQ1010");
    bow->m_magic = EquipMagic::Durability;
    for (int i = 0; i < 1000; ++i) bow->AddUseNum();
    EXPECT_EQ(bow->m_useNum, 0);
    EXPECT_EQ(bow->GetDurability(), 100);
}

// The roll succeeds at or below the rate: 0.5 meets a rate of 50 and 0.515 misses it. Day 9 raises
// the chance, so 0.515 passes there at a rate of only 30.
TEST_F(Equip, EnhancementRollAtTheBoundary) {
    FixedWeapon("EQ5001");
    struct Case {
        float queueValue;
        int rate;
        int day;  // 9 is a lucky day
        bool success;
    };
    const Case cases[] = {{0.5f, 50, 0, true}, {0.515f, 50, 0, false}, {1.0f, 50, 9, true},
                          {1.0f, 50, 0, false}, {0.0f, 0, 0, true},    {0.515f, 30, 9, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.queueValue);
        EquipmentObject* eo = EquipmentObject::GetOneID("EQ5001");
        Player::m_day = c.day;
        Player::m_listRandomVal = {c.queueValue};
        EXPECT_EQ(eo->ExecuteEnhance(Material(c.rate)), c.success);
        EXPECT_EQ(eo->m_enhanceNum, c.success ? 1 : 0);
        EXPECT_EQ(eo->m_attackVal, c.success ? 12 : 10);
        EXPECT_TRUE(Player::m_listRandomVal.empty());  // the roll came from the saved queue
    }
}

TEST_F(Equip, EnhancementGainsAndBounds) {
    FixedWeapon("EQ5001");
    EquipmentObject* eo = EquipmentObject::GetOneID("EQ5001");
    // Each enhancement uses up one value, so two are queued for the next two calls. A roll of 0
    // cannot fail.
    Player::m_listRandomVal = {0, 0};
    ASSERT_TRUE(eo->ExecuteEnhance(Material(100, 1.5f)));
    EXPECT_EQ(eo->m_attackVal, 13);
    EXPECT_EQ(eo->m_defenceVal, 7);
    EXPECT_EQ(eo->m_master[1], 4.5f);
    EXPECT_EQ(eo->m_criticalRate, 4);

    // Very Hard doubles attack, HP limit, MP limit, both regenerations and poison damage.
    Player::m_difficulty = GameDifficulty::VeryHard;
    // With factor 1 attack gains 2 * 2 and goes from 13 to 17, while defence is not doubled and
    // goes from 7 to 9.
    ASSERT_TRUE(eo->ExecuteEnhance(Material(100)));
    EXPECT_EQ(eo->m_attackVal, 17);
    EXPECT_EQ(eo->m_hpLimit, 3 + 2 * 2);
    EXPECT_EQ(eo->m_poisonDamage, 3 + 2 * 2);
    EXPECT_EQ(eo->m_defenceVal, 9);

    // At the soft bounds the stat gains nothing and no draw is made for it.
    eo->m_criticalRate = 35;
    eo->m_criticalVal = 10;
    eo->m_dodge = 20;
    Player::m_listRandomVal = {0};
    // Seeding twice counts the draws. The value taken after the enhancement must be the one that
    // follows 24 draws from the same seed, which is 27 less the three stats at their bounds. The
    // success roll has to come from the queue, or it would shift this count.
    engine::Random::Seed(77);
    ASSERT_TRUE(eo->ExecuteEnhance(Material(100)));
    uint64_t after = engine::Random::Next();
    EXPECT_EQ(eo->m_criticalRate, 35);
    EXPECT_EQ(eo->m_dodge, 20);
    engine::Random::Seed(77);
    for (int i = 0; i < 27 - 3; ++i) engine::Random::Next();
    EXPECT_EQ(after, engine::Random::Next());
}

// An element stone changes only a weapon that is still Physic. On armor or a weapon with an
// element it just raises the count. At the limit of 10 it still changes the element, but the count
// stays at 10.
TEST_F(Equip, ElementStones) {
    FixedWeapon("EQ5001");
    FixedWeapon("EQ5002", EquipType::Armor);
    EnhanceMaterial stone = Material(100);
    stone.m_changeWeaponAttribute = true;
    stone.m_battleAttribute = BattleAttribute::Fire;
    struct Case {
        const char* id;
        BattleAttribute start;
        int enhanceNum;
        BattleAttribute after;
        int enhanceAfter;
    };
    const Case cases[] = {
        {"EQ5001", BattleAttribute::Physic, 0, BattleAttribute::Fire, 1},
        {"EQ5001", BattleAttribute::Water, 0, BattleAttribute::Water, 1},
        {"EQ5002", BattleAttribute::Physic, 0, BattleAttribute::Physic, 1},
        {"EQ5001", BattleAttribute::Physic, 10, BattleAttribute::Fire, 10},  // works at the limit
    };
    for (const Case& c : cases) {
        EquipmentObject* eo = EquipmentObject::GetOneID(c.id);
        eo->m_battleAttribute = c.start;
        eo->m_enhanceNum = c.enhanceNum;
        Player::m_listRandomVal = {0};
        EXPECT_TRUE(eo->ExecuteEnhance(stone));
        EXPECT_EQ(eo->m_battleAttribute, c.after);
        EXPECT_EQ(eo->m_enhanceNum, c.enhanceAfter);
    }
    EquipmentObject* eo = EquipmentObject::GetOneID("EQ5001");
    eo->m_enhanceNum = 10;
    EXPECT_TRUE(eo->CanEnhance(true));
    EXPECT_FALSE(eo->CanEnhance(false));
}

// The definition's limit and the piece's extra are added first. Very Hard adds 5 only if that sum
// is above 0, and the Enhance magic adds 8. So 10 + 2 + 5 + 8 = 25, while 0 with the magic gives 8
// and not 13.
TEST_F(Equip, EnhanceLimits) {
    struct Case {
        int defLimit;
        int extra;
        GameDifficulty difficulty;
        EquipMagic magic;
        int limit;
    };
    const Case cases[] = {
        {0, 0, GameDifficulty::VeryHard, EquipMagic::None, 0},     {0, 0, GameDifficulty::VeryHard, EquipMagic::Enhance, 8},
        {10, 0, GameDifficulty::Normal, EquipMagic::None, 10},     {10, 0, GameDifficulty::VeryHard, EquipMagic::None, 15},
        {0, 1, GameDifficulty::VeryHard, EquipMagic::None, 6},     {10, 2, GameDifficulty::VeryHard, EquipMagic::Enhance, 25},
    };
    auto def = FixedWeapon("EQ5001");
    for (const Case& c : cases) {
        def->m_enhanceLimit = c.defLimit;
        EquipmentObject* eo = EquipmentObject::GetOneID("EQ5001");
        eo->m_additionEnhanceLimit = c.extra;
        eo->m_magic = c.magic;
        Player::m_difficulty = c.difficulty;
        EXPECT_EQ(eo->GetEnhanceLimit(), c.limit) << c.defLimit << " " << c.extra;
    }
}

// Losing the magic drops the limit to 10, so 12 enhancements become 10 and the gains shrink by
// 10/12: attack from 24 to 20, defence from 12 to 10. The definition's base values are not scaled.
// Integer division would make the factor 0.
TEST_F(Equip, ClearEnchantScalesTheGainsAsRealNumbers) {
    FixedWeapon("EQ5001");
    EquipmentObject* eo = EquipmentObject::GetOneID("EQ5001");
    eo->m_magic = EquipMagic::Enhance;  // limit 18
    eo->m_enhanceNum = 12;
    eo->m_attackVal = 10 + 24;
    eo->m_defenceVal = 4 + 12;
    eo->m_master[2] = 6;
    eo->ClearEnchant();
    EXPECT_EQ(eo->m_magic, EquipMagic::None);
    EXPECT_EQ(eo->m_enhanceNum, 10);
    EXPECT_FLOAT_EQ(eo->m_attackVal, 10 + 20);
    EXPECT_FLOAT_EQ(eo->m_defenceVal, 4 + 10);
    EXPECT_FLOAT_EQ(eo->m_master[2], 5);

    // Within the new limit nothing is scaled.
    eo->m_magic = EquipMagic::Enhance;
    eo->m_enhanceNum = 9;
    eo->ClearEnchant();
    EXPECT_EQ(eo->m_enhanceNum, 9);
    EXPECT_FLOAT_EQ(eo->m_attackVal, 30);
}

// Stats return to the definition and the count to 0, while element, wear and magic stay. A weapon
// whose extra limit is exactly 10 also gets 1000 attack, so 10 becomes 1010.
TEST_F(Equip, ClearEnhance) {
    FixedWeapon("EQ5001");
    FixedWeapon("EQ5002", EquipType::Armor);
    struct Case {
        const char* id;
        int extra;
        float attack;
    };
    const Case cases[] = {{"EQ5001", 10, 1010}, {"EQ5001", 9, 10}, {"EQ5001", 11, 10}, {"EQ5002", 10, 10}};
    for (const Case& c : cases) {
        EquipmentObject* eo = EquipmentObject::GetOneID(c.id);
        eo->m_additionEnhanceLimit = c.extra;
        eo->m_enhanceNum = 4;
        eo->m_attackVal = 99;
        eo->m_criticalRate = 20;
        eo->m_battleAttribute = BattleAttribute::Dark;
        eo->m_useNum = 300;
        eo->m_magic = EquipMagic::WeaponCritical;
        eo->ClearEnhance();
        EXPECT_EQ(eo->m_enhanceNum, 0);
        EXPECT_EQ(eo->m_attackVal, c.attack) << c.id << " " << c.extra;
        EXPECT_EQ(eo->m_criticalRate, 1);
        EXPECT_EQ(eo->m_battleAttribute, BattleAttribute::Dark);
        EXPECT_EQ(eo->m_useNum, 300);
        EXPECT_EQ(eo->m_magic, EquipMagic::WeaponCritical);
    }
}

TEST_F(Equip, ExchangeOnlyInCitiesForBoundPieces) {
    auto def = FixedWeapon("EQ5001");
    EquipmentObject* eo = EquipmentObject::GetOneID("EQ5001");
    EXPECT_TRUE(eo->CanExchange());
    def->m_skillID = "SK1001";
    EXPECT_FALSE(eo->CanExchange());
    auto place = std::make_shared<GamePlace>();
    place->m_type = PlaceType::Field;
    Player::m_curPlace = place;
    EXPECT_FALSE(eo->CanExchange());
    // m_curPlace shares this object, so changing the type here puts the player in a city.
    place->m_type = PlaceType::City;
    EXPECT_TRUE(eo->CanExchange());
}

// Attack and crit rate are cut toward zero: -5.7 shows as -5 and 12.9 as 12. A stat of 0 gets no
// line, but 0.002 does and reads +0. Negative attack is listed in Simplified Chinese only, while
// English still shows a negative HP recovery.
TEST_F(Equip, DescriptionNegativeLines) {
    auto def = FixedWeapon("EQ5001");
    def->m_attackDis = 1.5f;
    def->m_career = EquipCareer::Warrior;
    def->m_description.m_str = "说明";
    def->m_description.m_strEn = "Text";
    EquipmentObject* eo = EquipmentObject::GetOneID("EQ5001");
    eo->m_attackVal = -5.7f;
    eo->m_hpRecovery = -0.5f;
    eo->m_criticalRate = 12.9f;
    eo->m_lifeSteal = 0.002f;
    eo->m_enhanceNum = 3;
    eo->m_useNum = 600;
    eo->m_defenceVal = 0;
    EXPECT_EQ(eo->GetDescription(),
              "[物理]\n耐久度 40%\n强化 3/10 \n攻击距离  1.5米\n职业限制  战士\n攻击力  -5\n生命恢复  -0.5\n攻击吸血  +0\n"
              "暴击率  +12%\n说明");
    GlobalCtrl::m_language = Language::English;
    EXPECT_EQ(eo->GetDescription(),
              "[Physic]\nDurability 40%\nEnhance 3/10 \nAttack Distance : 1.5m\nCareer Restriction : Warrior\n"
              "HP Recovery  -0.5\nLife Steal  +0\nCrit Rate  +12%\nText");
    GlobalCtrl::m_language = Language::ChineseTc;
    EXPECT_EQ(eo->GetDescription().find("攻擊力"), std::string::npos);
}

// Without a definition the texts come back empty, an enhancement is refused and wear is still
// counted. GetID also queues an error tip.
TEST_F(Equip, PiecesWithoutADefinition) {
    EquipmentObject blank;
    EXPECT_EQ(blank.GetID(), "");
    EXPECT_EQ(LastTip(), "Error: EquipmentObject.m_equip==null，请截图反馈给开发者");
    EXPECT_EQ(blank.GetName(), "");
    EXPECT_EQ(blank.GetDescription(), "");
    EXPECT_FALSE(blank.ExecuteEnhance(Material(100)));
    blank.AddUseNum();
    EXPECT_EQ(blank.m_useNum, 1);
}

TEST_F(Equip, CopyTakesEverything) {
    FixedWeapon("EQ5001");
    EquipmentObject* a = EquipmentObject::GetOneID("EQ5001");
    a->m_useNum = 650;
    a->m_enhanceNum = 2;
    a->m_magic = EquipMagic::ArmorThorns;
    a->m_durabilityNotify[0] = true;
    a->m_additionEnhanceLimit = 10;
    // This piece starts without a definition, so the m_equip compared below can only come from
    // Copy.
    EquipmentObject* b = EquipmentObject::GetOne(nullptr);
    b->Copy(*a);
    EXPECT_EQ(b->m_equip, a->m_equip);
    EXPECT_EQ(b->m_useNum, 650);
    EXPECT_EQ(b->m_magic, EquipMagic::ArmorThorns);
    EXPECT_TRUE(b->m_durabilityNotify[0]);
    EXPECT_EQ(b->m_additionEnhanceLimit, 10);
    a->Recycle();
    EXPECT_TRUE(a->IsInPool());
    EXPECT_FALSE(b->IsInPool());  // copying does not copy pool membership
}
