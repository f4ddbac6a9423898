// The workshops: what a recipe counts and takes from the bags, cooking, forging with its
// fee, stones and title, repairing with its fee and rarity cap, and what the tables report.
#include "game/items/ItemsFixture.h"

#include <set>

#include "game/TestTables.h"
#include "game/content/GoodsItem.h"
#include "game/content/Monster.h"
#include "game/player/Recipe.h"
#include "game/screens/items/UI_CookUI.h"
#include "game/screens/items/UI_ForgeUI.h"
#include "game/screens/items/UI_RepairUI.h"
#include "game/story/GameEvent.h"
#include "game/story/GameTitle.h"

namespace {

// Adds to the item fixture what the workshops need: stacks and purses of an exact size,
// definitions made for one test, and screens opened and ready to press.
class CraftingTest : public ItemsTest {
protected:
    void SetUp() override {
        // The base goes first; the lines after it reset static state that the workshops read or
        // change, such as the forging count and the waiting tips.
        ItemsTest::SetUp();
        Player::m_curNPC = "";
        Player::m_forgeTime = 0;
        GlobalCtrl::m_listCenterTipsWaiting.clear();
    }
    // Overwrites the slot without recycling what was there, so use it on an empty slot.
    static void Stack(int slot, const std::string& id, int n) { Player::m_bagSpecialItem[(size_t)slot] = BagItem::GetOne(id, n); }
    // Gives 0 for an empty slot and for a stack with nothing left, so tests that care whether the
    // slot was freed also compare it with nullptr.
    static int StackAt(int slot) {
        BagItem* s = Player::m_bagSpecialItem[(size_t)slot];
        return s ? s->GetNum() : 0;
    }
    // Money can only be changed by an amount, so the difference is added: from 1000 to 20 adds
    // -980.
    static void SetMoney(int n) { Player::AddMoney(n - Player::GetMoney()); }
    static void SetStones(int n) { Player::AddMagicStone(n - Player::GetMagicStone()); }
    // A special item of the test's own with `ingredients`.
    static std::string Dish(const std::string& id, std::vector<std::string> ingredients) {
        // A copy of a real definition keeps the fields the test does not set and leaves the
        // original as it was. It goes into the global dictionary because recipes and screens find
        // items by id.
        auto def = std::make_shared<SpecialItem>(*GlobalCtrl::m_dicSpecialItem.at("SI1021"));
        def->m_id = id;
        def->m_listIngredient = std::move(ingredients);
        GlobalCtrl::m_dicSpecialItem[id] = def;
        return id;
    }
    // A weapon of the test's own with price and materials.
    static std::string Blade(const std::string& id, int price, std::vector<std::string> materials,
                             ItemRare rare = ItemRare::C) {
        // Made like a dish, from a real weapon, so its pieces go to the weapon bag. The default
        // rarity C stays under the caps used in the repair tests.
        auto def = std::make_shared<Equipment>(*GlobalCtrl::m_dicEquipment.at("EQ1001"));
        def->m_id = id;
        def->m_price = price;
        def->m_rare = rare;
        def->m_listMaterial = std::move(materials);
        GlobalCtrl::m_dicEquipment[id] = def;
        return id;
    }
    // Opens the screen, lets it run a little and returns the static instance. That pointer may be
    // null, so the first cooking test asserts it before use.
    static UI_CookUI* Cook(const std::vector<std::string>& products, int fee) {
        UI_CookUI::OpenUI(products, fee, 0);
        Play(2);
        return UI_CookUI::m_UI;
    }
    static UI_ForgeUI* Forge(const std::vector<std::string>& pieces) {
        UI_ForgeUI::OpenUI(pieces);
        Play(2);
        return UI_ForgeUI::m_UI;
    }
};

TEST_F(CraftingTest, RecipeEntriesReadAnIdAndAnOptionalDecimalCount) {
    struct Case {
        const char* entry;
        bool countRequired;
        bool ok;
        int count;
    };
    // The flag says whether a bare id is allowed. It then counts as 1, or is refused when a count
    // is required. A count that is given must be a whole number above 0, and the id may not be
    // empty.
    const Case cases[] = {
        {"SI1006", false, true, 1},   {"SI1006/3", false, true, 3}, {"SI1006/3", true, true, 3},
        {"SI1006", true, false, 0},   {"SI1006/x", false, false, 0}, {"SI1006/", false, false, 0},
        {"/3", false, false, 0},      {"SI1006/0", false, false, 0}, {"SI1006/-2", false, false, 0},
        {"SI1006/1.5", false, false, 0},
    };
    for (const Case& c : cases) {
        RecipeNeed n;
        EXPECT_EQ(recipe::Parse(c.entry, c.countRequired, n), c.ok) << c.entry;
        // The count is looked at only after a successful parse; a refused entry promises nothing
        // about it.
        if (c.ok) {
            EXPECT_EQ(n.count, c.count) << c.entry;
        }
    }
}

TEST_F(CraftingTest, ConsumingTakesInSlotOrderAndGoesOnAcrossStacks) {
    struct Case {
        const char* what;
        std::vector<int> stacks;  // special slots 0.. with their counts
        int need;
        std::vector<int> left;
    };
    const Case cases[] = {
        {"a stack of 10 less 4", {10}, 4, {6}},
        {"a stack of exactly 4 is freed", {4}, 4, {0}},
        {"3 then 5 with a need of 6 cost 6", {3, 5}, 6, {0, 2}},
        {"a need met by the first stack leaves the later one", {7, 5}, 6, {1, 5}},
    };
    for (const Case& c : cases) {
        EmptyBags();
        // Stacks go to slots 0, 3, 6 and so on, so taking has to pass over the empty slots between
        // them.
        for (size_t i = 0; i < c.stacks.size(); ++i) Stack((int)i * 3, "SI1006", c.stacks[i]);
        std::vector<RecipeNeed> needs{{"SI1006", c.need}};
        // -1 means no need is short. This is checked first because a need that is not covered is a
        // matter for FirstShort, not for Consume.
        EXPECT_EQ(recipe::FirstShort(needs, recipe::Count(needs)), -1) << c.what;
        // For stacks of 3 and 5 with a need of 6, the first gives 3 and is freed, and the second
        // gives the other 3 and keeps 2.
        recipe::Consume(needs);
        for (size_t i = 0; i < c.left.size(); ++i) {
            EXPECT_EQ(StackAt((int)i * 3), c.left[i]) << c.what << " slot " << i * 3;
            if (c.left[i] == 0) {
                EXPECT_EQ(Player::m_bagSpecialItem[i * 3], nullptr) << c.what;
            }
        }
    }
    // Three pieces of an id: the first three in slot order go, the fourth stays.
    EmptyBags();
    // Pieces do not stack, so each one counts as 1 and fills its own slot.
    for (int slot : {1, 4, 9, 12}) Player::m_bagWeapon[(size_t)slot] = Piece("EQ1001");
    EquipmentObject* last = Player::m_bagWeapon[12];
    // An enhancement material that is not in the recipe, to show that its bag is left alone.
    Player::m_bagEnhanceMaterial[0] = "EM1001";
    recipe::Consume({{"EQ1001", 3}});
    for (int slot : {1, 4, 9}) EXPECT_EQ(Player::m_bagWeapon[(size_t)slot], nullptr);
    // Compares the pointer, so the same piece must remain and not just one of the same id.
    EXPECT_EQ(Player::m_bagWeapon[12], last);
    EXPECT_EQ(Player::m_bagEnhanceMaterial[0], "EM1001");
}

TEST_F(CraftingTest, CookingMakesTheDishTakesTheFeeAndShowsShortLinesRed) {
    // Needs two of SI1006, of which there are three, and one of SI1007, of which there is none
    // yet.
    const std::string dish = Dish("SI9001", {"SI1006/2", "SI1007"});
    Stack(0, "SI1006", 3);
    SetMoney(20);
    UI_CookUI* cook = Cook({dish}, 20);
    ASSERT_NE(cook, nullptr);
    // The end mode tells whether the visit achieved something: 0 on opening, 1 after a dish is
    // made, and 0 again when the screen is reopened.
    EXPECT_EQ(GlobalCtrl::m_eventUIEndMode, 0);
    cook->ButtonItemPress(0);
    EXPECT_EQ(cook->m_textIngredients[0]->color, CraftScreen::kHave);
    EXPECT_EQ(cook->m_textIngredients[1]->color, CraftScreen::kShort);
    // The recipe has two needs, so the remaining lines must be blank and not show an earlier dish.
    EXPECT_EQ(cook->m_textIngredients[2]->text(), "");
    cook->ButtonCookPress();
    EXPECT_NE(Tips().find("缺少材料"), std::string::npos);
    // A refusal has to come before anything is taken, so both the stack and the money are
    // unchanged.
    EXPECT_EQ(StackAt(0), 3);
    EXPECT_EQ(Player::GetMoney(), 20);

    // The bag is changed directly, without telling the screen, so the dish is selected again
    // before its lines are read.
    Stack(1, "SI1007", 1);
    cook->ButtonItemPress(0);
    EXPECT_EQ(cook->m_textIngredients[1]->color, CraftScreen::kHave);
    cook->ButtonCookPress();
    EXPECT_EQ(Player::GetMoney(), 0);  // money exactly the fee
    // 3 less the 2 used. One is no longer enough for a second dish, which is why the first line
    // turns red below.
    EXPECT_EQ(StackAt(0), 1);
    EXPECT_EQ(Player::m_bagSpecialItem[1], nullptr);
    EXPECT_EQ(Player::GetItemNum(dish), 1);
    EXPECT_EQ(GlobalCtrl::m_eventUIEndMode, 1);
    EXPECT_EQ(cook->m_textIngredients[0]->color, CraftScreen::kShort);  // the lines follow the bags
    cook->ButtonClosePress();
    Play(2);
    Cook({dish}, 20);
    EXPECT_EQ(GlobalCtrl::m_eventUIEndMode, 0);
}

TEST_F(CraftingTest, AFullSpecialBagRefusesANewDishButNotOneThatJoinsItsStack) {
    const std::string dish = Dish("SI9002", {"SI1006"});
    // Every slot is taken, and slot 0 holds the only ingredient. Cooking would free that slot, but
    // the bag still counts as full, so the new dish is refused.
    for (int i = 0; i < items::kSlotNum; ++i) Stack(i, i == 0 ? "SI1006" : "SI1011", 1);
    SetMoney(100);
    UI_CookUI* cook = Cook({dish}, 10);
    cook->ButtonItemPress(0);
    cook->ButtonCookPress();
    EXPECT_NE(Tips().find("特殊背包已满"), std::string::npos);
    EXPECT_EQ(StackAt(0), 1);
    EXPECT_EQ(Player::GetMoney(), 100);

    // The slot is cleared before the stack is recycled, so the bag never points at a recycled
    // object.
    BagItem* minnow = Player::m_bagSpecialItem[24];
    Player::m_bagSpecialItem[24] = nullptr;
    minnow->Recycle();
    // The bag is full again, but now with two of the dish itself, so the new one can join them and
    // make 3.
    Stack(24, dish, 2);
    cook->ButtonItemPress(0);
    cook->ButtonCookPress();
    EXPECT_EQ(StackAt(24), 3);
    EXPECT_EQ(Player::m_bagSpecialItem[0], nullptr);
    EXPECT_EQ(Player::GetMoney(), 90);
}

// The first blade costs 1000 - 2 x 300 - 150 = 250. For the second, 2 x 600 = 1200 is more than
// the price, so the fee stops at 0.
TEST_F(CraftingTest, TheForgeFeeIsThePriceLessTheMaterialsNeverBelowZero) {
    // Star crystal 300, ancient relic 150, dragon scale 600.
    EXPECT_EQ(GlobalCtrl::m_dicEquipment.at(Blade("EQ9001", 1000, {"SI1039/2", "SI1045/1"}))->GetForgeFee(), 250);
    EXPECT_EQ(GlobalCtrl::m_dicEquipment.at(Blade("EQ9002", 1000, {"SI1037/2"}))->GetForgeFee(), 0);
    // A fee of 0 needs no money.
    Stack(0, "SI1037", 2);
    SetMoney(0);
    // 200 stones are what one forging takes, so exactly enough must be accepted and leave none.
    SetStones(200);
    UI_ForgeUI* forge = Forge({"EQ9002"});
    forge->ButtonItemPress(0);
    EXPECT_EQ(forge->m_textFee->text(), "$0");
    forge->ButtonForgePress();
    EXPECT_EQ(Player::GetItemNum("EQ9002"), 1);
    EXPECT_EQ(Player::GetMagicStone(), 0);
    EXPECT_EQ(Player::m_bagSpecialItem[0], nullptr);  // a stack of exactly the count is freed
}

TEST_F(CraftingTest, ForgingIsRefusedWithoutStonesOrRoomAndSpendsNothing) {
    // Money and materials are more than enough, so only the stones or the bag can cause a refusal.
    const std::string blade = Blade("EQ9003", 500, {"SI1031/2"});
    Stack(0, "SI1031", 5);
    SetMoney(1000);
    struct Case {
        const char* what;
        int stones;
        bool fullBag;
        const char* tip;
    };
    // The row with the full bag comes last because its pieces are not taken out again.
    const Case cases[] = {
        {"199 stones", 199, false, "魔石不够"},
        {"a full weapon bag", 500, true, "武器背包已满"},
    };
    for (const Case& c : cases) {
        GlobalCtrl::m_listCenterTipsWaiting.clear();
        SetStones(c.stones);
        // Fills only the empty slots, so no piece already there is overwritten.
        for (auto& slot : Player::m_bagWeapon)
            if (c.fullBag && !slot) slot = Piece("EQ1001");
        UI_ForgeUI* forge = Forge({blade});
        forge->ButtonItemPress(0);
        // The stones get the line right after the materials. With one material that is index 1.
        const int stoneLine = (int)forge->Needs().size();
        EXPECT_EQ(forge->m_textIngredients[(size_t)stoneLine]->text(), "魔石 x200") << c.what;
        EXPECT_EQ(forge->m_textIngredients[(size_t)stoneLine]->color, c.stones >= 200 ? CraftScreen::kHave : CraftScreen::kShort)
            << c.what;
        forge->ButtonForgePress();
        // The tip names the reason, so a refusal for some other cause would not pass.
        EXPECT_NE(Tips().find(c.tip), std::string::npos) << c.what << ": " << Tips();
        EXPECT_EQ(Player::GetMoney(), 1000) << c.what;
        EXPECT_EQ(Player::GetMagicStone(), c.stones) << c.what;
        EXPECT_EQ(StackAt(0), 5) << c.what;
        EXPECT_EQ(Player::m_forgeTime, 0) << c.what;
        forge->ButtonClosePress();
        Play(2);
    }
}

TEST_F(CraftingTest, TheTenthForgingAwardsTheForgeMasterTitleAndTheNinthDoesNot) {
    // The stacks are cut to fit two forgings: two materials and 400 stones. Rarity S is what puts
    // the piece on the buy-back list checked at the end.
    const std::string blade = Blade("EQ9004", 100, {"SI1031/1"}, ItemRare::S);
    Stack(0, "SI1031", 2);
    SetMoney(1000);
    SetStones(400);
    // Starting at 8, the first forging makes 9 and the second 10, so both sides of the limit are
    // seen.
    Player::m_forgeTime = 8;
    UI_ForgeUI* forge = Forge({blade});
    forge->ButtonItemPress(0);
    forge->ButtonForgePress();
    EXPECT_EQ(Player::m_forgeTime, 9);
    EXPECT_FALSE(Player::HasTitle("GT1009"));
    // The forged piece went to the first slot. It is recycled and the slot cleared, so the bag
    // does not keep a pointer to it.
    Player::m_bagWeapon[0]->Recycle();
    Player::m_bagWeapon[0] = nullptr;
    // Pressed without selecting again: the blade stays chosen after a forging.
    forge->ButtonForgePress();
    EXPECT_EQ(Player::m_forgeTime, 10);
    EXPECT_TRUE(Player::HasTitle("GT1009"));
    EXPECT_EQ(GlobalCtrl::m_eventUIEndMode, 1);
    // A forged S piece can be bought back later.
    EXPECT_NE(std::find(Player::m_listDropS.begin(), Player::m_listDropS.end(), blade), Player::m_listDropS.end());
}

TEST_F(CraftingTest, RepairCostsATwentiethOfThePriceOnlyWhenWornBelowFullDurability) {
    struct Case {
        int price;
        float useNum;
        bool repaired;
        int fee;
    };
    // The fee is the price divided by 20 and rounded down: 1999 gives 99 and 19 gives 0. Each full
    // 10 of use takes off one percent, so 9.9 still reads 100 and 10 reads 99, and heavy use stops
    // at 10.
    const Case cases[] = {
        {1999, 500, true, 99},
        {19, 500, true, 0},
        {1999, 9.9f, false, 99},  // still 100 %
        {1999, 10, true, 99},     // 99 %
        {1999, 5000, true, 99},   // at the 10 % floor
    };
    for (const Case& c : cases) {
        EmptyBags();
        GlobalCtrl::m_listCenterTipsWaiting.clear();
        // A new piece in an emptied bag for each row, so no wear is carried over.
        Player::m_bagWeapon[0] = EquipmentObject::GetOneID(Blade("EQ9005", c.price, {}));
        Player::m_bagWeapon[0]->m_useNum = c.useNum;
        SetMoney(1000);
        // The highest cap used here, so rarity cannot be why a repair is refused.
        UI_RepairUI::OpenUI((int)ItemRare::S);
        Play(2);
        UI_RepairUI* r = UI_RepairUI::m_UI;
        ASSERT_NE(r, nullptr);
        r->ButtonItemPress(0);
        // The fee is shown even for a piece that needs no repair; only pressing the button decides
        // whether it is charged.
        EXPECT_EQ(r->m_textFee->text(), "$" + std::to_string(c.fee)) << c.price;
        r->ButtonRepairPress();
        // Holds for both outcomes, since a piece that is refused was at 100 already. The money,
        // tip and end mode below tell the outcomes apart.
        EXPECT_EQ(Player::m_bagWeapon[0]->GetDurability(), 100) << c.useNum;
        EXPECT_EQ(Player::GetMoney(), c.repaired ? 1000 - c.fee : 1000) << c.price << " " << c.useNum;
        // The tip must appear when the repair is refused and must be absent when it is done. For a
        // fee of 0 the money says nothing, so this and the end mode are the proof.
        EXPECT_EQ(Tips().find("装备无需维修") != std::string::npos, !c.repaired) << c.useNum;
        EXPECT_EQ(GlobalCtrl::m_eventUIEndMode, c.repaired ? 1 : 0) << c.useNum;
        r->ButtonClosePress();
        Play(2);
    }
}

TEST_F(CraftingTest, ARarityCapBlocksHigherPiecesInTheBagAndWorn) {
    auto a = std::make_shared<Equipment>(*GlobalCtrl::m_dicEquipment.at("EQ1001"));
    a->m_id = "EQ9006";
    a->m_rare = ItemRare::A;
    // The copy comes from a weapon, so its type is changed to suit the armor bag and the worn
    // armor slot.
    a->m_type = EquipType::Armor;
    GlobalCtrl::m_dicEquipment[a->m_id] = a;
    Player::m_bagArmor[0] = EquipmentObject::GetOneID("EQ9006");
    Player::m_bagArmor[1] = EquipmentObject::GetOneID(Blade("EQ9007", 100, {}, ItemRare::B));
    // The worn piece is set aside and put back at the end, so the test's own piece does not stay
    // on the hero.
    EquipmentObject* worn = Player::m_wearingEquip[1];
    Player::m_wearingEquip[1] = EquipmentObject::GetOneID("EQ9006");
    UI_RepairUI::OpenUI((int)ItemRare::B);
    Play(2);
    UI_RepairUI* r = UI_RepairUI::m_UI;
    // Page 1 is the armor bag, which holds an A piece in slot 0 and a B piece in slot 1.
    r->ButtonPagePress(1);
    EXPECT_TRUE(r->m_buttonBox[0]->enabled());  // shown
    // The cap is B, so the A piece is shown but cannot be pressed, while B itself is still
    // allowed.
    EXPECT_FALSE(r->m_pressBox[0]->interactable());
    EXPECT_TRUE(r->m_pressBox[1]->interactable());
    // Calls the handler directly, past the disabled button, so the handler must refuse the piece
    // by itself.
    r->ButtonItemPress(0);
    EXPECT_EQ(r->m_curSelItem, nullptr);
    EXPECT_FALSE(r->m_pressWearing[1]->interactable());
    r->ButtonWearingBoxPress(1);
    EXPECT_EQ(r->m_curSelItem, nullptr);
    for (int shoesAndRings : {2, 3, 4}) EXPECT_FALSE(r->m_pressWearing[(size_t)shoesAndRings]->interactable());
    r->ButtonItemPress(1);
    EXPECT_EQ(r->m_curSelItem, Player::m_bagArmor[1]);
    // The test's piece is recycled first, because the next line overwrites the only pointer to it.
    Player::m_wearingEquip[1]->Recycle();
    Player::m_wearingEquip[1] = worn;
}

TEST_F(CraftingTest, TheStoryEventsOpenTheWorkshops) {
    struct Case {
        GameEventType type;
        std::function<bool()> open;
    };
    // Each check tests the instance before its object, since a screen that was never opened has a
    // null instance.
    const Case cases[] = {
        {GameEventType::CookUI, [] { return UI_CookUI::m_UI && UI_CookUI::m_UI->object()->activeSelf(); }},
        {GameEventType::ForgeUI, [] { return UI_ForgeUI::m_UI && UI_ForgeUI::m_UI->object()->activeSelf(); }},
        {GameEventType::RepairUI, [] { return UI_RepairUI::m_UI && UI_RepairUI::m_UI->object()->activeSelf(); }},
    };
    for (const Case& c : cases) {
        GameEvent ev;
        ev.m_eventType = c.type;
        // One number with two meanings: the cooking event reads it as the fee, and the repair
        // event as the highest rarity, where 3 is A.
        ev.m_valueInt = 3;
        // Forging offers equipment and cooking offers special items, so the id must be of the
        // right kind or the offer is left out.
        ev.m_listStr = c.type == GameEventType::ForgeUI ? std::vector<std::string>{"EQ1002"}
                                                        : std::vector<std::string>{"SI1021"};
        ev.ExecuteEvent();
        Play(2);
        EXPECT_TRUE(c.open()) << (int)c.type;
        // The event has finished although its screen is still open.
        EXPECT_FALSE(GameEvent::m_isExecuting);
    }
    EXPECT_EQ(UI_CookUI::m_cookFee, 3);
    EXPECT_EQ(UI_RepairUI::m_maxRare, ItemRare::A);
}

TEST_F(CraftingTest, OfferedIdsOfTheWrongKindOrWithUnknownIngredientsAreReportedAndLeftOut) {
    // Registered before the events are loaded, because loading looks up each offered dish and its
    // ingredients.
    Dish("SI9010", {"SI1006", "XX0000/2"});
    using testutil::Row;
    const std::vector<std::string> keys{"id", "eventType", "valueInt", "valueInt2", "valueInt3", "valueFloat",
                                        "strID", "strID2", "info", "infoTc", "infoEn", "aryStr"};
    std::string err;
    // Type 13 opens cooking and 14 forging, and "@" separates the offered ids. In the first row
    // EQ1002 is of the wrong kind and SI9010 has an unknown ingredient, so SI1021 and SI1022
    // remain, in their order.
    GameEvent::m_jsonData = engine::JsonDocument::Parse(
        testutil::Table({Row(keys, {{"id", "EV9001"}, {"eventType", "13"}, {"aryStr", "SI1021@EQ1002@SI9010@SI1022"}}),
                         Row(keys, {{"id", "EV9002"}, {"eventType", "14"}, {"aryStr", "EQ1002@SI1021"}})}),
        &err);
    // Warnings from earlier loading would otherwise be found in place of the two expected here.
    GlobalCtrl::m_contentWarnings.clear();
    GameEvent::InitAll();
    EXPECT_EQ(GlobalCtrl::m_dicEvent.at("EV9001")->m_listStr, (std::vector<std::string>{"SI1021", "SI1022"}));
    EXPECT_EQ(GlobalCtrl::m_dicEvent.at("EV9002")->m_listStr, (std::vector<std::string>{"EQ1002"}));
    // One warning for each row, found by its row index from 0 and the column that holds the list.
    EXPECT_NE(testutil::FindWarning("GameEvent", 0, "aryStr"), nullptr);
    EXPECT_NE(testutil::FindWarning("GameEvent", 1, "aryStr"), nullptr);
    // The screens leave out what the tables let through.
    UI_CookUI::OpenUI({"EQ1002", "SI1021"}, 1, 0);
    // OpenUI filters its list too, so an offer that never went through the event table is still
    // checked.
    EXPECT_EQ(UI_CookUI::m_listFood, (std::vector<std::string>{"SI1021"}));
}

// Everything the shipped workshops offer can be made from what play yields: crops, fish,
// monster drops, shop goods, or the product of another offered recipe.
TEST_F(CraftingTest, EveryOfferedRecipeNeedsOnlyWhatPlayYields) {
    std::set<std::string> found{"SI1006", "SI1007", "SI1008", "SI1009", "SI1010"};  // the farm's crops
    for (const auto& [id, item] : GlobalCtrl::m_dicSpecialItem)
        if (item->m_type == SpecialItemType::Fish) found.insert(id);
    // A drop is written as the id, then "/" and more. The part before the slash is kept, and an
    // entry without a slash is kept whole.
    for (const auto& [id, monster] : GlobalCtrl::m_dicMonster)
        for (const std::string& drop : monster->m_listDrop) found.insert(drop.substr(0, drop.find('/')));
    // Pairs a product with a pointer to the recipe inside its definition, which stays valid as
    // long as the dictionaries are not reloaded.
    std::vector<std::pair<std::string, const std::vector<std::string>*>> offered;
    int cookEvents = 0, forgeEvents = 0;
    // One pass gathers shop goods and offered recipes. An id with no definition makes at() throw,
    // which also fails the test.
    for (const auto& [id, ev] : GlobalCtrl::m_dicEvent) {
        if (ev->m_eventType == GameEventType::BuyUI)
            for (const std::string& good : ev->m_listStr) found.insert(good.substr(0, good.find('/')));
        if (ev->m_eventType == GameEventType::CookUI) ++cookEvents;
        if (ev->m_eventType == GameEventType::ForgeUI) ++forgeEvents;
        for (const std::string& p : ev->m_listStr) {
            if (ev->m_eventType == GameEventType::CookUI)
                offered.emplace_back(p, &GlobalCtrl::m_dicSpecialItem.at(p)->m_listIngredient);
            if (ev->m_eventType == GameEventType::ForgeUI)
                offered.emplace_back(p, &GlobalCtrl::m_dicEquipment.at(p)->m_listMaterial);
        }
    }
    // If the tables held no such events, the loops below would check nothing and still pass.
    EXPECT_GT(cookEvents, 0);
    EXPECT_GT(forgeEvents, 0);
    // All products are added before any need is checked, so a recipe may use the product of one
    // that comes later in the list.
    for (const auto& [product, entries] : offered) found.insert(product);
    for (const auto& [product, entries] : offered) {
        // An empty recipe would pass the check on its needs without a single comparison, so it is
        // refused here.
        EXPECT_FALSE(entries->empty()) << product << " has no recipe";
        for (const RecipeNeed& n : recipe::ParseAll(*entries, false))
            EXPECT_TRUE(found.count(n.id)) << product << " needs " << n.id << ", which play never yields";
    }
    // Offers that are wrong are dropped on loading with a warning, so the lists alone would not
    // show them.
    for (const ContentError& w : GlobalCtrl::m_contentWarnings) EXPECT_NE(w.m_table, "GameEvent") << w.what();
}

}  // namespace
