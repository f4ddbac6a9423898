// The upgrading workshops: enhancing with its bench and save, enchanting with its chooser,
// the enhancement reset, potion synthesis and stone synthesis, and that nothing on a bench
// is ever lost.
#include "game/items/ItemsFixture.h"

#include "game/content/Drug.h"
#include "game/content/EnhanceMaterial.h"
#include "game/content/GoodsItem.h"
#include "game/player/HeldItems.h"
#include "game/player/SaveLoadManager.h"
#include "game/screens/upgrade/UI_EnchantUI.h"
#include "game/screens/upgrade/UI_EnhanceResetUI.h"
#include "game/screens/upgrade/UI_EnhanceUI.h"
#include "game/screens/upgrade/UI_SelectEnchantUI.h"
#include "game/screens/upgrade/UI_SynthesisStoneUI.h"
#include "game/screens/upgrade/UI_SynthesisUI.h"
#include "game/story/GameEvent.h"

namespace {

// Plays the workshop screens through their handlers and checks the bags, benches, money and tips
// that result. An item put on a bench leaves its bag; it comes back when the screen closes or
// another item takes its place, is put back for the length of a save, or is spent by a try. The
// bags, the content tables and the tip queue are static and shared, so tests that loop over cases
// empty the bags and close the screen in each turn. The helpers that open a screen play two frames
// before handing out its pointer.
class UpgradeTest : public ItemsTest {
protected:
    void SetUp() override {
        ItemsTest::SetUp();
        // Tips and labels are compared as English text below, so the language is set before any
        // screen opens.
        GlobalCtrl::m_language = Language::English;
        Player::m_curNPC = "";
        // A tip left waiting here could satisfy a later search through Tips().
        GlobalCtrl::m_listCenterTipsWaiting.clear();
    }
    // Works by the difference, so the change goes through AddMoney: with 500 held, SetMoney(300)
    // adds -200.
    static void SetMoney(int n) { Player::AddMoney(n - Player::GetMoney()); }
    static void SetStones(int n) { Player::AddMagicStone(n - Player::GetMagicStone()); }
    // Overwrites the slot without looking at what it held, so it is meant for an empty one.
    static void Stack(int slot, const std::string& id, int n) { Player::m_bagSpecialItem[(size_t)slot] = BagItem::GetOne(id, n); }
    // A copy of a material that never fails its roll.
    static std::string Sure(const std::string& id) {
        // Works on a copy because the table's entry is shared and must keep its own rate. EM1012
        // becomes EMT1012; a second call for the same id replaces the copy and returns the same
        // id, so a test may call it again just to name the stone.
        auto m = std::make_shared<EnhanceMaterial>(*GlobalCtrl::m_dicEnhanceMaterial.at(id));
        m->m_id = "EMT" + id.substr(2);
        m->m_successRate = 100;
        GlobalCtrl::m_dicEnhanceMaterial[m->m_id] = m;
        return m->m_id;
    }
    // maxRare is the highest rarity offered, as a number: 4 admits all five rarities used here,
    // while 2 shuts out an A piece. The default fee of 0 lets a test enhance without money.
    static UI_EnhanceUI* Enhance(int maxRare = 4, int fee = 0) {
        UI_EnhanceUI::OpenUI(maxRare, fee);
        Play(2);
        return UI_EnhanceUI::m_UI;
    }
    // The piece in bag slot `slot` and the material in material slot `mat` put on the bench.
    static void Bench(UI_EnhanceUI* s, int page, int slot) {
        // The page comes first because the slot number is read in the bag that page shows; for a
        // stone it is items::kMaterialPage. Add then moves whatever is selected.
        s->ButtonPagePress(page);
        s->ButtonItemPress(slot);
        s->ButtonAddPress();
    }
    static UI_SynthesisUI* Synthesis(int rate, int fee = 0) {
        UI_SynthesisUI::OpenUI(rate, fee);
        Play(2);
        return UI_SynthesisUI::m_UI;
    }
    // Counts slots, which equals items here because these bags hold one id per slot.
    static int Count(const Player::Bag<std::string>& bag, const std::string& id) {
        return (int)std::count(bag.begin(), bag.end(), id);
    }
};

// ---- enhancing ----

TEST_F(UpgradeTest, APhysicWeaponAtItsLimitTakesOnlyAnElementStone) {
    struct Case {
        const char* material;
        bool sure;
        const char* tip;  // "" for a try
        BattleAttribute element;
    };
    // The first two stones change the weapon's element, which is still possible at the limit. The
    // other two are turned away before any roll, so they need no sure copy and leave the element
    // Physic.
    const Case cases[] = {
        {"EM1012", true, "Enhance successfully.", BattleAttribute::Water},
        {"EM1015", true, "Enhance successfully.", BattleAttribute::Dark},
        {"EM1002", false, "Reach enhance limitation.", BattleAttribute::Physic},
        {"EM1006", false, "Reach enhance limitation.", BattleAttribute::Physic},
    };
    for (const Case& c : cases) {
        EmptyBags();
        GlobalCtrl::m_listCenterTipsWaiting.clear();
        EquipmentObject* sword = Piece("EQ1002");
        sword->m_enhanceNum = sword->GetEnhanceLimit();
        Player::m_bagWeapon[3] = sword;
        const std::string mat = c.sure ? Sure(c.material) : c.material;
        Player::m_bagEnhanceMaterial[0] = mat;
        SetMoney(500);
        // A fee of 200 out of 500 tells the outcomes apart: 300 left after a try, 500 when
        // refused, so the limit has to be checked before the fee is taken.
        UI_EnhanceUI* s = Enhance(4, 200);
        EXPECT_TRUE(s->m_pressBox[3]->IsInteractable()) << c.material << ": a Physic weapon at its limit stays offered";
        Bench(s, 0, 3);
        Bench(s, items::kMaterialPage, 0);
        // Without both on the bench, the press below would be refused for another reason and the
        // tip would mislead.
        ASSERT_EQ(s->m_equipObject, sword);
        ASSERT_EQ(s->m_matID, mat);
        s->ButtonEnhancePress();
        EXPECT_NE(Tips().find(c.tip), std::string::npos) << c.material << ": " << Tips();
        EXPECT_EQ(sword->m_battleAttribute, c.element) << c.material;
        EXPECT_EQ(sword->m_enhanceNum, sword->GetEnhanceLimit()) << c.material << ": no +1 past the limit";
        const bool tried = c.sure;
        EXPECT_EQ(Player::GetMoney(), tried ? 300 : 500) << c.material;
        EXPECT_EQ(s->m_matID, tried ? "" : mat) << c.material << ": a try spends the stone";
        EXPECT_EQ(s->m_equipObject, sword) << c.material << ": the piece stays on the bench";
        // The last two cases run after two tries that set the mode to 1, so their 0 also shows
        // that it does not carry over from an earlier bench.
        EXPECT_EQ(GlobalCtrl::m_eventUIEndMode, tried ? 1 : 0) << c.material;
        s->ButtonClosePress();
        Play(2);
        // The sword left slot 3 but comes back to slot 0: a return takes the first free slot, not
        // the old one.
        EXPECT_EQ(Player::m_bagWeapon[0], sword) << c.material << ": closing returns the piece";
    }
}

TEST_F(UpgradeTest, TheBenchKeepsOnlyAStoneThatFitsItsPiece) {
    // One piece of each kind, armour on page 1 and the weapon on page 0, so that the same two
    // stones can be tried against both.
    Player::m_bagArmor[0] = Piece("EQ1028");
    Player::m_bagWeapon[0] = Piece("EQ1001");
    Player::m_bagEnhanceMaterial[0] = "EM1006";  // a whetstone: weapons only
    Player::m_bagEnhanceMaterial[1] = "EM1001";  // common
    UI_EnhanceUI* s = Enhance();
    // With no piece any stone is taken.
    Bench(s, items::kMaterialPage, 0);
    EXPECT_EQ(s->m_matID, "EM1006");
    // An armour piece sends the whetstone home.
    Bench(s, 1, 0);
    EXPECT_EQ(s->m_matID, "");
    EXPECT_EQ(Player::m_bagEnhanceMaterial[0], "EM1006");
    // Now the whetstone is refused and a common stone taken.
    Bench(s, items::kMaterialPage, 0);
    EXPECT_NE(Tips().find("Material is not usable."), std::string::npos);
    // A refusal must move nothing: the stone stays in its slot and is not lost between bag and
    // bench.
    EXPECT_EQ(Player::m_bagEnhanceMaterial[0], "EM1006");
    Bench(s, items::kMaterialPage, 1);
    EXPECT_EQ(s->m_matID, "EM1001");
    // A second piece sends the first home; the common stone stays.
    EquipmentObject* armour = s->m_equipObject;
    // The stone already on the bench is tested against the incoming piece; EM1001 fits armour and
    // weapons alike, so only the armour goes back.
    Bench(s, 0, 0);
    EXPECT_EQ(Player::m_bagArmor[0], armour);
    EXPECT_EQ(s->m_matID, "EM1001");
}

TEST_F(UpgradeTest, EnhancingChecksInOrderAndAFeeOfZeroNeedsNoMoney) {
    struct Case {
        const char* what;
        bool piece, material;
        int fee, money;
        const char* tip;
    };
    // Each of the first three rows lacks just one thing, so its tip names the check that stopped
    // it. Money of 9 against a fee of 10 is one short; 0 against 0 is no shortfall and goes
    // through.
    const Case cases[] = {
        {"no piece", false, true, 0, 0, "Haven't added equipment."},
        {"no stone", true, false, 0, 0, "Haven't added material."},
        {"no money", true, true, 10, 9, "Don't have enough money."},
        {"free", true, true, 0, 0, "Enhance successfully."},
    };
    for (const Case& c : cases) {
        EmptyBags();
        GlobalCtrl::m_listCenterTipsWaiting.clear();
        // Piece and stone are in the bags in every case; the flags decide only whether they reach
        // the bench.
        Player::m_bagWeapon[0] = Piece("EQ1001");
        Player::m_bagEnhanceMaterial[0] = Sure("EM1001");
        SetMoney(c.money);
        UI_EnhanceUI* s = Enhance(4, c.fee);
        if (c.piece) Bench(s, 0, 0);
        if (c.material) Bench(s, items::kMaterialPage, 0);
        s->ButtonEnhancePress();
        EXPECT_NE(Tips().find(c.tip), std::string::npos) << c.what << ": " << Tips();
        // Holds for all four rows: the three refusals charge nothing, and the try that succeeds
        // has a fee of 0.
        EXPECT_EQ(Player::GetMoney(), c.money) << c.what;
        s->ButtonClosePress();
        Play(2);
    }
}

TEST_F(UpgradeTest, PiecesAboveTheCapOrAtTheirLimitAreShownButNotOffered) {
    Player::m_bagWeapon[0] = Piece("EQ1004");  // rarity A
    EquipmentObject* full = Piece("EQ1028");
    full->m_enhanceNum = full->GetEnhanceLimit();
    Player::m_bagArmor[0] = full;
    // A cap of 2 is one below rarity A, so the weapon is kept out by its rarity and not by its
    // enhancements.
    UI_EnhanceUI* s = Enhance(2);
    // Two separate states: the box still draws its picture but does not take a press.
    EXPECT_TRUE(s->m_buttonBox[0]->enabled());
    EXPECT_FALSE(s->m_pressBox[0]->IsInteractable());
    // The handler is called past the blocked box, so it has to refuse the piece by itself and
    // leave nothing selected.
    s->ButtonItemPress(0);
    EXPECT_EQ(s->m_curSelItem, nullptr);
    s->ButtonPagePress(1);
    // Armour at its limit is blocked, unlike a Physic weapon, which an element stone can still
    // change.
    EXPECT_FALSE(s->m_pressBox[0]->IsInteractable());
}

// The save made after a try, and any save while the bench is full, holds both in the bags.
TEST_F(UpgradeTest, SavesHoldTheBenchItemsInTheirBags) {
    EquipmentObject* sword = Piece("EQ1001");
    Player::m_bagWeapon[4] = sword;
    // This stone is spent by the try, while EM1002 is benched afterwards and still lies there when
    // the save is made. The file must therefore lack the first and hold the second.
    Player::m_bagEnhanceMaterial[2] = Sure("EM1001");
    Player::m_bagEnhanceMaterial[3] = "EM1002";
    UI_EnhanceUI* s = Enhance();
    Bench(s, 0, 4);
    Bench(s, items::kMaterialPage, 2);
    s->ButtonEnhancePress();
    ASSERT_EQ(sword->m_enhanceNum, 1);
    Bench(s, items::kMaterialPage, 3);
    // The bags while the screen is open, and as a save writes them.
    EXPECT_EQ(Player::m_bagWeapon[0], nullptr);
    EXPECT_EQ(Count(Player::m_bagEnhanceMaterial, "EM1002"), 0);
    {
        // While this object lives the bench items are in their bags, and its destructor takes them
        // out again. The inner block ends that time, so the checks after it see the bags as the
        // open screen leaves them.
        HeldItems::PutBackScope held;
        EXPECT_EQ(Player::m_bagWeapon[0], sword);
        EXPECT_EQ(Count(Player::m_bagEnhanceMaterial, "EM1002"), 1);
    }
    EXPECT_EQ(Player::m_bagWeapon[0], nullptr);
    EXPECT_EQ(Count(Player::m_bagEnhanceMaterial, "EM1002"), 0);
    // A save now (the focus-change save) and a crash: the file still has both.
    SaveLoadManager::Save(true);
    // Loading replaces the bags with what the file holds, as a restart would. The sword is then
    // looked up by its id, not by the old pointer.
    ASSERT_TRUE(SaveLoadManager::LoadFile(SaveLoadManager::GetFilePath(Player::m_career), Player::m_career));
    int swords = 0;
    for (EquipmentObject* eo : Player::m_bagWeapon)
        if (eo && eo->GetID() == "EQ1001") {
            ++swords;
            EXPECT_EQ(eo->m_enhanceNum, 1);
        }
    // None would mean the bench item was lost, and two that it was written both from the bag and
    // from the bench.
    EXPECT_EQ(swords, 1);
    EXPECT_EQ(Count(Player::m_bagEnhanceMaterial, "EM1002"), 1);
    // Sure is called here only for the copy's id, EMT1001.
    EXPECT_EQ(Count(Player::m_bagEnhanceMaterial, Sure("EM1001")), 0) << "the spent stone is gone";
}

// A fall or a member leaving closes every screen: the benches give everything back.
TEST_F(UpgradeTest, ClosingEveryScreenReturnsWhatLiesOnTheBenches) {
    EquipmentObject* sword = Piece("EQ1001");
    Player::m_bagWeapon[7] = sword;
    Player::m_bagEnhanceMaterial[5] = "EM1001";
    Player::m_bagDrug[0] = "DR1001";
    Player::m_bagDrug[1] = "DR1005";
    UI_EnhanceUI* s = Enhance();
    Bench(s, 0, 7);
    Bench(s, items::kMaterialPage, 5);
    // The close button is not pressed, so the return has to happen in the closing itself,
    // whichever way the screen goes away.
    GlobalCtrl::HideAllUI();
    Play(2);
    EXPECT_EQ(Player::m_bagWeapon[0], sword);
    EXPECT_EQ(Player::m_bagEnhanceMaterial[0], "EM1001");
    // The bench must be cleared as well as the bag filled, or the same piece would exist in both
    // places.
    EXPECT_EQ(s->m_equipObject, nullptr);
    EXPECT_EQ(s->m_matID, "");

    UI_SynthesisUI* y = Synthesis(50);
    y->ButtonItemPress(0);
    y->ButtonAddPress();
    y->ButtonItemPress(1);
    y->ButtonAddPress();
    // Add fills the first free synthesis slot, so the second potion lies in slot 1.
    ASSERT_EQ(y->m_drugID[1], "DR1005");
    GlobalCtrl::HideAllUI();
    Play(2);
    EXPECT_EQ(Count(Player::m_bagDrug, "DR1001"), 1);
    EXPECT_EQ(Count(Player::m_bagDrug, "DR1005"), 1);
    // Reopened, both screens start empty and on their first page.
    s = Enhance();
    EXPECT_EQ(s->m_curPage, 0);
    EXPECT_FALSE(s->m_imageEnhance[0]->enabled());
}

TEST_F(UpgradeTest, TheDragMovesAPieceOntoTheBenchAndTheBagSwapsAndKeepsItsPlace) {
    Player::m_bagWeapon[0] = Piece("EQ1001");
    Player::m_bagWeapon[1] = Piece("EQ1002");
    UI_EnhanceUI* s = Enhance();
    // One finger, id 1, goes through touch, move and lift, with frames played between so that the
    // screen sees each step. The longest wait, 20 frames, comes between the touch and the move.
    auto drag = [&](engine::Vector2 from, engine::Vector2 to) {
        Finger(engine::InputEvent::Kind::FingerDown, 1, from);
        Play(20);
        Finger(engine::InputEvent::Kind::FingerMove, 1, to);
        Play(2);
        Finger(engine::InputEvent::Kind::FingerUp, 1, to);
        Play(2);
    };
    // The pointers are kept because the swap exchanges the slots: afterwards only they tell which
    // piece is which.
    EquipmentObject* first = Player::m_bagWeapon[0];
    EquipmentObject* second = Player::m_bagWeapon[1];
    drag(At(s->m_buttonBox[0]), At(s->m_buttonBox[1]));
    EXPECT_EQ(Player::m_bagWeapon[0], second);
    EXPECT_EQ(Player::m_bagWeapon[1], first);
    drag(At(s->m_buttonBox[1]), At(s->m_imageEnhance[1]));  // any bench slot takes a piece to slot 0
    EXPECT_EQ(s->m_equipObject, first);
    // The gap stays open; the pieces behind it do not move up.
    EXPECT_EQ(Player::m_bagWeapon[1], nullptr);
    // Back from the bench onto the bag panel: the first free slot.
    drag(At(s->m_imageEnhance[0]), At(s->m_buttonBox[24]));
    EXPECT_EQ(s->m_equipObject, nullptr);
    // The drop was aimed at box 24, yet the piece lands in slot 1, because slot 0 holds the other
    // piece and slot 1 is the lowest one empty.
    EXPECT_EQ(Player::m_bagWeapon[1], first);
}

// ---- enchanting ----

TEST_F(UpgradeTest, TheStoneLinesCountSlotsInTheChooserAndStonesOnTheScreen) {
    // One slot holding three stones makes the two ways of counting differ: the screen reads 3, the
    // chooser 1/1.
    Stack(2, "SI1084", 3);
    Player::m_bagWeapon[0] = Piece("EQ1001");
    UI_EnchantUI::OpenUI();
    Play(2);
    UI_EnchantUI* s = UI_EnchantUI::m_UI;
    EXPECT_EQ(s->m_textStoneNum->text(), "Enchanted Stone : 3");
    s->ButtonItemPress(0);
    SetStones(50);
    s->ButtonEnchantPress();
    Play(2);
    UI_SelectEnchantUI* c = UI_SelectEnchantUI::m_UI;
    ASSERT_TRUE(c);
    EXPECT_EQ(c->m_textStoneNum[0]->text(), "Enchanted Stone : 1/1");
    // Needed comes before held: the piece has the lowest rarity and costs 100, and 50 are there.
    EXPECT_EQ(c->m_textStoneNum[1]->text(), "Magic Stone : 100/50");
    EXPECT_EQ(c->m_textStoneNum[1]->color, (engine::Color{1, 0, 0, 1}));
    EXPECT_FALSE(c->m_buttonEnchant[0]->IsInteractable()) << "too few magic stones";
}

TEST_F(UpgradeTest, TheCostIsRarityPlusOneHundredsAndExactStonesLeaveNone) {
    // One weapon for each rarity from 0 to 4, in order, so the index doubles as the rarity: EQ1004
    // at index 3 costs 400.
    const char* pieces[] = {"EQ1001", "EQ1002", "EQ1003", "EQ1004", "EQ1005"};
    for (int r = 0; r < 5; ++r) {
        EmptyBags();
        Stack(0, "SI1084", 1);
        Player::m_bagWeapon[0] = Piece(pieces[r]);
        const int cost = (r + 1) * 100;
        EXPECT_EQ(UI_EnchantUI::StoneCost((ItemRare)r), cost);
        // Exactly the cost, so holding just enough must be accepted, and the count must end at 0
        // and not below.
        SetStones(cost);
        UI_EnchantUI::OpenUI();
        Play(2);
        UI_EnchantUI* s = UI_EnchantUI::m_UI;
        s->ButtonItemPress(0);
        s->ButtonEnchantPress();
        Play(2);
        EXPECT_EQ(UI_SelectEnchantUI::m_needMagicStone, cost) << pieces[r];
        // Pressed straight after the chooser opens; for a weapon, choice 2 is WeaponCritical.
        UI_SelectEnchantUI::m_UI->ButtonEnchantPress(2);
        Play(2);
        EXPECT_EQ(Player::m_bagWeapon[0]->m_magic, EquipMagic::WeaponCritical) << pieces[r];
        EXPECT_EQ(Player::GetMagicStone(), 0) << pieces[r];
        EXPECT_EQ(Player::m_bagSpecialItem[0], nullptr) << pieces[r] << ": the last stone empties its slot";
        EXPECT_EQ(GlobalCtrl::m_eventUIEndMode, 1);
        s->ButtonClosePress();
        Play(2);
    }
}

TEST_F(UpgradeTest, AWornPieceIsEnchantedInPlaceAndAnEnchantedOneRefused) {
    Stack(0, "SI1084", 2);
    SetStones(1000);
    EquipmentObject* armour = Piece("EQ1028");
    Player::m_wearingEquip[1] = armour;
    UI_EnchantUI::OpenUI();
    Play(2);
    UI_EnchantUI* s = UI_EnchantUI::m_UI;
    s->ButtonWearingBoxPress(1);
    s->ButtonEnchantPress();
    Play(2);
    // An armour piece gives the chooser type 1, and under that type choice 4 is ArmorFellow.
    EXPECT_EQ(UI_SelectEnchantUI::m_type, 1);
    UI_SelectEnchantUI::m_UI->ButtonEnchantPress(4);
    Play(2);
    // The same object is still worn: enchanting writes the magic into the piece and neither takes
    // it off nor replaces it.
    EXPECT_EQ(Player::m_wearingEquip[1], armour);
    EXPECT_EQ(armour->m_magic, EquipMagic::ArmorFellow);
    // One stone is left, and at least 500 of the 1000 magic stones, since the highest cost is 500.
    // The refusal below therefore cannot come from a shortage.
    EXPECT_EQ(Player::m_bagSpecialItem[0]->GetNum(), 1);
    s->ButtonEnchantPress();
    EXPECT_NE(Tips().find("The Equipment is enchanted. Can not enchant again."), std::string::npos);
}

// The chooser covers the screen; and even a page turned beneath it cannot change the piece.
TEST_F(UpgradeTest, TheChooserEnchantsThePieceSelectedWhenEnchantWasPressed) {
    Stack(0, "SI1084", 1);
    SetStones(1000);
    EquipmentObject* sword = Piece("EQ1001");
    Player::m_bagWeapon[0] = sword;
    // A second piece that could be enchanted by mistake if the chooser read the screen's current
    // page when its button is pressed.
    Player::m_bagArmor[0] = Piece("EQ1028");
    UI_EnchantUI::OpenUI();
    Play(2);
    UI_EnchantUI* s = UI_EnchantUI::m_UI;
    s->ButtonItemPress(0);
    s->ButtonEnchantPress();
    Play(2);
    // A tap on the armour tab beneath lands on the chooser's cover.
    engine::Image* tab = s->m_imagePage[1];
    // A real touch is sent, not a handler call, because the cover can only stop input that goes
    // through the screen.
    Finger(engine::InputEvent::Kind::FingerDown, 1, At(tab));
    Play(1);
    Finger(engine::InputEvent::Kind::FingerUp, 1, At(tab));
    Play(2);
    EXPECT_EQ(s->m_curPage, 0);
    // Turned anyway, the choice still goes to the sword.
    s->ButtonPagePress(1);
    UI_SelectEnchantUI::m_UI->ButtonEnchantPress(1);
    Play(2);
    // The sword was fixed as the target when Enchant was pressed, so turning the page and losing
    // the selection changes nothing.
    EXPECT_EQ(sword->m_magic, EquipMagic::Enhance);
    EXPECT_EQ(Player::m_bagArmor[0]->m_magic, EquipMagic::None);
}

// ---- enhancement reset ----

TEST_F(UpgradeTest, AResetKeepsEnchantmentElementAndWear) {
    struct Case {
        EquipMagic magic;
        int limit;  // after the reset
    };
    // The limit depends on the magic the piece keeps: the same weapon allows 5 with Durability and
    // 13 with Enhance. A reset that dropped the magic would fail the second case.
    const Case cases[] = {{EquipMagic::Durability, 5}, {EquipMagic::Enhance, 13}};
    for (const Case& c : cases) {
        EmptyBags();
        EquipmentObject* eo = Piece("EQ1002");
        const float base = eo->m_attackVal;
        eo->m_enhanceNum = 4;
        // Stands for what the four enhancements added. The amount is free, since the reset has to
        // bring the value back to the base read above.
        eo->m_attackVal += 17;
        eo->m_magic = c.magic;
        eo->m_battleAttribute = BattleAttribute::Fire;
        eo->m_useNum = 321;
        Player::m_wearingEquip[0] = eo;
        UI_EnhanceResetUI::OpenUI();
        Play(2);
        UI_EnhanceResetUI* s = UI_EnhanceResetUI::m_UI;
        s->ButtonWearingBoxPress(0);
        // On this screen the repair button is the one that performs the reset.
        s->ButtonRepairPress();
        EXPECT_EQ(eo->m_enhanceNum, 0);
        EXPECT_FLOAT_EQ(eo->m_attackVal, base);
        EXPECT_EQ(eo->m_magic, c.magic);
        EXPECT_EQ(eo->GetEnhanceLimit(), c.limit);
        EXPECT_EQ(eo->m_battleAttribute, BattleAttribute::Fire);
        EXPECT_FLOAT_EQ(eo->m_useNum, 321);
        // Reset in place: the worn slot still points to the same object.
        EXPECT_EQ(Player::m_wearingEquip[0], eo);
        EXPECT_EQ(GlobalCtrl::m_eventUIEndMode, 1);
        s->ButtonClosePress();
        Play(2);
    }
}

TEST_F(UpgradeTest, APieceWithoutEnhancementsIsResetOnlyWithModifiedData) {
    for (bool cheat : {false, true}) {
        GlobalCtrl::m_listCenterTipsWaiting.clear();
        EmptyBags();
        Player::m_isCheat = cheat;
        EquipmentObject* ring = Piece("EQ1082");
        // The ring has no enhancements, so this value is the only sign of changed data. A refused
        // reset leaves the 99, and a performed one replaces it.
        ring->m_will = 99;  // stats off their base
        Player::m_bagRings[2] = ring;
        UI_EnhanceResetUI::OpenUI();
        Play(2);
        UI_EnhanceResetUI* s = UI_EnhanceResetUI::m_UI;
        s->ButtonPagePress(3);
        s->ButtonItemPress(2);
        s->ButtonRepairPress();
        // The two checks turn together: without the flag there is a tip and the 99 stays; with it
        // there is no tip and the value is restored.
        EXPECT_EQ(Tips().find("Don't need reset.") != std::string::npos, !cheat);
        EXPECT_EQ(ring->m_will == 99, !cheat);
        // An empty worn slot clears the panel.
        if (EquipmentObject* worn = Player::m_wearingEquip[4]) worn->Recycle();
        Player::m_wearingEquip[4] = nullptr;
        s->ButtonWearingBoxPress(4);
        EXPECT_FALSE(s->m_buttonRepair->object()->activeSelf());
        s->ButtonClosePress();
        Play(2);
    }
    // The flag is static, so left on it would change how later tests behave.
    Player::m_isCheat = false;
}

// ---- potion synthesis ----

TEST_F(UpgradeTest, ARollSucceedsBelowTheRateAndAlwaysFromOneHundred) {
    struct Case {
        int roll, rate;
        bool ok;
    };
    // The roll can be 100 itself, so "roll below rate" alone would fail at a rate of 100; from 100
    // upwards success is therefore certain. Below that the comparison is strict: 49 succeeds at
    // 50, 50 does not, and a rate of 0 fails even on a roll of 0.
    const Case cases[] = {{0, 0, false}, {100, 0, false}, {49, 50, true}, {50, 50, false},
                          {0, 100, true}, {99, 100, true}, {100, 100, true}, {100, 150, true}};
    for (const Case& c : cases) EXPECT_EQ(UI_SynthesisUI::Succeeds(c.roll, c.rate), c.ok) << c.roll << " at " << c.rate;
}

TEST_F(UpgradeTest, ASynthesisPutsItsProductWhereTheNextTryNeedsIt) {
    // The key joins the two ids. The second case adds DR1005 first and DR1009 after it, so the
    // recipe must be found when the pair is added the other way round.
    Drug::m_dicDrugSynthesis["DR1009DR1005"] = {"DR1032/1"};
    struct Case {
        const char* what;
        const char* a;
        const char* b;
        int rate;
        const char* slot0;  // the product left in slot 0, or ""
        const char* inBag;  // the product put in the bag, or ""
        int selTag;         // where the selection ends
        const char* selId;
    };
    // A selection tag of 1 means a synthesis slot and 0 the bag. Without a recipe the first potion
    // comes back into slot 0, ready for the next try, and is selected there; DR1032 may not be
    // combined, so it goes to the bag and the selection follows it.
    const Case cases[] = {
        {"no recipe", "DR1001", "DR1005", 100, "DR1001", "", 1, "DR1001"},
        {"a product not to be combined", "DR1005", "DR1009", 100, "", "DR1032", 0, "DR1032"},
        {"a failure", "DR1001", "DR1005", 0, "", "", 0, "DR1002"},  // a bag selection stays
    };
    for (const Case& c : cases) {
        EmptyBags();
        GlobalCtrl::m_listCenterTipsWaiting.clear();
        Player::m_bagDrug[3] = c.a;
        Player::m_bagDrug[4] = c.b;
        Player::m_bagDrug[5] = "DR1011";  // may not be combined
        // The whole purse equals the fee, so the 0 checked later shows that a failure is charged
        // just like a success.
        SetMoney(30);
        UI_SynthesisUI* s = Synthesis(c.rate, 30);
        EXPECT_FALSE(s->m_pressBox[5]->IsInteractable()) << c.what;
        s->ButtonItemPress(3);
        s->ButtonAddPress();
        s->ButtonItemPress(4);
        s->ButtonAddPress();
        // Add with both slots full does nothing.
        Player::m_bagDrug[6] = "DR1002";
        // This press also leaves DR1002 selected in the bag, which is the selection the failing
        // case expects to find untouched.
        s->ButtonItemPress(6);
        s->ButtonAddPress();
        EXPECT_EQ(Player::m_bagDrug[6], "DR1002") << c.what;
        s->ButtonSynthesizePress();
        EXPECT_EQ(Player::GetMoney(), 0) << c.what;
        EXPECT_EQ(s->m_drugID[0], c.slot0) << c.what;
        EXPECT_EQ(s->m_drugID[1], "") << c.what;
        if (*c.inBag) {
            EXPECT_EQ(Count(Player::m_bagDrug, c.inBag), 1) << c.what;
        }
        EXPECT_EQ(s->m_curSelTag, c.selTag) << c.what;
        ASSERT_TRUE(s->m_curSelItem) << c.what;
        EXPECT_EQ(s->m_curSelItem->m_id, c.selId) << c.what;
        // Both potions are spent even by a failure. In the first case the DR1001 that remains lies
        // in slot 0, so the bag still counts none.
        EXPECT_EQ(Count(Player::m_bagDrug, c.a) + Count(Player::m_bagDrug, c.b), 0) << c.what;
        EXPECT_EQ(GlobalCtrl::m_eventUIEndMode, 1) << c.what;
        s->ButtonClosePress();
        Play(2);
        // A product left in slot 0 goes home with the close.
        if (*c.slot0) {
            EXPECT_EQ(Count(Player::m_bagDrug, c.slot0), 1) << c.what;
        }
    }
    // Earned by the second case, the one whose product is DR1032.
    EXPECT_TRUE(Player::HasTitle("GT1011")) << "the potion of zarn awards its title";
}

TEST_F(UpgradeTest, ASynthesisSlotPotionNeverLandsOnAPotionThatMayNotBeCombined) {
    Player::m_bagDrug[0] = "DR1001";
    Player::m_bagDrug[1] = "DR1011";
    UI_SynthesisUI* s = Synthesis(50);
    s->ButtonItemPress(0);
    s->ButtonAddPress();
    // Sets the selection as a drag out of synthesis slot 0 would leave it, so that FinishDrag can
    // be tested without any touch input.
    s->m_curSelTag = 1;
    s->m_curSelIndex = 0;
    // The target is bag slot 1. A swap would bring DR1011 into the synthesis slot, where it may
    // not lie, so the drop is refused and nothing moves.
    EXPECT_FALSE(s->FinishDrag(0, 1));
    EXPECT_EQ(Player::m_bagDrug[1], "DR1011");
    // An empty bag slot has nothing to swap back, so the same potion may land there; this also
    // shows that the refused drop left it in its slot.
    EXPECT_TRUE(s->FinishDrag(0, 2));
    EXPECT_EQ(Player::m_bagDrug[2], "DR1001");
    EXPECT_EQ(s->m_drugID[0], "");
}

// ---- stone synthesis ----

TEST_F(UpgradeTest, StoneSynthesisCostsByRarityAndTakesTheLowestSlotsFirst) {
    struct Case {
        const char* product;
        const char* base;
        int stones;
    };
    const Case cases[] = {{"EM1003", "EM1002", 10}, {"EM1004", "EM1003", 50}};
    for (const Case& c : cases) {
        EmptyBags();
        // Four base stones with gaps between them. A synthesis takes three, from slots 1, 4 and 6,
        // and leaves the one in slot 9.
        for (int slot : {1, 4, 6, 9}) Player::m_bagEnhanceMaterial[(size_t)slot] = c.base;
        SetMoney(100);
        SetStones(c.stones);
        UI_SynthesisStoneUI::OpenUI();
        Play(2);
        UI_SynthesisStoneUI* s = UI_SynthesisStoneUI::m_UI;
        // The product is searched for by id, as its position in the list is not fixed. The index
        // serves as the box number because the list opens on its first page.
        int box = -1;
        for (size_t k = 0; k < UI_SynthesisStoneUI::m_listStone.size(); ++k)
            if (UI_SynthesisStoneUI::m_listStone[k]->m_id == c.product) box = (int)k;
        ASSERT_GE(box, 0) << c.product;
        s->ButtonItemPress(box);
        EXPECT_EQ(s->m_textIngredients[1]->text(), "Magic Stone x" + std::to_string(c.stones));
        s->ButtonSynthesizePress();
        EXPECT_EQ(Player::GetMoney(), 0) << c.product;
        EXPECT_EQ(Player::GetMagicStone(), 0) << c.product;
        EXPECT_EQ(Player::m_bagEnhanceMaterial[9], c.base) << c.product << ": the highest slot stays";
        EXPECT_EQ(Count(Player::m_bagEnhanceMaterial, c.base), 1) << c.product;
        // Slot 0 was empty from the start, so it comes before slot 1, which the synthesis has just
        // freed.
        EXPECT_EQ(Player::m_bagEnhanceMaterial[0], c.product) << c.product;
        // Exactly the count: one more synthesis needs three and one is left.
        SetMoney(100);
        // Money and magic stones are filled up again, which leaves the base stones as the only
        // thing lacking.
        SetStones(c.stones);
        GlobalCtrl::m_listCenterTipsWaiting.clear();
        s->ButtonSynthesizePress();
        EXPECT_NE(Tips().find("Lack of ingredients."), std::string::npos) << c.product;
        EXPECT_EQ(s->m_textIngredients[0]->color, CraftScreen::kShort) << c.product;
        s->ButtonClosePress();
        Play(2);
    }
}

TEST_F(UpgradeTest, LackingMoneyAndIngredientsShowsOnlyTheMoneyTip) {
    // One short of the price of 100, and no ingredients either, so two checks could fail at once.
    SetMoney(99);
    SetStones(0);
    UI_SynthesisStoneUI::OpenUI();
    Play(2);
    UI_SynthesisStoneUI* s = UI_SynthesisStoneUI::m_UI;
    s->ButtonSynthesizePress();
    // The whole text is compared, not searched, so a second tip would fail the test. The bar ends
    // each tip.
    EXPECT_EQ(Tips(), "Haven't selected one item.|");
    GlobalCtrl::m_listCenterTipsWaiting.clear();
    s->ButtonItemPress(0);
    s->ButtonSynthesizePress();
    EXPECT_EQ(Tips(), "Don't have enough money.|");
}

// More recipes than boxes: the list turns pages and the lines follow every selection.
TEST_F(UpgradeTest, TheStoneListPagesPastItsBoxes) {
    auto& list = UI_SynthesisStoneUI::m_listStone;
    const size_t before = list.size();
    // Grows the list to 27 entries, two more than the 25 boxes of a page; i serves only to make
    // the ids distinct.
    for (int i = 0; (int)list.size() < 27; ++i) {
        auto m = std::make_shared<EnhanceMaterial>(*GlobalCtrl::m_dicEnhanceMaterial.at("EM1003"));
        m->m_id = "EMX" + std::to_string(i);
        m->m_baseID = i == 0 ? "EM9999" : "EM1001";  // the first names no known material
        m->m_baseNum = 2;
        GlobalCtrl::m_dicEnhanceMaterial[m->m_id] = m;
        list.push_back(m);
    }
    // Had the list already held 27 entries, the loop would have added none and the recipe with the
    // unknown base would be absent.
    ASSERT_GT(list.size(), before);
    UI_SynthesisStoneUI::OpenUI();
    Play(2);
    UI_SynthesisStoneUI* s = UI_SynthesisStoneUI::m_UI;
    EXPECT_TRUE(s->m_buttonNext->object()->activeSelf());
    s->ButtonItemPress(0);
    const std::string first = s->m_textIngredients[0]->text();
    s->ButtonListPagePress(1);
    // The second page holds entries 25 and 26, so boxes 0 and 1 are filled and box 2 is empty.
    EXPECT_TRUE(s->m_imageBox[1]->enabled());
    EXPECT_FALSE(s->m_imageBox[2]->enabled());
    s->ButtonItemPress(1);
    // Box 1 on the second page is entry 25 + 1 = 26: the press has to add the page's offset.
    EXPECT_EQ(s->m_curSelItem, list[26].get());
    s->ButtonListPagePress(-1);
    // The old size is the index of the first recipe added above. Its base has no entry in the
    // table, so the line shows the bare id and the colour for a shortage.
    s->ButtonItemPress((int)before);
    EXPECT_EQ(s->m_textIngredients[0]->text(), "EM9999 x2");
    EXPECT_EQ(s->m_textIngredients[0]->color, CraftScreen::kShort);
    EXPECT_NE(first, s->m_textIngredients[0]->text());
}

// Everything the workshops use can be had in play: a drop, a shop, a reward or a gift, or
// made at a workshop from such things.
TEST_F(UpgradeTest, EveryStoneCrystalAndPotionTheWorkshopsUseCanBeHad) {
    std::string sources;
    // The tables are joined and searched as plain text. One that cannot be loaded counts as empty,
    // and the ids only it gives then appear in the failure message.
    for (const char* table : {"Monster", "GameEvent", "Mission", "DrugSynthesis"})
        sources += engine::Resources::LoadText(std::string("Json/") + table).value_or("");
    // An item that is given is written with a slash after its id, as in "DR1032/1". Searching with
    // the slash passes over places that merely mention the id.
    auto given = [&](const std::string& id) { return sources.find(id + "/") != std::string::npos; };
    // Collects the ids that no source gives, so the test passes when it stays empty.
    std::vector<std::string> wanted;
    for (const auto& [id, m] : GlobalCtrl::m_dicEnhanceMaterial)
        if (!given(id) && (m->m_baseID.empty() || !given(m->m_baseID)) && id.rfind("EMT", 0) != 0) wanted.push_back(id);
    for (const auto& [id, item] : GlobalCtrl::m_dicSpecialItem)
        if (item->m_type == SpecialItemType::EnchantedStone && !given(id)) wanted.push_back(id);
    for (const auto& [id, d] : GlobalCtrl::m_dicDrug)
        if ((d->m_canSynthesis || id == "DR1032") && !given(id)) wanted.push_back(id);
    EXPECT_TRUE(wanted.empty()) << "not to be had: " << testing::PrintToString(wanted);
    // Stone recipes of rarities B and A, and the potion of zarn among the synthesis results.
    int b = 0, a = 0;
    for (const auto& m : UI_SynthesisStoneUI::m_listStone) {
        // Adds the comparison's result, 1 or 0, so each sum counts the recipes of one rarity.
        b += m->m_rare == ItemRare::B;
        a += m->m_rare == ItemRare::A;
    }
    EXPECT_GT(b, 0);
    EXPECT_GT(a, 0);
    EXPECT_NE(engine::Resources::LoadText("Json/DrugSynthesis").value_or("").find("DR1032/"), std::string::npos);
}

// The story opens every workshop, with its numbers in the right order.
TEST_F(UpgradeTest, TheStoryOpensTheWorkshops) {
    // Runs one story event and plays two frames so that the screen it opens is ready for the
    // checks.
    auto run = [](GameEventType type, int v1, int v2) {
        GameEvent e;
        e.m_eventType = type;
        e.m_valueInt = v1;
        e.m_valueInt2 = v2;
        e.ExecuteEvent();
        Play(2);
    };
    // The event carries the fee first and the rarity second, while OpenUI takes them the other way
    // round. Passed on unswapped, 200 would become the cap and 3 the fee.
    run(GameEventType::EnhanceUI, 200, 3);
    EXPECT_EQ(UI_EnhanceUI::m_enhanceFee, 200);
    EXPECT_EQ(UI_EnhanceUI::m_maxRare, ItemRare::A);
    EXPECT_TRUE(UI_EnhanceUI::m_UI->IsCurrentUI());
    // Everything is closed between events, so the next check for the current screen can be met
    // only by the one just opened.
    GlobalCtrl::HideAllUI();
    // Again the fee comes first: 100 to pay and a rate of 80, the reverse of OpenUI's order.
    run(GameEventType::SynthesisUI, 100, 80);
    EXPECT_EQ(UI_SynthesisUI::m_synthesisFee, 100);
    EXPECT_EQ(UI_SynthesisUI::m_successRate, 80);
    GlobalCtrl::HideAllUI();
    // A Common event chooses its screen by the first number: 6 opens enchanting, 12 stone
    // synthesis and 23 the reset.
    run(GameEventType::Common, 6, 0);
    // The pointer is tested first because it is null if the event opened nothing, and the check
    // should then fail, not crash.
    EXPECT_TRUE(UI_EnchantUI::m_UI && UI_EnchantUI::m_UI->IsCurrentUI());
    GlobalCtrl::HideAllUI();
    run(GameEventType::Common, 12, 0);
    EXPECT_TRUE(UI_SynthesisStoneUI::m_UI && UI_SynthesisStoneUI::m_UI->IsCurrentUI());
    GlobalCtrl::HideAllUI();
    run(GameEventType::Common, 23, 0);
    EXPECT_TRUE(UI_EnhanceResetUI::m_UI && UI_EnhanceResetUI::m_UI->IsCurrentUI());
}

}  // namespace
