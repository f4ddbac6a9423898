// The world map: which places Go may travel to, what the selection line says, the aiming
// chooser, the cost of a journey, the markers and the co-op gates.
#include "game/travel/TravelFixture.h"

#include "game/content/ModManager.h"
#include "game/core/GameSetting.h"
#include "game/screens/menus/UI_MultiplayerUI.h"
#include "game/screens/travel/UI_BigMapTagUI.h"
#include "game/screens/travel/UI_BigMapUI.h"
#include "game/screens/travel/UI_SelectControlTypeUI.h"

namespace {

// Works the world map as a player would: a place is selected with ButtonPlacePress, then Go or the
// co-op button is pressed, and the outcome is read from the loading flag, the player's strength,
// the waiting tips and the screen on top. GameSetting::m_controlType decides the path and must be
// set before the press: with 1 the map goes straight on, with 0 a field or a co-op game first
// raises the aiming chooser. The chooser's answer reaches the map on a later frame, so those cases
// run a frame before checking.
class BigMapTest : public TravelTest {
protected:
    UI_BigMapUI* OpenMap() {
        UI_BigMapUI::OpenUI();
        return UI_BigMapUI::m_UI;
    }
    static UI_BigMapTagUI* Tag(UI_BigMapUI* map, const std::string& id) {
        for (UI_BigMapTagUI* t : map->m_listTag)
            if (t->m_placeID == id) return t;
        return nullptr;
    }
};

TEST_F(BigMapTest, GoIsUsableOnlyForAnUnlockedOtherPlaceWithASceneAndTheLineTellsWhy) {
    Load("GP1001", 0);
    AddPlace("GP9001", PlaceType::Field, "", 5);        // nothing to enter
    // The last argument is the strength the journey costs: the 5 given to GP9001 is the number its
    // line shows in the table below.
    AddPlace("GP9002", PlaceType::Field, "GP1003", 0);  // free to reach
    UI_BigMapUI* map = OpenMap();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(map->m_place);
    EXPECT_EQ(map->m_place->m_id, "GP1001") << "the selection starts at the current place";
    struct Case {
        const char* id;
        bool go;
        const char* line;  // the start of the line under the description
    } cases[] = {
        {"GP1001", false, "体力消耗: 5"},  // the current place
        {"GP1002", false, "解锁条件: "},   // locked until level 5
        {"GP1003", true, "体力消耗: 10"},
        {"GP9001", false, "体力消耗: 5"},
        {"GP9002", true, ""},
    };
    for (const Case& c : cases) {
        map->ButtonPlacePress(c.id);
        EXPECT_EQ(map->m_buttonGo->interactable(), c.go) << c.id;
        EXPECT_FLOAT_EQ(map->m_imageGoBorder->color.a, c.go ? 1.0f : 0.5f) << c.id;
        const std::string& line = map->m_textUnlock->text();
        // rfind with position 0 matches only at the very start, so just the opening words are
        // compared. An empty prefix would match any line, so that case compares the whole text
        // instead.
        if (*c.line) EXPECT_EQ(line.rfind(c.line, 0), 0u) << c.id << ": " << line;
        else EXPECT_EQ(line, "") << c.id;
    }
    // Co-op still opens for a place Go refuses.
    GameSetting::m_controlType = 1;
    // With the control type at 1 the lobby opens at once, without the aiming chooser in between.
    // GP1002 is locked, so this also shows that co-op does not follow the rule for Go.
    map->ButtonPlacePress("GP1002");
    map->ButtonMultiplayerPress();
    ASSERT_NE(UI_MultiplayerUI::m_UI, nullptr);
    EXPECT_EQ(GlobalCtrl::GetCurUI(), UI_MultiplayerUI::m_UI);
    EXPECT_EQ(UI_MultiplayerUI::m_place, Place("GP1002"));
    UI_MultiplayerUI::m_UI->ButtonCancelPress();
    Frames(30);

    // A free place travels without a strength tip.
    const int strength = Player::GetStrength();
    map->ButtonPlacePress("GP9002");
    map->ButtonGoPress();
    EXPECT_TRUE(UI_LoadingUI::IsLoading());
    EXPECT_EQ(Player::GetStrength(), strength);
    EXPECT_EQ(Tips().find("体力"), std::string::npos) << Tips();
}

TEST_F(BigMapTest, GoToAPlaceWithoutASceneSpendsNothingAndKeepsTheMapOpen) {
    Load("GP1001", 0);
    AddPlace("GP9001", PlaceType::Field, "", 5);
    GameSetting::m_controlType = 1;
    const int strength = Player::GetStrength();
    UI_BigMapUI* map = OpenMap();
    map->ButtonPlacePress("GP9001");
    // Go is disabled for this place, but the handler is called directly, so it must refuse by
    // itself. The control type of 1 rules out the chooser as the reason for staying, and the cost
    // of 5 would show in the strength.
    map->ButtonGoPress();
    EXPECT_EQ(Player::GetStrength(), strength);
    EXPECT_FALSE(UI_LoadingUI::IsLoading());
    EXPECT_EQ(GlobalCtrl::GetCurUI(), map);
}

TEST_F(BigMapTest, AFieldAsksTheAimingModeAndClosingTheChooserTravelsNowhere) {
    Load("GP1001", 0);
    GameSetting::m_controlType = 0;
    // The baseline for the whole case: the cancelled attempt leaves it as it is, the trip to
    // GP1003 takes 10 and the way back another 5.
    const int strength = Player::GetStrength();
    UI_BigMapUI* map = OpenMap();
    map->ButtonPlacePress("GP1003");
    map->ButtonGoPress();
    ASSERT_NE(UI_SelectControlTypeUI::m_UI, nullptr);
    EXPECT_EQ(GlobalCtrl::GetCurUI(), UI_SelectControlTypeUI::m_UI);
    // Each card names its mode above the career's description.
    UI_SelectControlTypeUI* chooser = UI_SelectControlTypeUI::m_UI;
    EXPECT_EQ(chooser->m_textOptionTitle[0]->text(), "手动瞄准");
    EXPECT_EQ(chooser->m_textOptionTitle[1]->text(), "自动瞄准");
    EXPECT_EQ(chooser->m_textOption[0]->text(), Player::GetCareerDescriptionManual());
    UI_SelectControlTypeUI::m_UI->ButtonClosePress();
    // Several frames give the map time to act on a choice, so that staying put shows that closing
    // the chooser left no answer behind.
    Frames(5);
    EXPECT_EQ(GlobalCtrl::GetCurUI(), map);
    EXPECT_FALSE(UI_LoadingUI::IsLoading());
    EXPECT_EQ(Player::GetStrength(), strength);

    // Choosing automatic aiming travels, for the cost.
    map->ButtonGoPress();
    // Option 1 is automatic aiming and option 0 manual. The map collects the answer during its
    // update, which is why one frame runs before the journey is checked.
    UI_SelectControlTypeUI::m_UI->ButtonOptionPress(1);
    Frames(1);
    EXPECT_TRUE(UI_LoadingUI::IsLoading());
    EXPECT_TRUE(PlayerCtrl::m_isAutoAim);
    EXPECT_EQ(Player::GetStrength(), strength - 10);
    // The current place is checked only once loading is over, and the map for the return trip is
    // opened in the new scene.
    ASSERT_TRUE(RunUntil([] { return !UI_LoadingUI::IsLoading(); }));
    EXPECT_EQ(Player::m_curPlace->m_id, "GP1003");

    // Back to the city: a city never asks.
    map = OpenMap();
    map->ButtonPlacePress("GP1001");
    map->ButtonGoPress();
    EXPECT_TRUE(UI_LoadingUI::IsLoading());
    // 10 for the way out plus 5 for the way back makes 15. The control type was set to 0 above, so
    // it is the city that keeps the chooser away.
    EXPECT_EQ(Player::GetStrength(), strength - 15);
}

TEST_F(BigMapTest, TooLittleStrengthTravelsNowhere) {
    Load("GP1001", 0);
    GameSetting::m_controlType = 1;
    // One less than the 10 that GP1003 costs, so this tests the edge of the check and that nothing
    // is taken in part.
    Player::SetStrength(9);
    UI_BigMapUI* map = OpenMap();
    map->ButtonPlacePress("GP1003");
    map->ButtonGoPress();
    EXPECT_FALSE(UI_LoadingUI::IsLoading());
    EXPECT_EQ(Player::GetStrength(), 9);
}

TEST_F(BigMapTest, MarkersShowLockedCurrentVisitedAndNewPlaces) {
    Load("GP1001", 0);
    // GP1001 is both visited and current, which shows that Current wins over Visited. GP1002 and
    // GP1003 are left out, yet only GP1003 may read as New, because a lock wins over New.
    Player::m_listVisitedPlace = {"GP1001", "GP1004"};
    UI_BigMapUI* map = OpenMap();
    using S = UI_BigMapTagUI::State;
    EXPECT_EQ(Tag(map, "GP1001")->GetState(), S::Current);
    EXPECT_EQ(Tag(map, "GP1002")->GetState(), S::Locked);
    EXPECT_EQ(Tag(map, "GP1003")->GetState(), S::New);
    UI_BigMapTagUI* locked = Tag(map, "GP1002");
    EXPECT_TRUE(locked->m_imageLock->object()->activeSelf());
    EXPECT_FALSE(locked->m_imageNew->object()->activeSelf());
    // A locked place is drawn at half brightness, while an open one keeps the full 1.0 checked
    // below.
    EXPECT_FLOAT_EQ(locked->m_imagePlace->color.r, 0.5f);
    EXPECT_TRUE(Tag(map, "GP1003")->m_imageNew->object()->activeSelf());
    EXPECT_FALSE(Tag(map, "GP1003")->m_imageLock->object()->activeSelf());
    EXPECT_FLOAT_EQ(Tag(map, "GP1003")->m_imagePlace->color.r, 1.0f);
    EXPECT_FLOAT_EQ(Tag(map, "GP1003")->m_imagePlace->alphaHitTestMinimumThreshold, 0.1f);
    // The round picture answers inside its circle only, not at its clear corners.
    engine::Image* pic = Tag(map, "GP1003")->m_imagePlace;
    engine::Vector2 corners[4];
    engine::RectTransform::Of(pic->object())->GetScreenCorners(corners);
    // Corners 0 and 2 lie opposite each other, so the point halfway between them is the centre.
    const engine::Vector2 centre = (corners[0] + corners[2]) * 0.5f;
    EXPECT_TRUE(pic->HitTest(centre));
    // This point lies 5% of the way from a corner to the centre. On a 100 by 100 picture that is
    // (2.5, 2.5), within the rectangle but about 67 from the centre, well outside a circle of
    // radius 50.
    EXPECT_FALSE(pic->HitTest(corners[0] + (centre - corners[0]) * 0.05f));
    // A NEW marker stays clear of every name plate on the map, its own and its neighbours'.
    auto box = [](engine::Object* o) {
        engine::Vector2 c[4];
        engine::RectTransform::Of(o)->GetScreenCorners(c);
        // Taking the smallest and largest coordinates of all four corners gives the box without
        // depending on the order of the corners.
        engine::Vector2 lo = c[0], hi = c[0];
        for (const auto& p : c) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
        return std::pair{lo, hi};
    };
    for (UI_BigMapTagUI* marked : map->m_listTag) {
        // The box is measured whether or not the marker is showing, so the layout must also hold
        // for places that only become new under other circumstances.
        auto [nLo, nHi] = box(marked->m_imageNew->object());
        for (UI_BigMapTagUI* other : map->m_listTag) {
            // The plate is the parent of the name text, so the check covers the whole plate and
            // not just its letters.
            auto [pLo, pHi] = box(other->m_textName->transform().parent()->object());
            // Two boxes overlap only if they do so on both axes. The comparison is strict, so
            // touching edges pass: with 0 to 10 and 10 to 20, 10 < 10 is false.
            bool overlap = nLo.x < pHi.x && pLo.x < nHi.x && nLo.y < pHi.y && pLo.y < nHi.y;
            EXPECT_FALSE(overlap) << marked->m_placeID << "'s NEW over " << other->m_placeID << "'s name";
        }
    }

    // A visit shows on the next opening.
    map->ButtonClosePress();
    // The list changes while the map is closed, so the next opening has to work out the marker
    // states again.
    Player::m_listVisitedPlace.push_back("GP1003");
    map = OpenMap();
    EXPECT_EQ(Tag(map, "GP1003")->GetState(), S::Visited);
    EXPECT_FALSE(Tag(map, "GP1003")->m_imageNew->object()->activeSelf());
    EXPECT_FALSE(Tag(map, "GP1003")->m_imageLock->object()->activeSelf());
}

TEST_F(BigMapTest, CoopIsRefusedWithAModOrModifiedDataAndOtherwiseAsksTheAimingMode) {
    Load("GP1001", 0);
    UI_BigMapUI* map = OpenMap();
    map->ButtonPlacePress("GP1003");
    ModManager::m_state = 1;
    map->ButtonMultiplayerPress();
    EXPECT_NE(Tips().find("使用Mod无法进行多人联机游戏"), std::string::npos);
    // Cleared so that the second refusal can only come from the modified data.
    ModManager::m_state = 0;
    Player::m_isCheat = true;
    map->ButtonMultiplayerPress();
    EXPECT_NE(Tips().find("数据异常，无法进行多人联机游戏"), std::string::npos);
    EXPECT_EQ(UI_MultiplayerUI::m_UI, nullptr) << "no lobby opened";
    Player::m_isCheat = false;

    GameSetting::m_controlType = 0;
    map->ButtonMultiplayerPress();
    ASSERT_EQ(GlobalCtrl::GetCurUI(), UI_SelectControlTypeUI::m_UI);
    UI_SelectControlTypeUI::m_UI->ButtonOptionPress(0);
    Frames(1);
    EXPECT_FALSE(PlayerCtrl::m_isAutoAim);
    // The flag is static and outlives the chooser, so an answer left set could be taken a second
    // time.
    EXPECT_FALSE(UI_SelectControlTypeUI::m_isFinish) << "the map took the answer";
    EXPECT_FALSE(UI_LoadingUI::IsLoading()) << "co-op takes no journey here";
    EXPECT_EQ(GlobalCtrl::GetCurUI(), UI_MultiplayerUI::m_UI) << "the lobby opened after the aiming choice";
}

}  // namespace
