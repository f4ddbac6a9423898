// The hero's hits and death: the dodge enchantment's cycle with scripted rolls, the
// Warrior's damage factor and block with the thorn rebound, the shield, the revive stone,
// the 4 s death with the goddess revival, and a death in a room sending the hero home.
#include <deque>

#include "HeroFixture.h"
#include "engine/anim/Animator.h"
#include "game/content/GamePlace.h"
#include "game/player/BagItem.h"
#include "game/player/EquipmentObject.h"
#include "game/screens/menus/UI_GoddessUI.h"
#include "game/screens/travel/UI_LoadingUI.h"

namespace {

class LifeTest : public HeroFixture {
protected:
    void SetUp() override {
        withMedia = true;
        HeroFixture::SetUp();
        if (HasFatalFailure()) return;
        LoadDemoHero(PlayerCareer::Warrior);
        if (HasFatalFailure()) return;
        Player::m_info.m_hpLimit = 380;  // with the two trials' 10 each: 400
        Player::m_will = Player::m_agility = 0;
        Player::m_info.m_dodge = 0;
        Player::m_enchantDefenceNum = 0;
        Player::m_hasDodge = false;
        armour = Player::m_wearingEquip[1];
        ASSERT_NE(armour, nullptr);
        for (int i : {0, 2, 3, 4}) Player::m_wearingEquip[i] = nullptr;  // only the armour counts
        armour->m_dodge = 0;
        armour->m_hpLimit = armour->m_will = armour->m_agility = 0;
        for (auto& s : Player::m_bagSpecialItem) s = nullptr;
        Player::SetHP(Player::GetHPLimit(true));
        rolls.clear();
        PlayerCtrl::m_rollPercent = [this] {
            if (rolls.empty()) return 99;
            int r = rolls.front();
            rolls.pop_front();
            return r;
        };
    }
    void TearDown() override {
        PlayerCtrl::m_rollPercent = [] { return engine::Random::Range(0, 100); };
        HeroFixture::TearDown();
    }
    // Whether a hit of `attack` took HP.
    bool Lands(float attack) {
        float before = Player::GetHP();
        hero->BeAttack(BattleAttribute::Physic, attack, 0);
        return Player::GetHP() < before;
    }

    EquipmentObject* armour = nullptr;
    std::deque<int> rolls;
};

TEST_F(LifeTest, TheDodgeEnchantmentDodgesOneHitInFive) {
    armour->m_magic = EquipMagic::ArmorEvade;
    struct Case {
        const char* what;
        float dodge;             // the hero's own dodge rate
        std::vector<int> rolls;  // in the order the hits draw them
        std::vector<bool> lands; // hits 1 to 10
    };
    const Case cases[] = {
        // Hit 4 draws the enchantment's half chance, then the dodge roll if it failed.
        {"49 at the 4th dodges it", 0, {99, 99, 99, 49}, {1, 1, 1, 0, 1, 1, 1, 1, 1, 0}},
        {"50 at the 4th leaves the 5th", 0, {99, 99, 99, 50, 99}, {1, 1, 1, 1, 0, 1, 1, 1, 1, 0}},
        // Hit 2 is dodged by the roll: that cycle's enchantment dodge is used up.
        {"a rolled dodge uses the cycle up", 30, {99, 10, 99, 99, 99}, {1, 0, 1, 1, 1, 1, 1, 1, 1, 0}},
    };
    for (const Case& c : cases) {
        Player::m_enchantDefenceNum = 0;
        Player::m_hasDodge = false;
        Player::m_info.m_dodge = c.dodge;
        rolls.assign(c.rolls.begin(), c.rolls.end());
        for (size_t i = 0; i < c.lands.size(); ++i) {
            Player::SetHP(Player::GetHPLimit(true));
            if (rolls.empty()) Player::m_info.m_dodge = 0;  // later draws (99) never dodge by the roll
            EXPECT_EQ(Lands(100), c.lands[i]) << c.what << ", hit " << i + 1;
        }
    }
}

TEST_F(LifeTest, WarriorTakesHalfBelowThirtyPercentAndBlocksWithWill) {
    ASSERT_FLOAT_EQ(Player::GetHPLimit(true), 400);
    for (auto [hp, after] : {std::pair{100.0f, 80.0f}, {120.0f, 80.0f}, {121.0f, 81.0f}}) {
        Player::SetHP(hp);
        hero->ReduceHP(40, false);
        EXPECT_FLOAT_EQ(Player::GetHP(), after) << "from " << hp;
    }

    // A blow the Will blocks whole still wears the armour, deals the formula's 1 and returns
    // the thorn rebound.
    armour->m_magic = EquipMagic::ArmorThorns;
    Player::m_will = 100;
    Player::SetHP(Player::GetHPLimit(true));
    float hp = Player::GetHP(), uses = armour->m_useNum;
    float rebound = hero->BeAttack(BattleAttribute::Physic, 150, 0);
    EXPECT_FLOAT_EQ(Player::GetHP(), hp - 1);
    EXPECT_FLOAT_EQ(armour->m_useNum, uses + 1);
    EXPECT_FLOAT_EQ(rebound, Player::GetDefenceVal(true, false, true) * 4);
    EXPECT_GT(rebound, 1);
}

TEST_F(LifeTest, NothingHurtsUnderTheShieldWhileDyingOrByANegativeOrNaNValue) {
    Player::SetHP(300);
    Player::m_skillState.m_invincibleTime = 0.5f;
    hero->ReduceHP(50, true);
    EXPECT_FLOAT_EQ(Player::GetHP(), 300);
    Player::m_skillState.m_invincibleTime = 0;
    hero->ReduceHP(-50, true);
    hero->ReduceHP(std::nan(""), true);
    EXPECT_FLOAT_EQ(Player::GetHP(), 300);
    Player::m_isDying = true;
    hero->ReduceHP(50, true);
    EXPECT_FLOAT_EQ(Player::GetHP(), 300);
}

TEST_F(LifeTest, AReviveStoneRevivesThenADeathWithoutOneOpensTheGoddess) {
    Player::m_bagSpecialItem[3] = BagItem::GetOne("SI1085", 1);
    Player::SetLife(5);
    Player::m_skillState.m_attackEnhanceTime = 30;
    Player::m_drugState.m_attackLeftTime = 30;
    Player::SetMP(1);

    hero->ReduceHP(5000, false);
    EXPECT_FALSE(Player::m_isDying);
    EXPECT_FLOAT_EQ(Player::GetHP(), Player::GetHPLimit(true));
    EXPECT_FLOAT_EQ(Player::GetMP(), Player::GetMPLimit(true));
    EXPECT_EQ(Player::m_bagSpecialItem[3], nullptr);  // the last stone is gone

    hero->ReduceHP(5000, false);
    EXPECT_TRUE(Player::m_isDying);
    EXPECT_FLOAT_EQ(Player::GetHP(), 0);
    EXPECT_EQ(hero->m_animator->GetInteger("AnimState"), 4);
    Frames(230);  // just under 4 s
    EXPECT_TRUE(Player::m_isDying);
    EXPECT_EQ(Player::GetLife(), 5);
    Frames(20);
    EXPECT_FALSE(Player::m_isDying);
    EXPECT_EQ(Player::GetLife(), 4);
    EXPECT_FLOAT_EQ(Player::m_skillState.m_attackEnhanceTime, 0);
    EXPECT_FLOAT_EQ(Player::m_skillState.m_berserkerFactor, 1);
    EXPECT_FLOAT_EQ(Player::m_drugState.m_attackLeftTime, 0);
    ASSERT_NE(UI_GoddessUI::m_UI, nullptr);
    EXPECT_EQ(UI_GoddessUI::m_openType, 1);
    EXPECT_EQ(GlobalCtrl::m_curUI.Get(), UI_GoddessUI::m_UI->object());
}

TEST_F(LifeTest, ADeathInARoomSendsTheHeroHomeAloneWithoutTheGoddess) {
    NetworkPlayer::m_isMultiPlayer = true;
    Player::SetLife(5);
    hero->ReduceHP(5000, false);
    EXPECT_FALSE(Player::m_isDying);
    EXPECT_FLOAT_EQ(Player::GetHP(), 100);
    EXPECT_EQ(Player::GetLife(), 5);
    EXPECT_FALSE(NetworkPlayer::m_isMultiPlayer);
    ASSERT_TRUE(UI_LoadingUI::m_place);
    EXPECT_EQ(UI_LoadingUI::m_place->m_id, "GP1001");
    EXPECT_EQ(UI_LoadingUI::m_loadType, 0);
    EXPECT_EQ(UI_GoddessUI::m_UI, nullptr);
}

// Two blows in one frame: the second lands after the first's room death has taken the room
// flag down, and must not start the single-player death on top of it.
TEST_F(LifeTest, TwoFatalBlowsInOneFrameInARoomStillSendTheHeroHomeWithItsLives) {
    NetworkPlayer::m_isMultiPlayer = true;
    Player::SetLife(5);
    hero->ReduceHP(5000, false);
    hero->ReduceHP(5000, false);
    EXPECT_FALSE(Player::m_isDying);
    EXPECT_FLOAT_EQ(Player::GetHP(), 100);
    for (int i = 0; i < 1200 && UI_LoadingUI::IsLoading(); ++i) Frames(1);
    ASSERT_FALSE(UI_LoadingUI::IsLoading());
    ASSERT_NE(Player::m_curPlace, nullptr);
    EXPECT_EQ(Player::m_curPlace->m_id, "GP1001");
    Frames(300);  // longer than a single-player death takes
    EXPECT_FALSE(Player::m_isDying);
    EXPECT_FLOAT_EQ(Player::GetHP(), 100);
    EXPECT_EQ(Player::GetLife(), 5);
    EXPECT_EQ(UI_GoddessUI::m_UI, nullptr);
    // At home the hero is hurt as usual again.
    hero = Player::m_playerCtrl.Get();
    ASSERT_NE(hero, nullptr);
    EXPECT_TRUE(Lands(10));
}

TEST_F(LifeTest, HealingStopsAtTheLimitAndTheSwampHoldsTheHero) {
    Player::SetHP(390);
    hero->AddHP(50);
    EXPECT_FLOAT_EQ(Player::GetHP(), 400);
    hero->SufferPoisonSwamp(0.2f, 10, 0.5f);
    EXPECT_FLOAT_EQ(Player::m_skillState.m_swampLeftTime, 0.2f);
    EXPECT_FLOAT_EQ(Player::m_skillState.m_swampPoisonDamage, 10);
    EXPECT_FLOAT_EQ(Player::GetMoveSpeed(true), 2);
}

}  // namespace
