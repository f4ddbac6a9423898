// The summon enhancement screen as the story opens it: what a purchase costs, which stone
// goes first, and that purchases add up without limit and reach the next summon.
#include "game/careers/CareerFixture.h"
#include "game/allies/SummonCtrl.h"
#include "game/hero/careers/PlayerSummonerCtrl.h"
#include "game/player/SMAddition.h"
#include "game/screens/items/UI_SMAdditionUI.h"
#include "game/story/GameEvent.h"

namespace {
class SMAdditionTest : public CareerFixture {
protected:
    void SetUp() override {
        withMedia = true;
        CareerFixture::SetUp();
        StartCareer(PlayerCareer::Summoner);
        // Bag, totals and tips are static and outlive a test. Slots are emptied in place instead
        // of being removed, because the tests write to them by index.
        for (auto& slot : Player::m_bagEnhanceMaterial) slot.clear();
        SMAddition::Clear();
        GlobalCtrl::m_listCenterTipsWaiting.clear();
    }
    // Adds the difference to the current balance, so the result is n whatever was there before:
    // with 200 held, Stones(500) adds 300.
    static void Stones(int n) { Player::AddMagicStone(n - Player::GetMagicStone()); }
    static int Held(const std::string& id) {
        int n = 0;
        for (auto& slot : Player::m_bagEnhanceMaterial) n += slot == id;
        return n;
    }
    static std::string LastTip() {
        auto& tips = GlobalCtrl::m_listCenterTipsWaiting;
        return tips.empty() ? "" : tips.back();
    }
    // Reaches the screen through story event 24 instead of creating it directly. The event must
    // have finished by the time ExecuteEvent returns, and two frames pass before the static screen
    // pointer is read. Callers check the result for null.
    UI_SMAdditionUI* Open() {
        auto event = std::make_shared<GameEvent>();
        event->m_eventType = GameEventType::Common;
        event->m_valueInt = 24;
        event->ExecuteEvent();
        EXPECT_FALSE(GameEvent::m_isExecuting);
        Frames(2);
        return UI_SMAdditionUI::m_UI;
    }
};
}  // namespace

// Balance and bag cover exactly one purchase: 500 magic stones and one EM1015. After it both are
// gone, so a single press must repaint the HP row, the attack row and the balance from green to
// red.
TEST_F(SMAdditionTest, OnePurchaseSpendsFiveHundredAndTheStoneThenTurnsRed) {
    Stones(500);
    Player::m_bagEnhanceMaterial[3] = "EM1015";
    UI_SMAdditionUI* ui = Open();
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(GlobalCtrl::m_curUI.Get(), ui->object());
    EXPECT_EQ(ui->m_textHPStoneNum[0]->text(), "黑曜石: 1");
    EXPECT_EQ(ui->m_textHPStoneNum[0]->color, engine::Color(0, 1, 0, 1));
    ui->ButtonAdditionHPPress(0);
    EXPECT_FLOAT_EQ(SMAddition::m_deathHP, 800);
    EXPECT_EQ(SMAddition::m_deathHPNum, 1);
    EXPECT_EQ(Player::GetMagicStone(), 0);
    EXPECT_EQ(Held("EM1015"), 0);
    EXPECT_EQ(ui->m_textAdditionHP[0]->text(), "800");
    EXPECT_EQ(ui->m_textHPStoneNum[0]->color, engine::Color(1, 0, 0, 1));
    EXPECT_EQ(ui->m_textAttackStoneNum[0]->color, engine::Color(1, 0, 0, 1));
    EXPECT_EQ(ui->m_textStoneNum[1]->color, engine::Color(1, 0, 0, 1));
    EXPECT_EQ(ui->m_textStoneNum[1]->text(), "魔石 : 0");
    // Nothing more to pay with: refused, nothing spent.
    ui->ButtonAdditionAttackPress(0);
    EXPECT_EQ(LastTip(), "魔石不够");
    EXPECT_FLOAT_EQ(SMAddition::m_deathAttack, 0);
}

// EM1020 lies in slot 0 and EM1013 in slot 7, so taking the first usable stone in bag order would
// fail here. Two purchases cost 2 * 500 and add 2 * 100 attack. The third has 4000 magic stones
// left and is refused for want of a stone alone.
TEST_F(SMAdditionTest, TheRowStoneGoesBeforeThePhoenixStone) {
    Stones(5000);
    Player::m_bagEnhanceMaterial[0] = "EM1020";
    Player::m_bagEnhanceMaterial[7] = "EM1013";
    UI_SMAdditionUI* ui = Open();
    ASSERT_NE(ui, nullptr);
    ui->ButtonAdditionAttackPress(2);
    EXPECT_EQ(Held("EM1013"), 0);
    EXPECT_EQ(Held("EM1020"), 1);
    ui->ButtonAdditionAttackPress(2);
    EXPECT_EQ(Held("EM1020"), 0);
    EXPECT_FLOAT_EQ(SMAddition::m_fireAttack, 200);
    EXPECT_EQ(SMAddition::m_fireAttackNum, 2);
    ui->ButtonAdditionAttackPress(2);
    EXPECT_EQ(LastTip(), "火灵石或凤凰石不够");
    EXPECT_EQ(Player::GetMagicStone(), 4000);
    EXPECT_FLOAT_EQ(SMAddition::m_fireAttack, 200);
}

// Seven purchases on HP row 3 are paid with EM1020 alone and give 7 * 800 = 5600 HP.
TEST_F(SMAdditionTest, PurchasesAddUpAndTheNextIceSpiritCarriesThem) {
    const int n = 7;
    Stones(500 * n);
    for (int i = 0; i < n; ++i) Player::m_bagEnhanceMaterial[i] = "EM1020";
    UI_SMAdditionUI* ui = Open();
    ASSERT_NE(ui, nullptr);
    for (int i = 0; i < n; ++i) ui->ButtonAdditionHPPress(3);
    EXPECT_FLOAT_EQ(SMAddition::m_iceHP, 800.0f * n);
    EXPECT_EQ(SMAddition::m_iceHPNum, n);
    EXPECT_EQ(ui->m_textAdditionHP[3]->text(), std::to_string(800 * n));
    ui->ButtonCancelPress();
    EXPECT_NE(GlobalCtrl::m_curUI.Get(), ui->object());
    // The next ice spirit has the bonus in its HP limit.
    auto* summoner = dynamic_cast<PlayerSummonerCtrl*>(hero);
    ASSERT_NE(summoner, nullptr);
    // The skill is set on the hero directly, so the cast needs no input or target selection.
    summoner->m_executeSkill = SkillOf("SK1042");
    summoner->m_executeSkillLevel = 0;
    summoner->ExecuteSkill();
    ASSERT_EQ(GlobalCtrl::m_listSummonCtrl.size(), 1u);
    // The limit is copied as a number before the second cast, which may refill the same unit. With
    // the totals cleared, the difference between both casts is the bonus alone, whatever the base
    // HP is.
    const double withBonus = GlobalCtrl::m_listSummonCtrl[0]->m_info.m_hpLimit;
    SMAddition::Clear();
    summoner->ExecuteSkill();
    EXPECT_NEAR(withBonus - GlobalCtrl::m_listSummonCtrl[0]->m_info.m_hpLimit, 800.0 * n, 0.5);
}
