// The shop: stock lines and their daily counts, buying one piece at a time, and what the
// story reads back (something bought, money spent).
#include "game/items/ItemsFixture.h"

#include "game/content/NPC.h"
#include "game/screens/items/UI_BuyUI.h"

namespace {

// Sold counts live in the seller's m_dicSelNum and outlast the screen, so each test starts with
// them cleared and with exactly 100000 money.
class ShopTest : public ItemsTest {
protected:
    void SetUp() override {
        ItemsTest::SetUp();
        Player::m_curNPC = "NPC1028";
        GlobalCtrl::m_dicNPC.at("NPC1028")->m_dicSelNum.clear();
        // AddMoney takes a difference, so the target minus the present sum sets an exact amount,
        // whether that means adding or taking away.
        Player::AddMoney(100000 - Player::GetMoney());
    }
    // A stock line is an item id, a slash and the count on sale for the day. The factor multiplies
    // prices.
    static UI_BuyUI* Open(const std::vector<std::string>& stock, float factor = 1) {
        UI_BuyUI::OpenUI(stock, factor);
        Play(2);
        return UI_BuyUI::m_UI;
    }
    static void Close(UI_BuyUI* shop) {
        shop->ButtonClosePress();
        Play(30);
    }
    // The line is selected anew for each purchase, because selling the last piece clears the
    // selection and a buy without one is refused.
    static void Buy(UI_BuyUI* shop, int line) {
        shop->ButtonItemPress(line);
        shop->ButtonBuyPress();
    }
    static NPC& Seller() { return *GlobalCtrl::m_dicNPC.at("NPC1028"); }
};

TEST_F(ShopTest, CountsFallAsPiecesSellAndTheLastPieceRemovesItsLine) {
    UI_BuyUI* shop = Open({"EQ1002/1", "DR1001/3"});
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->m_textBoxNum[0]->text(), "x1");
    EXPECT_EQ(shop->m_textBoxNum[1]->text(), "x3");
    EXPECT_EQ(GlobalCtrl::m_eventUIEndMode, 0);
    Buy(shop, 0);
    EXPECT_EQ(UI_BuyUI::m_listItem, std::vector<std::string>{"DR1001"});
    EXPECT_EQ(shop->m_curSelItem, nullptr);
    EXPECT_EQ(GlobalCtrl::m_eventUIEndMode, 1);
    EXPECT_EQ(shop->m_textBoxNum[0]->text(), "x3");
    EXPECT_EQ(shop->m_textBoxNum[1]->text(), "");
    EXPECT_EQ(Player::m_bagWeapon[0]->GetID(), "EQ1002");
    Buy(shop, 0);
    Buy(shop, 0);
    Close(shop);
    // Same day: one potion left; the daily refresh restores the stock.
    shop = Open({"EQ1002/1", "DR1001/3"});
    // The same list is offered again, but what was sold is taken off: 1 - 1 leaves no sword line,
    // and 3 - 2 leaves one potion.
    EXPECT_EQ(UI_BuyUI::m_listItem, std::vector<std::string>{"DR1001"});
    EXPECT_EQ(shop->m_textBoxNum[0]->text(), "x1");
    Close(shop);
    Seller().ClearOneDayData();
    shop = Open({"EQ1002/1", "DR1001/3"});
    EXPECT_EQ(shop->m_textBoxNum[0]->text(), "x1");
    EXPECT_EQ(shop->m_textBoxNum[1]->text(), "x3");
}

TEST_F(ShopTest, The26thEntryShowsOnceTheFirstLineSellsOut) {
    std::vector<std::string> stock;
    // Only the first line has a count of 1, so a single purchase removes it and shifts the other
    // 29 up by one.
    for (const auto& [id, def] : GlobalCtrl::m_dicEquipment)
        if (stock.size() < 30) stock.push_back(id + (stock.empty() ? "/1" : "/2"));
    ASSERT_EQ(stock.size(), 30u);
    UI_BuyUI* shop = Open(stock);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(UI_BuyUI::m_listItem.size(), 30u);
    Buy(shop, 0);
    // Entry 25 has moved to index 24. The first six characters are its id without the "/2".
    EXPECT_EQ(UI_BuyUI::m_listItem[24], stock[25].substr(0, 6));
    EXPECT_TRUE(shop->m_imageBox[24]->enabled());
    EXPECT_EQ(shop->m_textBoxNum[24]->text(), "x2");
}

// One potion costs 30, so five make 150. The sum starts at -1 in each round, so buying nothing
// must still write a 0.
TEST_F(ShopTest, TheSpentSumIsSetOnEveryCloseAlsoWhenAllScreensClose) {
    struct Case {
        const char* name;
        int buys;
        bool closeAll;  // GlobalCtrl::HideAllUI instead of the Close button
        int spent;
    } cases[] = {{"five potions", 5, false, 150}, {"nothing", 0, false, 0}, {"five, all screens closed", 5, true, 150}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the five potions of the first round would leave only 4 of 9 for the third.
        Seller().ClearOneDayData();
        GlobalCtrl::m_costMoney = -1;
        UI_BuyUI* shop = Open({"DR1001/9"});
        ASSERT_NE(shop, nullptr);
        for (int i = 0; i < c.buys; ++i) Buy(shop, 0);
        if (c.closeAll) GlobalCtrl::HideAllUI();
        else shop->ButtonClosePress();
        // Checked before any frame runs: the sum has to be written by the closing call itself, not
        // when the screen has faded.
        EXPECT_EQ(GlobalCtrl::m_costMoney, c.spent);
        Play(30);
    }
}

TEST_F(ShopTest, RefusalsChangeNothing) {
    UI_BuyUI* shop = Open({"DR1001/3"}, 0.5f);
    ASSERT_NE(shop, nullptr);
    shop->ButtonBuyPress();
    EXPECT_NE(Tips().find("未选择物品"), std::string::npos);
    shop->ButtonItemPress(0);
    // Half of 30 is 15, so the 14 set next is one short.
    EXPECT_EQ(shop->m_textSelectPrice->text(), "$15");
    Player::AddMoney(14 - Player::GetMoney());
    shop->ButtonBuyPress();
    EXPECT_NE(Tips().find("钱不够"), std::string::npos);
    EXPECT_EQ(Player::GetMoney(), 14);
    // Every potion slot holds another kind, and 100 covers the price, so the bag is the only
    // reason left to refuse.
    Player::m_bagDrug.fill("DR1002");
    Player::AddMoney(100 - Player::GetMoney());
    shop->ButtonBuyPress();
    EXPECT_EQ(Player::GetMoney(), 100);  // a full bag costs nothing
    EXPECT_EQ(Seller().m_dicSelNum.count("DR1001"), 0u);
    EXPECT_EQ(GlobalCtrl::m_eventUIEndMode, 0);
}

TEST_F(ShopTest, WithNoNPCChosenTheGoddessSellsAndStaysChosen) {
    Player::m_curNPC.clear();
    UI_BuyUI* shop = Open({"DR1001/1"});
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(Player::m_curNPC, "NPC1028");
    EXPECT_EQ(shop->m_textNPCName->text(), Seller().m_name.GetStr());
}

// The three lists fail on a missing count, a count that is no number, and an id listed twice.
TEST_F(ShopTest, AStockListThatCannotBeReadOpensNothing) {
    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"DR1001"}, {"DR1001/x"}, {"DR1001/2", "DR1001/3"}}) {
        // The factor 2 differs from the expected 1, so a failed opening that kept its factor would
        // show.
        EXPECT_THROW(UI_BuyUI::OpenUI(bad, 2), std::runtime_error);
        EXPECT_EQ(UI_BuyUI::m_priceFactor, 1);
        EXPECT_EQ(UI_BuyUI::m_UI, nullptr);
    }
}

}  // namespace
