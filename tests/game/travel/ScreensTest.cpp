// The minimap's name tags, the navigation list and walk, the team and the quick potions.
#include "game/travel/TravelFixture.h"

#include <algorithm>

#include "engine/nav/NavMeshAgent.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/content/Drug.h"
#include "game/core/GameSetting.h"
#include "game/screens/travel/UI_BigMapUI.h"
#include "game/screens/travel/UI_MiniMapUI.h"
#include "game/screens/travel/UI_NavigateUI.h"
#include "game/screens/travel/UI_PotionUI.h"
#include "game/screens/travel/UI_TeamUI.h"
#include "game/story/GameMission.h"

namespace {

// Covers the smaller travel screens in a loaded city: the minimap with its name tags and camera,
// the navigation list, the team and the quick potions. Each case arranges static game state such
// as NPC positions, the bag or the fellows, opens the screen, and then reads its widgets or calls
// its press handlers directly. State is set before OpenUI because the screens build their rows and
// tags from it on opening. The rows and tags that are not needed stay in their lists switched off,
// so the cases count active objects and not list sizes.
class ScreensTest : public TravelTest {
protected:
    void SetUp() override {
        TravelTest::SetUp();
        Load("GP1001", 0);
        // Several cases index the first bodies directly, and six rows are also the fewest whose
        // height passes the floor of the navigation list: 6 * 150 = 900 against 760.
        ASSERT_GE(GlobalCtrl::m_listNPCCtrl.size(), 6u);
    }
    static int ActiveTags() {
        int n = 0;
        for (auto* t : UI_MiniMapUI::m_UI->m_listNameBoxUI) n += t->object()->activeSelf() ? 1 : 0;
        return n;
    }
};

TEST_F(ScreensTest, TagColoursPreferTheGiverOverTheClient) {
    // NPC1002 is put in both lists on purpose: it must get the giver's green and not the client's
    // yellow.
    GameMission::m_listRandomClientID = {"NPC1001", "NPC1002"};
    const std::vector<std::string> clients = {"NPC1002", "NPC1003"};
    struct Case {
        const char* id;
        engine::Color color;
    } cases[] = {
        {"NPC1001", {0, 1, 0, 1}},                        // giver
        {"NPC1002", {0, 1, 0, 1}},                        // giver and client
        {"NPC1003", {1, 0.92156863f, 0.015686275f, 1}},  // client
        {"NPC1004", {0.8f, 0.8f, 0.8f, 1}},
    };
    for (const Case& c : cases) {
        engine::Color got = UI_MiniMapUI::TagColor(c.id, clients);
        EXPECT_FLOAT_EQ(got.r, c.color.r) << c.id;
        EXPECT_FLOAT_EQ(got.g, c.color.g) << c.id;
        EXPECT_FLOAT_EQ(got.b, c.color.b) << c.id;
    }
}

TEST_F(ScreensTest, TagsMarkOutdoorNPCsWhereTheMapShowsThemAndHideWithTheSetting) {
    GameSetting::m_showMiniMapName = true;
    GlobalCtrl::InitMiniMapCamera();  // start-up makes it in the game
    GlobalCtrl::RefreshMiniMapCamera("GP1001");
    engine::Camera* cam = GlobalCtrl::m_cameraMiniMap.Get();
    ASSERT_NE(cam, nullptr);
    auto& bodies = GlobalCtrl::m_listNPCCtrl;
    // One NPC at the middle of the map's view, one at a quarter; one taken indoors.
    engine::Vector3 middle = cam->ViewportToWorldPoint({0.5f, 0.5f, 50});
    // Viewport coordinates run from 0 to 1 across the camera's picture, so this point is a quarter
    // of the way along x and three quarters along y.
    engine::Vector3 quarter = cam->ViewportToWorldPoint({0.25f, 0.75f, 50});
    // Puts both points at height 0, so that these NPCs count as outdoors wherever the converted
    // point lay.
    middle.y = quarter.y = 0;
    bodies[0]->transform().SetPosition(middle);
    bodies[1]->transform().SetPosition(quarter);
    bodies[2]->transform().SetPosition({0, -40, 0});
    int outdoor = 0;
    // The same split the tags should follow: a body at height 0 is above -30 and counts, while the
    // one moved to -40 does not.
    for (NPCCtrl* b : bodies) outdoor += b->transform().position().y > -30 ? 1 : 0;

    UI_MiniMapUI::OpenUI();
    UI_MiniMapUI* m = UI_MiniMapUI::m_UI;
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(ActiveTags(), outdoor);
    for (NPCCtrl* shown : m->m_listShowNPCCtrl) EXPECT_NE(shown, bodies[2]) << "indoor NPCs get no tag";
    const engine::Vector2 view = m->m_transformBase->size();
    // Tag k belongs to body k only because the indoor body that gets no tag is third in the list,
    // behind the two measured here.
    auto at = [&](int k) { return engine::RectTransform::Of(m->m_listNameBoxUI[k]->object())->anchoredPosition(); };
    // A tag sits at the viewport fraction times the size of the map picture: on one 800 wide, 0.5
    // gives 400 and 0.25 gives 200.
    EXPECT_NEAR(at(0).x, view.x * 0.5f, 1);
    EXPECT_NEAR(at(0).y, view.y * 0.5f, 1);
    EXPECT_NEAR(at(1).x, view.x * 0.25f, 1);
    EXPECT_NEAR(at(1).y, view.y * 0.75f, 1);
    EXPECT_TRUE(m->m_buttonTransfer->object()->activeSelf()) << "a city";

    // Switching the toggle must store the setting and hide the tags at once, without opening the
    // screen again.
    m->m_toggleShowName->SetIsOn(false);
    EXPECT_FALSE(GameSetting::m_showMiniMapName);
    EXPECT_EQ(ActiveTags(), 0);
}

TEST_F(ScreensTest, TheCityOnlyPartsHideInAField) {
    // Replaces the city loaded in set-up with a field before the screen opens.
    Load("GP1003", 0);
    UI_MiniMapUI::OpenUI();
    UI_MiniMapUI* m = UI_MiniMapUI::m_UI;
    EXPECT_FALSE(m->m_buttonTransfer->object()->activeSelf());
    EXPECT_FALSE(m->m_partShowName->activeSelf());
    EXPECT_FALSE(m->m_textTips->object()->activeSelf());
}

// The whole-place map camera draws only while the map screen shows its picture, and
// draws again when the screen comes back from under another one.
TEST_F(ScreensTest, TheMapCameraDrawsOnlyWhileTheMapScreenIsShown) {
    GlobalCtrl::InitMiniMapCamera();
    engine::Camera* cam = GlobalCtrl::m_cameraMiniMap.Get();
    ASSERT_NE(cam, nullptr);
    auto drawn = [cam] {
        // The list of drawing cameras is fetched again on each call, so the check follows the
        // current state.
        const auto list = engine::Camera::DrawingCameras();
        return std::find(list.begin(), list.end(), cam) != list.end();
    };
    EXPECT_FALSE(drawn());
    UI_MiniMapUI::OpenUI();
    ASSERT_NE(UI_MiniMapUI::m_UI, nullptr);
    EXPECT_TRUE(drawn());
    EXPECT_EQ(UI_MiniMapUI::m_UI->m_imageMap->texture, cam->targetTexture);
    UI_MiniMapUI::m_UI->ButtonClosePress();
    EXPECT_TRUE(drawn());  // still shown while it fades out
    // The condition runs before each frame and moves the fade on by itself, so the loop ends as
    // soon as the faded screen is switched off.
    EXPECT_TRUE(RunUntil([] {
        GlobalCtrl::UpdateAllCanvasGroup();  // the fade, as the world update runs it
        return !UI_MiniMapUI::m_UI->object()->activeSelf();
    }));
    EXPECT_FALSE(drawn());
    UI_MiniMapUI::OpenUI();  // the kept screen shown again
    EXPECT_TRUE(drawn());
    // Goes past the close button, so the camera has to follow the active state of the screen
    // object and not just its closing handler.
    UI_MiniMapUI::m_UI->object()->SetActive(false);  // hidden under another screen
    EXPECT_FALSE(drawn());
}

TEST_F(ScreensTest, ListHeightsFollowTheRowsWithAFloor) {
    // Navigation rows take 150 each with a floor of 760, so five rows (750) still get the floor
    // and six get 900. Potion rows take 112 with a floor of 560, which five rows meet exactly and
    // six pass with 672.
    struct Case {
        int rows;
        float navigate, potion;
    } cases[] = {{0, 760, 560}, {4, 760, 560}, {5, 760, 560}, {6, 900, 672}, {7, 1050, 784}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(UI_NavigateUI::ContentHeight(c.rows), c.navigate) << c.rows;
        EXPECT_FLOAT_EQ(UI_PotionUI::ContentHeight(c.rows), c.potion) << c.rows;
    }
    UI_NavigateUI::OpenUI();
    const int n = (int)GlobalCtrl::m_listNPCCtrl.size();
    EXPECT_FLOAT_EQ(UI_NavigateUI::m_UI->m_parentTransform->size().y, UI_NavigateUI::ContentHeight(n));
    int rows = 0;
    // Only the active rows are counted, because the list may also hold spare ones that are
    // switched off.
    for (auto* r : UI_NavigateUI::m_UI->m_listRow) rows += r->object()->activeSelf() ? 1 : 0;
    EXPECT_EQ(rows, n);
}

// The lists are taller than their views: the rows below must not show past the panel nor
// take a tap meant for the screen behind.
TEST_F(ScreensTest, ListRowsOutsideTheViewAreNotUnderThePointer) {
    auto check = [](const char* viewPath, const std::vector<engine::Object*>& buttons) {
        // The layout has to be brought up to date first, or the rectangles and centres read below
        // could be from before the rows were placed.
        engine::Canvas::LayoutAll();
        auto* view = engine::RectTransform::Of(engine::Object::Find(viewPath));
        ASSERT_NE(view, nullptr) << viewPath;
        const engine::Rect seen = view->ScreenRect();
        int inside = 0, outside = 0;
        for (engine::Object* go : buttons) {
            engine::Vector2 at = engine::RectTransform::Of(go)->ScreenCenter();
            engine::Object* hit = engine::EventSystem::Pick(at);
            // A child such as a label may lie on top and take the hit, so anything beneath the
            // button in the hierarchy counts as the button.
            const bool onGo = hit && (hit == go || hit->transform().IsChildOf(&go->transform()));
            // The centre of the button decides which side it is on, since that is the point being
            // picked: a row cut by the edge counts as inside if its centre is still visible.
            if (at.y >= seen.y && at.y <= seen.y + seen.height) {
                ++inside;
                EXPECT_TRUE(onGo) << go->Path() << " in the view";
            } else {
                ++outside;
                EXPECT_FALSE(onGo) << go->Path() << " below the view";
            }
        }
        // Without these two counts the loop would also pass on an empty list, or on one short
        // enough to fit the view.
        EXPECT_GT(inside, 0) << viewPath;
        EXPECT_GT(outside, 0) << viewPath << ": the fixture should list more rows than the view holds";
    };
    // More temporary potions than the potion list's view holds.
    Player::m_bagDrug.fill("");
    size_t slot = 0;
    // Takes each temporary potion of the table once and stops adding when the bag is full, so the
    // number of rows equals the number of slots filled.
    for (const auto& [id, drug] : GlobalCtrl::m_dicDrug)
        if (drug && drug->m_type == DrugType::Temp && slot < Player::m_bagDrug.size()) Player::m_bagDrug[slot++] = id;
    UI_PotionUI::OpenUI();
    std::vector<engine::Object*> potions;
    for (UI_PotionRowUI* row : UI_PotionUI::m_UI->m_listRow)
        if (row->object()->activeSelf()) potions.push_back(row->object());
    // In the potion list the row itself is the button, while the navigation rows below are tested
    // through their ButtonGo child.
    check("PotionUI/Panel/ScrollView", potions);
    UI_PotionUI::m_UI->ButtonClosePress();

    UI_NavigateUI::OpenUI();
    std::vector<engine::Object*> navigate;
    for (UI_NavigateRowUI* row : UI_NavigateUI::m_UI->m_listRow)
        if (row->object()->activeSelf()) navigate.push_back(row->object()->transform().Find("ButtonGo")->object());
    check("NavigateUI/Panel/ScrollView", navigate);
}

TEST_F(ScreensTest, AnIndoorNPCIsReachedThroughTheNearestDoorWithinThirtyUnits) {
    // A height of -40 makes this an indoor position, so the walk has to lead to a door and not to
    // the NPC itself.
    const engine::Vector3 npc{100, -40, 100};
    PlayerCtrl* hero = Player::m_playerCtrl.Get();
    const engine::Vector3 outside = hero->transform().position() + engine::Vector3{3, 0, 0};
    // The first point is the door's inner side, here 31 units from the NPC, and the second its
    // outer side. That outer side lies 3 units beyond the one used later, so the two doors can be
    // told apart by where the hero walks.
    AddDoor(npc + engine::Vector3{31, 0, 0}, outside + engine::Vector3{0, 0, 3});
    EXPECT_EQ(UI_NavigateUI::DoorFor(npc), nullptr) << "31 units is too far";

    NPCCtrl* body = GlobalCtrl::m_listNPCCtrl[0];
    body->transform().SetPosition(npc);
    UI_NavigateUI::OpenUI();
    UI_NavigateUI::m_UI->RowPress(0);
    // The list closes even when no door is found; just the walk is left out.
    EXPECT_NE(GlobalCtrl::GetCurUI(), UI_NavigateUI::m_UI);
    EXPECT_FALSE(Player::m_isAutoGoing) << "no door, no walk";

    // 29 units is just within the reach of 30, and the door at 31 stays in place, so the search
    // has to pass over it.
    TransferCtrl* near = AddDoor(npc + engine::Vector3{0, 0, 29}, outside);
    EXPECT_EQ(UI_NavigateUI::DoorFor(npc), near);
    UI_NavigateUI::OpenUI();
    UI_NavigateUI::m_UI->RowPress(0);
    EXPECT_TRUE(Player::m_isAutoGoing);
    // The tolerance of 0.6 is far smaller than the 3 units between the outer sides of the two
    // doors, so the walk cannot have picked the wrong one.
    EXPECT_LT((hero->m_navAgent->destination() - outside).Magnitude(), 0.6f) << "the outer door of the 29-unit one";
    EXPECT_FLOAT_EQ(hero->m_navAgent->speed, Player::GetMoveSpeed(true));
}

TEST_F(ScreensTest, TheLastFellowLeavingClosesTheTeam) {
    Player::m_listFellow = {"NPC1003", "NPC1004"};
    UI_TeamUI::OpenUI();
    UI_TeamUI* team = UI_TeamUI::m_UI;
    ASSERT_NE(team, nullptr);
    const NPC& a = *GlobalCtrl::m_dicNPC.at("NPC1003");
    const NPC& b = *GlobalCtrl::m_dicNPC.at("NPC1004");
    // The line adds up the levels of all fellows and sets the total against the player's limit:
    // levels 5 and 7 would show as 12.
    EXPECT_EQ(team->m_textNum->text(), "队伍等级  " + std::to_string(a.m_info.m_level + b.m_info.m_level) + "/" +
                                           std::to_string(Player::GetFellowLevelLimit()));
    EXPECT_FALSE(team->m_teamRowUI[2]->object()->activeSelf());
    team->ButtonLeavePress(0);
    EXPECT_EQ(Player::m_listFellow, std::vector<std::string>{"NPC1004"});
    EXPECT_EQ(GlobalCtrl::GetCurUI(), team);
    EXPECT_FALSE(team->m_teamRowUI[1]->object()->activeSelf());
    // Row 0 again: the remaining fellow has moved up after the first one left, so the same index
    // now removes NPC1004 and empties the team.
    team->ButtonLeavePress(0);
    EXPECT_TRUE(Player::m_listFellow.empty());
    EXPECT_NE(GlobalCtrl::GetCurUI(), team);
}

TEST_F(ScreensTest, QuickPotionsListEachTemporaryPotionOnceAndDrinkTheFirstStack) {
    Player::m_bagDrug.fill("");
    // Two stacks of one, a permanent potion, an id the table lacks, another temporary one.
    const std::string slots[] = {"DR1001", "DR1011", "DR1001", "", "DR9999", "DR1005"};
    for (size_t i = 0; i < std::size(slots); ++i) Player::m_bagDrug[i] = slots[i];
    // The order follows the bag slots. The second DR1001 adds no further row, and the permanent
    // DR1011 and the unknown DR9999 are left out.
    EXPECT_EQ(UI_PotionUI::ListPotions(), (std::vector<std::string>{"DR1001", "DR1005"}));
    UI_PotionUI::OpenUI();
    UI_PotionUI* p = UI_PotionUI::m_UI;
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(UI_GameUI::m_UI->object()->activeSelf()) << "the HUD stays in view";
    p->RowPress(0);
    // Row 0 stands for DR1001, which is in slots 0 and 2. Drinking empties the earlier slot and
    // leaves the later one alone.
    EXPECT_EQ(Player::m_bagDrug[0], "");
    EXPECT_EQ(Player::m_bagDrug[2], "DR1001");
    EXPECT_GT(Player::m_drugState.m_hpRecoveryLeftTime, 0);
    EXPECT_NE(GlobalCtrl::GetCurUI(), p);
}

}  // namespace

namespace {

TEST_F(ScreensTest, TheHUDsButtonsOpenTheTravelScreens) {
    // Each entry pairs a HUD handler with a function that fetches the screen. The fetch has to
    // wait until after the press, because the static m_UI pointers may not be set while the table
    // is being built.
    struct Case {
        void (*press)();
        UI_Base* (*screen)();
    } cases[] = {
        {&UI_GameUI::ButtonBigMapPress, [] { return (UI_Base*)UI_BigMapUI::m_UI; }},
        {&UI_GameUI::ButtonMiniMapPress, [] { return (UI_Base*)UI_MiniMapUI::m_UI; }},
        {&UI_GameUI::ButtonNavigatePress, [] { return (UI_Base*)UI_NavigateUI::m_UI; }},
        {&UI_GameUI::ButtonPotionPress, [] { return (UI_Base*)UI_PotionUI::m_UI; }},
        {&UI_GameUI::ButtonFellowIconPress, [] { return (UI_Base*)UI_TeamUI::m_UI; }},
    };
    for (const Case& c : cases) {
        c.press();
        UI_Base* shown = c.screen();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(GlobalCtrl::GetCurUI(), shown) << shown->object()->name();
        // Hides the screen just opened, so that the next press starts from the plain HUD and its
        // check cannot be met by an earlier screen.
        GlobalCtrl::HideAllUI();
        Frames(2);
    }
}

}  // namespace
