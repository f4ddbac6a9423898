// Selling to an NPC (items and magic stones), giving gifts and buying back lost S pieces:
// what changes hands, what the story reads back, and what is refused.
#include "game/items/ItemsFixture.h"

#include <algorithm>
#include <functional>

#include "game/content/Drug.h"
#include "game/content/GameValue.h"
#include "game/content/GoodsItem.h"
#include "game/content/NPC.h"
#include "game/story/GameEvent.h"
#include "game/screens/items/UI_BuyUI.h"
#include "game/screens/items/UI_RedeemUI.h"
#include "game/screens/items/UI_SellMagicStoneUI.h"
#include "game/screens/items/UI_SellUI.h"
#include "game/screens/items/UI_SendUI.h"

namespace {

// Drives the selling, magic stone, gift and buy-back screens through their button handlers and
// checks the bags, purse and stone count in Player afterwards. A test opens a screen through its
// static OpenUI, plays a few frames, presses buttons, then closes it and plays about 30 more
// before opening the next. What a screen reports to the story is read from
// GlobalCtrl::m_eventUIEndMode, so the fixture resets it before each test. Gift and buy-back tests
// build on the same fixture and add their own way to pick an NPC or a piece. Bags, tables and
// screens are static and shared, so cases inside one test see what earlier cases left behind.
class TradeTest : public ItemsTest {
protected:
    void SetUp() override {
        ItemsTest::SetUp();
        Player::m_curNPC = "NPC1001";
        SetMoney(1000);
        // The screens report 0 or 1, so with -1 planted here a 0 seen after the first opening must
        // have been written by the screen itself.
        GlobalCtrl::m_eventUIEndMode = -1;
        GlobalCtrl::m_listCenterTipsWaiting.clear();
    }
    // Reaches the wanted balance by adding the difference, which is negative when the balance has
    // to drop: going from 1000 to 7 adds -993.
    static void SetMoney(int m) { Player::AddMoney(m - Player::GetMoney()); }
    static void SetStones(int n) { Player::AddMagicStone(n - Player::GetMagicStone()); }
    // Plays two frames after opening before handing out the screen. The pointer is the screen's
    // shared static one, so a second call does not give a separate screen to compare with the
    // first.
    static UI_SellUI* Sell(int type, float factor = 1, bool listed = false, std::vector<std::string> ids = {}) {
        UI_SellUI::OpenUI(type, factor, listed, ids);
        Play(2);
        return UI_SellUI::m_UI;
    }
    // A special item of `type` from the tables.
    static std::string Special(SpecialItemType type) {
        // Gives the first match in the table's order, or an empty id when the tables hold none of
        // that type. A caller that depends on a real item has to check for that.
        for (const auto& [id, item] : GlobalCtrl::m_dicSpecialItem)
            if (item->m_type == type) return id;
        return "";
    }
    // A potion definition of the test's own with this base price.
    static std::string Potion(int price) {
        // Works on a copy, so the shared DR1001 definition keeps its price for the other tests.
        // The new id carries the price, 15 giving DR915, and the entry in the table is what lets a
        // bag that stores only the id find the definition.
        auto def = std::make_shared<Drug>(*GlobalCtrl::m_dicDrug.at("DR1001"));
        def->m_id = "DR9" + std::to_string(price);
        def->m_price = price;
        GlobalCtrl::m_dicDrug[def->m_id] = def;
        return def->m_id;
    }
    // An enabled image marks a box with something on offer, so this counts the offers and not the
    // boxes.
    static int Filled(const UI_SellUI* ui) {
        return (int)std::count_if(ui->m_imageBox.begin(), ui->m_imageBox.end(), [](auto* i) { return i->enabled(); });
    }
};

// Boxes share their index with the bag slot, so the expected numbers are the slots filled at the
// top. The listed rows pass type 0 and still offer a special item from box 4: the list decides
// there, not the type. SI0000 is named in a list as well and stays out, because no table knows it.
TEST_F(TradeTest, EachKindOffersItsOwnBagAndListedModeOnlyTheNamedStacks) {
    const std::string seed = Special(SpecialItemType::Seed), fish = Special(SpecialItemType::Fish);
    ASSERT_FALSE(seed.empty());
    ASSERT_FALSE(fish.empty());
    Player::m_bagWeapon[2] = Piece("EQ1002");
    Player::m_bagDrug[3] = "DR1001";
    Player::m_bagEnhanceMaterial[1] = "EM1001";
    Player::m_bagSpecialItem[0] = BagItem::GetOne(seed, 4);
    Player::m_bagSpecialItem[4] = BagItem::GetOne(fish, 2);
    Player::m_bagSpecialItem[5] = BagItem::GetOne("SI0000", 1);  // an id no table holds
    struct Case {
        const char* name;
        int type;
        bool listed;
        std::vector<std::string> ids;
        std::vector<int> boxes;  // the boxes on offer
        std::string count0;      // the count line of box 0
    } cases[] = {
        {"weapons", 0, false, {}, {2}, ""},
        {"armour: none carried", 1, false, {}, {}, ""},
        {"potions", 4, false, {}, {3}, ""},
        {"materials", 5, false, {}, {1}, ""},
        {"seeds with their count", 6, false, {}, {0}, "4"},
        {"fish", 10, false, {}, {4}, ""},
        {"listed: only the named stacks", 0, true, {fish, "SI0000"}, {4}, ""},
        {"listed: no stack matches", 0, true, {"SI1234"}, {}, ""},
        {"a kind without a meaning", 13, false, {}, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UI_SellUI* ui = Sell(c.type, 1, c.listed, c.ids);
        ASSERT_NE(ui, nullptr);
        // Comparing the count as well as the named boxes catches an extra box on offer, which the
        // loop below would not notice.
        EXPECT_EQ(Filled(ui), (int)c.boxes.size());
        for (int b : c.boxes) {
            EXPECT_TRUE(ui->m_imageBox[(size_t)b]->enabled());
            // The label is compared with the item's own price at factor 1, so the row holds
            // whatever the tables charge.
            EXPECT_EQ(ui->m_textBoxPrice[(size_t)b]->text(), "$" + std::to_string(UI_SellUI::m_bagItem[(size_t)b]->GetPrice(1)));
        }
        // Only the seeds row puts a stack in box 0. The other rows expect an empty text, which
        // also shows that a count from an earlier opening does not linger.
        EXPECT_EQ(ui->m_textBoxNum[0]->text(), c.count0);
        // Opening and looking around sells nothing, so the reported result has to stay 0.
        EXPECT_EQ(GlobalCtrl::m_eventUIEndMode, 0);
        ui->ButtonClosePress();
        Play(30);
    }
}

// Half of 15 is 7.5, and both labels and the payment use 7, so the purse goes from 1000 to 1007.
// Rounding up in any of the three places would show here.
TEST_F(TradeTest, ASaleIsPaidAtTheTruncatedPriceAndTakesOneUnit) {
    const std::string potion = Potion(15);
    Player::m_bagDrug[0] = "DR1001";
    Player::m_bagDrug[1] = potion;
    // With a potion on each side of the sold one, a sale that closed the gap by shifting the bag
    // would be noticed.
    Player::m_bagDrug[2] = "DR1002";
    UI_SellUI* ui = Sell(4, 0.5f);
    ui->ButtonItemPress(1);
    EXPECT_EQ(ui->m_textBoxPrice[1]->text(), "$7");
    EXPECT_EQ(ui->m_textSelectPrice->text(), "$7");
    ui->ButtonSellPress();
    EXPECT_EQ(Player::GetMoney(), 1007);
    EXPECT_EQ(Player::m_bagDrug[1], "");
    EXPECT_EQ(Player::m_bagDrug[0], "DR1001");  // the others keep their places
    EXPECT_EQ(Player::m_bagDrug[2], "DR1002");
    EXPECT_FALSE(ui->m_imageBox[1]->enabled());
    // The sold potion was the only unit in its slot, so the selection has to go with it. A
    // selection left behind would point at goods the player no longer has.
    EXPECT_EQ(ui->m_curSelItem, nullptr);
    // For this screen 1 tells the story that something was sold.
    EXPECT_EQ(GlobalCtrl::m_eventUIEndMode, 1);
    // A piece goes back to its pool.
    ui->ButtonClosePress();
    Play(30);
    EquipmentObject* piece = Piece("EQ1002");
    Player::m_bagWeapon[0] = piece;
    ui = Sell(0, 0.5f);
    ui->ButtonItemPress(0);
    ui->ButtonSellPress();
    // The bag holds pointers to pooled pieces, so a sale has two duties: empty the slot and return
    // the object to its pool.
    EXPECT_EQ(Player::m_bagWeapon[0], nullptr);
    EXPECT_TRUE(piece->IsInPool());
    // The potion's 7 is still in the purse, hence 1007 as the base. The piece is paid at the same
    // factor of 0.5.
    EXPECT_EQ(Player::GetMoney(), 1007 + GlobalCtrl::m_dicEquipment.at("EQ1002")->GetPrice(0.5f));
}

// Three units need three presses after a single selection. The selection and the sell button last
// while units remain and go away with the third.
TEST_F(TradeTest, AStackIsSoldDownOneUnitPerPressKeepingItsSelection) {
    Player::m_bagSpecialItem[0] = BagItem::GetOne(Special(SpecialItemType::Seed), 3);
    UI_SellUI* ui = Sell(6);
    ui->ButtonSellPress();  // nothing selected
    EXPECT_NE(Tips().find("未选择物品"), std::string::npos);
    // A press without a selection leaves the result at 0, so the story does not take it for a
    // sale.
    EXPECT_EQ(GlobalCtrl::m_eventUIEndMode, 0);
    ui->ButtonItemPress(0);
    // No box is pressed between the sales: the second one works only because the first kept its
    // selection.
    for (const char* left : {"2", "1"}) {
        ui->ButtonSellPress();
        EXPECT_EQ(ui->m_textBoxNum[0]->text(), left);
        EXPECT_NE(ui->m_curSelItem, nullptr);
        EXPECT_TRUE(ui->m_buttonSell->object()->activeSelf());
    }
    ui->ButtonSellPress();
    EXPECT_EQ(Player::m_bagSpecialItem[0], nullptr);
    EXPECT_EQ(ui->m_curSelItem, nullptr);
    EXPECT_FALSE(ui->m_buttonSell->object()->activeSelf());
    EXPECT_FALSE(ui->m_imageBox[0]->enabled());
}

// Checks the ceiling from both sides, first with sales that would pass it and then with one that
// lands on it. A refused sale must change nothing, since cutting the payment down to fit would
// cost the player goods for little or no money.
TEST_F(TradeTest, NoSaleTakesTheMoneyPastItsCeiling) {
    // The goods would go for nothing: refused with a tip, the item and the stones kept.
    Player::m_bagDrug[0] = "DR1001";
    // Leaves room for a single coin, less than the potion brings.
    SetMoney(Player::kMoneyMax - 1);
    UI_SellUI* ui = Sell(4);
    ui->ButtonItemPress(0);
    ui->ButtonSellPress();
    EXPECT_EQ(Player::m_bagDrug[0], "DR1001");
    EXPECT_EQ(Player::GetMoney(), Player::kMoneyMax - 1);
    EXPECT_EQ(GlobalCtrl::m_eventUIEndMode, 0);
    EXPECT_NE(Tips().find("金钱已达上限"), std::string::npos);
    ui->ButtonClosePress();
    Play(30);
    SetStones(500);
    UI_SellMagicStoneUI::OpenUI();
    Play(2);
    ASSERT_NE(UI_SellMagicStoneUI::m_UI, nullptr);
    // Lot 0 trades 100 stones for 100 money. With room for only 1, the whole lot is refused and no
    // part of it is sold.
    UI_SellMagicStoneUI::m_UI->ButtonSellPress(0);
    EXPECT_EQ(Player::GetMagicStone(), 500);
    // A refusal leaves the screen open, and the next sale is made on this same opening.
    EXPECT_TRUE(UI_SellMagicStoneUI::m_UI->IsCurrentUI());
    // Exactly up to the ceiling is still a sale.
    SetMoney(Player::kMoneyMax - 100);
    UI_SellMagicStoneUI::m_UI->ButtonSellPress(0);
    // The room is now exactly the 100 that the lot pays, so the limit itself is allowed and 500
    // stones become 400.
    EXPECT_EQ(Player::GetMoney(), Player::kMoneyMax);
    EXPECT_EQ(Player::GetMagicStone(), 400);
}

// Lot 0 is open with 100 stones, while lots 1 and 2 are closed at 999 and open at 10000. The last
// button sells whatever is held, so it is open in all three rows.
TEST_F(TradeTest, StoneLotsAreOfferedByWhatIsHeld) {
    struct Case {
        int stones;
        bool active[4];
    } cases[] = {{10000, {true, true, true, true}}, {999, {true, false, false, true}}, {100, {true, false, false, true}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stones);
        SetStones(c.stones);
        UI_SellMagicStoneUI::OpenUI();
        Play(2);
        UI_SellMagicStoneUI* ui = UI_SellMagicStoneUI::m_UI;
        ASSERT_NE(ui, nullptr);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(ui->m_buttonSell[(size_t)i]->interactable(), c.active[i]) << i;
        EXPECT_NE(ui->m_textStoneNum->text().find(std::to_string(c.stones)), std::string::npos);
        ui->ButtonCancelPress();
        Play(30);
        // Leaving by the cancel button reports 0 to the story.
        EXPECT_EQ(GlobalCtrl::m_eventUIEndMode, 0);
    }
}

// 1234 stones pay 1234 money and 1234 / 10 = 123 score, the remainder being dropped. The
// description has to promise the same two numbers that the sale then delivers.
TEST_F(TradeTest, SellingAllStonesPaysEachAndATenthInScoreAndLeavesNoneToSell) {
    SetStones(1234);
    Player::m_careerLevel = CareerLevel::S;  // no level to rise to: the score just adds up
    const int score = Player::m_adventureScore;
    UI_SellMagicStoneUI::OpenUI();
    Play(2);
    UI_SellMagicStoneUI* ui = UI_SellMagicStoneUI::m_UI;
    EXPECT_EQ(ui->m_textSellDescription[3]->text(), "获得$1234和123冒险分。");
    ui->ButtonSellPress(3);
    Play(30);
    EXPECT_EQ(Player::GetMoney(), 1000 + 1234);
    EXPECT_EQ(Player::m_adventureScore, score + 123);
    EXPECT_EQ(Player::GetMagicStone(), 0);
    // Selling everything closes the screen, unlike the refused sale, which leaves it open.
    EXPECT_FALSE(ui->IsCurrentUI());
    UI_SellMagicStoneUI::OpenUI();  // nothing left: nothing opens
    Play(2);
    EXPECT_FALSE(ui->IsCurrentUI());
}

// Here 1 means a rise in career level and not merely a completed sale, so a story step that reads
// it must know which screen ran. Lot 0 sells 100 stones for 10 score: starting 10 below the
// threshold reaches it and gives level D, starting 11 below ends one short and stays at E with a
// result of 0.
TEST_F(TradeTest, TheEndModeSaysWhetherAStoneSaleRaisedTheCareerLevel) {
    struct Case {
        const char* name;
        int scoreBefore;  // below the threshold of the current level by this much
        int end;
    } cases[] = {{"the score reaches the threshold", 10, 1}, {"it stays below", 11, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Player::m_careerLevel = CareerLevel::E;
        // Entry 0 is the threshold for leaving level E, and taking it from the table keeps both
        // rows right when the table changes.
        Player::m_adventureScore = GameValue::m_adventureScore[0] - c.scoreBefore;
        SetStones(100);
        UI_SellMagicStoneUI::OpenUI();
        Play(2);
        UI_SellMagicStoneUI::m_UI->ButtonSellPress(0);
        Play(30);
        EXPECT_EQ(GlobalCtrl::m_eventUIEndMode, c.end);
        EXPECT_EQ(Player::m_careerLevel, c.end ? CareerLevel::D : CareerLevel::E);
    }
}

// The story's events open the trading screens with their columns.
TEST_F(TradeTest, TheStoryEventsOpenTheTradingScreens) {
    // The stone screen does not open when no stones are held, so the last row needs some.
    SetStones(50);
    // Fills only the columns that these event types read and leaves the rest of the event at its
    // defaults.
    auto event = [](GameEventType type, int v, int v2, float f, std::vector<std::string> list) {
        auto e = std::make_shared<GameEvent>();
        e->m_eventType = type;
        e->m_valueInt = v;
        e->m_valueInt2 = v2;
        e->m_valueFloat = f;
        e->m_listStr = std::move(list);
        return e;
    };
    // The screen is looked up through a function because its static pointer has to be read after
    // the event has run, not while the table is being built.
    struct Case {
        const char* name;
        std::shared_ptr<GameEvent> e;
        std::function<UI_Base*()> screen;
        std::function<void()> check;
    } cases[] = {
        {"buy", event(GameEventType::BuyUI, 0, 0, 1.5f, {"DR1001/4"}), [] { return (UI_Base*)UI_BuyUI::m_UI; },
         [] {
             // The factor comes from the float column, and the entry DR1001/4 is split so that
             // only the id reaches the item list.
             EXPECT_EQ(UI_BuyUI::m_priceFactor, 1.5f);
             EXPECT_EQ(UI_BuyUI::m_listItem, std::vector<std::string>{"DR1001"});
         }},
        {"sell, not listed", event(GameEventType::SellUI, 5, 0, 0.5f, {"SI1006"}), [] { return (UI_Base*)UI_SellUI::m_UI; },
         [] {
             // The first integer is the type, and the second decides whether the list applies.
             // With 0 there the ids are still stored but the screen is not in listed mode.
             EXPECT_EQ(UI_SellUI::m_type, 5);
             EXPECT_EQ(UI_SellUI::m_priceFactor, 0.5f);
             EXPECT_FALSE(UI_SellUI::m_isListed);
             EXPECT_EQ(UI_SellUI::m_listSellItemID, std::vector<std::string>{"SI1006"});
         }},
        {"sell, listed", event(GameEventType::SellUI, 6, 1, 0.8f, {}), [] { return (UI_Base*)UI_SellUI::m_UI; },
         [] { EXPECT_TRUE(UI_SellUI::m_isListed); }},
        {"gift", event(GameEventType::Common, 1, 0, 0, {}), [] { return (UI_Base*)UI_SendUI::m_UI; }, [] {}},
        {"stone sale", event(GameEventType::Common, 7, 0, 0, {}), [] { return (UI_Base*)UI_SellMagicStoneUI::m_UI; },
         [] {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.e->ExecuteEvent();
        // The event counts as finished once the screen is open and does not wait for the player to
        // close it.
        EXPECT_FALSE(GameEvent::m_isExecuting);
        Play(2);
        ASSERT_NE(c.screen(), nullptr);
        EXPECT_TRUE(c.screen()->IsCurrentUI());
        c.check();
        // Clears the stage, so that being the current screen in the next row can only come from
        // that row's event.
        GlobalCtrl::HideAllUI();
        Play(30);
    }
    // A stock list that cannot be read fails the event, which the queue reports.
    EXPECT_ANY_THROW(event(GameEventType::BuyUI, 0, 0, 1, {"DR1001/x"})->ExecuteEvent());
}

// ---- gifts ----

class GiftTest : public TradeTest {
protected:
    // The base setup chooses NPC1001, so the warrior has to be picked after it. The tests need an
    // NPC with a career that a weapon can match, and the first warrior in the table will do.
    void SetUp() override {
        TradeTest::SetUp();
        for (const auto& [id, npc] : GlobalCtrl::m_dicNPC)
            if (npc->m_career == NPCCareer::Warrior) {
                Player::m_curNPC = id;
                break;
            }
    }
    static NPC& Dealer() { return *GlobalCtrl::m_dicNPC.at(Player::m_curNPC); }
    // A weapon of the dealer's career (or of another when `fits` is false).
    static EquipmentObject* Weapon(bool fits) {
        // The two careers are different enums compared by number, so their values must stay
        // aligned. Weapons with career None are passed over, because they would count as unfit
        // without belonging to another career.
        for (const auto& [id, def] : GlobalCtrl::m_dicEquipment)
            if (def->m_type == EquipType::Weapon && def->m_career != EquipCareer::None &&
                ((int)def->m_career == (int)Dealer().m_career) == fits) {
                EquipmentObject* eo = Piece(id);
                // Giving the weapon the dealer's own attribute leaves the career as the only
                // difference between the two cases.
                eo->m_battleAttribute = Dealer().m_battleAttribute;
                return eo;
            }
        return nullptr;
    }
    static UI_SendUI* Open() {
        UI_SendUI::OpenUI();
        Play(2);
        return UI_SendUI::m_UI;
    }
};

// A fitting weapon is handed over as the same object: the NPC points at it and it stays out of the
// pool. An unfit one goes back to the pool. The bag slot, gift id and result of 1 are alike in
// both cases.
TEST_F(GiftTest, AWeaponOfTheNPCsCareerBecomesItsWeaponAnyOtherIsUsedUp) {
    for (bool fits : {true, false}) {
        SCOPED_TRACE(fits ? "the NPC's career" : "another career");
        // Each pass starts with an unarmed dealer. Without this the weapon given in the first pass
        // would still be held in the second.
        if (Dealer().m_weapon) Dealer().m_weapon->Recycle();
        Dealer().m_weapon = nullptr;
        EquipmentObject* weapon = Weapon(fits);
        ASSERT_NE(weapon, nullptr);
        Player::m_bagWeapon[3] = weapon;
        UI_SendUI* ui = Open();
        ASSERT_NE(ui, nullptr);
        EXPECT_EQ(GlobalCtrl::m_eventUIEndMode, 0);
        EXPECT_EQ(ui->m_curPage, 0);
        ui->ButtonBagBoxPress(3);
        ui->ButtonSendPress();
        Play(30);
        EXPECT_EQ(Player::m_bagWeapon[3], nullptr);
        EXPECT_EQ(GlobalCtrl::m_sendGiftID, weapon->GetID());
        EXPECT_EQ(GlobalCtrl::m_eventUIEndMode, 1);
        EXPECT_FALSE(ui->IsCurrentUI());
        EXPECT_EQ(Dealer().m_weapon == weapon, fits);
        EXPECT_EQ(weapon->IsInPool(), !fits);
    }
}

TEST_F(GiftTest, AStackGivesOneUnitAndClosingWithoutAGiftKeepsTheLastGift) {
    const std::string seed = Special(SpecialItemType::Seed);
    Player::m_bagSpecialItem[2] = BagItem::GetOne(seed, 5);
    // A gift id planted in advance shows whether closing without a gift overwrites it.
    GlobalCtrl::m_sendGiftID = "DR1001";
    UI_SendUI* ui = Open();
    ui->ButtonClosePress();
    Play(30);
    EXPECT_EQ(GlobalCtrl::m_eventUIEndMode, 0);
    EXPECT_EQ(GlobalCtrl::m_sendGiftID, "DR1001");
    ui = Open();
    // The seeds are on page 6, and the page's boxes follow the bag slots, so the stack in slot 2
    // appears in box 2.
    ui->ButtonPagePress(6);
    EXPECT_EQ(ui->m_textBoxNum[2]->text(), "5");
    ui->ButtonBagBoxPress(2);
    ui->ButtonSendPress();
    Play(30);
    ASSERT_NE(Player::m_bagSpecialItem[2], nullptr);
    EXPECT_EQ(Player::m_bagSpecialItem[2]->GetNum(), 4);
    EXPECT_EQ(GlobalCtrl::m_sendGiftID, seed);
    // Cuts the stack to its last unit, so that the next gift has to empty the slot and not leave a
    // stack of zero.
    Player::m_bagSpecialItem[2]->SetNum(1);
    ui = Open();
    EXPECT_EQ(ui->m_curPage, 0);  // every opening starts on the weapons
    ui->ButtonPagePress(6);
    ui->ButtonBagBoxPress(2);
    ui->ButtonSendPress();
    EXPECT_EQ(Player::m_bagSpecialItem[2], nullptr);
}

// ---- buy-back ----

class RedeemTest : public TradeTest {
protected:
    // The skip count drops only when rarity and type both match, because the conditions before it
    // cut the test short. With skip 1 the first match is passed over and the second returned; with
    // too few matches the result is empty.
    static std::string SPiece(EquipType type = EquipType::Weapon, int skip = 0) {
        for (const auto& [id, def] : GlobalCtrl::m_dicEquipment)
            if (def->m_rare == ItemRare::S && def->m_type == type && skip-- == 0) return id;
        return "";
    }
    static UI_RedeemUI* Open() {
        UI_RedeemUI::OpenUI();
        Play(2);
        return UI_RedeemUI::m_UI;
    }
};

// Four ids are listed as lost. The unknown one is skipped, b lies in a storage box and c in the
// armour bag, which leaves a. Ownership is therefore looked up in storage as well as in the bags.
TEST_F(RedeemTest, OnlySPiecesOwnedNowhereAreOfferedAndUnknownIdsAreSkipped) {
    const std::string a = SPiece(EquipType::Weapon, 0), b = SPiece(EquipType::Weapon, 1), c = SPiece(EquipType::Armor);
    ASSERT_FALSE(a.empty() || b.empty() || c.empty());
    UI_RedeemUI* ui = Open();
    ASSERT_NE(ui, nullptr);
    EXPECT_TRUE(ui->m_listEquipment.empty());
    // An empty list still keeps the content at its minimum height.
    EXPECT_EQ(ui->m_parentTransform->size().y, UI_RedeemUI::kMinContentHeight);
    ui->ButtonClosePress();
    Play(30);
    Player::m_listDropS = {a, "EQ0000", b, c};  // EQ0000: a mod's piece, the mod gone
    auto box = std::make_shared<StorageBox>();
    box->m_bagWeapon[7] = Piece(b);
    Player::m_dicStorageBox["BOX1"] = box;
    Player::m_bagArmor[0] = Piece(c);
    EXPECT_EQ(UI_RedeemUI::OfferedIDs(), std::vector<std::string>{a});
    // Once the box no longer holds it, it is offered again.
    box->m_bagWeapon[7]->Recycle();
    // The slot must be cleared after the piece is recycled, since a pointer left in the box would
    // still refer to it.
    box->m_bagWeapon[7] = nullptr;
    ui = Open();
    // The offer keeps the order of the lost list, so b lands in row 1. The armour piece is still
    // in the bag and stays out.
    EXPECT_EQ(ui->m_listEquipment, (std::vector<std::string>{a, b}));
    EXPECT_EQ(ui->m_listRow[1]->m_textName->text(), GlobalCtrl::m_dicEquipment.at(b)->GetName());
}

// The full-bag row carries exactly the price, so lack of room is the only thing that can stop it,
// and the next row is short by a single coin. The successful row has to come last, because the
// lost list is filled once and buying takes the piece off the offer.
TEST_F(RedeemTest, BuyingBackNeedsTheMoneyAndARoomyBag) {
    const std::string a = SPiece();
    const int price = GlobalCtrl::m_dicEquipment.at(a)->GetPrice(1);
    Player::m_listDropS = {a};
    struct Case {
        const char* name;
        int money;
        bool bagFull;
        const char* tip;
        bool bought;
    } cases[] = {
        {"a full bag", price, true, "背包空间不足", false},
        {"one short", price - 1, false, "钱不够！", false},
        {"exactly the price", price, false, "已赎回", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmptyBags();
        // Drops waiting tips, so that a message from an earlier row cannot satisfy the search in
        // this one.
        GlobalCtrl::m_listCenterTipsWaiting.clear();
        if (c.bagFull)
            for (auto& p : Player::m_bagWeapon) p = Piece("EQ1002");
        SetMoney(c.money);
        UI_RedeemUI* ui = Open();
        ASSERT_EQ(ui->m_listEquipment.size(), 1u);
        ui->RowPress(0);
        EXPECT_NE(Tips().find(c.tip), std::string::npos);
        // A refused purchase costs nothing, while paying the exact price leaves 0.
        EXPECT_EQ(Player::GetMoney(), c.bought ? 0 : c.money);
        EXPECT_EQ(ui->m_listEquipment.empty(), c.bought);
        if (c.bought) {
            EXPECT_EQ(Player::m_bagWeapon[0]->GetID(), a);
        }
        ui->ButtonClosePress();
        Play(30);
    }
}

}  // namespace
