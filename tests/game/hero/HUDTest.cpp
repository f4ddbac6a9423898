// The main HUD over a field: skill costs and covers ("10", "!", "X", seconds), the presses it
// refuses on every path, what UseSkill pays and where the cool-down goes, a worn skill the
// tables lack, the chest button's reach, the interaction rule and the party's icons.
#include "HeroFixture.h"
#include "engine/anim/Animator.h"
#include "game/content/GamePlace.h"
#include "game/content/Skill.h"
#include "game/hero/UI_GameUI.h"
#include "game/player/EquipmentObject.h"
#include "game/content/NPC.h"
#include "game/world/BoxCtrl.h"
#include "game/world/NPCCtrl.h"

namespace {

// Each test starts in the field GP1003 with SK1001 in slot 0, SK1025 in slot 1 and the other slots
// empty. The state under test is static, so a test changes it directly and then calls
// RefreshStatic or RefreshDynamic before it reads a widget.
class HUDTest : public HeroFixture {
protected:
    void SetUp() override {
        // Must be set before the base SetUp, which reads it to choose between the headless app
        // with its canvases and bare input with tweens.
        withMedia = true;
        HeroFixture::SetUp();
        // A failed ASSERT returns only from the function it stands in, so without this check SetUp
        // would go on with a null hero. The same holds after LoadDemoHero.
        if (HasFatalFailure()) return;
        // Initialises the player model as a Mage, while `hero` still points to the Warrior body
        // made by the fixture. It has to come before the place lookup below, as it builds the
        // tables.
        LoadDemoHero(PlayerCareer::Mage);
        if (HasFatalFailure()) return;
        Player::m_curPlace = GlobalCtrl::m_dicPlace["GP1003"];
        ASSERT_TRUE(Player::m_curPlace);
        for (auto& s : Player::m_wearingSkill) s.clear();
        Player::m_wearingSkill[0] = "SK1001";
        Player::m_wearingSkill[1] = "SK1025";
        hud = engine::Templates::Instantiate("UIPrefab/GameUI");
        ASSERT_NE(UI_GameUI::m_UI, nullptr);
        UI_GameUI::ShowUI();
        Frames(2);
    }
    // The text over slot i: empty when usable, "!" when MP is short, whole seconds while cooling,
    // "X" where the skill is forbidden.
    static std::string Mark(int i) { return UI_GameUI::m_UI->m_textSkillCD[i]->text(); }
    static bool Covered(int i) { return UI_GameUI::m_UI->m_imageSkillCover[i]->enabled(); }
    // Writes the same cost to every entry of m_mp, so the result does not depend on which entry is
    // read. It edits the table's own skill; SetUp builds the tables again for the next test.
    static void SetCost(const char* id, float mp) {
        for (float& m : GlobalCtrl::m_dicSkill[id]->m_mp) m = mp;
    }

    engine::Object* hud = nullptr;
};

TEST_F(HUDTest, CostsAndCoversFollowMPCoolDownAndRoomRules) {
    // The label shows 9.95 as "10", but 9 MP is compared with the real cost: 9 < 9.95 covers the
    // slot, and 10 further down uncovers it.
    SetCost("SK1001", 9.95f);
    Player::SetMP(9);
    UI_GameUI::RefreshDynamic();
    EXPECT_EQ(UI_GameUI::m_UI->m_textSkillMP[0]->text(), "10");
    EXPECT_EQ(Mark(0), "!");
    EXPECT_TRUE(Covered(0));
    // SK1001 sets m_attackEnhanceTime when it fires, so a value still at 0 shows that the press
    // was refused.
    UI_GameUI::ButtonSkillPress(0);
    EXPECT_FLOAT_EQ(Player::m_skillState.m_attackEnhanceTime, 0) << "a covered slot does not fire";

    Player::SetMP(10);
    UI_GameUI::RefreshDynamic();
    EXPECT_EQ(Mark(0), "");
    EXPECT_FALSE(Covered(0));

    // Seconds are cut, not rounded: 12.7 reads "12". No frame runs before the check, so the time
    // has not ticked down.
    UI_GameUI::m_skillCD[0] = 12.7f;
    UI_GameUI::RefreshDynamic();
    EXPECT_EQ(Mark(0), "12");
    EXPECT_TRUE(Covered(0));
    UI_GameUI::m_skillCD[0] = 0;

    // A room forbids the sacrifice: the cover says "X" and no path fires it.
    NetworkPlayer::m_isMultiPlayer = true;
    // Plenty of MP, so that the mark comes from the room rule and not from the cost.
    Player::SetMP(500);
    UI_GameUI::RefreshDynamic();
    EXPECT_EQ(Mark(1), "X");
    // With the cover off, the press cannot be refused just because the slot looks covered; the
    // room rule itself has to stop it.
    UI_GameUI::m_UI->m_imageSkillCover[1]->SetEnabled(false);  // before a refresh shows it
    UI_GameUI::ButtonSkillPress(1);
    // Down and up each get a frame of their own, so a cast on either edge would be caught.
    for (auto kind : {engine::InputEvent::Kind::KeyDown, engine::InputEvent::Kind::KeyUp}) {
        engine::InputEvent e;
        e.kind = kind;
        e.code = engine::Key::Alpha2;  // the keyboard's path
        engine::Input::Push(e);
        Frames(1);
    }
    // Checked once after both the button and the key, so a cast by either path fails here.
    EXPECT_NE(hero->m_animator->GetInteger("AnimState"), 6);
    EXPECT_EQ(hero->m_executeSkill, nullptr);
}

// The keys 1-6 and the pad press the slots the HUD shows: in a city (outdoors or in)
// the skill buttons are hidden and neither path casts; in a field both do.
TEST_F(HUDTest, SkillKeysAndPadFireOnlyWhereTheSkillButtonsShow) {
    using Kind = engine::InputEvent::Kind;
    // Turned on for the pad row; the fixture's SetUp turns it off again before the next test.
    GameSetting::m_xboxController = true;
    // Both paths press slot 0, where SK1001 is worn, so one pair of checks serves them.
    struct Path {
        const char* name;
        Kind down, up;
        int code;
    };
    const Path paths[] = {{"key 1", Kind::KeyDown, Kind::KeyUp, engine::Key::Alpha1},
                          {"pad B", Kind::PadButtonDown, Kind::PadButtonUp, 1}};
    struct Case {
        const char* place;
        bool indoor;
        bool fires;
    };
    for (const Case& c : {Case{"GP1001", true, false}, Case{"GP1001", false, false}, Case{"GP1003", false, true}}) {
        for (const Path& p : paths) {
            SCOPED_TRACE(std::string(c.place) + (c.indoor ? " indoors, " : ", ") + p.name);
            Player::m_curPlace = GlobalCtrl::m_dicPlace[c.place];
            Player::m_isIndoor = c.indoor;
            Player::SetMP(500);
            // A cast in the previous row leaves slot 0 cooling and MP spent. Without this reset
            // the pad row in the field would be refused after the key row had fired.
            UI_GameUI::m_skillCD.fill(0);
            // The place has just changed, so the static part is refreshed first to settle which
            // buttons show, then the covers.
            UI_GameUI::RefreshStatic();
            UI_GameUI::RefreshDynamic();
            Player::m_skillState.m_attackEnhanceTime = 0;
            for (Kind kind : {p.down, p.up}) {
                engine::InputEvent e;
                e.kind = kind;
                e.code = p.code;
                engine::Input::Push(e);
                Frames(1);
            }
            // Compared with c.fires in both directions: an effect without payment, or payment
            // without an effect, fails too.
            EXPECT_EQ(Player::m_skillState.m_attackEnhanceTime > 0, c.fires);  // the war cry
            EXPECT_EQ(Player::GetMP() < 500, c.fires);
        }
    }
}

TEST_F(HUDTest, UseSkillPaysAndCoolsTheSlotTheSkillIsWornIn) {
    auto skill = GlobalCtrl::m_dicSkill["SK1001"];
    // SK1001 moves from slot 0 to slot 3 and another skill takes slot 0, so a cool-down put in the
    // first slot by default would show.
    Player::m_wearingSkill[0] = "SK1002";
    Player::m_wearingSkill[3] = "SK1001";
    Player::SetMP(100);
    Player::m_dicSkillExp["SK1001"] = 0;
    Player::m_difficulty = GameDifficulty::VeryEasy;
    UI_GameUI::UseSkill(skill);
    // The worn equipment's reduction is taken off the skill's own cool-down. UseSkill is called
    // directly and no frame runs, so the value is still whole.
    EXPECT_FLOAT_EQ(UI_GameUI::m_skillCD[3], skill->GetCD() - Player::GetEquipSkillCD("SK1001"));
    EXPECT_FLOAT_EQ(UI_GameUI::m_skillCD[0], 0);
    EXPECT_FLOAT_EQ(Player::GetMP(), 100 - skill->GetMP());
    // VeryEasy gives 2 experience for a use; the second use below, on Normal, gives 1 and brings
    // the total to 3.
    EXPECT_EQ(Player::m_dicSkillExp["SK1001"], 2);

    // Taken off before its event: it still costs, and no slot (slot 0 least of all) cools.
    UI_GameUI::m_skillCD.fill(0);
    // SK1001 is now worn in no slot, so the search for its slot finds nothing.
    Player::m_wearingSkill[3].clear();
    Player::m_difficulty = GameDifficulty::Normal;
    UI_GameUI::UseSkill(skill);
    for (float cd : UI_GameUI::m_skillCD) EXPECT_FLOAT_EQ(cd, 0);
    EXPECT_EQ(Player::m_dicSkillExp["SK1001"], 3);
}

TEST_F(HUDTest, AWornSkillTheTablesLackShowsAnEmptySlot) {
    Player::m_wearingSkill[2] = "SK9999";
    UI_GameUI::RefreshStatic();
    UI_GameUI::RefreshDynamic();
    // Only the unknown skill's button is hidden; slot 0 must stay visible beside it.
    EXPECT_FALSE(UI_GameUI::m_UI->m_buttonSkill[2]->object()->activeSelf());
    EXPECT_TRUE(UI_GameUI::m_UI->m_buttonSkill[0]->object()->activeSelf());
    // Nothing is compared after these presses: the test passes if neither the unknown skill nor
    // index 7, past the slots of keys 1-6, brings the HUD down.
    UI_GameUI::ButtonSkillPress(2);
    UI_GameUI::ButtonSkillPress(7);
    Frames(2);
}

TEST_F(HUDTest, FixedTextsFollowTheLanguageChosenAfterTheHUDWasMade) {
    // Find's result is used unchecked, so each path must match the prefab's object names.
    auto text = [&](const char* path) { return hud->transform().Find(path)->object()->GetComponent<engine::Text>()->text(); };
    GlobalCtrl::m_language = Language::ChineseTc;
    UI_GameUI::RefreshStatic();
    EXPECT_EQ(text("ButtonMenu/Text"), "菜單");
    GlobalCtrl::m_language = Language::English;
    UI_GameUI::RefreshStatic();
    EXPECT_EQ(text("ButtonMenu/Text"), "Menu");
    EXPECT_EQ(text("Controls/AttackFirst/AttackCtrl/Label"), "Attack");
    // The language is static, so Chinese rather than English is left for the tests that follow.
    GlobalCtrl::m_language = Language::Chinese;
}

// In town with a full party, the fellows' icons and the pet button are all pressable: none
// lies over another (the first icon once covered the pet button).
TEST_F(HUDTest, AFullPartyLeavesThePetButtonClear) {
    Player::m_curPlace = GlobalCtrl::m_dicPlace["GP1001"];
    Player::m_isIndoor = false;
    Player::m_listFellow = {"NPC1013", "NPC1014", "NPC1015"};
    UI_GameUI::RefreshStatic();
    UI_GameUI::RefreshDynamic();
    Frames(1);
    std::vector<std::pair<std::string, engine::Rect>> parts;
    // The ASSERT leaves only this lambda: a missing part is reported and the remaining ones are
    // still added.
    auto add = [&](const std::string& name, engine::Object* o) {
        ASSERT_TRUE(o && o->activeInHierarchy()) << name;
        parts.push_back({name, engine::RectTransform::Of(o)->ScreenRect()});
    };
    add("pet", UI_GameUI::m_UI->m_buttonPet);
    for (int i = 0; i < 3; ++i) add("fellow icon " + std::to_string(i), UI_GameUI::m_UI->m_fellowIcon[(size_t)i]);
    // Strict comparisons, so parts that only touch do not overlap: x 0 with width 10 against x 10
    // gives 10 < 10, false.
    auto overlap = [](const engine::Rect& a, const engine::Rect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    };
    // Starting j at i + 1 checks each pair once: the pet button and three icons make 6 pairs.
    for (size_t i = 0; i < parts.size(); ++i)
        for (size_t j = i + 1; j < parts.size(); ++j)
            EXPECT_FALSE(overlap(parts[i].second, parts[j].second)) << parts[i].first << " over " << parts[j].first;
    // The fixture does not reset this static list.
    Player::m_listFellow.clear();
}

TEST_F(HUDTest, TheChestButtonShowsBelowSquaredDistanceForty) {
    engine::Object* box = engine::Object::Create("Box");
    auto* chest = box->AddComponent<BoxCtrl>();
    GlobalCtrl::m_listBoxCtrl = {chest};
    // The limit is exclusive and squared: 40 hides the button and 39.9, about 6.32 units away,
    // shows it.
    for (auto [d2, shown] : {std::pair{40.0f, false}, {39.9f, true}}) {
        box->transform().SetPosition(HeroPos() + engine::Vector3{std::sqrt(d2), 0, 0});
        UI_GameUI::RefreshDynamic();
        EXPECT_EQ(UI_GameUI::m_UI->m_imagePickChest->object()->activeSelf(), shown) << d2;
    }
    // TearDown does not clear this list, which would keep a pointer to a chest of this test's
    // world.
    GlobalCtrl::m_listBoxCtrl.clear();
}

TEST_F(HUDTest, PadADoesOneThingInACityTheInteractionAndSavesFirst) {
    Player::m_curPlace = GlobalCtrl::m_dicPlace["GP1001"];
    ASSERT_EQ(Player::m_curPlace->m_type, PlaceType::City);
    // The skill that must stay unfired when A is pressed; its trace would be m_defenceEnhanceTime.
    Player::m_wearingSkill[3] = "SK1002";
    GameSetting::m_xboxController = true;
    engine::Object* body = engine::Object::Create("NPC");
    auto* npc = body->AddComponent<NPCCtrl>();
    npc->m_npc = GlobalCtrl::m_dicNPC.begin()->second;
    // Straight ahead and 1.5 units away, so the NPC is the target whatever its angle limit.
    body->transform().SetPosition(HeroPos() + hero->transform().forward() * 1.5f);
    GlobalCtrl::m_listNPCCtrl = {npc};
    UI_GameUI::RefreshStatic();
    UI_GameUI::RefreshDynamic();
    ASSERT_EQ(UI_GameUI::m_UI->m_targetInteract, npc);
    ASSERT_TRUE(UI_GameUI::PadAInteracts());
    // The counter belongs to a table entry, so the test compares with its value before the press.
    // One down and up must add exactly 1.
    const int talks = npc->m_npc->m_interactNum;
    for (auto kind : {engine::InputEvent::Kind::PadButtonDown, engine::InputEvent::Kind::PadButtonUp}) {
        engine::InputEvent e;
        e.kind = kind;
        e.code = 0;  // A
        engine::Input::Push(e);
        Frames(1);
    }
    EXPECT_EQ(npc->m_npc->m_interactNum, talks + 1);
    EXPECT_FLOAT_EQ(Player::m_skillState.m_defenceEnhanceTime, 0) << "slot 3 did not fire as well";
    GlobalCtrl::m_listNPCCtrl.clear();
}

TEST(InteractionTarget, SmallestAngleWinsWithinReachAndLimit) {
    using engine::Vector3;
    const Vector3 me{0, 0, 0}, fwd{0, 0, 1};
    // Wraps a fixed angle as the limit function, ignoring the argument it is called with.
    auto limit = [](float a) { return [a](float) { return a; }; };
    // A point `d` units away, turned `deg` degrees from +z towards +x; the factor is pi / 180.
    auto dir = [](float deg, float d) {
        float r = deg * 0.0174533f;
        return Vector3{std::sin(r) * d, 0, std::cos(r) * d};
    };
    // A near NPC 40 degrees off loses to a farther one 10 degrees off.
    float best = 360;
    // `best` is both input and output: it starts at 360, becomes 40 here and 10 on the next call,
    // and a candidate must be below it to win.
    EXPECT_TRUE(UI_GameUI::IsBetterTarget(me, fwd, dir(40, 1.5f), 4, limit(170), best));
    EXPECT_TRUE(UI_GameUI::IsBetterTarget(me, fwd, dir(10, 4), 4.5f, limit(60), best));
    // An interactable at the same angle as the best comes later and loses.
    EXPECT_FALSE(UI_GameUI::IsBetterTarget(me, fwd, dir(10, 2), 4, limit(170), best));
    // Exactly at its limit is chosen; beyond its reach is not.
    best = 360;
    // Both bounds are inclusive: distance 3 with reach 3, and angle 0 with limit 0.
    EXPECT_TRUE(UI_GameUI::IsBetterTarget(me, fwd, {0, 0, 3}, 3, limit(0), best));
    best = 360;
    EXPECT_FALSE(UI_GameUI::IsBetterTarget(me, fwd, {0, 0, 3.01f}, 3, limit(170), best));
    best = 360;
    // Within reach, 3 of 4 units, but 61 degrees is over the limit of 60. `best` is back at 360,
    // so only the limit can refuse it.
    EXPECT_FALSE(UI_GameUI::IsBetterTarget(me, fwd, dir(61, 3), 4, limit(60), best));
}

}  // namespace
