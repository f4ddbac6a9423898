// The bag screen: its move rules as one table, the hold-to-drag gesture played with
// fingers, and the page, use, sort and statistics behaviour a player sees.
#include "game/items/ItemsFixture.h"

#include "game/content/GameValue.h"

#include <algorithm>
#include <functional>

#include "game/content/GoodsItem.h"
#include "game/content/Skill.h"
#include "game/player/SaveLoadManager.h"
#include "game/screens/menus/UI_ConfirmUI.h"

namespace {

using K = engine::InputEvent::Kind;
using Worn = std::array<EquipmentObject*, 5>;

// Adds nothing to ItemsTest; it gives these tests their own suite name over the same set-up and
// helpers.
class BagTest : public ItemsTest {};

// Every rule of the table: the state before, the selection moved, the target, and what
// the bags and worn slots hold after.
TEST_F(BagTest, MoveRulesPutOnTakeOffShiftAndRefuse) {
    UI_BagUI* bag = OpenBag();
    ASSERT_NE(bag, nullptr);
    // One move. Tag 0 is the bag, 1 the worn slots, and index -1 a drop on the panel instead of on
    // a box. The pages used are 0 weapons, 3 rings, 5 potions, 6 special items and 7 skills.
    struct Case {
        const char* name;
        int page, fromTag, fromIndex, toTag, toIndex;
        std::function<void()> setUp;
        // The value FinishDrag returns. It is true for a move that quietly changes nothing, such
        // as a drop on the same slot, and false for one that is refused.
        bool accepted;
        int selTag, selIndex;  // the selection after
        std::function<void()> check;
    };
    // Filled by a case's setUp and read by its check. The lambdas hold them by reference, so they
    // must outlive the table.
    EquipmentObject *oldWeapon = nullptr, *sword = nullptr, *ringA = nullptr, *ringB = nullptr, *ringC = nullptr;
    EquipmentObject *cursed = nullptr, *plain = nullptr;
    // Taken before any case runs; the loop puts these pieces back on each time.
    const Worn startWorn = Player::m_wearingEquip;
    const Case cases[] = {
        {"a weapon dropped on a ring slot is worn as the weapon", 0, 0, 2, 1, 3,
         [&] {
             // The target index 3 is a ring slot, but the kind of piece decides: the sword goes to
             // slot 0 and the selection follows it there.
             oldWeapon = Player::m_wearingEquip[0];
             Player::m_bagWeapon[2] = sword = Piece("EQ1002");
         },
         true, 1, 0,
         [&] {
             EXPECT_EQ(Player::m_wearingEquip[0], sword);
             EXPECT_EQ(Player::m_bagWeapon[2], oldWeapon);
             EXPECT_EQ(Player::m_wearingEquip[3], startWorn[3]);
         }},
        {"both rings worn: the new ring takes 3, 3 moves to 4, 4 comes off into its slot", 3, 0, 5, 1, -1,
         [&] {
             // Three pieces move in a chain: C from bag slot 5 to worn 3, A from 3 to 4, and B
             // from 4 to bag slot 5. Nothing is lost even if the bag has no other room.
             ringA = Player::m_wearingEquip[3];
             ringB = Player::m_wearingEquip[4];
             Player::m_bagRings[5] = ringC = Piece("EQ1083");
         },
         true, 1, 3,
         [&] {
             EXPECT_EQ(Player::m_wearingEquip[3], ringC);
             EXPECT_EQ(Player::m_wearingEquip[4], ringA);
             EXPECT_EQ(Player::m_bagRings[5], ringB);
         }},
        {"a ring dropped on ring slot 4 exchanges with it", 3, 0, 0, 1, 4,
         [&] {
             // Naming slot 4 makes it a plain exchange, unlike the panel drop above, so the ring
             // in 3 is not touched.
             ringB = Player::m_wearingEquip[4];
             Player::m_bagRings[0] = ringC = Piece("EQ1083");
         },
         true, 1, 4,
         [&] {
             EXPECT_EQ(Player::m_wearingEquip[4], ringC);
             EXPECT_EQ(Player::m_bagRings[0], ringB);
         }},
        {"a skill dropped on worn slot 4 while slot 1 is empty lands in 1", 7, 0, 3, 1, 4,
         [&] {
             // Slot 1 is the first gap and wins over the slot that was hit, so SK1010 stays in 4
             // and the bag slot is left empty.
             Player::m_wearingSkill = {"SK1001", "", "SK1005", "SK1006", "SK1010", ""};
             Player::m_bagSkill[3] = "SK1002";
         },
         true, 1, 1,
         [&] {
             EXPECT_EQ(Player::m_wearingSkill[1], "SK1002");
             EXPECT_EQ(Player::m_wearingSkill[4], "SK1010");
             EXPECT_EQ(Player::m_bagSkill[3], "");
         }},
        {"all five worn plus the panel: the new skill shifts in at 0, the last returns", 7, 0, 8, 1, -1,
         [&] {
             // Each worn skill moves one place on and SK1010 drops out of 4 into bag slot 8, which
             // the new skill has just left. Slot 5 is empty but takes no part.
             Player::m_wearingSkill = {"SK1001", "SK1003", "SK1005", "SK1006", "SK1010", ""};
             Player::m_bagSkill[8] = "SK1002";
         },
         true, 1, 0,
         [&] {
             const std::array<std::string, 6> want = {"SK1002", "SK1001", "SK1003", "SK1005", "SK1006", ""};
             EXPECT_EQ(Player::m_wearingSkill, want);
             EXPECT_EQ(Player::m_bagSkill[8], "SK1010");
         }},
        {"all worn and a worn slot hit: the two skills exchange", 7, 0, 8, 1, 2,
         [&] {
             // The same skills as in the case above; only the target differs, and hitting a box
             // replaces the shift with an exchange of that one slot.
             Player::m_wearingSkill = {"SK1001", "SK1003", "SK1005", "SK1006", "SK1010", ""};
             Player::m_bagSkill[8] = "SK1002";
         },
         true, 1, 2,
         [&] {
             EXPECT_EQ(Player::m_wearingSkill[2], "SK1002");
             EXPECT_EQ(Player::m_bagSkill[8], "SK1005");
         }},
        {"a worn skill dragged to the bag panel with the skill bag full stays worn", 7, 1, 0, 0, -1,
         [&] {
             // With no free slot in the skill bag there is nowhere to put it, so the skill stays
             // worn and the move still counts as accepted.
             Player::m_wearingSkill[0] = "SK1001";
             Player::m_bagSkill.fill("SK1003");
         },
         true, 1, 0, [&] { EXPECT_EQ(Player::m_wearingSkill[0], "SK1001"); }},
        {"a worn weapon dragged to the bag on the potion page goes to the first free weapon slot", 5, 1, 0, 0, 3,
         [&] {
             // The drop hits slot 3 of the potion page, but a weapon belongs in the weapon bag.
             // Slot 0 there is taken, so it lands in slot 1.
             oldWeapon = Player::m_wearingEquip[0];
             Player::m_bagWeapon[0] = Piece("EQ1002");
         },
         true, 0, 1,
         [&] {
             EXPECT_EQ(Player::m_wearingEquip[0], nullptr);
             EXPECT_EQ(Player::m_bagWeapon[1], oldWeapon);
             EXPECT_EQ(bag->m_curSelItem, nullptr) << "the panel returns to its hint";
         }},
        {"two bag slots exchange without merging", 6, 0, 1, 0, 4,
         [&] {
             // Both stacks are the same item, so a merge would show as 5 in one slot; an exchange
             // only swaps the 2 and the 3.
             Player::m_bagSpecialItem[1] = BagItem::GetOne("SI1021", 2);
             Player::m_bagSpecialItem[4] = BagItem::GetOne("SI1021", 3);
         },
         true, 0, 4,
         [&] {
             EXPECT_EQ(Player::m_bagSpecialItem[4]->GetNum(), 2);
             EXPECT_EQ(Player::m_bagSpecialItem[1]->GetNum(), 3);
         }},
        {"a bag item dropped on its own slot does nothing", 0, 0, 6, 0, 6,
         [&] { Player::m_bagWeapon[6] = sword = Piece("EQ1002"); }, true, 0, 6,
         [&] { EXPECT_EQ(Player::m_bagWeapon[6], sword); }},
        {"a potion is not worn", 5, 0, 0, 1, -1, [&] { Player::m_bagDrug[0] = "DR1001"; }, true, 0, 0,
         [&] { EXPECT_EQ(Player::m_bagDrug[0], "DR1001"); }},
        {"another career's weapon is refused", 0, 0, 0, 1, 0,
         [&] { Player::m_bagWeapon[0] = sword = Piece("EQ1010"); }, false, 0, 0,
         [&] { EXPECT_EQ(Player::m_bagWeapon[0], sword); }},
        {"outside a city a skill-carrying piece is not put on", 0, 0, 0, 1, -1,
         [&] {
             // Leaves the city for this case only; the loop restores the place before the next
             // one.
             FieldPlace();
             Player::m_bagWeapon[0] = cursed = SkillPiece("EQ1002");
         },
         false, 0, 0, [&] { EXPECT_EQ(Player::m_bagWeapon[0], cursed); }},
        {"outside a city a worn skill-carrying piece is not taken off", 0, 1, 0, 0, -1,
         [&] {
             FieldPlace();
             oldWeapon = Player::m_wearingEquip[0];
             Player::m_wearingEquip[0] = cursed = SkillPiece("EQ1002");
         },
         false, 1, 0, [&] { EXPECT_EQ(Player::m_wearingEquip[0], cursed); }},
        {"outside a city a worn skill-carrying piece is not exchanged for a bag piece", 0, 0, 0, 1, 0,
         [&] {
             // The piece coming from the bag is plain, but the exchange would take off the worn
             // one that carries a skill, so the rule looks at both sides.
             FieldPlace();
             Player::m_wearingEquip[0] = cursed = SkillPiece("EQ1002");
             Player::m_bagWeapon[0] = plain = Piece("EQ1003");
         },
         false, 0, 0,
         [&] {
             EXPECT_EQ(Player::m_wearingEquip[0], cursed);
             EXPECT_EQ(Player::m_bagWeapon[0], plain);
         }},
        {"outside a city a bag piece carrying a skill is not exchanged onto the worn slot", 0, 1, 0, 0, 0,
         [&] {
             // The mirror of the case above: here the worn piece is plain and the bag piece that
             // would go on carries the skill.
             FieldPlace();
             Player::m_wearingEquip[0] = plain = Piece("EQ1003");
             Player::m_bagWeapon[0] = cursed = SkillPiece("EQ1002");
         },
         false, 1, 0,
         [&] {
             EXPECT_EQ(Player::m_wearingEquip[0], plain);
             EXPECT_EQ(Player::m_bagWeapon[0], cursed);
         }},
        {"in a city the skill-carrying piece is put on", 0, 0, 0, 1, -1,
         [&] { Player::m_bagWeapon[0] = cursed = SkillPiece("EQ1002"); }, true, 1, 0,
         [&] { EXPECT_EQ(Player::m_wearingEquip[0], cursed); }},
    };
    const auto city = Player::m_curPlace;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases that call FieldPlace leave the hero outside a city, where later moves would be
        // refused.
        Player::m_curPlace = city;
        // The starting pieces go back on; the bags let go of them first (they are not spare).
        for (auto* b : {&Player::m_bagWeapon, &Player::m_bagRings})
            for (auto& p : *b)
                if (std::find(startWorn.begin(), startWorn.end(), p) != startWorn.end()) p = nullptr;
        Player::m_wearingEquip = startWorn;
        EmptyBags();
        // No page counts as current, so the press below opens the page even if the last case used
        // the same one.
        bag->m_curPage = -1;
        bag->ButtonPagePress(c.page);
        // Runs after the bags are emptied and the page is open, and before the selection is read,
        // since the selected item comes from what it places.
        c.setUp();
        // The selection is written directly instead of by a press, so each rule is tested apart
        // from the gesture.
        bag->m_curSelTag = c.fromTag;
        bag->m_curSelIndex = c.fromIndex;
        bag->m_curSelItem = c.fromTag == 0 ? bag->GetBagItem(c.fromIndex) : nullptr;
        // On the skill page a worn selection has no item object, so the pointer stays null and the
        // index alone names the skill.
        if (c.fromTag == 1 && c.page != 7) bag->m_curSelItem = Player::m_wearingEquip[(size_t)c.fromIndex];
        EXPECT_EQ(bag->FinishDrag(c.toTag, c.toIndex), c.accepted);
        EXPECT_EQ(bag->m_curSelTag, c.selTag);
        EXPECT_EQ(bag->m_curSelIndex, c.selIndex);
        c.check();
    }
}

// The gesture with fingers on the screen, as a phone player plays it.
TEST_F(BagTest, AHoldOfAFifthOfASecondDragsAndASecondFingerDrops) {
    UI_BagUI* bag = OpenBag();
    EquipmentObject* sword = Piece("EQ1002");
    EquipmentObject* old = Player::m_wearingEquip[0];
    Player::m_bagWeapon[0] = sword;
    bag->RefreshBag();
    Play(2);
    // Worn box 3 is a ring slot, so the drop below also shows that a weapon finds its own slot.
    const engine::Vector2 from = At(bag->m_imageBagBox[0]), ring = At(bag->m_imageWearingBox[3]);

    // Lifted after 0.1 s: nothing moves (the tap only selects).
    Finger(K::FingerDown, 1, from);
    // Six frames are 0.1 s at 60 a second, half the hold that starts a drag.
    Play(6);
    Finger(K::FingerUp, 1, from);
    Play(3);
    EXPECT_FALSE(UI_BagUI::m_drag.Busy());
    EXPECT_EQ(Player::m_bagWeapon[0], sword);
    EXPECT_EQ(Player::m_wearingEquip[0], old);

    // Held 0.3 s, carried to a ring slot, dropped by a second finger.
    Finger(K::FingerDown, 1, from);
    // Twenty frames are about 0.33 s, past the 0.2 s hold.
    Play(20);
    ASSERT_TRUE(UI_BagUI::m_drag.m_isDragging);
    EXPECT_FALSE(bag->m_imageBagBox[0]->enabled()) << "the source slot's icon travels with the finger";
    Finger(K::FingerMove, 1, ring);
    Play(2);
    // The first finger is still down. The second one only ends the drag; the item lands where the
    // first finger is, not at 100, 100.
    Finger(K::FingerDown, 2, {100, 100});
    Play(2);
    EXPECT_FALSE(UI_BagUI::m_drag.m_isDragging);
    EXPECT_EQ(Player::m_wearingEquip[0], sword);
    EXPECT_EQ(Player::m_bagWeapon[0], old);
    EXPECT_TRUE(bag->m_imageBagBox[0]->enabled());
    // Both fingers are lifted, so no touch is left down at the end.
    Finger(K::FingerUp, 1, ring);
    Finger(K::FingerUp, 2, {100, 100});
    Play(2);
}

TEST_F(BagTest, NoHoldStartsOnAnEmptySlotOrOnTheSkillPageOutsideACity) {
    UI_BagUI* bag = OpenBag();
    Finger(K::FingerDown, 1, At(bag->m_imageBagBox[0]));  // the weapon bag is empty
    // The same twenty frames that start a drag in the test above, so an idle drag here is due to
    // the empty slot and not to a short hold.
    Play(20);
    EXPECT_FALSE(UI_BagUI::m_drag.Busy());
    Finger(K::FingerUp, 1, At(bag->m_imageBagBox[0]));
    Play(2);

    Player::m_bagSkill[0] = "SK1002";
    FieldPlace();
    // Opened after the place has changed, so the page shows its cover and the tip that skills
    // cannot be switched in the field.
    bag->ButtonPagePress(7);
    EXPECT_TRUE(bag->m_partBagCover->activeSelf());
    EXPECT_EQ(bag->m_textSkillTips->text(), "野外不可切换技能");
    // A worn slot is held here, so the page's ban is shown to cover the worn side as well as the
    // bag.
    Finger(K::FingerDown, 1, At(bag->m_imageWearingBox[0]));
    Play(20);
    EXPECT_FALSE(UI_BagUI::m_drag.Busy());
    Finger(K::FingerUp, 1, At(bag->m_imageWearingBox[0]));
    Play(2);
}

// A press on an empty slot used to select the empty slot with the old item, so Use and
// Abandon then acted on a slot the player had not chosen.
TEST_F(BagTest, APressOnAnEmptySlotSelectsNothing) {
    UI_BagUI* bag = OpenBag();
    Player::m_bagWeapon[2] = Piece("EQ1002");
    bag->RefreshBag();
    // A real selection is made first, so the press on empty slot 7 has something it could wrongly
    // replace.
    bag->ButtonBagBoxPress(2);
    bag->ButtonBagBoxPress(7);
    EXPECT_EQ(bag->m_curSelTag, 0);
    EXPECT_EQ(bag->m_curSelIndex, 2);
    EXPECT_EQ(bag->m_curSelItem, Player::m_bagWeapon[2]);
    // The same rule for the worn side: had the press been taken, the tag would have become 1.
    Player::m_wearingEquip[1] = nullptr;
    bag->ButtonWearingBoxPress(1);
    EXPECT_EQ(bag->m_curSelTag, 0);
    bag->ButtonPagePress(7);
    Player::m_wearingSkill[4] = "";
    // The page change has already dropped the item but left index 2. A press taken on this empty
    // slot would have made the index 4.
    bag->ButtonWearingBoxPress(4);
    EXPECT_EQ(bag->m_curSelItem, nullptr);
    EXPECT_EQ(bag->m_curSelIndex, 2);
}

TEST_F(BagTest, EveryOpeningShowsTheWeaponPageWithNoSelection) {
    UI_BagUI* bag = OpenBag();
    Player::m_bagDrug[0] = "DR1001";
    // Leaves the screen on another page with an item chosen, the state that the next opening must
    // not bring back.
    bag->ButtonPagePress(5);
    bag->ButtonBagBoxPress(0);
    ASSERT_NE(bag->m_curSelItem, nullptr);
    bag->ButtonClosePress();
    // Lets the closing finish before the current screen is read.
    Play(30);
    EXPECT_NE(GlobalCtrl::GetCurUI(), bag);
    OpenBag();
    EXPECT_EQ(bag->m_curPage, 0);
    EXPECT_EQ(bag->m_curSelItem, nullptr);
    EXPECT_FALSE(bag->m_imageSelTag[0]->object()->activeSelf());
    // With nothing selected, the panel shows its hint title and the line telling the player to
    // drag items to equip them.
    EXPECT_EQ(bag->m_textSelectRare->text(), "提示");
    EXPECT_EQ(bag->m_textSelectDescription->text(), "拖动物品进行装备");
}

TEST_F(BagTest, TheSixthSkillSlotOnlyOnTheSkillPageWithTheTitle) {
    UI_BagUI* bag = OpenBag();
    // The slot holds a skill in all four cases, so a hidden slot cannot be explained by it being
    // empty.
    Player::m_wearingSkill[5] = "SK1014";
    // Whether the title is held, the page opened, and whether the sixth slot must show. Both
    // conditions are needed: the title on page 0 or 3 is not enough, nor is page 7 without it.
    struct Case {
        bool title;
        int page;
        bool shown;
    } cases[] = {{false, 7, false}, {true, 7, true}, {true, 0, false}, {true, 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.page) + (c.title ? " with the title" : " without"));
        Player::m_listTitle.clear();
        if (c.title) Player::m_listTitle.push_back("GT1023");
        // The first two cases open the same page and differ only in the title, so the page has to
        // be opened afresh to take it into account.
        bag->m_curPage = -1;
        bag->ButtonPagePress(c.page);
        EXPECT_EQ(bag->m_imageWearingBack[5]->enabled(), c.shown);
        EXPECT_EQ(bag->m_imageWearingBox[5]->enabled(), c.shown);
        EXPECT_EQ(bag->SixthSkillSlot(), c.shown);
    }
}

TEST_F(BagTest, EatingTheLastPieceClearsTheSelectionAndALargerStackKeepsIt) {
    UI_BagUI* bag = OpenBag();
    // With the question off, a press on Use acts at once and the results can be read without
    // playing frames.
    Player::m_confirmBagUse = false;
    Player::m_bagSpecialItem[0] = BagItem::GetOne("SI1021", 2);
    bag->ButtonPagePress(6);
    bag->ButtonBagBoxPress(0);
    EXPECT_EQ(bag->m_textUse->text(), "食用");
    // The first press takes the stack from 2 to 1 and keeps the selection, so the player can go on
    // eating.
    bag->ButtonUsePress();
    ASSERT_NE(Player::m_bagSpecialItem[0], nullptr);
    EXPECT_EQ(Player::m_bagSpecialItem[0]->GetNum(), 1);
    EXPECT_EQ(bag->m_curSelTag, 0);
    EXPECT_NE(bag->m_curSelItem, nullptr);
    // The second takes the last piece: the slot, the selected item and the tag are cleared and the
    // icon is hidden.
    bag->ButtonUsePress();
    EXPECT_EQ(Player::m_bagSpecialItem[0], nullptr);
    EXPECT_EQ(bag->m_curSelItem, nullptr);
    EXPECT_EQ(bag->m_curSelTag, -1);
    EXPECT_FALSE(bag->m_imageBagBox[0]->enabled());
}

TEST_F(BagTest, DontAskAgainStaysOffForTheCareer) {
    UI_BagUI* bag = OpenBag();
    Player::m_confirmBagUse = true;
    // Two potions: one is used through the question, the other after the load to show that no
    // question comes.
    Player::m_bagDrug[0] = Player::m_bagDrug[1] = "DR1001";
    bag->ButtonPagePress(5);
    bag->ButtonBagBoxPress(0);
    bag->ButtonUsePress();
    Play(2);
    ASSERT_EQ(GlobalCtrl::GetCurUI(), UI_ConfirmUI::m_UI);
    EXPECT_EQ(UI_ConfirmUI::m_tips, "确认使用<" + bag->m_curSelItem->GetName() + ">?");
    // This button answers yes as well as turning the question off, so the first potion is used.
    UI_ConfirmUI::m_UI->ButtonNoMoreTips();
    Play(40);
    EXPECT_EQ(Player::m_bagDrug[0], "");
    EXPECT_FALSE(Player::m_confirmBagUse);
    // The use saved the career: a load brings the choice back.
    Player::m_confirmBagUse = true;
    ASSERT_TRUE(SaveLoadManager::Load(PlayerCareer::Warrior));
    EXPECT_FALSE(Player::m_confirmBagUse);
    OpenBag();
    bag->ButtonPagePress(5);
    bag->ButtonBagBoxPress(1);
    bag->ButtonUsePress();
    EXPECT_EQ(GlobalCtrl::GetCurUI(), bag) << "no question this time";
    // The potion is gone right after the press, with no frame played between.
    EXPECT_EQ(Player::m_bagDrug[1], "");
}

TEST_F(BagTest, SortingOrdersBySortTypeThenPriceWithTheGapsLast) {
    UI_BagUI* bag = OpenBag();
    // One item to sort. The slots 0, 3 and 7 leave gaps between them, and the list is not in its
    // sorted order.
    struct Row {
        const char* id;
        SpecialItemType type;
        int price;
        int slot;
    } rows[] = {{"SI9001", SpecialItemType::Fish, 5, 0}, {"SI9002", SpecialItemType::Bait, 9, 3},
                {"SI9003", SpecialItemType::Bait, 3, 7}};
    for (const Row& r : rows) {
        // A copy of a real definition, so the fields not set here stay valid and SI1021 itself is
        // not changed.
        auto def = std::make_shared<SpecialItem>(*GlobalCtrl::m_dicSpecialItem.at("SI1021"));
        def->m_id = r.id;
        def->m_type = r.type;
        def->m_price = r.price;
        // Entered in the table before GetOne asks for the item by this id.
        GlobalCtrl::m_dicSpecialItem[r.id] = def;
        Player::m_bagSpecialItem[(size_t)r.slot] = BagItem::GetOne(r.id, 1);
    }
    bag->ButtonPagePress(6);
    // Selects an item that the sort will move, so a selection kept by slot would point at the
    // wrong one.
    bag->ButtonBagBoxPress(3);
    bag->ButtonSortPress();
    // Bait comes before Fish and, within Bait, 3 before 9. Price alone would have put the Fish, at
    // 5, between them.
    const char* want[] = {"SI9003", "SI9002", "SI9001"};
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(Player::m_bagSpecialItem[(size_t)i], nullptr) << i;
        EXPECT_EQ(Player::m_bagSpecialItem[(size_t)i]->m_id, want[i]) << i;
    }
    // The three items fill the front, so the other 22 slots must be empty.
    for (int i = 3; i < 25; ++i) EXPECT_EQ(Player::m_bagSpecialItem[(size_t)i], nullptr) << i;
    EXPECT_EQ(bag->m_curSelItem, nullptr);
    EXPECT_EQ(bag->m_curSelTag, -1);
    EXPECT_NE(Tips().find("完成自动排序"), std::string::npos);
}

TEST_F(BagTest, TheExperienceLineReadsADashAtLevelOneHundred) {
    UI_BagUI* bag = OpenBag();
    // The line reads experience over the amount for the next level, found at level minus one:
    // level 1 uses entry 0 and level 99 entry 98. Level 100 has no next level, so its 5 is not
    // shown.
    struct Case {
        int level;
        int exp;
        std::string line;
    } cases[] = {{1, 7, "7/" + std::to_string(GameValue::m_exp[0])},
                 {99, 3, "3/" + std::to_string(GameValue::m_exp[98])},
                 {100, 5, "-"}};
    for (const Case& c : cases) {
        Player::m_info.m_level = c.level;
        Player::m_exp = c.exp;
        // The fields are written directly, so the text has to be refreshed by hand before it is
        // read.
        UI_BagUI::RefreshDynamic();
        EXPECT_EQ(bag->m_textPlayerInfoDynamic[1]->text(), c.line) << c.level;
    }
}

}  // namespace
